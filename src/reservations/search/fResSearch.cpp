/*
 * Lists reservations from a cursor of its own over Res, so sorting and scrolling here leave the
 * reservation window's cursor alone. The first activation fills the sort box and loads the grid;
 * later sorts change the cursor's index and reload the model. Editing carries the rID of the
 * current row over to the reservation window's cursor, then closes the list.
 */
#include "fResSearch.h"

#include "data/Cursor.h"
#include "data/CursorModel.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "reservations/fRes.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::reservations::search {

namespace {

// These texts serve both as entries of the sort box and as the index names given to the cursor.
const QStringList sortIndexes{"TourDate", "Name", "Number"};

// The order matters: the constructor sets widths by position, while edit() looks up rID by its
// field name.
std::vector<data::GridColumn> columns() {
    return {
        {"rTourDate", "Date", false,
         [](const QVariant& v) {
             // A value that is not a date, such as null, shows as an empty cell.
             return v.typeId() == QMetaType::QDate ? data::toShortDate(v.toDate()) : QString();
         }},
        {"rID", ""},
        {"rName", "Pax Name"},
        {"rNumber", "Voucher"},
    };
}

} // namespace

fResSearch::fResSearch(QWidget* parent)
    : ui::Window(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      res_(fRes::instance()) {
    setObjectName("fResSearch");
    setWindowTitle("Reservation List");

    // The model holds on to this cursor, so the cursor is made first. No rows are asked for until
    // activated() calls rebind().
    data_ = std::make_unique<data::Cursor>(data::Source::table("Res", "TourDate"));
    model_ = std::make_unique<data::CursorModel>(*data_, columns());

    gRes = ui::named(new QTableView(this), "gRes");
    ui::offerExport(gRes, [this] { return windowTitle(); });
    gRes->setAccessibleName("Reservations");
    gRes->setModel(model_.get());
    ui::pickRowsOnly(gRes);
    ui::fitRows(gRes);
    gRes->verticalHeader()->hide();
    gRes->horizontalHeader()->setStretchLastSection(true);

    Frame1 = ui::named(new QGroupBox("Sort By:", this), "Frame1");
    cSort = ui::named(new QComboBox(Frame1), "cSort");
    cSort->setEditable(true);
    cSort->setAccessibleName("Sort By:");
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(cSort);

    Command1 = ui::named(new QPushButton("Sort", this), "Command1");
    bEdit = ui::named(new QPushButton("Edit", this), "bEdit");
    bCancel = ui::named(new QPushButton("Cancel", this), "bCancel");

    auto* side = new QVBoxLayout;
    side->addWidget(Frame1);
    side->addWidget(Command1);
    side->addStretch();
    side->addWidget(bEdit);
    side->addWidget(bCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(gRes, 1);
    layout->addLayout(side);
    ui::sizeWindow(this, {.width = 8400, .height = 5200});
    setFixedSize(size());
    // Widths are in twips, 1440 to the inch. The last column has no width here because it
    // stretches over what the first three leave.
    gRes->setColumnWidth(0, ui::twipsWidth(1300, this));
    gRes->setColumnWidth(1, ui::twipsWidth(900, this));
    gRes->setColumnWidth(2, ui::twipsWidth(2600, this));

    connect(Command1, &QPushButton::clicked, this, &fResSearch::sort);
    connect(bEdit, &QPushButton::clicked, this, &fResSearch::edit);
    connect(gRes, &QTableView::doubleClicked, this, &fResSearch::edit);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);

    ui::placeWindow(this, {.top = 1500, .left = 3000});
}

fResSearch::~fResSearch() {
    // The members, model included, are destroyed before the base class deletes the child widgets,
    // so the grid lets go of the model first.
    gRes->setModel(nullptr);
}

void fResSearch::activated() {
    // Text in the sort box means the list was already loaded, so coming back to the window keeps
    // the order and the current row.
    if (!cSort->currentText().isEmpty())
        return;
    cSort->addItems(sortIndexes);
    cSort->setCurrentText("TourDate");
    data_->setIndex("TourDate");
    rebind();
}

void fResSearch::sort() {
    const QString wanted = cSort->currentText();
    // The box is editable, and the match is exact: "tourdate" is not an entry, so the old order
    // stays and the grid is just reloaded.
    if (sortIndexes.contains(wanted))
        data_->setIndex(wanted);
    rebind();
}

void fResSearch::rebind() {
    model_->reload();
    // edit() works on the current row, so a reload that yields rows puts it on the first one.
    if (model_->rowCount() > 0)
        gRes->setCurrentIndex(model_->index(0, 0));
}

// Runs for the button and for a double-click. The window closes whether or not the reservation
// could be shown.
void fResSearch::edit() {
    const QModelIndex current = gRes->currentIndex();
    const QVariant id = current.isValid() ? model_->value(current.row(), "rID") : QVariant();
    bool shown = false;
    if (res_ && id.isValid() && !id.isNull()) {
        try {
            data::Cursor& c = res_->reservationCursor();
            res_->discardNewRecord();
            // Success needs the cursor to stand on this very rID, not just a find that returned
            // true.
            shown = c.findFirst("rID = ?", {id}) && c.bookmark() == id.toLongLong();
        } catch (const data::DbError& e) {
            // shown is still false here, so the general message below follows this one.
            ui::Messages::error(e);
        }
    }
    if (!shown)
        ui::Messages::information("Cannot edit that record at this time");
    close();
}

} // namespace dalvoria::reservations::search

#include "fCommList.h"

#include "data/Cursor.h"
#include "data/CursorModel.h"
#include "data/DbError.h"
#include "fCommEdit.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Twips.h"
#include "ui/WindowProtocol.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace {

constexpr int helpTopic = 18;
constexpr int idColumn = 2;

std::vector<data::GridColumn> columns() {
    return {
        {"rNumber", "Voucher #"},
        {"rName", "Name"},
        {"r2ID", ""},
        {"AName", "Agency"},
        {"AeName", "Agent"},
        {"rTourDate", "T. Date"},
        {"r2Pax", "Pax "},
        {"r2Price", "Price"},
        {"r2Total", "Total"},
        {"r2CommPaid", "Paid?", false,
         [](const QVariant& v) {
             return v.isValid() && !v.isNull() && v.toBool() ? QString("Yes") : QString("No");
         }},
        {"r2Comm", "Comm."},
        {"r2DatePaid", "P.Date"},
        {"r2Checknum", "Check #"},
    };
}

} // namespace

fCommList::fCommList(QWidget* parent) : ui::Window(parent) {
    setObjectName("fCommList");
    setWindowTitle("Commission details");
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setF1Topic(helpTopic);

    data_ = std::make_unique<data::Cursor>(data::Source::table("Commission"));
    model_ = std::make_unique<data::CursorModel>(*data_, columns());

    gComm = ui::named(new QTableView(this), "gComm");
    ui::offerExport(gComm, [this] { return windowTitle(); });
    gComm->setModel(model_.get());
    ui::pickRowsOnly(gComm);
    ui::fitRows(gComm);
    gComm->verticalHeader()->hide();
    gComm->setColumnHidden(idColumn, true);
    gComm->setAccessibleName("Commission details");
    // Names give way, so the amounts, dates and check numbers show unscrolled.
    // Widths are measured on the first rows: measuring a thousand each time
    // the count of lines grows would hold the window up.
    gComm->horizontalHeader()->setResizeContentsPrecision(200);
    ui::fitColumns(gComm, {1, 3, 4});

    bClose = ui::named(new QPushButton("Close", this), "bClose");
    bEdit = ui::named(new QPushButton("Edit", this), "bEdit");
    bHelp = ui::named(new QPushButton("Help", this), "bHelp");
    Frame1 = ui::named(new QGroupBox("Display", this), "Frame1");
    bAll = ui::named(new QPushButton("Show All", Frame1), "bAll");
    bUnpaid = ui::named(new QPushButton("Show Open Only", Frame1), "bUnpaid");

    auto* display = new QHBoxLayout(Frame1);
    display->addWidget(bAll);
    display->addWidget(bUnpaid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Frame1);
    buttons->addStretch();
    buttons->addWidget(bEdit);
    buttons->addWidget(bClose);
    buttons->addWidget(bHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gComm);
    layout->addLayout(buttons);
    ui::sizeWindow(this, {.width = 13800, .height = 6600});
    setFixedSize(size());

    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bEdit, &QPushButton::clicked, this, [this] {
        const QModelIndex current = gComm->currentIndex();
        editRow(current.isValid() ? current.row() : -1);
    });
    connect(gComm, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { editRow(i.row()); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(helpTopic); });
    connect(bAll, &QPushButton::clicked, this, [this] { showQuery("CommissionAll"); });
    connect(bUnpaid, &QPushButton::clicked, this, [this] { showQuery("Commission"); });

    // The model has read the source as it was made.
    showFirstRow();
    ui::placeWindow(this, {.top = 1455, .left = 45});
}

fCommList::~fCommList() {
    // The view must let go of the model before the model goes.
    gComm->setModel(nullptr);
}

void fCommList::activated() {
    ui::AppState& app = ui::appState();
    if (!app.ChildReturned)
        return;
    app.ChildReturned = false;
    const int row = gComm->currentIndex().row();
    data_->requery();
    refresh();
    // Stay near the line the user just worked on; past the first page that
    // waits for the count of lines.
    if (row <= 0)
        return;
    auto select = [this, row] {
        if (model_->rowCount() > 0)
            gComm->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
    };
    if (row < model_->rowCount() || model_->isCountComplete())
        select();
    else
        connect(model_.get(), &data::CursorModel::countCompleted, this, select,
                Qt::SingleShotConnection);
}

void fCommList::showQuery(const QString& savedQuery) {
    try {
        data_->setSource(data::Source::table(savedQuery));
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    refresh();
}

void fCommList::refresh() {
    model_->reload();
    showFirstRow();
}

void fCommList::showFirstRow() {
    gComm->setColumnHidden(idColumn, true);
    if (model_->rowCount() > 0)
        gComm->setCurrentIndex(model_->index(0, 0));
}

void fCommList::editRow(int row) {
    const QVariant id = row >= 0 ? model_->value(row, "r2ID") : QVariant();
    if (!id.isValid() || id.isNull()) {
        ui::Messages::information("Please select a Voucher to Edit");
        return;
    }
    ui::AppState& app = ui::appState();
    app.PaymentId = id.toLongLong();
    app.EditMode = "Edit";
    ui::openWindow(this, new fCommEdit, ui::Opening::DisableOpener);
}

} // namespace dalvoria::tools

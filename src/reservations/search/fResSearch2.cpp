#include "fResSearch2.h"

#include "SearchCondition.h"
#include "data/Cursor.h"
#include "data/DbError.h"
#include "reservations/fRes.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace dalvoria::reservations::search {

fResSearch2::fResSearch2(QWidget* parent)
    : ui::Window(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      res_(fRes::instance()) {
    setObjectName("fResSearch2");
    setWindowTitle("Reservation Search");

    Frame1 = ui::named(new QGroupBox("Search Index: ", this), "Frame1");
    cIndex = ui::named(new QComboBox(Frame1), "cIndex");
    cIndex->setEditable(true);
    cIndex->setAccessibleName("Search Index: ");
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(cIndex);

    tSearch = ui::named(new QLineEdit(this), "tSearch");
    Label1 = ui::named(new QLabel("Search For: ", this), "Label1");
    Label1->setBuddy(tSearch);
    bOk = ui::named(new QPushButton("Search", this), "bOk");
    bNext = ui::named(new QPushButton("Next", this), "bNext");
    bCancel2 = ui::named(new QPushButton("Cancel", this), "bCancel2");

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Label1);
    searchRow->addWidget(tSearch, 1);
    auto* buttons = ui::buttonRow({bOk, bNext, bCancel2});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(searchRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    tSearch->setMinimumWidth(ui::twipsWidth(3600, this));

    ui::moveOnEnter(tSearch, bOk);
    connect(bOk, &QPushButton::clicked, this, &fResSearch2::search);
    connect(bNext, &QPushButton::clicked, this, &fResSearch2::next);
    connect(bCancel2, &QPushButton::clicked, this, &QWidget::close);

    ui::placeWindow(this, {.top = 1500, .left = 3000});
}

void fResSearch2::showEvent(QShowEvent* e) {
    // A box that belongs to the reservation window stays out of the task bar.
    if (res_ && res_->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(res_->windowHandle());
    ui::Window::showEvent(e);
}

void fResSearch2::activated() {
    // The entries and the starting index are set once; coming back to the
    // window keeps the index the user chose.
    if (!filled_) {
        filled_ = true;
        cIndex->clear();
        cIndex->addItems({paxNameIndex, reservationNumberIndex, voucherNumberIndex});
        cIndex->setCurrentText(paxNameIndex);
    }
    tSearch->setFocus(Qt::OtherFocusReason);
}

fResSearch2::Outcome fResSearch2::find(bool stepBack) {
    if (!res_)
        return Outcome::NotFound;
    data::Cursor& c = res_->reservationCursor();
    std::optional<qint64> before;
    if (stepBack) {
        before = c.bookmark();
        // On a new record its reserved number is the place to step back
        // from; with no current record there is nothing to step back from.
        if (!before && c.editMode() == data::EditMode::Adding)
            before = c.value("rID").toLongLong();
        if (!before)
            return Outcome::NotFound;
    }
    const std::optional<SearchCondition> cond =
        searchCondition(cIndex->currentText(), tSearch->text(), before);
    if (!cond)
        return Outcome::NotFound;
    // The blank record "Ok " leaves holds nothing to save: the search leaves
    // it as "<" does, instead of asking the database to store it.
    res_->dropUntouchedNewRecord();
    try {
        const bool found = stepBack ? c.findPrevious(cond->sql, cond->params)
                                    : c.findLast(cond->sql, cond->params);
        if (found)
            return Outcome::Found;
        // A pending change that Validate or the save kept: the reservation
        // window has said why, and the search stays where it was.
        if (c.editMode() != data::EditMode::None)
            return Outcome::Refused;
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
        return Outcome::Refused;
    }
    return Outcome::NotFound;
}

void fResSearch2::search() {
    if (find(false) == Outcome::NotFound)
        ui::Messages::information("This record cannot be located");
}

void fResSearch2::next() {
    if (tSearch->text().isEmpty()) {
        ui::Messages::information("Use the <Search> button to initiate a search");
        return;
    }
    if (find(true) == Outcome::NotFound)
        ui::Messages::information("No more matches found");
}

} // namespace dalvoria::reservations::search

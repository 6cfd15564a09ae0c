// The reservation's detail lines (grid, add, edit, delete) and its charges
// and total.

#include "LinesModel.h"
#include "data/Database.h"
#include "domain/Drafts.h"
#include "fRes.h"
#include "fRes2.h"
#include "ui/AppState.h"
#include "ui/LeaveCheck.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/WindowRegistry.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dalvoria::reservations {

using data::DbError;
using data::Money;
using data::Source;
using ui::appState;
using ui::Messages;

void fRes::setUpLines() {
    linesModel_ = new LinesModel(shownLines_,
                                 {{"r2ID", "ID"},
                                  {"r2Pax", "Pax"},
                                  {"r2Descrip", "             Tour"},
                                  {"r2Descrip2", "Special"},
                                  {"r2Price", "Price"},
                                  {"r2Total", "Total"}},
                                 nullptr);
    gDetails->setModel(linesModel_);
    gDetails->setColumnHidden(0, true);
    gDetails->setColumnWidth(1, 40);
    gDetails->setColumnWidth(2, 170);
    gDetails->setColumnWidth(3, 120);

    connect(bDAdd, &QPushButton::clicked, this, [this] { detailAddClicked(); });
    connect(bDEdit, &QPushButton::clicked, this, [this] { detailEditClicked(); });
    connect(bDDelete, &QPushButton::clicked, this, [this] { detailDeleteClicked(); });
    // A double-click anywhere on the grid counts, also below its last row.
    gDetails->viewport()->installEventFilter(this);
    connect(bSched, &QPushButton::clicked, this, [this] { ui::openRegistered(this, "fSchedGen"); });

    tAcharge->installEventFilter(this);
    using ui::LeaveCheck;
    ui::setLeaveCheck(
        tAcharge,
        LeaveCheck()
            .emptyBecomesZero()
            .refuse(LeaveCheck::Invalid::BecomesZero,
                    "You have entered an invalid value for your Additional Charge, please "
                    "check it before continuing.")
            .then([this] { Calculate_Total(); }));
    ui::setLeaveCheck(tTotal,
                      LeaveCheck().currencyFormat().emptyBecomesPlainZero().refuse(
                          LeaveCheck::Invalid::KeepsText,
                          "You have entered an invalid value for your Total Charge, please check "
                          "it before continuing."));
    // A count of passengers: a fraction or a negative number is no more a
    // number of pax than a word is, and the record could not store it.
    ui::setLeaveCheck(
        tPickupPax,
        LeaveCheck()
            .refuse(
                LeaveCheck::Invalid::BecomesZeroAndKeepsFocus,
                "Please enter the number of Pax (a numeric value) here or leave the field blank")
            .within(LeaveCheck::Range::WholeNotNegative));
}

Source fRes::linesOf(const QVariant& rID) {
    // A reservation has a few lines: read whole in one statement, the grid
    // and the total take them from memory, with no count and no page of
    // their own on every move.
    return Source::sql("SELECT * FROM Res2 WHERE r2Link = ? ORDER BY r2ID",
                       {rID.isValid() ? rID : QVariant(qint64(0))});
}

void fRes::pointLinesAt(const QVariant& rID) {
    try {
        lines_->setSource(linesOf(rID));
        shownLines_.read(*lines_);
    } catch (const DbError& e) {
        Messages::error(e);
    }
    if (linesModel_) {
        // Another reservation's lines in the same grid: rows changed rather
        // than a reset, which would lay the grid out anew on every move.
        linesModel_->refreshRows();
        const QModelIndex first = linesModel_->index(0, 1);
        if (first.isValid() && gDetails->currentIndex() != first)
            gDetails->setCurrentIndex(first);
    }
}

void fRes::refreshLines() {
    try {
        lines_->requery();
        shownLines_.reread(*lines_);
    } catch (const DbError& e) {
        Messages::error(e);
    }
    linesModel_->refreshRows();
    if (linesModel_->rowCount() > 0)
        gDetails->setCurrentIndex(linesModel_->index(0, 1));
}

// Falls back to the first line when none is selected, so the buttons act on that one. Without
// lines, or with a null key, the result is an invalid QVariant, which is what the callers test
// for.
QVariant fRes::currentLineId() const {
    int row = gDetails->currentIndex().isValid() ? gDetails->currentIndex().row() : -1;
    if (row < 0 && linesModel_->rowCount() > 0)
        row = 0;
    if (row < 0)
        return {};
    const QVariant id = linesModel_->value(row, "r2ID");
    return id.isNull() ? QVariant() : id;
}

// Assumes that there is a line; detailDeleteClicked asks only after currentLineId has returned
// one.
QString fRes::currentLineTour() const {
    int row = gDetails->currentIndex().isValid() ? gDetails->currentIndex().row() : 0;
    return linesModel_->value(row, "r2Descrip").toString();
}

// The editor takes its orders from appState() when it is first activated, so the callers set
// AgencyId, EditMode and the link or ID beforehand. Qt runs slots in the order they were
// connected, so the connect has to stay below openWindow.
void fRes::openDetail(bool keepEnabled) {
    auto* editor = new fRes2;
    ui::openWindow(this, editor,
                   keepEnabled ? ui::Opening::KeepOpener : ui::Opening::DisableOpener);
    // Runs after the protocol has enabled this window and refreshed its lines.
    connect(editor, &ui::Window::closed, this, [this] { focusAfterDetail(); });
}

// A new line needs an agency, for its commission, a tour date, and a current reservation whose rID
// it can be linked to. The mode and link are set only once all of these are there.
void fRes::detailAddClicked() {
    if (!cAgency->hasChoice()) {
        Messages::information("Please select a Tour Agency before attempting to add Tour details "
                              "to this Reservation");
        return;
    }
    try {
        appState().AgencyId = cAgency->key().toLongLong();
        if (cAgency->currentText().trimmed().isEmpty() || tTourDate->text().isEmpty()) {
            Messages::information("Please enter a Tour Date or Agency before attempting to add "
                                  "Tour details to this Reservation");
            return;
        }
        if (!res_->hasCurrent())
            return;
        appState().EditMode = "Add";
        appState().DetailLink = res_->integer("rID");
        openDetail(false);
    } catch (const DbError& e) {
        Messages::information("Error: " + e.numbered());
    }
}

void fRes::detailEditClicked() {
    const QVariant id = currentLineId();
    if (!id.isValid()) {
        Messages::information("Please select a Tour before you try to Edit it");
        return;
    }
    // Set on editing too, because the editor computes the commission anew at every save from the
    // agency chosen now.
    appState().AgencyId = cAgency->key().toLongLong();
    appState().DetailId = id.toLongLong();
    appState().EditMode = "Edit";
    openDetail(false);
}

// Differs from the edit button in leaving this window enabled while the editor is open, and in the
// beep when there is no line.
void fRes::detailDoubleClicked() {
    appState().AgencyId = cAgency->key().toLongLong();
    const QVariant id = currentLineId();
    if (!id.isValid()) {
        Messages::beep();
        Messages::information(
            "Please select a tour to Edit, or use the <Add> button to add a tour");
        return;
    }
    appState().DetailId = id.toLongLong();
    appState().EditMode = "Edit";
    openDetail(true);
}

void fRes::detailDeleteClicked() {
    const QVariant id = currentLineId();
    if (!id.isValid()) {
        Messages::information("Please select a Tour before you try to delete it ");
        return;
    }
    const QString tour = currentLineTour().trimmed();
    if (Messages::okCancel("Are you sure you want to delete the following tour:  " + tour + "?",
                           "Delete Tour")) {
        try {
            // Deleted with the reservation's next save; a stored line that
            // someone else deleted meanwhile is gone already.
            const bool found =
                !shownLines_.isStored(id.toLongLong()) ||
                data::Database::scalar("SELECT 1 FROM Res2 WHERE r2ID = ?", {id}).isValid();
            shownLines_.remove(id.toLongLong());
            linesModel_->refreshRows();
            if (linesModel_->rowCount() > 0)
                gDetails->setCurrentIndex(linesModel_->index(0, 1));
            if (found)
                linesChanged();
            else
                Messages::information("That record was not found");
        } catch (const DbError& e) {
            Messages::error(e);
        }
    }
    focusAfterDetail();
}

void fRes::linesChanged() {
    if (!res_->hasCurrent())
        return;
    newTouched_ = true;
    try {
        // Setting a field to its own value makes the record one to save:
        // the lines are stored in its save, with a check that nobody else
        // changed the reservation meanwhile.
        res_->setValue("rTotal", res_->value("rTotal"));
    } catch (const DbError& e) {
        Messages::error(e);
    }
}

void fRes::focusAfterDetail() {
    if (tAcharge->isEnabled()) {
        // Entering the charge recomputes the total. When the focus comes
        // with the window's own return from the editor, or the charge has it
        // already, no entering is seen: recompute here.
        const bool seen = isActiveWindow() && !tAcharge->hasFocus();
        // seen has to be worked out before this call, because afterwards hasFocus() could be true
        // for either case.
        tAcharge->setFocus(Qt::OtherFocusReason);
        if (!seen)
            Calculate_Total();
    } else {
        tTotal->setFocus(Qt::OtherFocusReason);
    }
}

void fRes::Calculate_Total() {
    try {
        std::vector<Money> totals;
        for (int row = 0; row < shownLines_.count(); ++row) {
            const QVariant v = shownLines_.value(row, "r2Total");
            if (v.userType() == qMetaTypeId<Money>())
                totals.push_back(v.value<Money>());
        }
        const domain::ReservationDraft draft(
            {tAcharge->text(), tTotal->text(), tPickupPax->text()});
        tTotal->setText(draft.totalOf(totals).toString());
    } catch (const DbError& e) {
        Messages::error(e);
    }
}

} // namespace dalvoria::reservations

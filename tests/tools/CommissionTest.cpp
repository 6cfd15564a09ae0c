// Commission tracking: the open/all list and the payment editor.

#include "Input.h"
#include "ToolsFixture.h"
#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Money.h"
#include "domain/Account.h"
#include "tools/fAccounts.h"
#include "tools/fClosePeriod.h"
#include "tools/fCommEdit.h"
#include "tools/fCommList.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/HistoryView.h"
#include "ui/MaskedDateEdit.h"
#include "ui/WindowProtocol.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace dalvoria::test {
namespace {

using data::Money;
using tools::fCommEdit;
using tools::fCommList;

// Works the commission list, its payment editor, the agency accounts and the closed-periods window
// as a clerk would, and checks both what they show and what they store. Most tests open the list,
// pick a line with editLine(), press a button and read the line back with field(), past the
// window's own copy. Messages gather in msgs until cleared, so a test with several refusals clears
// them between steps. The login, the edit mode and the actor are shared by the windows, and tests
// set them before the step that needs them.
const char invalidData[] = "You have entered some invalid data. Please check your data. Your Check "
                           "# field may be over the max lenght "
                           "of 15 characters. There also may be a non-numeric value in the Amount "
                           "field, or an invalid date in the date "
                           "field.";
// Said when a key would make the number too long; a number that is too long at Ok gets invalidData
// instead.
const char lengthMessage[] =
    "Please keep your 'Check number' field lenght to 15 characters or less";

// One agency, one agent and one reservation in May 2026 with three lines: two open and one already
// paid by check 1001. Tests that need another agency or a supervisor add them.
class CommissionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        quickWrites();
        const qint64 agency = givenAgency("Island Tours");
        const qint64 agent = givenAgent(agency, "Kai");
        const qint64 res = givenReservation(
            QDate(2026, 5, 4),
            {{"rName", "Guest A"}, {"rNumber", "V-100"}, {"rAgencyEmployee", agent}}, agency);
        open1 = givenLine(res, {{"r2Comm", "12.50"}, {"r2Total", "125"}});
        // Four decimals on purpose: the amount shows as $5.00 but is stored as 4.9995, so a test
        // can tell whether a save wrote the rounded text back.
        open2 = givenLine(res, {{"r2Comm", "4.9995"}, {"r2Total", "33.33"}});
        paid = givenLine(res, {{"r2Comm", "8"},
                               {"r2CommPaid", true},
                               {"r2Checknum", "1001"},
                               {"r2DatePaid", QDate(2026, 6, 1)}});
    }

    fCommList* openList() {
        auto* w = qobject_cast<fCommList*>(openFromMain("fCommList"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The line numbers in the order of the rows, so comparing them checks the sorting as well as
    // the filter.
    std::vector<qint64> listed(fCommList* w) {
        std::vector<qint64> ids;
        for (int r = 0; r < w->model().rowCount(); ++r)
            ids.push_back(w->model().value(r, "r2ID").toLongLong());
        return ids;
    }
    // Picks the line in the list and presses Edit; returns the editor.
    fCommEdit* editLine(fCommList* w, qint64 line) {
        // The line must be in the list as it is filtered now; otherwise the current row stays
        // where it was and Edit works on that one.
        for (int r = 0; r < w->model().rowCount(); ++r)
            if (w->model().value(r, "r2ID").toLongLong() == line)
                w->gComm->setCurrentIndex(w->model().index(r, 0));
        click(w->bEdit);
        auto* e = qobject_cast<fCommEdit*>(shownWindow("fCommEdit"));
        EXPECT_NE(e, nullptr);
        // Qt reports a focus widget only for the active window, and several tests ask which field
        // has the focus.
        activate(e);
        return e;
    }
    // Reads the database rather than the list or the editor, so an unsaved change does not show
    // here.
    QVariant field(qint64 line, const QString& name) { return stored("Res2", "r2ID", line, name); }

    qint64 open1 = 0, open2 = 0, paid = 0;
};

// Switches the list from open to all and back. The paid line comes last, as row 2, when all are
// shown.
TEST_F(CommissionTest, freshListShowsOpenLinesShowAllAddsPaidShowOpenOnlyHidesThem) {
    fCommList* w = openList();
    EXPECT_EQ(w->windowTitle(), "Commission details");
    EXPECT_EQ(listed(w), (std::vector<qint64>{open1, open2}));
    // Column 2 is hidden and has an empty heading, but it still counts in the column numbers used
    // below: Agent is 4, Paid? is 9 and Check # is 12.
    EXPECT_TRUE(w->gComm->isColumnHidden(2));
    QStringList headings;
    for (int c = 0; c < w->model().columnCount(); ++c)
        headings << w->model().headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Voucher #", "Name", "", "Agency", "Agent", "T. Date", "Pax ",
                                     "Price", "Total", "Paid?", "Comm.", "P.Date", "Check #"}));
    EXPECT_EQ(w->model().data(w->model().index(0, 0)).toString(), "V-100");
    EXPECT_EQ(w->model().data(w->model().index(0, 4)).toString(), "Kai");
    EXPECT_EQ(w->model().data(w->model().index(0, 9)).toString(), "No");

    click(w->bAll);
    EXPECT_EQ(listed(w), (std::vector<qint64>{open1, open2, paid}));
    EXPECT_EQ(w->model().data(w->model().index(2, 9)).toString(), "Yes");
    EXPECT_EQ(w->model().data(w->model().index(2, 12)).toString(), "1001");

    click(w->bUnpaid);
    EXPECT_EQ(listed(w), (std::vector<qint64>{open1, open2}));
}

// Goes through both refusals, no agency and an impossible date, before the payment that succeeds,
// and checks that the refused date left no payment behind.
TEST_F(CommissionTest, severalTickedLinesOfOneAgencyArePaidAsOnePaymentWithOneDateAndCheck) {
    const qint64 other = givenAgency("Reef Trips");
    // An open line of a second agency, so that the filter and the payment have something they must
    // leave alone.
    const qint64 otherLine = givenLine(givenReservation(QDate(2026, 5, 5), {}, other),
                                       {{"r2Comm", "3"}, {"r2Total", "30"}});
    fCommList* w = openList();
    EXPECT_EQ(listed(w), (std::vector<qint64>{open1, open2, otherLine}));
    EXPECT_EQ(w->tPayDate->date(), QDate::currentDate()) << "today by default";
    EXPECT_EQ(w->lOpenTotal->text(), "") << "no total of every agency's open lines";

    click(w->bPay);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please choose the agency whose commission you are paying"});
    msgs->clear();

    w->cAgency->setCurrentIndex(w->cAgency->findText("Island Tours"));
    EXPECT_EQ(listed(w), (std::vector<qint64>{open1, open2})) << "filtered by agency";
    EXPECT_EQ(w->lOpenTotal->text(), "Open: $17.50") << "12.50 and 4.9995, each to the cent";
    // Ticking follows the filter: two rows are selected, not the three that were open before the
    // agency was chosen.
    click(w->bTickAll);
    EXPECT_EQ(w->gComm->selectionModel()->selectedRows().size(), 2);
    typeDate(w->tPayDate, "023126");
    w->tChecknum->setText("2002");
    click(w->bPay);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please enter a valid date, using the following format: 6/15/99 "})
        << "no February 31st";
    EXPECT_EQ(data::Database::rowCount("CommissionPayment"), 0) << "nothing paid";
    msgs->clear();
    // Six digits are month, day and two-digit year: July 1, 2026.
    typeDate(w->tPayDate, "070126");
    click(w->bPay);
    // 12.50 + 5.00: the second line is rounded to the cent before it is added, as in the open
    // total.
    EXPECT_EQ(msgs->texts(), QStringList{"2 lines paid: $17.50, check # 2002"});
    for (const qint64 line : {open1, open2}) {
        EXPECT_EQ(field(line, "r2CommPaid").toInt(), 1) << line;
        EXPECT_EQ(field(line, "r2DatePaid").toDate(), QDate(2026, 7, 1)) << line;
        EXPECT_EQ(field(line, "r2Checknum").toString(), "2002") << line;
    }
    EXPECT_EQ(field(paid, "r2Checknum").toString(), "1001") << "the paid line untouched";
    EXPECT_EQ(field(otherLine, "r2CommPaid").toInt(), 0) << "another agency's line untouched";
    // Two lines but one payment row, which holds the date and the check number for both.
    EXPECT_EQ(data::Database::rowCount("CommissionPayment"), 1);
    EXPECT_EQ(w->model().rowCount(), 0) << "the paid lines left the open list";
    EXPECT_EQ(w->lOpenTotal->text(), "Open: $0.00");
}

// The window is held against domain::account::statement() for the same agency and dates, so the
// test does not depend on how a balance is worked out, only on the window showing it.
TEST_F(CommissionTest, theAccountsWindowShowsTheStatementAndRecordsAPaymentReceived) {
    auto* w = qobject_cast<tools::fAccounts*>(openFromMain("fAccounts"));
    ASSERT_NE(w, nullptr);
    w->cAgency->setCurrentIndex(w->cAgency->findText("Island Tours"));
    // Typed digits, as the clerk types them (four- and two-digit years).
    typeDate(w->tFrom, "05012026");
    typeDate(w->tTo, "053126");
    click(w->bShow);
    const qint64 agency = w->cAgency->currentData().toLongLong();
    const auto st = domain::account::statement(agency, QDate(2026, 5, 1), QDate(2026, 5, 31));
    EXPECT_EQ(w->gItems->rowCount(), int(st.lines.size()));
    EXPECT_EQ(w->lClosing->text(), "Closing balance on 5/31/2026: " + st.closing.toString());
    EXPECT_EQ(w->gItems->item(0, 2)->text(), "V-100");

    w->tAmount->setText("$100.00");
    // Month and day of February 31st with no year: the date is refused and the focus goes back to
    // it, with the amount still waiting to be recorded.
    typeDate(w->tReceived, "0231");
    click(w->bRecord);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please enter a valid date, using the following format: 6/15/99 "});
    EXPECT_EQ(QApplication::focusWidget(), w->tReceived);
    EXPECT_EQ(data::Database::rowCount("AgencyPayment"), 0) << "nothing recorded";
    msgs->clear();
    // May 20 lies inside the statement's range, so the payment must lower the closing balance
    // shown.
    typeDate(w->tReceived, "052026");
    w->tReference->setText("wire 55");
    click(w->bRecord);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join('|').toStdString();
    // The expected balance is the one read before the payment less 100, so it also proves that the
    // window refreshed its statement after recording.
    EXPECT_EQ(w->lClosing->text(),
              "Closing balance on 5/31/2026: " + (st.closing - Money::fromUnits(100)).toString());
    EXPECT_EQ(stored("AgencyPayment", "apAgency", agency, "apReference").toString(), "wire 55");
    w->close();
}

// The accounts' writes of the windows are in the agency's History window,
// in the windows' words: a batch commission payment, a payment received.
TEST_F(CommissionTest, theAgencysHistoryShowsItsPaymentsInTheWindowsWords) {
    // The actor is set for the data layer as a whole, not for a window, so it is put back below
    // once the windows have written.
    data::setActor({3, "Lani", {}});
    fCommList* w = openList();
    w->cAgency->setCurrentIndex(w->cAgency->findText("Island Tours"));
    const qint64 agency = w->cAgency->currentData().toLongLong();
    click(w->bTickAll);
    typeDate(w->tPayDate, "070126");
    w->tChecknum->setText("2002");
    click(w->bPay);
    w->close();
    auto* a = qobject_cast<tools::fAccounts*>(openFromMain("fAccounts"));
    ASSERT_NE(a, nullptr);
    a->cAgency->setCurrentIndex(a->cAgency->findText("Island Tours"));
    a->tAmount->setText("$100.00");
    typeDate(a->tReceived, "052026");
    a->tReference->setText("wire 55");
    click(a->bRecord);
    a->close();
    data::setActor({0, "tester", "dalvoria test"});

    ui::HistoryView h(nullptr, "Agency", agency);
    QStringList rows;
    // Columns 2 and 3, the record and its change, are joined so that one search text can check
    // both together.
    for (int r = 0; r < h.table()->rowCount(); ++r)
        rows << h.table()->item(r, 2)->text() + " | " + h.table()->item(r, 3)->text();
    const QString all = rows.join("\n");
    const qint64 payment =
        data::Database::scalar("SELECT cpID FROM CommissionPayment").toLongLong();
    // The texts are searched for in the joined rows, whatever their order. In the last one %1
    // stands twice: arg() fills every place of the lowest number at once, so the payment goes into
    // both and the line into %2.
    for (const QString& shown :
         {QString("Payment received %1 of agency %2 | Recorded: Agency: Island Tours; Date "
                  "received: 5/20/2026; Amount: $100.00; Reference: wire 55")
              .arg(data::Database::scalar("SELECT apID FROM AgencyPayment").toLongLong())
              .arg(agency),
          QString("Commission payment %1 of agency %2 | Recorded: Agency: Island Tours; Date of "
                  "Payment: 7/1/2026; Check #: 2002; Amount: $17.50")
              .arg(payment)
              .arg(agency),
          QString("of commission payment %1 | Recorded: Commission payment: %1; Line: %2; "
                  "Commission: $12.50")
              .arg(payment)
              .arg(open1)})
        EXPECT_TRUE(all.contains(shown)) << qPrintable(shown + "\nin\n" + all);
    // Two ticked lines give one entry each, under the single payment.
    EXPECT_EQ(all.count("Commission payment line"), 2) << qPrintable(all);
    // The same payment seen from the line: its own history has the three fields that the batch
    // changed, the empty ones shown as (empty).
    ui::HistoryView ofLine(nullptr, "Res2", open1);
    ASSERT_GE(ofLine.table()->rowCount(), 1);
    EXPECT_TRUE(ofLine.table()->item(0, 3)->text().startsWith(
        "Changed: Paid: No → Yes; Date Paid: (empty) → 7/1/2026; Check #: (empty) → 2002"))
        << qPrintable(ofLine.table()->item(0, 3)->text());
}

// A month's closing and reopening in the history, in the words of the
// closed-periods window.
TEST_F(CommissionTest, aClosedPeriodsHistoryShowsItsClosingAndReopeningInItsWindowsWords) {
    // Employee made with eLevel set, whose name the closing and the reopening are expected to
    // show.
    const qint64 sue = givenEmployee("Sue Visor", {{"eLevel", true}});
    const qint64 period = domain::account::closePeriod(QDate(2026, 5, 1), sue);
    domain::account::reopenPeriod(QDate(2026, 5, 1), sue, "late voucher");
    ui::HistoryView h(nullptr, "ClosedPeriod", period);
    QStringList rows;
    for (int r = 0; r < h.table()->rowCount(); ++r)
        rows << h.table()->item(r, 2)->text() + " | " + h.table()->item(r, 3)->text();
    // At least the closing, one kept balance, the reopening and the deletion of that balance.
    ASSERT_GE(rows.size(), 4) << qPrintable(rows.join("\n"));
    EXPECT_TRUE(rows.last().startsWith(QString("Closed period %1 | Closed: Month: May 2026; "
                                               "Closed by: Sue Visor;")
                                           .arg(period)))
        << qPrintable(rows.last());
    // Newest first, the reopening and its deletions fill the first half and the closing with its
    // balances the second. The reopening was written before its deletions, so it ends the first
    // half: of 4 rows it is row 4 / 2 - 1 = 1.
    const QString reopened = rows[rows.size() / 2 - 1];
    EXPECT_TRUE(reopened.startsWith(QString("Closed period %1 | Reopened: Reopened by: (empty) → "
                                            "Sue Visor;")
                                        .arg(period)))
        << qPrintable(rows.join("\n"));
    EXPECT_TRUE(reopened.endsWith("Reason: (empty) → late voucher")) << qPrintable(reopened);
    // The newest row is the last deletion, so it names the highest kept balance; the period's
    // number fills both places of %2.
    EXPECT_TRUE(rows.front().contains(
        QString("Kept balance %1 of closed period %2 | Deleted: Closed period: %2; Agency: "
                "Island Tours; Balance of the month: $")
            .arg(data::Database::scalar("SELECT max(hKey) FROM History WHERE hTable = "
                                        "'ClosedPeriodSum'")
                     .toLongLong())
            .arg(period)))
        << qPrintable(rows.front());
}

// May 2026 closed in its window by a supervisor: the commission editor's
// change to a May line is refused naming the month, the clerk records the
// correction as an adjustment in June instead, and the supervisor reopens
// May with a reason that the window keeps.
TEST_F(CommissionTest, aClosedMonthRefusesAnEditAndTheClerkAdjustsInAnOpenMonthInstead) {
    // The login is set before the window opens; its name is what the closed and the reopened
    // columns show.
    ui::appState().LoginEmployeeId = givenEmployee("Sue Visor", {{"eLevel", true}});
    auto* c = qobject_cast<tools::fClosePeriod*>(openFromMain("fClosePeriod"));
    ASSERT_NE(c, nullptr);
    c->tMonth->setDate(QDate(2026, 5, 1));
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still running.
    msgs->queue(ui::Answer::yes());
    click(c->bClosePeriod);
    ASSERT_EQ(c->gPeriods->rowCount(), 1) << msgs->texts().join('|').toStdString();
    EXPECT_EQ(c->gPeriods->item(0, 0)->text(), "May 2026");
    EXPECT_EQ(c->gPeriods->item(0, 1)->text(), "Sue Visor");
    c->close();
    msgs->clear();

    fCommList* w = openList();
    // The reservation is of May 4, which puts this line in the month just closed.
    fCommEdit* e = editLine(w, open1);
    e->tAmount->setText("$10.00");
    click(e->bOk);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->texts()[0].contains("The period May 2026 is closed"));
    EXPECT_TRUE(msgs->texts()[0].contains("record an adjustment in an open period (Tools > "
                                          "Agency Accounts...)"));
    // The refusal came before anything was stored: still 12.50, not the 10.00 typed.
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money::fromCents(1250));
    e->close();
    w->close();
    // Cleared once both windows are closed, so the next count holds only what the adjustment says.
    msgs->clear();

    auto* a = qobject_cast<tools::fAccounts*>(openFromMain("fAccounts"));
    ASSERT_NE(a, nullptr);
    a->cAgency->setCurrentIndex(a->cAgency->findText("Island Tours"));
    const qint64 agency = a->cAgency->currentData().toLongLong();
    // The correction the editor refused, as a difference: 10.00 - 12.50 = -2.50.
    a->tAdjustAmount->setText("-2.50");
    a->tAdjustReason->setText("May: commission of V-100 was $10.00");
    // May 31, the last day of the closed month; June 1 below is the first day on which the same
    // adjustment is accepted.
    typeDate(a->tAdjustDate, "053126");
    click(a->bAdjust);
    ASSERT_EQ(msgs->texts().size(), 1) << "an adjustment dated in May is refused too";
    EXPECT_TRUE(msgs->texts()[0].contains("The period May 2026 is closed"));
    msgs->clear();
    // Only the date is typed again: the refusal left the amount and the reason in their fields.
    typeDate(a->tAdjustDate, "060126");
    click(a->bAdjust);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join('|').toStdString();
    EXPECT_EQ(stored("AgencyAdjustment", "aaAgency", agency, "aaAmount").value<Money>(),
              -Money::fromCents(250));
    EXPECT_EQ(stored("AgencyAdjustment", "aaAgency", agency, "aaReason").toString(),
              "May: commission of V-100 was $10.00");
    a->close();

    // The window is opened anew, as the earlier one was closed; the period must come back from the
    // database.
    c = qobject_cast<tools::fClosePeriod*>(openFromMain("fClosePeriod"));
    ASSERT_NE(c, nullptr);
    // Reopen works on the current row, so one has to be chosen first.
    c->gPeriods->setCurrentCell(0, 0);
    msgs->queue(ui::Answer::text("voucher V-100 corrected by the agency"));
    click(c->bReopen);
    EXPECT_EQ(c->gPeriods->item(0, 3)->text(), "Sue Visor");
    // The time of the reopening is not known beforehand, so it is only checked to be there.
    EXPECT_FALSE(c->gPeriods->item(0, 4)->text().isEmpty());
    EXPECT_EQ(c->gPeriods->item(0, 5)->text(), "voucher V-100 corrected by the agency");
    c->close();
}

// The editor ticks Paid by itself when it opens on an open line, so Ok with nothing typed is
// already a payment.
TEST_F(CommissionTest, okAtOnceMarksTheLinePaidAndItLeavesTheOpenList) {
    fCommList* w = openList();
    fCommEdit* e = editLine(w, open1);
    EXPECT_EQ(e->windowTitle(), "Enter Commission Payment Details");
    // The list is disabled while its editor is open and must come back when the editor closes.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(e->cPaid->isChecked());
    EXPECT_EQ(e->tAmount->text(), "$12.50");
    EXPECT_EQ(QApplication::focusWidget(), e->tAmount);
    // The list hands the line to the editor through EditMode and PaymentId. Both are empty again
    // once the editor has opened, so a later window does not pick up an old request.
    EXPECT_EQ(ui::appState().EditMode, "");
    EXPECT_EQ(ui::appState().PaymentId, 0);

    click(e->bOk);

    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(true));
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money::fromCents(1250));
    // The list has read its lines again after the editor closed, without a click.
    EXPECT_EQ(listed(w), std::vector<qint64>{open2});
    EXPECT_FALSE(ui::appState().ChildReturned);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(CommissionTest, anAmountLeftAloneKeepsItsStoredDecimals) {
    fCommEdit* e = editLine(openList(), open2);
    EXPECT_EQ(e->tAmount->text(), "$5.00");
    click(e->bOk);
    // Raw units are ten-thousandths: 49995 is 4.9995. Had the shown $5.00 been read back, 50000
    // would be stored.
    EXPECT_EQ(field(open2, "r2Comm").value<Money>(), Money::fromRaw(49995));
}

TEST_F(CommissionTest, anEmptyAmountStoresZero) {
    fCommEdit* e = editLine(openList(), open1);
    e->tAmount->clear();
    click(e->bOk);
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money());
    // A null would also read as Money(), so the line above cannot tell zero from nothing stored;
    // this one does.
    EXPECT_FALSE(field(open1, "r2Comm").isNull());
}

// Enter leads from the amount to the date, the check number and Ok, and only the Enter on Ok
// saves.
TEST_F(CommissionTest, typedPaymentWalksWithEnterAndIsStored) {
    fCommEdit* e = editLine(openList(), open1);
    // Selected, so that the keys replace the $12.50 shown instead of being added to it.
    e->tAmount->selectAll();
    QTest::keyClicks(e->tAmount, "7.5");
    QTest::keyClick(e->tAmount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e->tPayDate);
    // The text is put into money form when the field is left, not while it is being typed.
    EXPECT_EQ(e->tAmount->text(), "$7.50");
    QTest::keyClicks(e->tPayDate, "12/15/24");
    QTest::keyClick(e->tPayDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e->tChecknum);
    QTest::keyClicks(e->tChecknum, "A-77");
    QTest::keyClick(e->tChecknum, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e->bOk);
    EXPECT_NE(shownWindow("fCommEdit"), nullptr) << "Enter on the check number only moves to Ok";

    QTest::keyClick(e->bOk, Qt::Key_Return);

    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money::fromCents(750));
    EXPECT_EQ(field(open1, "r2DatePaid").toDate(), QDate(2024, 12, 15));
    EXPECT_EQ(field(open1, "r2Checknum").toString(), "A-77");
    EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(true));
    // The payment is in the line's history, field by field, before and after.
    const auto entries = data::history::ofRecord("Res2", open1);
    ASSERT_FALSE(entries.empty());
    QStringList changed;
    // Each change becomes one text such as "r2CommPaid 0>1"; a field that was empty leaves nothing
    // before the >.
    for (const auto& f : entries.front().fields)
        changed << f.field + " " + f.before.toString() + ">" + f.after.toString();
    EXPECT_EQ(entries.front().action, "edit");
    EXPECT_TRUE(changed.contains("r2CommPaid 0>1")) << qPrintable(changed.join(", "));
    EXPECT_TRUE(changed.contains("r2Checknum >A-77")) << qPrintable(changed.join(", "));
    EXPECT_TRUE(changed.contains("r2DatePaid >2024-12-15")) << qPrintable(changed.join(", "));
}

TEST_F(CommissionTest, editOnAnEmptyGridAsksForAVoucher) {
    // Paid directly in the table before the list opens, so that it starts with no row to choose.
    data::Database::exec("UPDATE Res2 SET r2CommPaid = 1");
    fCommList* w = openList();
    ASSERT_EQ(w->model().rowCount(), 0);
    click(w->bEdit);
    EXPECT_EQ(msgs->texts(), QStringList{"Please select a Voucher to Edit"});
    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_TRUE(w->isEnabled());
    // Refused before the request for an editor was made, so none is left over for the next window.
    EXPECT_EQ(ui::appState().EditMode, "");
}

// The length is checked twice, at the key and at Ok, because text can reach the field without
// keys.
TEST_F(CommissionTest, aCheckNumberOver15CharactersIsRefused) {
    fCommEdit* e = editLine(openList(), open1);
    e->tChecknum->setFocus();
    // Sixteen keys: the last one is dropped with the message and the first fifteen stay.
    QTest::keyClicks(e->tChecknum, "1234567890ABCDEF");
    EXPECT_EQ(e->tChecknum->text(), "1234567890ABCDE");
    EXPECT_EQ(msgs->texts(), QStringList{lengthMessage});

    // Sixteen characters that arrived without a key (pasted) fail at save.
    msgs->clear();
    e->tChecknum->setText("1234567890ABCDEF");
    click(e->bOk);
    EXPECT_EQ(msgs->texts(), QStringList{invalidData});
    EXPECT_EQ(shownWindow("fCommEdit"), e);
    // The failed save leaves the cursor editing, which is what lets the corrected number be saved
    // from the same editor.
    EXPECT_EQ(e->cursor().editMode(), data::EditMode::Editing);
    EXPECT_TRUE(field(open1, "r2Checknum").isNull());
    EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(false));

    // Corrected, the same editor saves.
    e->tChecknum->setText("1234567890ABCDE");
    click(e->bOk);
    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_EQ(field(open1, "r2Checknum").toString(), "1234567890ABCDE");
}

// In the second case the amount is valid and only the date is not; the amount must still not be
// stored, since a line is saved whole or not at all.
TEST_F(CommissionTest, anAmountOrDateThatCannotBeStoredIsRefused) {
    struct Case {
        const char* name;
        const char* amount;
        const char* date;
    } const cases[] = {
        {"letters in the amount", "ten", ""},
        {"not a date", "5", "13/45/24"},
    };
    // One list serves both cases, as Cancel closes each editor and leaves the line open for the
    // next.
    fCommList* w = openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msgs->clear();
        fCommEdit* e = editLine(w, open1);
        e->tAmount->setText(c.amount);
        e->tPayDate->setText(c.date);
        click(e->bOk);
        EXPECT_EQ(msgs->texts(), QStringList{invalidData});
        EXPECT_EQ(shownWindow("fCommEdit"), e);
        EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money::fromCents(1250));
        EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(false));
        click(e->bCancel);
        EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    }
}

TEST_F(CommissionTest, aNegativeAmountIsRefusedWhenLeftAndAtOk) {
    const QString negative = "You have entered a negative value in the Amount field. A Commission "
                             "Amount may not be less than 0, please check it before continuing.";
    fCommEdit* e = editLine(openList(), open1);
    // Parentheses mean a negative amount too, so (135.00) is refused just like -5.
    for (const char* typed : {"-5", "(135.00)"}) {
        SCOPED_TRACE(typed);
        msgs->clear();
        e->tAmount->selectAll();
        QTest::keyClicks(e->tAmount, typed);
        QTest::keyClick(e->tAmount, Qt::Key_Return);
        EXPECT_EQ(msgs->texts(), QStringList{negative});
        EXPECT_EQ(QApplication::focusWidget(), e->tAmount) << "back into the field";
        EXPECT_EQ(e->tAmount->text(), typed) << "kept as typed to be corrected";
    }
    msgs->clear();
    click(e->bOk);
    // Only the last message is compared, so it makes no difference whether leaving the field for
    // Ok has spoken as well.
    EXPECT_EQ(msgs->lastText(), negative);
    EXPECT_EQ(shownWindow("fCommEdit"), e);
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money::fromCents(1250));
    EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(false));

    // Zero is the lowest amount accepted, and typing it in the same editor shows that the refusals
    // did not block a later save.
    e->tAmount->selectAll();
    QTest::keyClicks(e->tAmount, "0");
    click(e->bOk);
    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money());
}

// Cancel drops the typed amount and check number and also the Paid tick that the editor set
// itself, so the line stays in the open list.
TEST_F(CommissionTest, cancelLeavesTheLineAsItWas) {
    fCommList* w = openList();
    fCommEdit* e = editLine(w, open1);
    e->tAmount->setText("99");
    e->tChecknum->setText("555");
    click(e->bCancel);
    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(field(open1, "r2Comm").value<Money>(), Money::fromCents(1250));
    EXPECT_TRUE(field(open1, "r2Checknum").isNull());
    EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(false));
    EXPECT_EQ(listed(w), (std::vector<qint64>{open1, open2}));
}

// Closing by the title bar saves like Ok, unlike Cancel: the line is even marked paid, because the
// tick was set on opening.
TEST_F(CommissionTest, theCloseBoxKeepsWhatWasEntered) {
    fCommList* w = openList();
    fCommEdit* e = editLine(w, open1);
    e->tChecknum->setText("777");
    e->close();
    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(field(open1, "r2Checknum").toString(), "777");
    EXPECT_EQ(field(open1, "r2CommPaid"), QVariant(true));
    EXPECT_EQ(listed(w), std::vector<qint64>{open2});
}

TEST_F(CommissionTest, doubleClickOnARowOpensThatLine) {
    fCommList* w = openList();
    // The cell of row 1, which is open2, so that a window opening the first row instead would be
    // noticed. The rectangle is in the viewport's coordinates, and the clicks are therefore sent
    // to the viewport.
    const QRect cell = w->gComm->visualRect(w->model().index(1, 1));
    // The first click of a double-click, as a real mouse sends it.
    QTest::mouseClick(w->gComm->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w->gComm->viewport(), Qt::LeftButton, {}, cell.center());
    auto* e = qobject_cast<fCommEdit*>(shownWindow("fCommEdit"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cursor().integer("r2ID"), open2);
    EXPECT_EQ(e->tAmount->text(), "$5.00");
}

// Makes by hand the request that the list would make, for a number no line has, and opens the
// editor without a list.
TEST_F(CommissionTest, aLineThatIsGoneShowsVoucherNotFoundAndClosesTheEditor) {
    ui::appState().EditMode = "Edit";
    ui::appState().PaymentId = 999;
    ui::openWindow(mainWindow, new fCommEdit);
    EXPECT_EQ(msgs->texts(), QStringList{"Voucher not found"});
    // The editor closes through the event queue, so the events have to run before it can be found
    // gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownWindow("fCommEdit"), nullptr);
    EXPECT_TRUE(mainWindow->isEnabled());
    // The number stays when the line was not found, while an editor that opens on its line sets it
    // back to 0.
    EXPECT_EQ(ui::appState().PaymentId, 999);
}

TEST_F(CommissionTest, helpAndF1OpenTopic18) {
    fCommList* w = openList();
    click(w->bHelp);
    EXPECT_EQ(ui::Help::lastTopic(), 18);
    // Reset between the two, so that the second 18 must come from F1 in the editor and not from
    // the Help button before.
    ui::Help::reset();
    ui::Help::setHelpFile("Tour.hlp");
    fCommEdit* e = editLine(w, open2);
    QTest::keyClick(e->tAmount, Qt::Key_F1);
    EXPECT_EQ(ui::Help::lastTopic(), 18);
}

TEST_F(CommissionTest, amountsDatesAndCheckNumbersShowWithoutScrollingAndTheEditorCaptionFits) {
    // A long name, voucher and agency and a five-figure total, which push the columns to the right
    // as far as real data might.
    givenLine(givenReservation(QDate(2026, 5, 4),
                               {{"rName", "Bartholomew-Fitzgerald, Anne-Marie Catherine"},
                                {"rNumber", "V-20260504-LONG"}},
                               givenAgency("Pacific Island Adventure Holidays Incorporated")),
              {{"r2Comm", "1234.56"}, {"r2Total", "12345.60"}});
    fCommList* w = openList();
    // All lines, so that the date and check number columns have the paid line's values to show.
    click(w->bAll);
    QApplication::processEvents();
    for (const char* heading : {"Comm.", "P.Date", "Check #", "Paid?", "Total"}) {
        int c = 0;
        // Finds the column by its heading, so the test holds if columns are moved; each heading
        // asked for must be one the model has.
        while (w->model().headerData(c, Qt::Horizontal).toString() != heading)
            ++c;
        // The position is relative to the viewport: below 0 the column is scrolled off to the
        // left, and past the viewport's width it is cut on the right.
        const int left = w->gComm->columnViewportPosition(c);
        EXPECT_GE(left, 0) << heading;
        EXPECT_LE(left + w->gComm->columnWidth(c), w->gComm->viewport()->width()) << heading;
    }

    fCommEdit* e = editLine(w, open1);
    // Measured in bold, which is wider than the window's plain font, since a title bar may draw
    // its caption that way.
    QFont bold = e->font();
    bold.setBold(true);
    EXPECT_GT(e->width(), QFontMetrics(bold).horizontalAdvance(e->windowTitle()))
        << "the whole caption fits in the title bar";
}

} // namespace
} // namespace dalvoria::test

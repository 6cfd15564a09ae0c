// The check-in window from the keyboard alone: every answer in its words,
// a count typed first, a name looked up, and undo.

#include "ToolsFixture.h"
#include "data/CheckIns.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "tools/fCheckIn.h"
#include "ui/AppState.h"
#include "ui/HistoryView.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace dalvoria::test {
namespace {

using data::Database;
namespace ci = data::checkins;

// Drives the check-in window by keystrokes alone and compares its labels and list with the rows
// left in CheckIn and History. Each test writes its reservations first, opens the window from the
// main window, then sends vouchers through scan(). The scans of a test share one window and one
// database, so their order matters: what one scan checks in changes the answer to the next.
const QDate today = QDate::currentDate();

class CheckInWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Database::exec("INSERT INTO Agency (AID, AName) VALUES (1, 'Harbor Travel')");
        // The name and the login differ on purpose in their letters: answers and history are
        // expected to say ANNA, the login, not Anna.
        Database::exec("INSERT INTO Employee (eID, eName, eLogin) VALUES (7, 'Anna', 'ANNA')");
        ui::appState().LoginEmployeeId = 7;
    }
    // Writes a reservation with one line. The pax go on the Res2 line, which r2Link ties to the
    // reservation; they are the "of 3" in "3 of 3 pax checked in".
    qint64 reservation(int id, const QString& name, const QDate& day, int pax, bool cancelled) {
        // Bound values let a name such as O'HARA go in with its apostrophe.
        Database::exec(
            "INSERT INTO Res (rID, rDate, rTourDate, rAgency, rName, rDeleted) VALUES "
            "(?, ?, ?, 1, ?, ?)",
            {id, data::toStorageDate(day), data::toStorageDate(day), name, cancelled ? 1 : 0});
        Database::exec("INSERT INTO Res2 (r2Link, r2Descrip, r2Pax, r2Time) VALUES (?, 'Harbor "
                       "Loop', ?, '09:00:00')",
                       {id, pax});
        return id;
    }
    tools::fCheckIn* open() {
        auto* w = qobject_cast<tools::fCheckIn*>(openFromMain("fCheckIn"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Types text into the scan box and ends it with Enter, as a scanner does.
    static void scan(tools::fCheckIn* w, const QString& text) {
        QTest::keyClicks(w->tScan, text);
        QTest::keyClick(w->tScan, Qt::Key_Return);
    }
    static QString voucher(qint64 n) { return ci::qrText(n); }
};

TEST_F(CheckInWindowTest, everyAnswerIsSaidInItsWordsWithABeep) {
    reservation(1, "ALLEN", today, 3, false);
    reservation(2, "BAKER", QDate(2026, 12, 16), 2, false);
    // Booked for today, so that only the cancellation can be the reason for the refusal.
    reservation(3, "COLE", today, 2, true);
    auto* w = open();
    ASSERT_TRUE(w->tScan->hasFocus()) << "the scan box has the focus: no mouse needed";
    const QString at = QTime::currentTime().toString("hh:mm");
    struct Case {
        QString typed;
        QString words;
        QString count;
    };
    // The second case needs the first to have checked in all 3 pax. The last one joins an existing
    // number, 2, to the code of reservation 1; it and the unknown number 99 show no count at all.
    const std::vector<Case> cases = {
        {voucher(1), "checked in", "3 of 3 pax checked in"},
        {voucher(1), "already checked in at " + at + " by ANNA", "3 of 3 pax checked in"},
        {voucher(2), "not today: booked for 12/16/26", "0 of 2 pax checked in"},
        {voucher(3), "cancelled", "0 of 2 pax checked in"},
        {"99-" + ci::checkCode(1), "no such reservation", ""},
        {"2-" + ci::checkCode(1), "code does not match", ""},
    };
    for (const Case& c : cases) {
        // The counter runs on through the cases, so each is measured by its rise.
        const int beeps = msgs->beeps();
        scan(w, c.typed);
        EXPECT_EQ(w->lAnswer->text(), c.words) << qPrintable(c.typed);
        EXPECT_EQ(w->lCount->text(), c.count) << qPrintable(c.typed);
        EXPECT_GT(msgs->beeps(), beeps) << qPrintable(c.typed);
        EXPECT_TRUE(w->tScan->text().isEmpty()) << "ready for the next voucher";
    }
    EXPECT_EQ(Database::scalar("SELECT ciDesk FROM CheckIn").toString(),
              tools::fCheckIn::deskName());
}

// ALLEN goes from 3 of 4 to 4 of 4, with O'HARA checked in and undone between, which shows that
// undo takes back the latest check-in and no other.
TEST_F(CheckInWindowTest, aCountTypedFirstANameAndUndo) {
    reservation(1, "ALLEN", today, 4, false);
    reservation(2, "O'HARA", today, 2, false);
    auto* w = open();
    scan(w, "3*" + voucher(1));
    EXPECT_EQ(w->lAnswer->text(), "checked in");
    EXPECT_EQ(w->lCount->text(), "3 of 4 pax checked in");
    ASSERT_EQ(w->gLines->rowCount(), 1);
    EXPECT_EQ(w->gLines->item(0, 3)->text(), "3");
    // Part of the name in small letters, apostrophe included, is enough to find O'HARA; with no
    // count typed, both pax are checked in.
    scan(w, "o'h");
    EXPECT_EQ(w->lCount->text(), "2 of 2 pax checked in");
    QTest::keyClick(w->tScan, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->lAnswer->text(), "check-in undone");
    EXPECT_EQ(w->lCount->text(), "0 of 2 pax checked in");
    // 3 + 2 - 2: the undone check-in no longer counts in the table, and ALLEN's 3 stay.
    EXPECT_EQ(Database::scalar("SELECT sum(ciPax) FROM CheckIn").toInt(), 3);
    // The bare number reaches reservation 1 and checks in the one pax still missing.
    scan(w, "1");
    EXPECT_EQ(w->lAnswer->text(), "checked in");
    EXPECT_EQ(w->lCount->text(), "4 of 4 pax checked in");
    // The reservation's history has the check-in and its undo in the
    // window's words.
    ui::HistoryView h(nullptr, "Res", 2);
    // The newest entry comes first: row 0 is the undo, row 1 the check-in.
    ASSERT_EQ(h.table()->rowCount(), 2);
    EXPECT_EQ(h.table()->item(0, 2)->text(),
              QString("Check-in %1 of reservation 2")
                  .arg(Database::scalar("SELECT max(hKey) FROM History WHERE hTable = "
                                        "'CheckIn' AND hParent = 2")
                           .toLongLong()));
    const QString undone = h.table()->item(0, 3)->text();
    const QString added = h.table()->item(1, 3)->text();
    EXPECT_TRUE(undone.startsWith("Check-in undone: Line: ")) << qPrintable(undone);
    EXPECT_TRUE(added.startsWith("Checked in: Line: ")) << qPrintable(added);
    // Only a part is compared, since the line number before it and the time after the date vary.
    EXPECT_TRUE(
        added.contains("; Reservation: 2; Checked in: 2; When: " + data::toShortDate(today)))
        << qPrintable(added);
    EXPECT_TRUE(added.contains("By: ANNA; Desk: " + tools::fCheckIn::deskName()))
        << qPrintable(added);
}

} // namespace
} // namespace dalvoria::test

// The reservation window's record lifecycle: opening, moving, Validate,
// "Ok ", adding, cancelling and closing.

#include "ResFixture.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/SampleData.h"
#include "data/Schema.h"
#include "reservations/NavigatorBar.h"
#include "reservations/fRes.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace dalvoria::reservations {
namespace {

using data::Money;

// Expected when neither the agency nor the tour date is filled in, both from "Ok " and from the
// navigator's next button. The tests compare the whole text, so the spaces at the seams between
// the literals count.
const QString moveMessage =
    "You are attempting to move to the next record, and to do this you will have to save this one. "
    "Please "
    "enter the minimum of a Tour Date and Agency before attempting to move to the next record.";
// Expected in two situations: a new record that has its tour date but no agency, and a saved
// record whose tour date was cleared before "Ok ".
const QString requiredMessage = "In order to save this record, you need to make sure all required "
                                "fields have values. The following "
                                "fields are required before you may save a record: Date, Tourdate, "
                                "and Agency. If you do not want to save "
                                "changes, use the <Cancel> button to Exit.";

// Tests that call givenThreeReservations can rely on fixed numbers. ids[i] is the reservation
// "Guest i" with the tour date March 1+i, 2024, so ids[2] is "Guest 2" with 3/3/2024 and is shown
// as "3 of 3". The entry date of each is January 2, 2024, which comes from the base fixture.
class ResWindowTest : public ResFixture {
protected:
    // Three saved reservations of one agency; the window opens on the last.
    void givenThreeReservations() {
        agency = givenAgency("Acme Travel");
        // No reservation belongs to this second agency; it is there so that a test can switch a
        // record to it and see the agency box change.
        other = givenAgency("Blue Sky Tours");
        data::Database::transaction([&] {
            for (int i = 0; i < 3; ++i)
                ids.push_back(
                    givenReservation(agency, QDate(2024, 3, 1 + i), QString("Guest %1").arg(i)));
        });
    }
    // The window comes back with a record that exists on screen only: it already has a number in
    // tID, but Res gains no row until a save succeeds.
    fRes* openOnNewRecord() {
        fRes* w = openRes();
        trigger(w, "mAdd");
        return w;
    }
    qint64 agency = 0;
    qint64 other = 0;
    std::vector<qint64> ids;
};

TEST_F(ResWindowTest, emptyTableShowsNewAndAddStartsTheFirstRecord) {
    fRes* w = openRes();
    EXPECT_EQ(w->tCounter->text(), "new");
    EXPECT_TRUE(w->tID->text().isEmpty());
    w->findChild<QAction*>("mAdd")->trigger();
    EXPECT_EQ(w->tCounter->text(), "new");
    // The number is handed out when adding starts, not when the record is saved. Other tests
    // depend on this, as they read tID first and look up the stored row by it afterwards.
    EXPECT_FALSE(w->tID->text().isEmpty());
    EXPECT_EQ(w->MaskedEdit1->date(), QDate::currentDate());
    EXPECT_EQ(focusedName(), "cEmployee");
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(ResWindowTest, opensOnTheLastOf120Reservations) {
    // This local hides the fixture member of the same name, which stays 0 here because
    // givenThreeReservations is not called.
    const qint64 agency = givenAgency("Acme Travel");
    qint64 last = 0;
    data::Database::transaction([&] {
        for (int i = 0; i < 120; ++i)
            last =
                givenReservation(agency, QDate(2024, 3, 1).addDays(i), QString("Guest %1").arg(i));
    });
    fRes* w = openRes();
    EXPECT_EQ(w->tCounter->text(), "120 of 120");
    EXPECT_EQ(w->tID->text(), QString::number(last));
    EXPECT_EQ(w->tName->text(), "Guest 119");
    EXPECT_EQ(w->cAgency->currentText(), "Acme Travel");
}

// Millions of records: the counter's box shows every digit of "N of M" (the
// kept row count stands in for the records, so no million rows are made).
TEST_F(ResWindowTest, theCounterShowsEveryDigitOfMillionsOfRecords) {
    const qint64 agency = givenAgency("Acme Travel");
    givenReservation(agency, QDate(2024, 3, 1), "First");
    givenReservation(agency, QDate(2024, 3, 2), "Last");
    for (const qint64 records : {qint64(1'000'000), qint64(4'000'000), qint64(10'000'000)}) {
        // The count has to be changed before the window opens. Two real rows are enough, because
        // the window starts on the last record and so shows the kept count as its position as
        // well.
        data::Database::exec(
            QString("UPDATE %1 SET n = ? WHERE tableName = 'Res'").arg(data::Schema::rowCountTable),
            {records});
        fRes* w = openRes();
        // One arg() call fills both places, since it replaces each occurrence of the lowest
        // marker. 10'000'000 gives "10000000 of 10000000", 20 characters and the widest text of
        // the three.
        const QString text = QString("%1 of %1").arg(records);
        ASSERT_EQ(w->tCounter->text(), text);
        // Applies the pending layout now, so that the box has its final width when it is measured
        // below.
        w->layout()->activate();
        QLineEdit* box = w->tCounter;
        const QMargins margins = box->textMargins();
        // The text's room: inside the frame and the line edit's own 2 px a side.
        const int room = box->contentsRect().width() - margins.left() - margins.right() -
                         2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) -
                         4;
        EXPECT_LE(box->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
        ui::discardAllWindows();
    }
}

TEST_F(ResWindowTest, okOnANewRecordWithAgencyAndTourDateSavesItAndStartsTheNext) {
    givenAgency("Acme Travel");
    fRes* w = openOnNewRecord();
    // Read before the click: after a successful save the window already shows the next new record
    // under a different number.
    const qint64 id = w->tID->text().toLongLong();
    choose(w->cAgency, "Acme Travel");
    // Six digits are read as month, day and two-digit year, so 121598 becomes 12/15/98 and is
    // stored as December 15, 1998.
    typeDate(w->MaskedEdit2, "121598");
    type(w->tName, "SMITH");
    click(w->bOk);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(stored("Res", "rName", id), "SMITH");
    EXPECT_EQ(stored("Res", "rTourDate", id), QDate(1998, 12, 15));
    EXPECT_EQ(stored("Res", "rDate", id), QDate::currentDate());
    EXPECT_EQ(w->tCounter->text(), "new");
    EXPECT_NE(w->tID->text().toLongLong(), id);
    EXPECT_TRUE(w->tName->text().isEmpty());
    EXPECT_EQ(w->MaskedEdit1->date(), QDate::currentDate());
    EXPECT_EQ(focusedName(), "cEmployee");
}

TEST_F(ResWindowTest, okOnANewRecordWithoutAgencyOrTourDateRefusesAndKeepsIt) {
    givenAgency("Acme Travel");
    // The flags say which fields are filled before "Ok ". With both empty the move check answers;
    // with just the tour date filled that check is passed and the required-fields check answers
    // instead.
    struct Case {
        const char* what;
        bool agency;
        bool tourDate;
        QString message;
    } cases[] = {
        {"neither", false, false, moveMessage},
        {"tour date only", false, true, requiredMessage},
    };
    for (const Case& c : cases) {
        fRes* w = openOnNewRecord();
        const QString id = w->tID->text();
        type(w->tName, "JONES");
        if (c.agency)
            choose(w->cAgency, "Acme Travel");
        if (c.tourDate)
            typeDate(w->MaskedEdit2, "061524");
        // Drops whatever was shown while the record was being filled in, so that the comparison
        // below sees the answer to the click alone.
        msgs->clear();
        click(w->bOk);
        EXPECT_EQ(msgs->texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(countOf("Res"), 0) << c.what;
        EXPECT_EQ(w->tID->text(), id) << c.what;
        EXPECT_EQ(w->tName->text(), "JONES") << c.what;
        EXPECT_TRUE(w->isAddingNew()) << c.what;
        // Throws the refused record away without saving it, so that the next case also starts from
        // an empty Res table.
        ui::discardAllWindows();
    }
}

TEST_F(ResWindowTest, okOnTheLastRecordStartsANewOneAndInTheMiddleShowsTheNext) {
    givenThreeReservations();
    fRes* w = openRes();
    EXPECT_EQ(w->tCounter->text(), "3 of 3");
    append(w->tName, " LAST");
    // The save comes before the move. On the last record there is nothing to move to, so "Ok "
    // goes on to a new record instead.
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rName", ids[2]), "Guest 2 LAST");
    EXPECT_EQ(w->tCounter->text(), "new");
    EXPECT_TRUE(w->isAddingNew());

    trigger(w, "mExit"); // drops the new record
    w = openRes();
    click(w->Data1->bFirst);
    EXPECT_EQ(w->tCounter->text(), "1 of 3");
    append(w->tName, " FIRST");
    click(w->bOk);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(stored("Res", "rName", ids[0]), "Guest 0 FIRST");
    EXPECT_EQ(w->tCounter->text(), "2 of 3");
    EXPECT_EQ(w->tName->text(), "Guest 1");
    EXPECT_EQ(focusedName(), "cEmployee");
    EXPECT_EQ(countOf("Res"), 3);
}

TEST_F(ResWindowTest, navigatorNextIsStoppedByTheMoveCheckButPreviousMeetsTheRequiredFields) {
    givenThreeReservations();
    fRes* w = openOnNewRecord();
    // Typing matters here: a new record nobody has touched would be dropped without a message by
    // the previous button, and the required fields would never be checked.
    type(w->tName, "PENDING");
    msgs->clear();
    click(w->Data1->bNext);
    EXPECT_EQ(msgs->texts(), QStringList{moveMessage});
    EXPECT_TRUE(w->isAddingNew());

    msgs->clear();
    click(w->Data1->bPrevious);
    ASSERT_EQ(msgs->texts().size(), 1);
    // Previous skips the window's own move check and tries the save directly, so the message names
    // a database column. Both columns are empty and either may be reported first, hence the two
    // alternatives.
    EXPECT_TRUE(msgs->texts()[0].contains("rTourDate") || msgs->texts()[0].contains("rAgency"))
        << msgs->texts()[0];
    EXPECT_TRUE(w->isAddingNew());
    EXPECT_EQ(w->tName->text(), "PENDING");
    EXPECT_EQ(countOf("Res"), 3);
}

TEST_F(ResWindowTest, navigatorWalksTheRecordsAndSavesAChangeOnTheWay) {
    givenThreeReservations();
    fRes* w = openRes();
    // Unlike "Ok ", the next button does not start a new record when it is pressed on the last
    // one.
    click(w->Data1->bNext);
    EXPECT_EQ(w->tCounter->text(), "3 of 3") << "next on the last record stays there";
    click(w->Data1->bPrevious);
    EXPECT_EQ(w->tCounter->text(), "2 of 3");
    EXPECT_EQ(w->tName->text(), "Guest 1");
    append(w->tName, "X");
    // The edit to "Guest 1" is stored by the move itself; no "Ok " is needed. The row is then read
    // from the table by its number, since the window has already gone on to the first record.
    click(w->Data1->bFirst);
    EXPECT_EQ(w->tCounter->text(), "1 of 3");
    EXPECT_EQ(stored("Res", "rName", ids[1]), "Guest 1X");
    click(w->Data1->bPrevious);
    EXPECT_EQ(w->tCounter->text(), "1 of 3") << "previous on the first record stays there";
    click(w->Data1->bLast);
    EXPECT_EQ(w->tCounter->text(), "3 of 3");
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

// What someone else stored meanwhile shows when the record is reached,
// each box with the stored text, a box left as it was where nothing changed.
TEST_F(ResWindowTest, aMoveShowsARecordAsSomeoneElseLastStoredIt) {
    givenThreeReservations();
    fRes* w = openRes();
    click(w->Data1->bPrevious);
    EXPECT_EQ(w->tName->text(), "Guest 1");
    // Written straight to the table while the window stands on ids[1], so the window can learn of
    // it only by reading the row again on the move. The tour date is left out on purpose of the
    // check below: it must still read 3/3/2024.
    data::Database::exec("UPDATE Res SET rName = 'Changed', rNotes = 'Late arrival', rAgency = ? "
                         "WHERE rID = ?",
                         {other, ids[2]});
    click(w->Data1->bNext);
    EXPECT_EQ(w->tCounter->text(), "3 of 3");
    EXPECT_EQ(w->tName->text(), "Changed");
    EXPECT_EQ(w->tNotes->text(), "Late arrival");
    EXPECT_EQ(w->cAgency->currentText(), "Blue Sky Tours");
    EXPECT_EQ(w->tTourDate->text(), "3/3/2024");
    // The way back checks the opposite direction: the notes and the agency taken from the changed
    // record must not linger on one that has empty notes and the first agency.
    click(w->Data1->bPrevious);
    EXPECT_EQ(w->tName->text(), "Guest 1");
    EXPECT_EQ(w->tNotes->text(), "");
    EXPECT_EQ(w->cAgency->currentText(), "Acme Travel");
    EXPECT_EQ(w->tCounter->text(), "2 of 3");
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

// A box left showing the same text on the next record loses what was
// typed into it: undo there must not bring back the record left.
TEST_F(ResWindowTest, undoNeverReachesBackIntoTheRecordLeft) {
    givenThreeReservations();
    // With the same notes on all three records, the move leaves the text of the box unchanged. A
    // box that is refreshed only when its text differs would keep its undo history.
    for (qint64 id : ids)
        data::Database::exec("UPDATE Res SET rNotes = 'Same' WHERE rID = ?", {id});
    fRes* w = openRes();
    focus(w->tNotes);
    // Takes "Same" to "Sam" and back to "Same": the text ends as it began, so there is nothing to
    // save, yet the box now has steps to undo.
    QTest::keyClick(w->tNotes, Qt::Key_End);
    QTest::keyClick(w->tNotes, Qt::Key_Backspace);
    QTest::keyClick(w->tNotes, Qt::Key_E);
    typeDate(w->MaskedEdit1, "010224"); // the entry date typed over as it was
    // Makes sure that there is something to undo before the move; otherwise the two checks after
    // it would pass without proving anything.
    ASSERT_TRUE(w->tNotes->isUndoAvailable());
    ASSERT_TRUE(w->MaskedEdit1->isUndoAvailable());
    EXPECT_EQ(w->tNotes->text(), "Same");
    click(w->Data1->bPrevious);
    EXPECT_EQ(w->tCounter->text(), "2 of 3");
    EXPECT_EQ(w->tNotes->text(), "Same");
    EXPECT_EQ(w->MaskedEdit1->text(), "01/02/24");
    EXPECT_FALSE(w->tNotes->isUndoAvailable());
    EXPECT_FALSE(w->MaskedEdit1->isUndoAvailable());
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(ResWindowTest, theCounterFollowsMovesMadeByOtherWindowsOnTheCursor) {
    givenThreeReservations();
    fRes* w = openRes();
    // A record reached by a jump shows at once; its position is counted
    // between events, so the window never waits for a count of the table.
    w->reservationCursor().findFirst("rID = ?", {ids[1]});
    EXPECT_EQ(w->tName->text(), "Guest 1");
    EXPECT_EQ(w->tCounter->text(), "... of 3");
    EXPECT_TRUE(test::waitUntil([&] { return w->tCounter->text() == "2 of 3"; }))
        << qPrintable(w->tCounter->text());
    // A second jump, this time to the first record, shows that the counting between events starts
    // again for each jump and replaces the earlier position.
    w->reservationCursor().findFirst("rID = ?", {ids[0]});
    EXPECT_TRUE(test::waitUntil([&] { return w->tCounter->text() == "1 of 3"; }))
        << qPrintable(w->tCounter->text());
    click(w->Data1->bNext);
    // Single steps from a known position give the new number at once, so no waiting is needed here
    // as it was after the jumps.
    EXPECT_EQ(w->tCounter->text(), "2 of 3");
    click(w->bOk);
    EXPECT_EQ(w->tCounter->text(), "3 of 3");
    trigger(w, "mAdd");
    // Giving up the new record brings back the one shown before adding began, together with its
    // position.
    w->discardNewRecord();
    EXPECT_EQ(w->tCounter->text(), "3 of 3");
}

TEST_F(ResWindowTest, aPartlyTypedOrImpossibleDateStopsEveryActionAndTakesTheFocusBack) {
    givenThreeReservations();
    // entryDate picks the box to type into, true for MaskedEdit1 and false for MaskedEdit2. The
    // digits cover a date that breaks off (12/1), a complete one that no calendar has (February
    // 30) and a year with three of its four digits.
    struct Case {
        const char* what;
        bool entryDate;
        const char* digits;
        const char* message;
    } cases[] = {
        {"entry date 12/1", true, "121", "Please enter a valid date!"},
        {"tour date 02/30/99", false, "023099", "Please enter a valid Tour Date!"},
        {"tour date with a three-digit year", false, "12/15/202",
         "Please enter a valid Tour Date!"},
    };
    for (const Case& c : cases) {
        // Each of the three dates meets each of the five actions in a window of its own, 15 runs
        // in all, because a refused date would otherwise carry over into the next run.
        for (const char* action : {"next", "previous", "ok", "close", "add"}) {
            fRes* w = openRes();
            // From the middle a move is possible both ways, so a move that slipped through would
            // show as "1 of 3" or "3 of 3". On an end record one of the buttons would stay put
            // anyway.
            click(w->Data1->bPrevious); // the middle record
            ui::MaskedDateEdit* field = c.entryDate ? w->MaskedEdit1 : w->MaskedEdit2;
            typeDate(field, c.digits);
            msgs->clear();
            // As a QString the name is compared by its text; two const char* would be compared by
            // address.
            const QString action_ = action;
            if (action_ == "next")
                click(w->Data1->bNext);
            else if (action_ == "previous")
                click(w->Data1->bPrevious);
            else if (action_ == "ok")
                click(w->bOk);
            else if (action_ == "close")
                click(w->bCancel);
            else
                trigger(w, "mAdd");
            ASSERT_FALSE(msgs->texts().isEmpty()) << c.what << " " << action;
            // Just the first message is compared, because an action may add its own after it, as
            // "Ok " does when its save is stopped.
            EXPECT_EQ(msgs->texts()[0], c.message) << c.what << " " << action;
            EXPECT_EQ(w->tCounter->text(), "2 of 3") << c.what << " " << action;
            EXPECT_TRUE(w->isVisible()) << c.what << " " << action;
            EXPECT_EQ(focused(), field) << c.what << " " << action << ": " << focusedName();
            // Both dates are read back whichever one was typed, so the refused action must not
            // have stored the other field either.
            EXPECT_EQ(stored("Res", "rDate", ids[1]), QDate(2024, 1, 2)) << c.what;
            EXPECT_EQ(stored("Res", "rTourDate", ids[1]), QDate(2024, 3, 2)) << c.what;
            ui::discardAllWindows();
        }
    }
}

TEST_F(ResWindowTest, okAfterAValidateRefusalAlsoReportsTheCancelledSave) {
    givenThreeReservations();
    fRes* w = openRes();
    typeDate(w->MaskedEdit1, "1299");
    msgs->clear();
    click(w->bOk);
    // The order counts: the date check speaks first, then the save it stopped reports error 3426.
    // The four digits 1299 stand for 12/99 without a year.
    EXPECT_EQ(msgs->texts(),
              (QStringList{"Please enter a valid date!",
                           "There has been an error 3426 The save was stopped by the "
                           "window's own checks."}));
}

// An invalid QDate in stored would mean that nothing is stored: the tests then expect an empty
// text and a null column. day is the weekday as the window abbreviates it.
struct TourDateCase {
    const char* digits;
    QDate stored;
    const char* day;
};

class TourDateTest : public ResWindowTest, public ::testing::WithParamInterface<TourDateCase> {};

TEST_P(TourDateTest, typedTourDateIsStoredAndItsWeekdayFilledOnLeaving) {
    const TourDateCase& c = GetParam();
    givenThreeReservations();
    fRes* w = openRes();
    typeDate(w->MaskedEdit2, c.digits);
    // The stored-date box follows the typing while the focus is still in the mask. The weekday is
    // looked at only after the focus has moved to another box.
    EXPECT_EQ(w->tTourDate->text(), c.stored.isValid() ? data::toShortDate(c.stored) : QString());
    focus(w->tName);
    EXPECT_EQ(w->tDay->text(), c.day);
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rTourDate", ids[2]),
              c.stored.isValid() ? QVariant(c.stored) : QVariant());
}

// Two-digit years turn over between 29 and 30: 061529 is 2029 while 061530 is 1930. Four-digit
// years are taken as they stand, with or without slashes, so 01/02/1929 stays in 1929.
INSTANTIATE_TEST_SUITE_P(Dates, TourDateTest,
                         ::testing::Values(TourDateCase{"121598", QDate(1998, 12, 15), "Tue"},
                                           TourDateCase{"061529", QDate(2029, 6, 15), "Fri"},
                                           TourDateCase{"061530", QDate(1930, 6, 15), "Sun"},
                                           TourDateCase{"12/15/2026", QDate(2026, 12, 15), "Tue"},
                                           TourDateCase{"12152026", QDate(2026, 12, 15), "Tue"},
                                           TourDateCase{"01/02/1929", QDate(1929, 1, 2), "Wed"}));

TEST_F(ResWindowTest, anEntryDateTypedWithAFourDigitYearIsStoredAsTyped) {
    givenThreeReservations();
    fRes* w = openRes();
    typeDate(w->MaskedEdit1, "12/15/2026");
    focus(w->tName);
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rDate", ids[2]), QDate(2026, 12, 15));
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(ResWindowTest, clearingTheTourDateEmptiesTheStoredDateAndTheSaveNeedsIt) {
    givenThreeReservations();
    fRes* w = openRes();
    // An empty mask counts as no date rather than as a wrong one, so it empties the stored-date
    // box and the weekday at once and brings no "valid date" message.
    typeDate(w->MaskedEdit2, "");
    EXPECT_TRUE(w->tTourDate->text().isEmpty());
    EXPECT_EQ(w->tDay->text(), "");
    msgs->clear();
    click(w->bOk);
    EXPECT_EQ(msgs->texts(), QStringList{requiredMessage});
    // The refused save leaves the table alone: the row keeps March 3, 2024 although the window
    // shows no tour date.
    EXPECT_EQ(stored("Res", "rTourDate", ids[2]), QDate(2024, 3, 3));
}

TEST_F(ResWindowTest, aDateBeingTypedIsNotRewrittenAndMovingShowsTheRecordsDate) {
    givenThreeReservations();
    fRes* w = openRes();
    typeDate(w->MaskedEdit2, "0704");
    EXPECT_EQ(w->MaskedEdit2->digits(), "0704");
    EXPECT_EQ(w->tTourDate->text(), "3/3/2024") << "a partial date keeps the stored one";
    // These keys follow the four digits already there, making 070424. With the sixth digit the
    // date is complete and the stored one changes.
    QTest::keyClicks(w->MaskedEdit2, "24");
    EXPECT_EQ(w->tTourDate->text(), "7/4/2024");
    QTest::keyClick(w->MaskedEdit2, Qt::Key_5);
    EXPECT_EQ(w->MaskedEdit2->digits(), "0704245") << "room for a four-digit year";
    EXPECT_EQ(w->tTourDate->text(), "7/4/2024") << "seven digits are no date: the stored one stays";
    // Back to six digits, 070424. With the seventh digit still there the move below would be
    // refused as an invalid tour date.
    QTest::keyClick(w->MaskedEdit2, Qt::Key_Backspace);
    click(w->Data1->bPrevious);
    EXPECT_EQ(stored("Res", "rTourDate", ids[2]), QDate(2024, 7, 4));
    EXPECT_EQ(w->MaskedEdit2->text(), "03/02/24");
    EXPECT_EQ(w->MaskedEdit1->text(), "01/02/24");
}

TEST_F(ResWindowTest, cancellingAReservationAsksFirstAndIsStoredWithTheRecord) {
    givenThreeReservations();
    fRes* w = openRes();
    // The answer has to be queued before the action, because the question is asked and answered
    // while trigger runs.
    msgs->queue(ui::Answer::no());
    trigger(w, "mDelete");
    EXPECT_EQ(msgs->texts(),
              QStringList{"Are you sure you would like to cancel this Reservation?"});
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(focusedName(), "tPickupLocation");

    msgs->clear();
    msgs->queue(ui::Answer::yes());
    trigger(w, "mDelete");
    EXPECT_TRUE(w->Check1->isChecked());
    msgs->clear();
    // A third try on a box already ticked must not ask again, so no answer is queued for it; a
    // notice appears instead.
    trigger(w, "mDelete");
    EXPECT_EQ(msgs->texts(),
              QStringList{"This reservation has already been cancelled. Please check the "
                          "'cancellation' box above the <OK> button."});
    // Ticking the box changes the window only. The move saves it, and the second check makes sure
    // that the mark went to the record left and not to the one arrived at.
    click(w->Data1->bPrevious);
    EXPECT_EQ(stored("Res", "rDeleted", ids[2]), true);
    EXPECT_EQ(stored("Res", "rDeleted", ids[1]), false);
}

TEST_F(ResWindowTest, theCancelledBoxAsksWhenItGetsTheFocusClearAndIsUndoneByAClick) {
    givenThreeReservations();
    fRes* w = openRes();
    // Getting the focus from the keyboard while clear asks.
    msgs->queue(ui::Answer::yes());
    // The focus is set with the Tab reason to stand for the keyboard; the other steps below reach
    // the box with a mouse click.
    w->Check1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Are you sure you would like to cancel this Reservation?"});
    EXPECT_TRUE(w->Check1->isChecked());
    focus(w->tName);
    // Ticked: getting the focus asks nothing, a click clears it.
    msgs->clear();
    // Clicking is the way to take a cancellation back: it clears the tick without a question, even
    // though the click also brings the focus.
    click(w->Check1);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_FALSE(w->Check1->isChecked());
    focus(w->tName);
    // A click on the clear box asks; No leaves it clear.
    msgs->queue(ui::Answer::no());
    click(w->Check1);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Are you sure you would like to cancel this Reservation?"});
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(focusedName(), "tPickupLocation");
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rDeleted", ids[2]), false);
}

TEST_F(ResWindowTest, addingWhileAddingIsRefused) {
    fRes* w = openOnNewRecord();
    trigger(w, "mAdd");
    EXPECT_EQ(msgs->texts(),
              QStringList{"You are already adding a record. Press <Ok> or <Forward> to save it, or "
                          "cancel to close the window."});
}

TEST_F(ResWindowTest, exitDropsANewRecordWhileCloseSavesIt) {
    givenThreeReservations();
    // The two ways out differ for a record that could be saved: mExit drops it although agency and
    // tour date are filled in, while bCancel stores it.
    for (const char* how : {"exit", "close"}) {
        fRes* w = openOnNewRecord();
        const qint64 id = w->tID->text().toLongLong();
        type(w->tName, "NEWCOMER");
        choose(w->cAgency, "Acme Travel");
        typeDate(w->MaskedEdit2, "081524");
        if (QString(how) == "exit") {
            trigger(w, "mExit");
            EXPECT_TRUE(stored("Res", "rID", id).isNull()) << how;
        } else {
            click(w->bCancel);
            EXPECT_EQ(stored("Res", "rName", id), "NEWCOMER") << how;
        }
        gone();
        EXPECT_FALSE(fRes::instance()) << how;
        // The record that was last before adding must come through both ways unchanged, so the new
        // values were not written over it.
        EXPECT_EQ(stored("Res", "rName", ids[2]), "Guest 2") << how;
    }
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(ResWindowTest, exitAndCloseSaveAChangeToAnExistingRecord) {
    givenThreeReservations();
    for (const char* how : {"mExit", "bCancel"}) {
        fRes* w = openRes();
        focus(w->tPhone);
        w->tPhone->clear();
        // Each round types its own name as the phone number, so the second round cannot pass on
        // the value that the first one stored.
        type(w->tPhone, how);
        if (QString(how) == "mExit")
            trigger(w, "mExit");
        else
            click(w->bCancel);
        EXPECT_EQ(stored("Res", "rPhone", ids[2]), how);
    }
}

TEST_F(ResWindowTest, closingARecordThatCannotBeSavedAsksAndKeepsItByDefault) {
    givenThreeReservations();
    fRes* w = openOnNewRecord();
    type(w->tName, "HALF DONE");
    msgs->clear();
    click(w->bCancel);
    // No answer is queued, so the question takes its default, which keeps the window and the typed
    // name. The two messages are the failed save and the question whether to close.
    ASSERT_EQ(msgs->texts().size(), 2) << msgs->texts();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->tName->text(), "HALF DONE");
    // Yes gives the record up: the window closes and the table still has its three rows.
    msgs->queue(ui::Answer::yes());
    click(w->bCancel);
    gone();
    EXPECT_FALSE(fRes::instance());
    EXPECT_EQ(countOf("Res"), 3);
}

TEST_F(ResWindowTest, leavingAnUntouchedNewRecordDropsItQuietly) {
    givenThreeReservations();
    struct Case {
        const char* button;
        const char* counter;
    } cases[] = {{"bPrevious", "3 of 3"}, {"bFirst", "1 of 3"}, {"bLast", "3 of 3"}};
    // A new record stands behind the last one, so previous lands on "3 of 3" just as last does,
    // and first goes to "1 of 3".
    for (const Case& c : cases) {
        fRes* w = openOnNewRecord();
        click(w->findChild<QWidget*>(c.button));
        EXPECT_EQ(w->tCounter->text(), c.counter) << c.button;
        EXPECT_FALSE(w->isAddingNew()) << c.button;
        ui::discardAllWindows();
    }
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(countOf("Res"), 3);
}

TEST_F(ResWindowTest, anUntouchedNewRecordIsDroppedQuietlyOnClosing) {
    givenThreeReservations();
    fRes* w = openOnNewRecord();
    click(w->bCancel);
    gone();
    EXPECT_FALSE(fRes::instance());
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(countOf("Res"), 3);
}

} // namespace
} // namespace dalvoria::reservations

namespace dalvoria::reservations {
namespace {

// The width a box gives its text.
int textRoom(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox opt;
        // initFrom copies only what widgets have in common, so whether the combo is editable has
        // to be set by hand before the style is asked for the edit field.
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
            .width();
    }
    // A box that is not a combo has to be a QLineEdit, since its frame and text margins are read
    // from here on.
    auto* line = qobject_cast<QLineEdit*>(box);
    // QLineEdit keeps 2 pixels either side of its text inside the frame.
    QStyleOptionFrame opt;
    opt.initFrom(line);
    return line->style()->subElementRect(QStyle::SE_LineEditContents, &opt, line).width() -
           line->textMargins().left() - line->textMargins().right() - 4;
}

// The longest value (in the box's font) of a column of the sample.
QString longestOf(const QString& sql, const QFont& font) {
    const QFontMetrics m(font);
    QString longest;
    QSqlQuery q = data::Database::exec(sql);
    // Width in pixels decides, not the number of characters, as a short text of wide letters can
    // need more room. Null values read as empty text and never win, and a query without rows gives
    // an empty string.
    while (q.next())
        if (m.horizontalAdvance(q.value(0).toString()) > m.horizontalAdvance(longest))
            longest = q.value(0).toString();
    return longest;
}

TEST_F(ResWindowTest, everyBoxShowsTheLongestValueOfTheSampleWhole) {
    data::SampleOptions sample;
    // A fixed date keeps the sample from depending on the day the test runs.
    sample.around = QDate(2027, 3, 1);
    data::writeSampleData(sample);
    fRes* w = openRes();
    // Lets the waiting layout events run, so that the boxes have their real widths before they are
    // measured.
    QApplication::processEvents();
    // Pairs each box with the column whose values it shows; pName appears twice because Pickup and
    // Payment each have a column of that name.
    const struct Box {
        QWidget* box;
        const char* sql;
    } boxes[] = {
        {w->cEmployee, "SELECT eName FROM Employee"},
        {w->cAgency, "SELECT AName FROM Agency"},
        {w->cAgent, "SELECT AeName FROM AgencyEmployee"},
        {w->cHotel, "SELECT hName FROM Hotel"},
        {w->cPickup, "SELECT pName FROM Pickup"},
        {w->cPaytype, "SELECT pName FROM Payment"},
        {w->cSource, "SELECT sName FROM Source"},
        {w->tName, "SELECT rName FROM Res"},
        {w->tNumber, "SELECT rNumber FROM Res"},
        {w->tRoom, "SELECT rRoom FROM Res"},
        {w->tPhone, "SELECT rPhone FROM Res"},
        {w->tChDescrip, "SELECT rChDescrip FROM Res"},
        {w->tPickupLocation, "SELECT rPickupLocation FROM Res"},
        {w->tAdditional, "SELECT rAdditional FROM Res"},
    };
    for (const Box& b : boxes) {
        const QString longest = longestOf(b.sql, b.box->font());
        SCOPED_TRACE(b.box->objectName().toStdString() + ": " + longest.toStdString());
        EXPECT_GE(textRoom(b.box), b.box->fontMetrics().horizontalAdvance(longest));
    }
}

} // namespace
} // namespace dalvoria::reservations

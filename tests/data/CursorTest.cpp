/*
 * Exercises Cursor and Source through reading, moving, searching, editing and saving. The cases
 * set up rows with raw SQL through Database, act on them through a cursor, and in many places read
 * the result back with raw SQL, so that the cursor is not the only witness of its own work. An
 * edit starts with setValue() or addNew(), stays pending in the cursor, and ends in a save, by
 * update(), updateRecord(), close() or a move, or in cancelUpdate(). No case opens a database
 * itself; they rely on the fixture's data directory for that.
 */
#include "data/Cursor.h"

#include "TempDataDir.h"
#include "TestData.h"
#include "TestServer.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::EngineDataDir;
using dalvoria::test::errorNumberOf;
using dalvoria::test::TempDataDir;
using Engine = dalvoria::test::Engine;

namespace {

// Every case runs on Tour.mdb and on a database on the test server.
class CursorTest : public ::testing::TestWithParam<Engine> {
protected:
    // GoogleTest builds a new fixture for each case, so the tables start without the rows of
    // earlier cases and counters start at 1. Literal ids such as rID = 1 in the cases below rest
    // on this.
    EngineDataDir dir{GetParam()};

    // The highest id is the row just inserted, because counters only rise and nothing else is
    // inserting.
    qint64 givenAgency(const QString& name) {
        Database::exec("INSERT INTO Agency (AName) VALUES (?)", {name});
        return Database::scalar("SELECT max(AID) FROM Agency").toLongLong();
    }
    // The agency number need not belong to an Agency row; several cases store reservations without
    // adding one.
    qint64 givenReservation(const QString& name, const QString& tourDate = "2026-12-15",
                            qint64 agency = 1) {
        Database::exec(
            "INSERT INTO Res (rDate, rTourDate, rAgency, rName) VALUES ('2026-12-01', ?, ?, ?)",
            {tourDate, agency, name});
        return Database::scalar("SELECT max(rID) FROM Res").toLongLong();
    }
    void givenLine(qint64 res, int pax) {
        Database::exec("INSERT INTO Res2 (r2Link, r2Pax) VALUES (?, ?)", {res, pax});
    }
};

// Walks the schema instead of a fixed list, so a text field added to it is tested without a change
// here. Each field gets its own new record, first filled exactly to its width and then one
// character beyond it.
TEST_P(CursorTest, everyTextWidthIsEnforcedWith3426) {
    for (const auto& t : Schema::instance().tables()) {
        if (t.name == "History")
            continue; // written by the data layer alone
        for (const auto& f : t.fields) {
            if (f.type != FieldType::Text || f.width == 0)
                continue;
            Cursor c(Source::table(t.name));
            c.addNew();
            // Res refuses a record that lacks any of these three, and that error would hide the
            // one about the width.
            if (t.name == "Res") {
                c.setValue("rDate", QDate(2026, 1, 1));
                c.setValue("rTourDate", QDate(2026, 1, 2));
                c.setValue("rAgency", 1);
            }
            c.setValue(f.name, QString(f.width, 'x'));
            EXPECT_NO_THROW(c.update()) << qPrintable(t.name + "." + f.name);
            // After update() the cursor stands on the saved record, so this edits it and adds no
            // second one. The other letter tells the pending value from the stored one.
            c.setValue(f.name, QString(f.width + 1, 'y'));
            EXPECT_EQ(errorNumberOf([&] { c.update(); }), err::ValueCannotBeStored)
                << qPrintable(t.name + "." + f.name);
            EXPECT_EQ(c.value(f.name).toString(), QString(f.width + 1, 'y'))
                << "typed value stays pending";
            // Dropping the pending value makes value() read the stored record again.
            c.cancelUpdate();
            EXPECT_EQ(c.value(f.name).toString(), QString(f.width, 'x'))
                << "stored value unchanged";
        }
    }
}

TEST_P(CursorTest, valuesOfTheWrongTypeAreRefusedWith3426) {
    givenAgency("A");
    const qint64 id = givenReservation("Guest");
    // The less obvious entries are "02/30/26", which has the form of a date but names no real day,
    // and 1.5, which is a number but not a whole one.
    struct Case {
        const char* field;
        QVariant value;
    } cases[] = {{"rTotal", "12 dollars"}, {"rPickupPax", "three"}, {"rTourDate", "02/30/26"},
                 {"rAgency", "x"},         {"rDeleted", "maybe"},   {"rPickupPax", 1.5}};
    for (const auto& c : cases) {
        // A new cursor for each value keeps the refused change of the previous round out of this
        // one. The old cursor goes away with its change still pending.
        Cursor res(Source::table("Res"));
        ASSERT_TRUE(res.findFirst("rID = ?", {id}));
        res.setValue(c.field, c.value);
        EXPECT_EQ(errorNumberOf([&] { res.update(); }), err::ValueCannotBeStored) << c.field;
        EXPECT_EQ(res.editMode(), EditMode::Editing) << "the change stays pending";
    }
    // rTotal was left out by givenReservation(), so it is still NULL unless one of the refused
    // values got through.
    EXPECT_EQ(Database::scalar("SELECT rTotal IS NULL FROM Res").toInt(), 1) << "nothing written";
}

// All three fields are filled first and then one is emptied again, so the error can come only from
// the field under test.
TEST_P(CursorTest, requiredReservationFieldsAreRefusedWith3314) {
    for (const char* missing : {"rDate", "rTourDate", "rAgency"}) {
        Cursor res(Source::table("Res"));
        res.addNew();
        res.setValue("rDate", QDate(2026, 1, 1));
        res.setValue("rTourDate", QDate(2026, 1, 2));
        res.setValue("rAgency", 7);
        res.setValue(missing, QVariant());
        EXPECT_EQ(errorNumberOf([&] { res.update(); }), err::RequiredFieldEmpty) << missing;
    }
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toInt(), 0);
}

TEST_P(CursorTest, namesInOtherLetterCasesReachTheSameColumn) {
    Cursor agency(Source::table("agency"));
    agency.addNew();
    agency.setValue("aname", "First");
    // The id is read while the record is still new and compared after the save under yet another
    // spelling.
    const qint64 id = agency.integer("aID");
    agency.update();
    EXPECT_EQ(agency.integer("AiD"), id);
    EXPECT_EQ(agency.text("AName"), "First");
    Cursor employee(Source::table("employee"));
    employee.addNew();
    employee.setValue("ENAME", "Pat");
    employee.update();
    EXPECT_EQ(Database::scalar("SELECT eName FROM Employee").toString(), "Pat");
    givenReservation("X", "2026-03-04");
    Cursor res(Source::table("Res"));
    EXPECT_EQ(res.date("rTourdate"), QDate(2026, 3, 4));
    // Ignoring letter case must not turn into accepting unknown names.
    EXPECT_EQ(errorNumberOf([&] { res.value("nosuch"); }), err::NoSuchField);
}

// With One as 1 and Two as 2, the new record reserves 3. After it is saved and deleted, the next
// addNew() gets 4, which is cancelled, a second cursor gets 5, and the raw insert gets 6.
TEST_P(CursorTest, newCounterIsReadableBeforeSaveKeptOnSaveAndNeverReused) {
    givenAgency("A");
    givenReservation("One");
    const qint64 highest = givenReservation("Two");
    Cursor res(Source::table("Res"));
    res.addNew();
    const qint64 reserved = res.integer("rID");
    EXPECT_EQ(reserved, highest + 1);
    // A record not yet saved has no place in the order, which is reported as -1.
    EXPECT_EQ(res.absolutePosition(), -1);
    res.setValue("rDate", QDate(2026, 1, 1));
    // A date may also be given as text; only text that is no valid date is refused.
    res.setValue("rTourDate", "01/02/26");
    res.setValue("rAgency", 1);
    res.update();
    EXPECT_EQ(res.integer("rID"), reserved);
    EXPECT_EQ(Database::scalar("SELECT max(rID) FROM Res").toLongLong(), reserved);
    // Deleting the highest record does not hand its number out again, and a
    // cancelled new record burns its number.
    res.remove();
    res.addNew();
    EXPECT_EQ(res.integer("rID"), reserved + 1);
    res.cancelUpdate();
    // A separate cursor shows that the reserved numbers are not kept in one cursor alone. Its own
    // new record is still pending when the raw insert below runs, and that insert has to step over
    // its number too.
    Cursor again(Source::table("Res"));
    again.addNew();
    EXPECT_EQ(again.integer("rID"), reserved + 2);
    EXPECT_EQ(givenReservation("Raw insert"), reserved + 3)
        << "plain inserts respect reserved numbers";
}

// The lines keep an r2Link to a reservation that is gone, so code reading Res2 cannot count on
// finding its Res row.
TEST_P(CursorTest, deletingReservationsLeavesTheirLines) {
    const qint64 r = givenReservation("Guest");
    givenLine(r, 2);
    givenLine(r, 3);
    Cursor res(Source::table("Res"));
    // A newly opened cursor already stands on its first record, so no move is needed before
    // remove(). With the only record deleted, the cursor is at the end.
    EXPECT_NO_THROW(res.remove());
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toInt(), 0);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res2 WHERE r2Link = ?", {r}).toInt(), 2);
    EXPECT_TRUE(res.isEof());
}

TEST_P(CursorTest, seekOnNameReachesTheFirstOfEqualNamesWithoutRegardToCase) {
    for (const char* n : {"Beach Inn", "Hilton", "hilton", "Zed"})
        Database::exec("INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)",
                       {n, QString(n) + " phone"});
    Cursor hotel(Source::table("Hotel"));
    // seek() searches by the index chosen here. Hilton and hilton are equal in it, and the phone
    // number tells which of the two was reached.
    hotel.setIndex("name");
    EXPECT_TRUE(hotel.seek("HILTON"));
    EXPECT_FALSE(hotel.noMatch());
    EXPECT_EQ(hotel.text("hPhone"), "Hilton phone");
    EXPECT_FALSE(hotel.seek("Nowhere"));
    EXPECT_TRUE(hotel.noMatch());
    EXPECT_EQ(hotel.text("hPhone"), "Hilton phone") << "a failed seek keeps the record";
    Cursor res(Source::table("Res"));
    res.setIndex("ID");
    // Added after the cursor was opened on an empty table, so seek() must find a record that was
    // not there at opening.
    givenReservation("G");
    EXPECT_TRUE(res.seek("1")) << "a key given as text is converted";
    EXPECT_EQ(errorNumberOf([&] { res.setIndex("nosuch"); }), err::NoIndex);
}

TEST_P(CursorTest, navigatesInIndexOrderIncludingEmptyKeys) {
    givenReservation("Cara", "2026-01-03");
    givenReservation("anna", "2026-01-01");
    givenReservation("Bob", "2026-01-02");
    // This reservation has no rName. An empty key must not drop the record from the index order;
    // it comes first, as "@0" below.
    Database::exec(
        "INSERT INTO Res (rDate, rTourDate, rAgency) VALUES ('2026-01-01', '2026-01-05', 1)");
    givenReservation("Anna", "2026-01-04");
    Cursor res(Source::table("Res", "Name"));
    QStringList forward, backward;
    for (res.moveFirst(); !res.isEof(); res.moveNext())
        forward << res.text("rName") + "@" + QString::number(res.absolutePosition());
    // Walking backward and prepending yields the same list as walking forward only if both
    // directions agree on order and positions, including the tie of anna and Anna, which keeps the
    // order of insertion.
    for (res.moveLast(); !res.isBof(); res.movePrevious())
        backward.prepend(res.text("rName") + "@" + QString::number(res.absolutePosition()));
    EXPECT_EQ(forward, QStringList({"@0", "anna@1", "Anna@2", "Bob@3", "Cara@4"}));
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(res.recordCount(), 5);
    // Positions count from 0, so 3 is the fourth record, Bob.
    ASSERT_TRUE(res.setAbsolutePosition(3));
    EXPECT_EQ(res.text("rName"), "Bob");
    res.setIndex("TourDate");
    res.moveLast();
    EXPECT_EQ(res.text("rTourDate"), "1/5/2026");
    // By tour date, positions 1 and 2 are January 2 and 3, so the first row is Bob's. Index 2
    // within a row is rTourDate.
    const auto rows = res.rows(1, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2].toDate(), QDate(2026, 1, 2));
}

// Reads both fields record by record first, as the yardstick, and then compares whole columns with
// them.
TEST_P(CursorTest, aColumnHoldsEveryRecordsValueInTheSourcesOrderAsValueGivesIt) {
    givenReservation("Cara", "2026-01-03");
    givenReservation("Anna", "2026-01-01");
    givenReservation("Bob", "2026-01-02");
    struct Case {
        const char* what;
        Source source;
    };
    const Case cases[] = {
        {"a statement read at once",
         Source::sql("SELECT rName, rTourDate FROM Res ORDER BY rName")},
        {"a table read by its index", Source::table("Res", "Name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cursor res(c.source);
        QStringList names;
        QVariantList dates;
        for (res.moveFirst(); !res.isEof(); res.moveNext()) {
            names << res.text("rName");
            dates << res.value("rTourDate");
        }
        // The column number is looked up by name because the two sources differ in their fields:
        // the statement has two, the table has all of its own.
        int name = -1, date = -1;
        for (int i = 0; i < res.fieldCount(); ++i) {
            if (res.fieldName(i).compare("rName", Qt::CaseInsensitive) == 0)
                name = i;
            if (res.fieldName(i).compare("rTourDate", Qt::CaseInsensitive) == 0)
                date = i;
        }
        ASSERT_GE(name, 0);
        ASSERT_GE(date, 0);
        QStringList columnNames;
        // The loop above left the cursor past its last record, so column() has to give all values
        // wherever the cursor stands.
        for (const QVariant& v : res.column(name))
            columnNames << v.toString();
        EXPECT_EQ(columnNames, names);
        EXPECT_EQ(res.column(date), dates) << "dates as dates, not their stored text";
        // An index one past the last field gives an empty list and no error.
        EXPECT_TRUE(res.column(res.fieldCount()).isEmpty());
    }
}

TEST_P(CursorTest, positionsBookmarksAndFinds) {
    // The ids run from 1 to 4 in this order, so "%77%" fits records 1 and 3, at positions 0 and 2.
    for (const char* n : {"A-1770", "B-22", "A-1771", "C-9"}) {
        const qint64 id = givenReservation("Guest " + QString(n));
        Database::exec("UPDATE Res SET rNumber = ? WHERE rID = ?", {n, id});
    }
    Cursor res(Source::table("Res"));
    ASSERT_TRUE(res.moveLast());
    EXPECT_EQ(res.absolutePosition(), 3);
    EXPECT_EQ(res.recordCount(), 4);
    const Bookmark mark = *res.bookmark();
    EXPECT_TRUE(res.findLast("rNumber LIKE ? ESCAPE '\\'", {"%77%"}));
    EXPECT_EQ(res.text("rNumber"), "A-1771");
    EXPECT_TRUE(res.findPrevious("rNumber LIKE ? ESCAPE '\\'", {"%77%"}));
    EXPECT_EQ(res.text("rNumber"), "A-1770");
    EXPECT_EQ(res.absolutePosition(), 0);
    EXPECT_FALSE(res.findPrevious("rNumber LIKE ? ESCAPE '\\'", {"%77%"}));
    EXPECT_TRUE(res.noMatch());
    EXPECT_EQ(res.text("rNumber"), "A-1770") << "a failed find keeps the record";
    // Searches onward from record 1, where the failed find left the cursor.
    EXPECT_TRUE(res.findNext("rID = ?", {2}));
    res.gotoBookmark(mark);
    EXPECT_EQ(res.text("rNumber"), "C-9");
    EXPECT_EQ(res.absolutePosition(), 3);
    // Beyond either end nothing further can match, on either engine.
    res.moveNext();
    ASSERT_TRUE(res.isEof());
    // The condition holds for all four records, so only the cursor's place beyond the end can make
    // the search fail.
    EXPECT_FALSE(res.findNext("rID > ?", {0}));
    ASSERT_TRUE(res.moveFirst());
    res.movePrevious();
    ASSERT_TRUE(res.isBof());
    EXPECT_FALSE(res.findPrevious("rID > ?", {0}));
    EXPECT_EQ(errorNumberOf([&] { res.findFirst("rID = ) oops"); }), err::SyntaxError);
}

// Finding a record jumps past others without walking over them, so its position must be worked out
// afterwards. The targets lie near the start, near the end and at both ends.
TEST_P(CursorTest, positionAfterAJumpIsCountedFromEitherEnd) {
    // One transaction around the inserts saves a commit for each of the 2500 rows.
    Database::transaction([] {
        // Zero padding makes the order by name equal the order by number, so H0010 is at position
        // 10.
        for (int i = 0; i < 2500; ++i)
            Database::exec("INSERT INTO Hotel (hName) VALUES (?)",
                           {QString("H%1").arg(i, 4, 10, QChar('0'))});
    });
    Cursor hotels(Source::table("Hotel", "Name"));
    for (int target : {10, 2400, 0, 2499}) {
        ASSERT_TRUE(hotels.findFirst("hName = ?", {QString("H%1").arg(target, 4, 10, QChar('0'))}));
        EXPECT_EQ(hotels.absolutePosition(), target);
    }
    hotels.findFirst("hName = ?", {"H0010"});
    // hPhone is not part of the Name order, so saving it must leave the position as it was.
    hotels.setValue("hPhone", "555");
    hotels.update();
    EXPECT_EQ(hotels.absolutePosition(), 10);
    // Ten names from H0000 to H0009 and 2440 from H0011 to H2450 now sort before this record,
    // which gives 2450.
    hotels.setValue("hName", "H2450x");
    hotels.update();
    EXPECT_EQ(hotels.absolutePosition(), 2450)
        << "a record that moved in the order is counted again";
}

TEST_P(CursorTest, positionInKeyOrderIsCountedFromTheNearerEndOverGapsInTheKeys) {
    Database::transaction([] {
        for (int i = 0; i < 3000; ++i)
            Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {QString("H%1").arg(i)});
        // Gaps on both sides of the middle, so that neither end's keys tell
        // the position by themselves.
        Database::exec("DELETE FROM Hotel WHERE hID % 7 = 0 OR (hID > 400 AND hID < 900)");
    });
    Cursor hotels(Source::table("Hotel"));
    // None of these keys was deleted. For 300, 299 lower keys existed and 42 of them were
    // multiples of 7, so its position is 257.
    for (qint64 key : {1, 2, 300, 1200, 1600, 2500, 2999, 3000}) {
        // Counting the lower keys in plain SQL gives the answer without using the cursor's own
        // method.
        const qint64 expected =
            Database::scalar("SELECT count(*) FROM Hotel WHERE hID < ?", {key}).toLongLong();
        ASSERT_TRUE(hotels.findFirst("hID = ?", {key})) << key;
        EXPECT_EQ(hotels.absolutePosition(), expected) << key;
    }
}

// The keys are i + 1, so the rows marked odd have the even keys 2 to 50, 25 in all.
TEST_P(CursorTest, countBelowALimitAndCountsOfKeyRanges) {
    Database::transaction([] {
        for (int i = 0; i < 50; ++i)
            Database::exec("INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)",
                           {QString("H%1").arg(i), i % 2 ? "odd" : "even"});
    });
    Cursor odd(Source::filtered("Hotel", "hPhone = ?", {"odd"}));
    EXPECT_FALSE(odd.isRecordCountKnown());
    // A count that reaches the limit is given up without a result, and the total stays unknown.
    // With the limit at 26 the count completes and is kept.
    EXPECT_EQ(odd.recordCountBelow(25), std::nullopt) << "exactly at the limit is not below it";
    EXPECT_FALSE(odd.isRecordCountKnown());
    EXPECT_EQ(odd.recordCountBelow(26), 25);
    EXPECT_TRUE(odd.isRecordCountKnown());
    EXPECT_EQ(odd.recordCount(), 25);
    ASSERT_EQ(odd.keyRange(), std::make_pair(qint64(2), qint64(50)));
    EXPECT_EQ(odd.countKeyRange(2, 11), 5) << "[2, 11) holds 2, 4, 6, 8, 10";
    EXPECT_EQ(odd.countKeyRange(11, 11), 0);
    Cursor none(Source::filtered("Hotel", "hPhone = ?", {"none"}));
    // With no rows there is no lowest or highest key, so the result is empty instead of a made-up
    // range.
    EXPECT_EQ(none.keyRange(), std::nullopt);
}

TEST_P(CursorTest, validateCancellingAMoveKeepsTheTypedValuesPending) {
    givenReservation("First");
    givenReservation("Second");
    Cursor res(Source::table("Res"));
    std::vector<Action> seen;
    // Both arguments are references, so the handler can change what happens next. Setting the
    // action to Cancel stops the move and the save that would have come with it.
    res.onValidate = [&](Action& a, bool& save) {
        seen.push_back(a);
        EXPECT_TRUE(save);
        a = Action::Cancel;
    };
    res.setValue("rName", "Typed");
    EXPECT_FALSE(res.moveNext());
    // The handler is asked once for the move, with no separate question for the save.
    EXPECT_EQ(seen, std::vector<Action>{Action::MoveNext});
    EXPECT_EQ(res.text("rName"), "Typed");
    EXPECT_EQ(res.editMode(), EditMode::Editing);
    EXPECT_EQ(Database::scalar("SELECT rName FROM Res WHERE rID = 1").toString(), "First");
}

TEST_P(CursorTest, pendingChangeIsWrittenOnMoveAndCloseButNotAfterCancel) {
    givenReservation("First");
    givenReservation("Second");
    {
        Cursor res(Source::table("Res"));
        int repositions = 0;
        res.onReposition = [&] { ++repositions; };
        // Setting a value on the current record is enough to start an edit; no other call comes
        // first.
        res.setValue("rName", "Moved");
        EXPECT_TRUE(res.moveNext());
        EXPECT_EQ(Database::scalar("SELECT rName FROM Res WHERE rID = 1").toString(), "Moved");
        // The save and the move together count as one change of position.
        EXPECT_EQ(repositions, 1);
        res.setValue("rName", "Closed");
        // close() saves the pending change but leaves the cursor usable, as the moves and edits
        // after it show.
        EXPECT_TRUE(res.close());
        EXPECT_EQ(Database::scalar("SELECT rName FROM Res WHERE rID = 2").toString(), "Closed");
        res.moveFirst();
        res.setValue("rName", "Cancelled");
        res.cancelUpdate();
        EXPECT_TRUE(res.moveNext());
        EXPECT_TRUE(res.close());
    }
    EXPECT_EQ(Database::scalar("SELECT rName FROM Res WHERE rID = 1").toString(), "Moved");
    // Saving or cancelling with nothing pending is an error, not a call without effect, so callers
    // need to know that an edit is open.
    EXPECT_EQ(errorNumberOf([] {
                  Cursor c(Source::table("Res"));
                  c.update();
              }),
              err::UpdateWithoutEdit);
    EXPECT_EQ(errorNumberOf([] {
                  Cursor c(Source::table("Res"));
                  c.cancelUpdate();
              }),
              err::UpdateWithoutEdit);
}

TEST_P(CursorTest, failedImplicitSaveReportsErrorAndStays) {
    givenReservation("First");
    givenReservation("Second");
    Cursor res(Source::table("Res"));
    int errorNumber = 0;
    // moveNext() only returns false when its save fails; the reason arrives through this handler.
    res.onError = [&](const DbError& e) { errorNumber = e.number(); };
    res.setValue("rAgency", QVariant());
    EXPECT_FALSE(res.moveNext());
    EXPECT_EQ(errorNumber, err::RequiredFieldEmpty);
    EXPECT_EQ(res.integer("rID"), 1);
    // The emptied field is still pending, so the user's input is there to be corrected.
    EXPECT_TRUE(res.isNull("rAgency"));
}

// Each save reports a failure one way: updateRecord() and close() in their
// result only, update() by throwing only; onError hears only of a move's save.
TEST_P(CursorTest, eachSaveReportsItsFailureOneWayOnly) {
    givenReservation("First");
    Cursor res(Source::table("Res"));
    int told = 0;
    res.onError = [&](const DbError&) { ++told; };
    // Both calls are wrapped to the same signature so that one set of checks covers them.
    const std::vector<std::pair<const char*, std::function<SaveResult()>>> saves = {
        {"updateRecord", [&] { return res.updateRecord(); }},
        {"close", [&] { return res.close(); }},
    };
    for (const auto& [what, save] : saves) {
        res.setValue("rAgency", QVariant());
        SaveResult r;
        EXPECT_NO_THROW(r = save()) << what;
        EXPECT_EQ(r.outcome, SaveOutcome::Failed) << what;
        ASSERT_TRUE(r.error) << what;
        EXPECT_EQ(r.error->number(), err::RequiredFieldEmpty) << what;
        EXPECT_EQ(told, 0) << what;
        // The failed value would otherwise still be pending in the next round. It also shows that
        // a failed close() leaves the cursor open to further edits.
        res.cancelUpdate();
    }
    res.setValue("rAgency", QVariant());
    EXPECT_EQ(dalvoria::test::errorNumberOf([&] { res.update(); }), err::RequiredFieldEmpty);
    EXPECT_EQ(told, 0);
    // The outcome is recorded even when update() throws, so it can still be asked for after the
    // exception is caught.
    EXPECT_EQ(res.lastSave().outcome, SaveOutcome::Failed);
}

TEST_P(CursorTest, narrowedCursorSeesOnlyItsRowsAndUnknownSourcesFail) {
    const qint64 a = givenReservation("A");
    const qint64 b = givenReservation("B");
    givenLine(a, 1);
    givenLine(b, 2);
    givenLine(a, 3);
    Cursor lines(Source::filtered("Res2", "r2Link = ?", {a}));
    EXPECT_EQ(lines.recordCount(), 2);
    int pax = 0;
    for (; !lines.isEof(); lines.moveNext())
        pax += int(lines.integer("r2Pax"));
    // The lines of the first reservation hold 1 and 3; with the other one's 2 the sum would be 6.
    EXPECT_EQ(pax, 4);
    // The constructor itself throws, so a bad source shows up before any record is read.
    EXPECT_EQ(errorNumberOf([] { Cursor c(Source::table("NoSuchTable")); }), err::NoSuchTable);
    EXPECT_EQ(errorNumberOf([] { Cursor c(Source::sql("SELECT * FROM Nowhere")); }),
              err::NoSuchTable);
    EXPECT_EQ(errorNumberOf([] { Cursor c(Source::sql("SELECT * FROM Res WHERE rID = ")); }),
              err::SyntaxError);
}

TEST_P(CursorTest, sqlCursorReadsTypesAndWritesBackToItsTable) {
    Database::exec("INSERT INTO Special (sTour, sName, sPrice) VALUES (1, 'Adult', 455000)");
    Database::exec(
        "INSERT INTO Special (sTour, sName, sPrice, sExtinct) VALUES (1, 'Old', 10000, 1)");
    // The lower-case table name and the uneven spacing must not keep the cursor from finding the
    // table it writes back to.
    Cursor specials(Source::sql("SELECT * FROM special WHERE (sExtinct = 0) AND  sTour = ?", {1}));
    ASSERT_EQ(specials.recordCount(), 1);
    // Money is stored as whole numbers, 10000 to the dollar: 455000 reads as $45.50, and $50.25 is
    // stored as 502500.
    EXPECT_EQ(specials.money("sPrice"), Money::fromRaw(455000));
    EXPECT_EQ(specials.text("sPrice"), "$45.50");
    specials.setValue("sPrice", "$50.25");
    specials.update();
    EXPECT_EQ(Database::scalar("SELECT sPrice FROM Special WHERE sName = 'Adult'").toLongLong(),
              502500);
    specials.addNew();
    specials.setValue("sName", "Child");
    specials.setValue("sTour", 1);
    specials.update();
    // sExtinct was not set on the new record, yet it meets the statement's condition sExtinct = 0.
    // The extinct row counts only in the table's total of 3.
    EXPECT_EQ(specials.recordCount(), 2);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Special").toInt(), 3);
    EXPECT_TRUE(specials.findFirst("sName = ?", {"Child"}));
    specials.remove();
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Special").toInt(), 2);
}

TEST_P(CursorTest, savedQueriesJoinAndLeaveOutCancelledReservations) {
    givenAgency("Sun Travel");
    Database::exec("INSERT INTO Tour (tName, tPersonLimit) VALUES ('Island', 20)");
    Database::exec("INSERT INTO Special (sTour, sName) VALUES (1, 'Adult')");
    const qint64 kept = givenReservation("Kept");
    const qint64 cancelled = givenReservation("Cancelled");
    Database::exec("UPDATE Res SET rDeleted = 1 WHERE rID = ?", {cancelled});
    for (qint64 r : {kept, cancelled})
        Database::exec("INSERT INTO Res2 (r2Link, r2Tour, r2Special, r2Pax, r2Comm) VALUES (?, 1, "
                       "1, 2, 50000)",
                       {r});
    Database::exec("UPDATE Res2 SET r2CommPaid = 1 WHERE r2ID = 1");
    Database::exec("INSERT INTO Res2 (r2Link, r2Tour, r2Special, r2Pax) VALUES (?, 1, 1, 4)",
                   {kept});
    Cursor sched(Source::filtered("Sched1", "rTourDate = ?", {"2026-12-15"}));
    EXPECT_EQ(sched.recordCount(), 2);
    EXPECT_EQ(sched.text("tName"), "Island");
    Cursor open(Source::table("Commission"));
    EXPECT_EQ(open.recordCount(), 1);
    EXPECT_EQ(open.integer("r2Pax"), 4);
    Cursor all(Source::table("CommissionAll"));
    EXPECT_EQ(all.recordCount(), 2);
    EXPECT_EQ(all.text("AName"), "Sun Travel");
    // The stored 50000 is 5 whole units.
    EXPECT_EQ(all.money("r2Comm"), Money::fromUnits(5));
}

// The last argument names each run after its engine, so a failure report shows which of the two it
// came from.
INSTANTIATE_TEST_SUITE_P(Engines, CursorTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return dalvoria::test::engineName(info.param); });

} // namespace

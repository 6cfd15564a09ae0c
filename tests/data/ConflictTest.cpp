// Saves that meet a record changed or deleted by someone else (another
// connection to the same file) after the cursor read it, and moves that must
// show what someone else changed.

#include "TempDataDir.h"
#include "TestServer.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::EngineDataDir;
using dalvoria::test::TempDataDir;
using Engine = dalvoria::test::Engine;

namespace {

// A second program on the same database: another connection to the file,
// or another clerk's connection to the server.
class OtherUser {
public:
    // Opens a named connection apart from the program's own, so its writes reach the cursors as a
    // stranger's would. The name is fixed, so only one OtherUser can exist at a time, and for a
    // file the program's database must be open already to give its path.
    explicit OtherUser(const EngineDataDir& dir) {
        if (dir.engine() == Engine::Server) {
            db_ = QSqlDatabase::addDatabase("QPSQL", "other-user");
            openServerConnection(db_, ServerAddress::parse(dir.serverUrl()));
        } else {
            db_ = QSqlDatabase::addDatabase("QSQLITE", "other-user");
            db_.setDatabaseName(Database::path());
            db_.open();
        }
    }
    ~OtherUser() {
        db_.close();
        // Qt wants no QSqlDatabase object left holding a connection when it is removed, so the
        // member is emptied first.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("other-user");
    }
    // Binds the values by position. A failed statement fails the test, but the assertion only
    // leaves this function; the calling test carries on.
    void exec(const QString& sql, const QVariantList& params = {}) {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
    }
    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // finds nothing.
    QVariant scalar(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

private:
    QSqlDatabase db_;
};

// Every case runs on Tour.mdb and on a database on the test server.
class ConflictTest : public ::testing::TestWithParam<Engine> {
protected:
    // Stands in for the dialog that asks the user. Each conflict is noted in asked and answered
    // with the next entry of answers. With no answer left it goes back to the form, so an
    // unexpected conflict overwrites nothing and still shows up in asked.
    void SetUp() override {
        Cursor::setConflictResolver([this](const SaveConflict& c) {
            asked.push_back(c);
            if (answers.empty())
                return ConflictChoice::BackToForm;
            const ConflictChoice a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    // The resolver is shared by all cursors and captures this fixture, so it must be gone before
    // the fixture is.
    void TearDown() override { Cursor::setConflictResolver(nullptr); }

    // Takes the highest number as that of the hotel just inserted, which holds as long as new
    // numbers go upwards.
    qint64 givenHotel(const QString& name, const QString& phone) {
        Database::exec("INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)", {name, phone});
        return Database::scalar("SELECT max(hID) FROM Hotel").toLongLong();
    }
    // The field name is pasted into the statement, so it must be a column name. A hotel that does
    // not exist gives a null value, which the deletion test relies on.
    QVariant hotelField(qint64 id, const QString& field) {
        return Database::scalar("SELECT " + field + " FROM Hotel WHERE hID = ?", {id});
    }

    // The order matters: other needs the database that dir opens, and being declared later it is
    // closed first.
    EngineDataDir dir{GetParam()};
    OtherUser other{dir};
    // Conflicts put to the user so far, oldest first; tests with several cases clear it themselves
    // or look at the last entry.
    std::vector<SaveConflict> asked;
    // Used up from the front, one for each conflict.
    std::vector<ConflictChoice> answers;
};

// After a save the cursor must hold values that compare equal to what the database returns for
// them. If a decimal, a time or a date came back in another form, the next save would take its own
// earlier write for someone else's.
TEST_P(ConflictTest, ownSuccessiveSavesOfEveryFieldTypeNeverConflict) {
    Database::exec("INSERT INTO Agency (AName) VALUES ('A')");
    // The literal 1 for the agency, and below for the reservation, relies on a new database
    // numbering its first rows from 1.
    Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rName) VALUES ('2026-12-01', "
                   "'2026-12-15', 1, 'N')");
    Database::exec("INSERT INTO Res2 (r2Link, r2Pax, r2Price) VALUES (1, 2, 450000)");
    Cursor line(Source::table("Res2"));
    for (int round = 0; round < 3; ++round) {
        line.setValue("r2Pax", 3 + round);
        line.setValue("r2Price", "12.3456");
        line.setValue("r2Time", QTime(9, 30));
        EXPECT_EQ(line.update(), SaveOutcome::Saved) << round;
    }
    // An SQL source over a join writes back and compares only its own rows.
    Cursor sql(
        Source::sql("SELECT Res.rID, Res.rName, Res.rTourDate, Res2.r2ID, Res2.r2Pax FROM Res "
                    "INNER JOIN Res2 ON Res2.r2Link = Res.rID"));
    // The join selects the keys of both tables, so one update can write rName and rTourDate to Res
    // and r2Pax to Res2. The second round compares against what the first one wrote.
    for (int round = 0; round < 2; ++round) {
        sql.setValue("rName", QString("Name %1").arg(round));
        sql.setValue("r2Pax", 7 + round);
        sql.setValue("rTourDate", QDate(2026, 12, 20 + round));
        EXPECT_EQ(sql.update(), SaveOutcome::Saved) << round;
    }
    EXPECT_TRUE(asked.empty());
    // The last round wrote 7 + 1.
    EXPECT_EQ(Database::scalar("SELECT r2Pax FROM Res2").toInt(), 8);
}

// The user changes only the name, the other user both name and phone. Whatever the answer, the
// phone stays 999: keeping mine writes just the edited field, not the whole record as it was read.
TEST_P(ConflictTest, recordChangedBySomeoneElseIsNeverSavedOverSilently) {
    struct Case {
        const char* what;
        ConflictChoice answer;
        SaveOutcome outcome;
        const char* nameAfter;  // stored
        const char* phoneAfter; // stored
        const char* cursorName; // what the cursor shows afterwards
        EditMode modeAfter;
    } cases[] = {
        {"keep mine", ConflictChoice::KeepMine, SaveOutcome::SavedOver, "Mine", "999", "Mine",
         EditMode::None},
        {"take theirs", ConflictChoice::TakeTheirs, SaveOutcome::TookTheirs, "Theirs", "999",
         "Theirs", EditMode::None},
        {"back to the form", ConflictChoice::BackToForm, SaveOutcome::KeptPending, "Theirs", "999",
         "Mine", EditMode::Editing},
    };
    for (const Case& c : cases) {
        const qint64 id = givenHotel("Grand", "111");
        Cursor hotel(Source::filtered("Hotel", "hID = ?", {id}));
        // The edit comes before the other user's write, so the cursor holds the old version when
        // it saves.
        hotel.setValue("hName", "Mine");
        other.exec("UPDATE Hotel SET hName = 'Theirs', hPhone = '999' WHERE hID = ?", {id});
        int errors = 0;
        hotel.onError = [&](const DbError&) { ++errors; };
        answers = {c.answer};
        asked.clear();
        const SaveResult r = hotel.updateRecord();
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0].kind, SaveConflict::Kind::Changed);
        // The question names the hotel as it was first read, "Grand", not by either of the new
        // names.
        EXPECT_EQ(asked[0].record, QString("Hotel %1 \"Grand\"").arg(id)) << c.what;
        EXPECT_EQ(errors, 0) << c.what; // the user decided; nothing to report
        EXPECT_EQ(hotelField(id, "hName").toString(), c.nameAfter) << c.what;
        EXPECT_EQ(hotelField(id, "hPhone").toString(), c.phoneAfter)
            << c.what; // their other change stays
        EXPECT_EQ(hotel.text("hName"), c.cursorName) << c.what;
        EXPECT_EQ(hotel.editMode(), c.modeAfter) << c.what;
    }
}

// A move saves the pending edit first. While that save is sent back to the form, the move returns
// false and the cursor stays on its record; once the save goes through, the same move succeeds.
// The conflict is found afresh on each try, so the user is asked twice.
TEST_P(ConflictTest, changesKeptInTheFormAreSavedOnALaterAnswerAndMovesWaitForThem) {
    const qint64 first = givenHotel("A", "1");
    givenHotel("B", "2");
    Cursor hotels(Source::table("Hotel"));
    hotels.setValue("hPhone", "mine");
    other.exec("UPDATE Hotel SET hPhone = 'theirs' WHERE hID = ?", {first});
    answers = {ConflictChoice::BackToForm};
    EXPECT_FALSE(hotels.moveNext());
    EXPECT_EQ(hotels.integer("hID"), first);
    EXPECT_EQ(hotels.lastSave().outcome, SaveOutcome::KeptPending);
    answers = {ConflictChoice::KeepMine};
    EXPECT_TRUE(hotels.moveNext());
    EXPECT_EQ(hotels.text("hName"), "B");
    EXPECT_EQ(hotelField(first, "hPhone").toString(), "mine");
    EXPECT_EQ(asked.size(), 2u);
}

// When the record is gone, there is no other version to take: the edit is either stored as a new
// record or given up. The second case runs on the hotels the first one left, so its checks look
// only at its own names.
TEST_P(ConflictTest, recordDeletedBySomeoneElseIsStoredAsNewOrDropped) {
    struct Case {
        QString name;     // of the hotel changed here and deleted there
        QString nextName; // of the one after it
        ConflictChoice answer;
        SaveOutcome outcome;
        std::function<void(Cursor& hotels, qint64 id, qint64 next)> then;
    } cases[] = {
        {"Gone", "Next", ConflictChoice::StoreAsNew, SaveOutcome::SavedAsNew,
         [&](Cursor& hotels, qint64, qint64 next) {
             ASSERT_EQ(asked.back().kind, SaveConflict::Kind::Deleted);
             // A new number: the old one may be in the archive already.
             const qint64 stored =
                 Database::scalar("SELECT hID FROM Hotel WHERE hName = 'Gone'").toLongLong();
             // The old number is lower than that of the next hotel, so a number above next cannot
             // be the old one given out again.
             EXPECT_GT(stored, next);
             EXPECT_EQ(hotelField(stored, "hPhone").toString(), "mine");
             EXPECT_EQ(hotels.integer("hID"), stored);
             EXPECT_EQ(hotels.editMode(), EditMode::None);
             // The hotel stored anew and the one after it.
             EXPECT_EQ(hotels.recordCount(), 2);
         }},
        {"Dropped", "After", ConflictChoice::Drop, SaveOutcome::Dropped,
         [&](Cursor& hotels, qint64 id, qint64 after) {
             // The deleted hotel must not come back under its old number, nor, by the next check,
             // under a new one.
             EXPECT_TRUE(hotelField(id, "hPhone").isNull());
             EXPECT_EQ(
                 Database::scalar("SELECT count(*) FROM Hotel WHERE hName = 'Dropped'").toInt(), 0);
             // With its record dropped, the cursor moves on to the one that followed it.
             EXPECT_EQ(hotels.integer("hID"), after);
             EXPECT_EQ(hotels.editMode(), EditMode::None);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const qint64 id = givenHotel(c.name, "111");
        const qint64 next = givenHotel(c.nextName, "222");
        Cursor hotels(Source::table("Hotel"));
        ASSERT_TRUE(hotels.gotoBookmark(id));
        hotels.setValue("hPhone", "mine");
        other.exec("DELETE FROM Hotel WHERE hID = ?", {id});
        answers = {c.answer};
        EXPECT_EQ(hotels.updateRecord().outcome, c.outcome);
        c.then(hotels, id, next);
    }
}

// With nobody to ask, update throws the error, while updateRecord returns it in a result that
// tests as false. Neither writes or discards anything: the cursor stays in editing with the user's
// value, so the second call meets the same conflict again.
TEST_P(ConflictTest, withoutAResolverAConflictFailsWithItsNumberAndKeepsTheEdit) {
    Cursor::setConflictResolver(nullptr);
    const qint64 changed = givenHotel("Changed", "1");
    const qint64 deleted = givenHotel("Deleted", "1");
    struct Case {
        qint64 id;
        const char* sql;
        int number;
    } cases[] = {{changed, "UPDATE Hotel SET hPhone = 'x' WHERE hID = ?", err::RecordChanged},
                 {deleted, "DELETE FROM Hotel WHERE hID = ?", err::RecordDeleted}};
    for (const Case& c : cases) {
        Cursor hotel(Source::filtered("Hotel", "hID = ?", {c.id}));
        // The user edits the contact and the other user the phone. It is still a conflict, because
        // the record is compared as a whole and not just in the edited fields.
        hotel.setValue("hContact", "mine");
        other.exec(c.sql, {c.id});
        int number = 0;
        try {
            hotel.update();
        } catch (const DbError& e) {
            number = e.number();
            EXPECT_TRUE(e.description().contains(QString("Hotel %1").arg(c.id)))
                << qPrintable(e.description());
        }
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(hotel.editMode(), EditMode::Editing);
        EXPECT_EQ(hotel.text("hContact"), "mine");
        const SaveResult r = hotel.updateRecord();
        EXPECT_EQ(r.outcome, SaveOutcome::Failed);
        EXPECT_EQ(r.error ? r.error->number() : 0, c.number);
        EXPECT_FALSE(r);
    }
    EXPECT_FALSE(hotelField(changed, "hContact").toString() == "mine");
}

// The two users change different fields here. Taking theirs therefore brings back the old name
// "Grand" with the new phone "2", not a mixture of both edits.
TEST_P(ConflictTest, sqlSourceRowsAreCheckedLikeTableRows) {
    const qint64 id = givenHotel("Grand", "1");
    Cursor hotels(Source::sql("SELECT hID, hName, hPhone FROM Hotel ORDER BY hName"));
    hotels.setValue("hName", "Mine");
    other.exec("UPDATE Hotel SET hPhone = '2' WHERE hID = ?", {id});
    answers = {ConflictChoice::TakeTheirs};
    EXPECT_EQ(hotels.updateRecord().outcome, SaveOutcome::TookTheirs);
    EXPECT_EQ(hotels.text("hName"), "Grand");
    EXPECT_EQ(hotels.text("hPhone"), "2");
    // Having taken theirs, the next edit compares against their version.
    hotels.setValue("hName", "Mine again");
    EXPECT_EQ(hotels.update(), SaveOutcome::Saved);
    EXPECT_EQ(hotelField(id, "hName").toString(), "Mine again");
    // Only the first save asked. Had the cursor kept its first reading for comparison, the second
    // save would have met the old conflict again.
    EXPECT_EQ(asked.size(), 1u);
}

// Removing a record that is already gone returns false, yet the cursor still leaves it for the
// next one. The return value tells the caller who deleted the record, not whether it still exists.
TEST_P(ConflictTest, deletingARecordSomeoneElseDeletedSaysSoAndMovesOn) {
    const qint64 id = givenHotel("Gone", "1");
    givenHotel("Stays", "2");
    Cursor hotels(Source::table("Hotel"));
    // Counted before the other user's delete, so the 1 expected later shows that a count already
    // taken is brought up to date.
    EXPECT_EQ(hotels.recordCount(), 2);
    other.exec("DELETE FROM Hotel WHERE hID = ?", {id});
    EXPECT_FALSE(hotels.remove());
    EXPECT_EQ(hotels.text("hName"), "Stays");
    EXPECT_EQ(hotels.recordCount(), 1);
    EXPECT_TRUE(hotels.remove());
    EXPECT_EQ(hotels.recordCount(), 0);
}

// A cursor reruns its statements on every move: each move reads afresh,
// and nothing it read keeps the file's log from being folded back.
TEST_P(ConflictTest, movesShowWhatSomeoneElseChangedAndHoldNoReadBetween) {
    // Uses two cursors at once: one moves through a table, the other is given the same SQL text
    // again and again with changing values. Neither may show a row remembered from an earlier run.
    const qint64 a = givenHotel("Alpha", "1");
    const qint64 b = givenHotel("Beta", "2");
    Cursor hotels(Source::table("Hotel"));
    Cursor one(Source::sql("SELECT hID, hName FROM Hotel WHERE hID = ?", {a}));
    ASSERT_TRUE(hotels.moveNext());
    EXPECT_EQ(hotels.text("hName"), "Beta");
    one.setSource(Source::sql("SELECT hID, hName FROM Hotel WHERE hID = ?", {b}));
    EXPECT_EQ(one.text("hName"), "Beta");
    other.exec("UPDATE Hotel SET hName = 'Alpha 2' WHERE hID = ?", {a});
    other.exec("UPDATE Hotel SET hName = 'Beta 2' WHERE hID = ?", {b});
    other.exec("INSERT INTO Hotel (hName) VALUES ('Gamma')");
    if (GetParam() == Engine::File) {
        EXPECT_EQ(other.scalar("PRAGMA wal_checkpoint(TRUNCATE)").toInt(), 0)
            << "no read of the cursors kept the log from being folded back";
    }
    ASSERT_TRUE(hotels.movePrevious());
    EXPECT_EQ(hotels.text("hName"), "Alpha 2");
    // Gamma was inserted after the cursor was opened, so the last record is looked up at the time
    // of the move.
    ASSERT_TRUE(hotels.moveLast());
    EXPECT_EQ(hotels.text("hName"), "Gamma");
    // Statement and value equal those of the previous setSource, the case in which skipping the
    // rerun would be tempting and would show the old "Beta".
    one.setSource(Source::sql("SELECT hID, hName FROM Hotel WHERE hID = ?", {b}));
    EXPECT_EQ(one.text("hName"), "Beta 2") << "the same statement with the same value";
    one.setSource(Source::sql("SELECT hID, hName FROM Hotel WHERE hID = ?", {a}));
    EXPECT_EQ(one.text("hName"), "Alpha 2");
}

// The program's connection opened again (a restore, another data
// directory): a cursor still open prepares its statements anew.
TEST_P(ConflictTest, aCursorGoesOnAfterTheDatabaseIsOpenedAgain) {
    givenHotel("Alpha", "1");
    givenHotel("Beta", "2");
    Cursor hotels(Source::table("Hotel"));
    // One move each way before the database is closed, so that the statements for both directions
    // have already been used on the old connection.
    ASSERT_TRUE(hotels.moveNext());
    ASSERT_TRUE(hotels.movePrevious());
    const QString path = Database::path();
    Database::close();
    Database::open(path);
    ASSERT_TRUE(hotels.moveNext());
    EXPECT_EQ(hotels.text("hName"), "Beta");
    ASSERT_TRUE(hotels.movePrevious());
    EXPECT_EQ(hotels.text("hName"), "Alpha");
}

// The position after a jump, counted a slice of keys at a time, is the
// record's place in the order as the table now holds it: after others'
// inserts and deletes, and when they save between two slices of the count.
TEST_P(ConflictTest, aPositionCountedInSlicesIsExactAfterOthersInsertsAndDeletes) {
    // One transaction saves 300 separate commits. The names run from H0000 to H2990, padded with
    // zeros so that name order and key order agree at the start.
    Database::transaction([&] {
        for (int i = 0; i < 300; ++i)
            givenHotel(QString("H%1").arg(i * 10, 4, 10, QChar('0')), {});
    });
    // The expected position, from a full count of the records ahead of this one, so the first
    // record is at 0. The names are all different, so "less than" is enough in name order too.
    const auto before = [&](const QString& index, qint64 key, const QString& name) {
        return Database::scalar(index.isEmpty() ? "SELECT count(*) FROM Hotel WHERE hID < ?"
                                                : "SELECT count(*) FROM Hotel WHERE hName < ?",
                                {index.isEmpty() ? QVariant(key) : QVariant(name)})
            .toLongLong();
    };
    // Counts with the narrowest slices: each call one slice; the calls made.
    const auto count = [](Cursor& c, const std::function<void()>& between = {}) {
        // Calls countPosition until it reports that it is done. The function in between runs once,
        // after the first slice that left something to count, so it changes the table under a
        // count already begun.
        int calls = 1;
        bool first = true;
        while (!c.countPosition(0, 8)) {
            if (first && between)
                between();
            first = false;
            ++calls;
        }
        return calls;
    };
    int added = 0;
    // Each call removes one hotel and adds two. In key order the removal moves the rest up by one
    // and both new ones go to the end; in name order the A goes to the front and the Z behind the
    // H names.
    const auto othersSave = [&] {
        // Before every record of either order: the lowest key, a name first.
        other.exec("DELETE FROM Hotel WHERE hID = (SELECT min(hID) FROM Hotel)");
        other.exec("INSERT INTO Hotel (hName) VALUES (?)", {QString("A%1").arg(++added)});
        other.exec("INSERT INTO Hotel (hName) VALUES (?)", {QString("Z%1").arg(++added)});
    };
    // An empty index means key order. One cursor serves all the jumps in an order, so a count kept
    // from an earlier jump would show as a wrong position.
    for (const QString index : {"", "Name"}) {
        Cursor hotels(Source::table("Hotel", index));
        for (const char* where : {"first", "middle", "last"}) {
            SCOPED_TRACE(std::string(where) + " in order " + index.toStdString());
            othersSave();
            // Picks the record by SQL after the others have saved, so first, middle and last refer
            // to the table as it stands now.
            const QString pick =
                QString(where) == "first"  ? "SELECT hID FROM Hotel ORDER BY %1 LIMIT 1"
                : QString(where) == "last" ? "SELECT hID FROM Hotel ORDER BY %1 DESC LIMIT 1"
                                           : "SELECT hID FROM Hotel ORDER BY %1 LIMIT 1 OFFSET 150";
            const qint64 key =
                Database::scalar(pick.arg(index.isEmpty() ? "hID" : "hName")).toLongLong();
            ASSERT_TRUE(hotels.findFirst("hID = ?", {key}));
            const QString name = hotels.text("hName");
            EXPECT_FALSE(hotels.knownPosition()) << "a jump leaves the position to count";
            count(hotels);
            EXPECT_EQ(hotels.knownPosition(), before(index, key, name));
            // absolutePosition must agree with the count made in slices.
            EXPECT_EQ(hotels.absolutePosition(), before(index, key, name));
            EXPECT_EQ(hotels.isOnLastRecord(), QString(where) == "last");
        }
        // Someone saves while the position of the middle record is counted.
        const qint64 key = Database::scalar(QString("SELECT hID FROM Hotel ORDER BY %1 LIMIT 1 "
                                                    "OFFSET 150")
                                                .arg(index.isEmpty() ? "hID" : "hName"))
                               .toLongLong();
        ASSERT_TRUE(hotels.findFirst("hID = ?", {key}));
        const QString name = hotels.text("hName");
        // More than two calls show that slices were still to come when the other user saved. The
        // expected position is taken afterwards, so the count must include those changes.
        EXPECT_GT(count(hotels, othersSave), 2) << "counted in slices";
        EXPECT_EQ(hotels.knownPosition(), before(index, key, name)) << index.toStdString();
    }
}

// Runs each test of the suite on both engines and puts the engine's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ConflictTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return dalvoria::test::engineName(info.param); });

} // namespace

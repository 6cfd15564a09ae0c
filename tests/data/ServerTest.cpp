// The database on a PostgreSQL server: creating it, refusing bad input with
// a message that names the server and never the password, the rewritten
// SQL, ordering that agrees with the file's, and several clerks at once.

#include "data/Server.h"

#include "TestData.h"
#include "TestServer.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::Engine;
using dalvoria::test::EngineDataDir;
using dalvoria::test::errorNumberOf;
using dalvoria::test::TestServer;

namespace {

// serverSql() takes SQL as written for the SQLite file and returns the text for PostgreSQL. The
// comparison is exact, so spacing counts, and pairs with two equal sides pin down what must pass
// through untouched.
TEST(ServerSql, rewritesOnlyWhereTheServerDiffers) {
    struct Case {
        const char* file;
        const char* server;
    };
    // SQLite counts NULL as smaller than any value, while PostgreSQL by default puts it last going
    // up and first going down. So an ascending key gets NULLS FIRST and a descending one NULLS
    // LAST, which keeps empty values at the low end on both engines.
    const Case cases[] = {
        // The key of the one table read keeps its order (the primary key's);
        // every other field, and a key read through a join or a saved query,
        // sorts empty values first.
        {"SELECT rID FROM Res WHERE rID > ? ORDER BY rID LIMIT 1",
         "SELECT rID FROM Res WHERE rID > ? ORDER BY rID LIMIT 1"},
        {"SELECT * FROM Hotel ORDER BY hName COLLATE NOCASE DESC, hID DESC",
         "SELECT * FROM Hotel ORDER BY dalvoria_fold(hName) COLLATE \"C\" DESC NULLS LAST, hID "
         "DESC"},
        {"SELECT * FROM Res WHERE rID < ? ORDER BY Res.rTourDate DESC, rDeleted, rHotel, Res.rID "
         "DESC",
         "SELECT * FROM Res WHERE rID < ? ORDER BY Res.rTourDate DESC NULLS LAST, rDeleted NULLS "
         "FIRST, rHotel NULLS FIRST, Res.rID DESC"},
        {"SELECT rID FROM Res LEFT JOIN Res2 ON r2Link = rID ORDER BY r2ID",
         "SELECT rID FROM Res LEFT JOIN Res2 ON r2Link = rID ORDER BY r2ID NULLS FIRST"},
        {"SELECT rID FROM Res, Agency ORDER BY rID",
         "SELECT rID FROM Res, Agency ORDER BY rID NULLS FIRST"},
        {"SELECT * FROM Sched1 ORDER BY rID", "SELECT * FROM Sched1 ORDER BY rID NULLS FIRST"},
        {"SELECT rID FROM Res WHERE rID IN (SELECT rID FROM Sched1 ORDER BY rID LIMIT 3) ORDER BY "
         "rID",
         "SELECT rID FROM Res WHERE rID IN (SELECT rID FROM Sched1 ORDER BY rID NULLS FIRST LIMIT "
         "3) "
         "ORDER BY rID"},
        {"SELECT r2Link FROM Res2 ORDER BY r2Link + 0, r2ID",
         "SELECT r2Link FROM Res2 ORDER BY r2Link + 0 NULLS FIRST, r2ID"},
        {"(hName COLLATE NOCASE = ? AND hID > ?) OR hName COLLATE NOCASE > ?",
         "(dalvoria_fold(hName) COLLATE \"C\" = dalvoria_fold(?) AND hID > ?) OR "
         "dalvoria_fold(hName) COLLATE \"C\" > dalvoria_fold(?)"},
        {"trim(eLogin, ' ') = ? COLLATE NOCASE",
         "dalvoria_fold(trim(eLogin, ' ')) = dalvoria_fold(?) COLLATE \"C\""},
        {"UPDATE Hotel SET hPhone = ? WHERE hID = ? AND hName IS ? AND hFax IS NOT ?",
         "UPDATE Hotel SET hPhone = ? WHERE hID = ? AND hName IS NOT DISTINCT FROM ? AND hFax IS "
         "DISTINCT FROM ?"},
        {"SELECT ifnull(r2Pax, 0) FROM Res2 WHERE r2Notes LIKE ? AND rName IS NULL",
         "SELECT coalesce(r2Pax, 0) FROM Res2 WHERE r2Notes ILIKE ? AND rName IS NULL"},
        {"SELECT 1 WHERE ? IS NULL", "SELECT 1 WHERE CAST(? AS text) IS NULL"},
        {"INSERT OR IGNORE INTO arc.Res SELECT * FROM main.Res",
         "INSERT INTO archive.Res SELECT * FROM public.Res ON CONFLICT DO NOTHING"},
        // Quoted text is never rewritten.
        {"SELECT 'a COLLATE NOCASE LIKE ifnull(' FROM Company",
         "SELECT 'a COLLATE NOCASE LIKE ifnull(' FROM Company"},
        // The report formulas' forms.
        {"SELECT printf('%04d-%02d-%02d', ?, r2Pax + 1, ?), CAST(rName AS REAL), max(0, ? - 1), "
         "max(rID) FROM Res",
         "SELECT (lpad(CAST(CAST(? AS BIGINT) AS TEXT), 4, '0') || '-' || lpad(CAST(CAST(r2Pax + 1 "
         "AS BIGINT) AS TEXT), 2, '0') || '-' || lpad(CAST(CAST(? AS BIGINT) AS TEXT), 2, '0')), "
         "CAST(rName AS DOUBLE PRECISION), greatest(0, ? - 1), max(rID) FROM Res"},
        {"SELECT count(*) FROM (SELECT 1 FROM Res ORDER BY rName COLLATE NOCASE) AS t",
         "SELECT count(*) FROM (SELECT 1 FROM Res ORDER BY dalvoria_fold(rName) COLLATE \"C\" "
         "NULLS FIRST) AS t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serverSql(c.file).toStdString(), std::string(c.server)) << c.file;
}

// A cursor's move on a big table must walk an index, in either direction and
// order, never sort the table to find one record. With sorting switched off
// the server still sorts where no index gives the order, so no plan may hold
// a Sort.
TEST(ServerSql, cursorMovesWalkAnIndexInEitherDirection) {
    // Opened as the program's own database, which Database::connection() below relies on.
    EngineDataDir dir(Engine::Server);
    const char* moves[] = {
        "SELECT rID FROM Res ORDER BY rID LIMIT 1",
        "SELECT rID FROM Res ORDER BY rID DESC LIMIT 1",
        "SELECT rID FROM Res WHERE rID > 5 ORDER BY rID LIMIT 1",
        "SELECT rID FROM Res WHERE rID < 5 ORDER BY rID DESC LIMIT 1",
        "SELECT r2ID FROM Res2 WHERE (r2Link = 7) AND (r2ID > 5) ORDER BY r2ID LIMIT 1",
        "SELECT rID FROM Res WHERE (rName COLLATE NOCASE = 'a' AND rID > 5) ORDER BY rName "
        "COLLATE NOCASE, rID LIMIT 1",
        "SELECT rID FROM Res WHERE (rName COLLATE NOCASE = 'a' AND rID < 5) ORDER BY rName "
        "COLLATE NOCASE DESC, rID DESC LIMIT 1",
        "SELECT rID FROM Res WHERE rTourDate < '2025-01-01' ORDER BY rTourDate DESC, rID DESC "
        "LIMIT 1",
    };
    QSqlQuery q(Database::connection());
    // The setting lasts for this session only, so the EXPLAINs must run on the same connection.
    ASSERT_TRUE(q.exec("SET enable_sort = off"));
    for (const char* sql : moves) {
        ASSERT_TRUE(q.exec("EXPLAIN " + serverSql(sql)))
            << sql << ": " << qPrintable(q.lastError().text());
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + "\n";
        EXPECT_FALSE(plan.contains("Sort")) << sql << "\n" << qPrintable(plan);
    }
}

// Gives each test an empty folder and access to the shared test cluster. A test that takes a
// database from freshDatabase() need not drop it: the name is noted in made, and TearDown clears
// it away even after a failed assertion.
class ServerDir : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TestServer& server = TestServer::instance();
    QStringList made;
    QString freshDatabase() {
        made << server.createDatabase();
        return made.last();
    }
    bool iniWritten() const {
        return QFile::exists(QDir(dir.path()).filePath(serverSettingsFileName));
    }
    void TearDown() override {
        // The program's connection is closed before its database is dropped. PGPASSWORD is set for
        // the whole process, so a value left behind would reach the tests that run after this one.
        Database::close();
        qunsetenv("PGPASSWORD");
        for (const QString& d : made)
            server.dropDatabase(d);
    }
};

// Follows one successful creation through the settings file and a reopen, then repeats it with one
// thing changed at a time: the same database from a new folder, then a new database from the same
// folder. Either clash alone is enough for FileExists.
TEST_F(ServerDir, initCreatesTheSchemaAndTheIniWithoutPasswordAndRefusesADatabaseWithTables) {
    const QString db = freshDatabase();
    Database::createOnServer(dir.path(), server.url(db));
    ASSERT_TRUE(iniWritten());
    QFile ini(QDir(dir.path()).filePath(serverSettingsFileName));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("url=" + server.url(db).toUtf8()));
    EXPECT_TRUE(Database::existsIn(dir.path()));

    // The path has the same form as for a file database; the settings file in the folder is what
    // leads open() to the server.
    Database::open(QDir(dir.path()).filePath(mainFileName));
    EXPECT_EQ(Database::rowCount("Company"), 1);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Sched1").toLongLong(), 0);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM archive.Res").toLongLong(), 0);
    Database::close();

    // A second init on the same database, from another folder: refused,
    // nothing written.
    QTemporaryDir other;
    EXPECT_EQ(errorNumberOf([&] { Database::createOnServer(other.path(), server.url(db)); }),
              err::FileExists);
    EXPECT_FALSE(QFile::exists(QDir(other.path()).filePath(serverSettingsFileName)));
    // And a folder that already names a server.
    EXPECT_EQ(
        errorNumberOf([&] { Database::createOnServer(dir.path(), server.url(freshDatabase())); }),
        err::FileExists);
}

// The cases share one folder, which works only while each refusal writes nothing: a leftover
// settings file would turn the next case's CannotOpenFile into FileExists.
TEST_F(ServerDir, badServersAreRefusedNamingTheServerNeverThePasswordAndWriteNothing) {
    const QString db = freshDatabase();
    struct Case {
        const char* what;
        QString url;
        QByteArray password; // PGPASSWORD, empty: unset
        int number;
        QString mentions;
    };
    const QString missingSocket = "/tmp/dalvoria-no-such-server";
    // The user pwcheck has to give a password, and it is expected in PGPASSWORD. One placed in the
    // URL is refused with a message of its own, even when it is the right one.
    const Case cases[] = {
        {"unreachable",
         "postgresql:///" + db + "?host=" + missingSocket,
         {},
         err::CannotOpenFile,
         missingSocket},
        {"wrong password", server.url(db, "pwcheck"), "not-the-secret", err::CannotOpenFile,
         "password is wrong or missing"},
        {"no password",
         server.url(db, "pwcheck"),
         {},
         err::CannotOpenFile,
         "password is wrong or missing"},
        {"password in the URL",
         "postgresql://pwcheck:pwcheck-secret@/" + db + "?host=" + server.socketDir(),
         {},
         err::CannotOpenFile,
         "holds a password"},
        {"no such database",
         server.url("nodatabasehere"),
         {},
         err::CannotOpenFile,
         "no such database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.password.isEmpty())
            qunsetenv("PGPASSWORD");
        else
            qputenv("PGPASSWORD", c.password);
        QString message;
        EXPECT_EQ(errorNumberOf([&] { Database::createOnServer(dir.path(), c.url); }, &message),
                  c.number);
        EXPECT_TRUE(message.contains(c.mentions)) << qPrintable(message);
        EXPECT_FALSE(message.contains("pwcheck-secret")) << qPrintable(message);
        EXPECT_FALSE(message.contains("not-the-secret")) << qPrintable(message);
        EXPECT_FALSE(iniWritten());
    }
    qunsetenv("PGPASSWORD");
    // Nothing reached the database either.
    Database::createOnServer(dir.path(), server.url(db));
}

TEST_F(ServerDir, theRightPasswordFromTheEnvironmentIsUsed) {
    const QString db = freshDatabase();
    // The variable must stay set past createOnServer(): the URL carries the user but no password,
    // so open() has to find it in the environment again. TearDown unsets it.
    qputenv("PGPASSWORD", "pwcheck-secret");
    Database::createOnServer(dir.path(), server.url(db, "pwcheck"));
    Database::open(QDir(dir.path()).filePath(mainFileName));
    EXPECT_EQ(Database::rowCount("Company"), 1);
}

// Contacts no server: the address is only parsed and the release number is passed in, so releases
// that the test cluster does not run can be tried.
TEST(ServerRelease, aServerOlderThanRelease15IsRefusedNamingItAndItsRelease) {
    const ServerAddress server = ServerAddress::parse("postgresql://dbhost/office");
    struct Case {
        int release;      // server_version_num
        const char* says; // empty: accepted
    };
    // From release 10 on, the number is major times 10000 plus minor, so 140011 is 14.11. Older
    // ones have three parts: 90624 splits into 9, 06 and 24, shown as 9.6.24. Zero stands for a
    // server that gave no number, and 150000 is the lowest one accepted here.
    const Case cases[] = {
        {140011, "runs PostgreSQL 14.11; Dalvoria needs release 15 or newer"},
        {90624, "runs PostgreSQL 9.6.24; Dalvoria needs release 15"},
        {0, "did not say which PostgreSQL release it runs"},
        {150000, ""},
        {160004, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        QString message;
        const int number =
            errorNumberOf([&] { requireSupportedRelease(server, c.release); }, &message);
        if (QString(c.says).isEmpty()) {
            EXPECT_EQ(number, 0) << qPrintable(message);
            continue;
        }
        EXPECT_EQ(number, err::CannotOpenFile);
        EXPECT_TRUE(message.contains(c.says)) << qPrintable(message);
        EXPECT_TRUE(message.contains(server.describe())) << qPrintable(message);
        EXPECT_TRUE(message.contains("Nothing was written.")) << qPrintable(message);
    }
}

// One foreign table is enough to make the database count as taken. The second half writes the
// settings file by hand and so skips createOnServer(), which leaves it to open() to notice that
// the tables are not the program's.
TEST_F(ServerDir, aDatabaseOfAnotherProgramIsRefusedUnchanged) {
    const QString db = freshDatabase();
    server.admin("CREATE TABLE invoices (id int)", db);
    EXPECT_EQ(errorNumberOf([&] { Database::createOnServer(dir.path(), server.url(db)); }),
              err::FileExists);
    EXPECT_FALSE(iniWritten());
    // Pointed at it by hand: not ours, and left alone.
    ASSERT_TRUE(dalvoria::test::writeFile(QDir(dir.path()).filePath(serverSettingsFileName),
                                          "[database]\nurl=" + server.url(db).toUtf8() + "\n"));
    QString message;
    EXPECT_EQ(
        errorNumberOf([&] { Database::open(QDir(dir.path()).filePath(mainFileName)); }, &message),
        err::UnrecognizedDatabase);
    EXPECT_TRUE(message.contains("not a Dalvoria database")) << qPrintable(message);
    EXPECT_TRUE(message.contains(server.socketDir())) << qPrintable(message);
    EXPECT_FALSE(Database::isOpen());
}

// --- both engines ------------------------------------------------------------

class BothEngines : public ::testing::TestWithParam<Engine> {
protected:
    // Built anew for each test and engine and opened at once, so the tests can use Database
    // directly. Its destructor closes the database and, on the server, drops it.
    EngineDataDir dir{GetParam()};
};

TEST_P(BothEngines, widthsAndRequiredFieldsAreEnforcedByTheDatabaseItself) {
    // Forty-one characters do not fit in hName. No cursor is involved, so the refusal has to come
    // from the database's own constraints, and both engines must map it to the same error number.
    EXPECT_EQ(errorNumberOf([] {
                  Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {QString(41, 'x')});
              }),
              err::ValueCannotBeStored);
    // rAgency is the required field left out here; rDate and rTourDate are given.
    EXPECT_EQ(errorNumberOf([] {
                  Database::exec("INSERT INTO Res (rDate, rTourDate) VALUES ('2026-01-01', "
                                 "'2026-01-02')");
              }),
              err::RequiredFieldEmpty);
    // The first of the two rows is valid in itself; the count of 0 below shows that the statement
    // was undone as a whole.
    EXPECT_EQ(errorNumberOf([] { Database::exec("INSERT INTO Hotel (hID) VALUES (1), (1)"); }),
              err::DuplicateKey);
    EXPECT_EQ(Database::rowCount("Hotel"), 0);
}

TEST_P(BothEngines, textIndexesOrderWithoutRegardToCaseInEveryAlphabetAlike) {
    // The order of insertion matters, as it settles ties by key between names that fold alike:
    // Alpha goes in before alpha and ab before AB, and the expected list keeps them so.
    const QStringList names{"zeta", "Alpha", "ölberg", "ÖLBERG, ÄRNI", "Ärni",  "alpha", "a_b",
                            "ab",   "AB",    "σίγμα",  "ΣΊΓΜΑ2",       "Émile", "emile", "Zürich"};
    for (const QString& n : names)
        Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {n});
    Database::exec("INSERT INTO Hotel (hName) VALUES (NULL)");
    Cursor c(Source::table("Hotel", "Name"));
    QStringList order;
    for (c.moveFirst(); !c.isEof(); c.moveNext())
        order << (c.isNull("hName") ? "<null>" : c.value("hName").toString());
    // Code point order of the folded names, equal names by key; no value
    // first.
    const QStringList expected{"<null>", "a_b",    "ab",           "AB",     "Alpha",
                               "alpha",  "emile",  "zeta",         "Zürich", "Ärni",
                               "Émile",  "ölberg", "ÖLBERG, ÄRNI", "σίγμα",  "ΣΊΓΜΑ2"};
    // Worked from the code points in hex: a_b comes before ab because _ is 5F and b is 62, and
    // zeta before Zürich because e is 65 and ü is FC. The names starting with ä (E4), é (E9), ö
    // (F6) and σ (3C3) follow in that order.
    EXPECT_EQ(order, expected);
    // Backwards the same, reversed.
    QStringList back;
    for (c.moveLast(); !c.isBof(); c.movePrevious())
        back.prepend(c.isNull("hName") ? "<null>" : c.value("hName").toString());
    EXPECT_EQ(back, expected);
    // The seek ignores case as the index does, and must stop on the equal name, not on the longer
    // one that begins with it.
    EXPECT_TRUE(c.seek("ÖLBERG"));
    EXPECT_EQ(c.value("hName").toString(), "ölberg");
    // Two names match the pattern; Ärni is found because it comes first in index order. SQLite's
    // built-in LIKE ignores case for ASCII letters only, so matching ä with Ä takes more than the
    // default.
    EXPECT_TRUE(c.findFirst("hName LIKE ?", {"%ärni%"}));
    EXPECT_EQ(c.value("hName").toString(), "Ärni");
}

TEST_P(BothEngines, requeryShowsRecordsOfOthersAndAddedCountersStayUnique) {
    Cursor mine(Source::table("Agency"));
    EXPECT_EQ(mine.recordCount(), 0);
    // addNew() takes the next counter number at once, and cancelUpdate() does not give it back.
    mine.addNew();
    const qint64 first = mine.integer("AID");
    mine.cancelUpdate();
    // Another clerk stores one meanwhile: the number is not handed out twice.
    Database::exec("INSERT INTO Agency (AID, AName) VALUES (?, 'Theirs')",
                   {Database::reserveCounter("Agency")});
    mine.addNew();
    const qint64 second = mine.integer("AID");
    mine.setValue("AName", "Mine");
    ASSERT_TRUE(mine.updateRecord());
    // If first is 1, the other clerk's record gets at least 2 and this one at least 3. Had the
    // cancelled number been reused, second would be 2 and the check would fail.
    EXPECT_GT(second, first + 1);
    mine.requery();
    EXPECT_EQ(mine.recordCount(), 2);
    EXPECT_EQ(Database::scalar("SELECT count(DISTINCT AID) FROM Agency").toLongLong(), 2);
}

TEST_P(BothEngines, theReleasesForTheAboutBoxNameTheServerOnlyWhereThereIsOne) {
    EXPECT_TRUE(Database::sqliteRelease().startsWith("3."))
        << qPrintable(Database::sqliteRelease());
    const QString server = Database::serverRelease();
    // The pattern is anchored at both ends, so only the name and two numbers may appear, as in
    // PostgreSQL 16.4, without build details.
    if (GetParam() == Engine::Server)
        EXPECT_TRUE(QRegularExpression("^PostgreSQL \\d+\\.\\d+$").match(server).hasMatch())
            << qPrintable(server);
    else
        EXPECT_TRUE(server.isEmpty()) << qPrintable(server);
}

INSTANTIATE_TEST_SUITE_P(Engines, BothEngines, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return dalvoria::test::engineName(info.param); });

} // namespace

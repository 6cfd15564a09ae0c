// Databases of schema version 1, made by the program before migrations
// existed (tests/data/v1: init --sample on a file, and pg_dump of init
// --server --sample), opened by today's program on both engines.

#include "TestServer.h"
#include "data/CheckIns.h"
#include "data/ClosedPeriods.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Migrations.h"
#include "data/Schema.h"
#include "data/Server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>

using namespace dalvoria;
using data::Database;
using test::Engine;

namespace {

const QString v1Folder = DALVORIA_V1_DATA;

// A file that is missing or cannot be opened reads as an empty array and does not fail the test by
// itself.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A connection of the test's own to a file or a server database.
class Look {
public:
    // Each object takes a connection name of its own, because QSqlDatabase::addDatabase replaces a
    // connection that already has the name, and several of these can be open at once, beside the
    // program's own connection.
    explicit Look(const QString& fileOrUrl, bool server) : server_(server) {
        name_ = "look-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        db_ = QSqlDatabase::addDatabase(server ? "QPSQL" : "QSQLITE", name_);
        if (server) {
            const auto a = data::ServerAddress::parse(fileOrUrl);
            data::openServerConnection(db_, a);
        } else {
            db_.setDatabaseName(fileOrUrl);
            // Looking must not change the file: the tests compare it byte for byte and check which
            // files lie beside it.
            db_.setConnectOptions("QSQLITE_OPEN_READONLY");
            EXPECT_TRUE(db_.open()) << qPrintable(db_.lastError().text());
        }
    }
    ~Look() {
        db_.close();
        // The handle is let go before the name is removed. Qt warns about a connection still in
        // use when a QSqlDatabase copy outlives it.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    // Gives one string for each row, its values joined by '|'. A null is written as "<null>", so
    // that a null turned into an empty text by a migration changes the checksum. A statement that
    // fails is a test failure and gives an empty list.
    QStringList column(const QString& sql) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql + ": " + q.lastError().text());
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QString("<null>") : q.value(i).toString());
            out << row.join('|');
        }
        return out;
    }
    // Every table's rows, as a checksum per table ("schema.table" on a
    // server). The row counts of tables a migration added are left out of
    // RowCounts, and the version out of dalvoriainfo, so that "every row
    // kept" compares what was there.
    std::map<std::string, std::string> checksums() {
        const QStringList tables =
            server_ ? column("SELECT table_schema || '.' || table_name FROM "
                             "information_schema.tables WHERE table_type = 'BASE TABLE' AND "
                             "table_schema IN ('public', 'archive')")
                    : column("SELECT name FROM sqlite_master WHERE type = 'table'");
        QStringList added; // by the migrations
        // The names are collected in lower case and already quoted, so that the list can be joined
        // straight into the NOT IN conditions below. A table counts as added when its definition
        // says it came after version 1.
        for (const data::TableDef& d : data::Schema::instance().tables())
            if (d.since > 1)
                added << "'" + d.name.toLower() + "'";
        std::map<std::string, std::string> out;
        for (const QString& t : tables) {
            // On a server the name comes with its schema, and only the part after the last dot is
            // compared: "public.loginfailure" is looked up as "loginfailure". A name from a file
            // has no dot and is taken whole.
            if (added.contains("'" + t.section('.', -1).toLower() + "'"))
                continue;
            QString sql = "SELECT * FROM " + t;
            if (t.endsWith("rowcounts", Qt::CaseInsensitive))
                sql += " WHERE lower(tablename) NOT IN (" + added.join(", ") + ")";
            // SQLite keeps its AUTOINCREMENT counters in this table, one row for each table that
            // has one, so an added table can bring a row that version 1 did not have.
            if (t.endsWith("sqlite_sequence", Qt::CaseInsensitive))
                sql += " WHERE lower(name) NOT IN (" + added.join(", ") + ")";
            if (t.endsWith("dalvoriainfo"))
                sql += " WHERE name <> 'schema'"; // the version, compared on its own
            // Without an order the engine may return the same rows in another sequence after a
            // migration, and the checksum would differ although nothing was lost.
            sql += " ORDER BY 1";
            QCryptographicHash h(QCryptographicHash::Sha256);
            for (const QString& row : column(sql))
                h.addData((row + "\n").toUtf8());
            out[t.toLower().toStdString()] = h.result().toHex().toStdString();
        }
        return out;
    }
    // The schema as the engine describes it: tables, columns, indexes,
    // triggers, views.
    QStringList schema() {
        // On a file the stored CREATE text is part of the result, so two schemas are equal only
        // when their statements are worded alike, not merely when they have the same columns.
        if (!server_)
            return column("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
        QStringList out;
        // The position of each column is listed too: a column that a migration adds must stand
        // where a fresh database has it.
        out << column("SELECT table_schema, table_name, column_name, ordinal_position, data_type, "
                      "is_nullable, is_identity FROM information_schema.columns WHERE "
                      "table_schema IN ('public', 'archive') ORDER BY 1, 2, 4");
        out << column("SELECT schemaname, indexname, indexdef FROM pg_indexes WHERE schemaname "
                      "IN ('public', 'archive') ORDER BY 1, 2");
        // Internal triggers are left out, as PostgreSQL makes them itself for foreign keys and
        // puts object numbers into their names, which differ from one database to the next.
        out << column("SELECT tgname, tgrelid::regclass::text FROM pg_trigger WHERE NOT "
                      "tgisinternal ORDER BY 1");
        out << column("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint WHERE "
                      "connamespace::regnamespace::text IN ('public', 'archive') ORDER BY 1, 2");
        return out;
    }
    int version() {
        return (server_ ? column("SELECT value FROM dalvoriainfo WHERE name = 'schema'")
                        : column("PRAGMA user_version"))
            .value(0)
            .toInt();
    }

private:
    bool server_;
    QString name_;
    QSqlDatabase db_;
};

// A data directory holding the version-1 database: the committed files, or
// the committed dump loaded into a new database on the test server.
class V1Data {
public:
    explicit V1Data(Engine engine) : engine_(engine) {
        if (engine == Engine::File) {
            for (const char* n : {data::mainFileName, data::archiveFileName}) {
                EXPECT_TRUE(QFile::copy(v1Folder + "/" + n, dir_.filePath(n)));
                // QFile::copy takes the permissions of the source along. The copies are set to be
                // writable whatever the committed files are, since the migration has to change
                // them.
                QFile::setPermissions(dir_.filePath(n),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            return;
        }
        auto& server = test::TestServer::instance();
        database_ = server.createDatabase();
        QProcess psql;
        // ON_ERROR_STOP makes psql stop at the first failing statement with an exit code other
        // than 0. Without it a dump loaded only in part would still end with 0 and pass the check
        // below.
        psql.start("psql", {"-h", server.socketDir(), "-U", "dalvoria", "-d", database_, "-q", "-v",
                            "ON_ERROR_STOP=1", "-f", v1Folder + "/server.sql"});
        EXPECT_TRUE(psql.waitForFinished(60000));
        EXPECT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
        // On a server no database file is copied into the directory. The settings written here are
        // what leads Database::open, given mainFile(), to the database just loaded.
        data::writeServerSettings(dir_.path(), data::ServerAddress::parse(url()));
    }
    // The program's connection is closed first, because PostgreSQL does not drop a database while
    // another session is connected to it.
    ~V1Data() {
        Database::close();
        if (!database_.isEmpty())
            test::TestServer::instance().dropDatabase(database_);
    }
    QString mainFile() const { return dir_.filePath(data::mainFileName); }
    QString file(const QString& n) const { return dir_.filePath(n); }
    QString url() const { return test::TestServer::instance().url(database_); }
    bool server() const { return engine_ == Engine::Server; }
    // The file name matters only for the file engine. On a server both choices lead to the same
    // database, which holds the main and the archive tables as two schemas.
    std::unique_ptr<Look> look(const char* file = data::mainFileName) const {
        return std::make_unique<Look>(server() ? url() : dir_.filePath(file), server());
    }
    // Checksums of both files, or of the server's two schemas.
    std::map<std::string, std::string> checksums() const {
        std::map<std::string, std::string> out;
        for (const char* f : {data::mainFileName, data::archiveFileName}) {
            const auto c = look(f)->checksums();
            for (const auto& [table, sum] : c)
                out[std::string(f) + ":" + table] = sum;
            // One look at a server already covers both schemas. Its tables are all entered under
            // the main file's name, and a second round would only repeat them under the archive's.
            if (server())
                break;
        }
        return out;
    }

private:
    Engine engine_;
    QTemporaryDir dir_;
    QString database_;
};

class MigrationTest : public ::testing::TestWithParam<Engine> {
protected:
    // The hook and the known version are settings of the whole process. They are put back here, so
    // that a test that ends early at a failed ASSERT does not pass them on to the next one.
    void TearDown() override {
        data::setMigrationStatementHook({});
        data::setKnownSchemaVersionForTests(0);
        Database::close();
    }
};

TEST_P(MigrationTest, aVersionOneDatabaseOpensMigratesAndKeepsEveryRow) {
    V1Data v1(GetParam());
    // Taken through a separate connection before the program opens the database, since that first
    // open is what migrates it.
    const auto before = v1.checksums();
    ASSERT_GT(before.size(), 14);
    ASSERT_EQ(v1.look()->version(), 1);

    Database::open(v1.mainFile());
    EXPECT_EQ(Database::rowCount("LoginFailure"), 0);
    EXPECT_GT(Database::rowCount("Res"), 0);
    Database::close();

    EXPECT_EQ(v1.checksums(), before) << "every row of every table kept";
    EXPECT_EQ(v1.look()->version(), data::Schema::version);
    if (!v1.server()) {
        EXPECT_EQ(v1.look(data::archiveFileName)->version(), data::Schema::version);
        // Each file is migrated on its own and counts once, the main file and the archive.
        EXPECT_EQ(data::migrationsDone().size(), 2u);
        for (const char* n : {data::mainFileName, data::archiveFileName}) {
            const QString kept = v1.file(QString(n) + ".v1");
            ASSERT_TRUE(QFileInfo::exists(kept)) << n;
            // The kept copy has to be complete in one file. Rows still waiting in a -wal file, or
            // a -journal still to be rolled back, would be lost when the copy is moved elsewhere
            // alone.
            EXPECT_FALSE(QFileInfo::exists(kept + "-wal")) << n;
            EXPECT_FALSE(QFileInfo::exists(kept + "-journal")) << n;
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << n;
            Look copy(kept, false);
            EXPECT_EQ(copy.column("PRAGMA integrity_check"), QStringList{"ok"}) << n;
            // The journal mode WAL is stored in the database file itself, and opening such a copy
            // could bring side files back beside it.
            EXPECT_EQ(copy.column("PRAGMA journal_mode"), QStringList{"delete"}) << n;
            EXPECT_EQ(copy.version(), 1) << n;
            std::map<std::string, std::string> mine;
            // The keys in before start with the file's name and a colon, while a Look at one file
            // gives bare table names. Only this file's entries are taken, with that prefix cut
            // off, so that the two maps can be compared.
            for (const auto& [key, sum] : before)
                if (key.rfind(std::string(n) + ":", 0) == 0)
                    mine[key.substr(std::strlen(n) + 1)] = sum;
            EXPECT_EQ(copy.checksums(), mine) << n << ": the copy holds the file as it was";
        }
    }
    // Opened again: nothing more to do, and nothing more kept.
    Database::open(v1.mainFile());
    EXPECT_TRUE(data::migrationsDone().empty());
    Database::close();
    EXPECT_FALSE(QFileInfo::exists(v1.file("Tour.mdb.v1-2")));
}

TEST_P(MigrationTest, aMigratedDatabaseHasTheSchemaOfAFreshOne) {
    V1Data v1(GetParam());
    Database::open(v1.mainFile());
    Database::close();
    test::EngineDataDir fresh(GetParam(), false);
    Database::open(fresh.mainFile());
    Database::close();
    // The fresh database is looked at after the program has closed it, through the same kind of
    // connection as the migrated one, so that both schemas are described by the same queries.
    const auto freshLook = v1.server() ? std::make_unique<Look>(fresh.serverUrl(), true)
                                       : std::make_unique<Look>(fresh.mainFile(), false);
    EXPECT_EQ(v1.look()->schema(), freshLook->schema());
    if (!v1.server()) {
        Look arc(fresh.file(data::archiveFileName), false);
        EXPECT_EQ(v1.look(data::archiveFileName)->schema(), arc.schema());
    }
}

// Migrated to version 6, a month of the version-1 sample closes: a change
// to one of its lines is refused, naming the month, and one to a line of
// an open month is stored.
TEST_P(MigrationTest, aVersionOneDatabaseMigratedToSixRefusesChangesToAClosedMonth) {
    V1Data v1(GetParam());
    Database::open(v1.mainFile());
    ASSERT_GE(data::Schema::version, 6);
    // In the order of the tour dates the first line belongs to the earliest month and the last to
    // the latest. These two become the closed and the open one.
    QSqlQuery q = Database::exec("SELECT r2ID, rTourDate FROM Res2 JOIN Res ON r2Link = rID WHERE "
                                 "rDeleted = 0 ORDER BY rTourDate, r2ID");
    std::vector<std::pair<qint64, QDate>> lines;
    while (Database::next(q))
        lines.emplace_back(q.value(0).toLongLong(),
                           QDate::fromString(q.value(1).toString(), Qt::ISODate));
    // Ends the SELECT before the test writes. On SQLite an unfinished one keeps its read lock.
    q.finish();
    ASSERT_GE(lines.size(), 2u);
    const auto& [closedLine, tour] = lines.front();
    const auto& [openLine, laterTour] = lines.back();
    const QDate month = data::periods::monthOf(tour);
    // If both lines lay in one month, closing it would refuse the second change as well, and the
    // test could not tell a closed month from an open one.
    ASSERT_LT(month, data::periods::monthOf(laterTour)) << "the sample spans months";
    // The row is written directly, so the refusal below depends on this row alone and not on the
    // steps by which the program closes a month.
    Database::exec("INSERT INTO ClosedPeriod (pcMonth, pcClosedWho, pcClosedWhen) VALUES (?, "
                   "'test', '2027-01-02T00:00:00Z')",
                   {month.toString(Qt::ISODate)});
    try {
        data::history::updateRecord("Res2", closedLine, {{"r2Pax", 99}});
        ADD_FAILURE() << "stored a change to a closed month";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.number(), data::err::PeriodClosed);
        EXPECT_TRUE(e.description().contains(data::periods::monthName(month)))
            << qPrintable(e.numbered());
    }
    data::history::updateRecord("Res2", openLine, {{"r2Pax", 99}});
    EXPECT_EQ(Database::scalar("SELECT r2Pax FROM Res2 WHERE r2ID = ?", {openLine}).toInt(), 99);
    // Checks the stored value as well as the error: a refusal that came after the write had been
    // kept would pass the catch above.
    EXPECT_NE(Database::scalar("SELECT r2Pax FROM Res2 WHERE r2ID = ?", {closedLine}).toInt(), 99);
    Database::close();
}

// Migrated to version 7, the version-1 sample keeps the months' sums of the
// balances: a change to a line drops its own month's and no other's.
TEST_P(MigrationTest, aVersionOneDatabaseMigratedToSevenDropsAChangedMonthsKeptSums) {
    V1Data v1(GetParam());
    Database::open(v1.mainFile());
    ASSERT_GE(data::Schema::version, 7);
    // Only lines with a total other than 0 are taken, in the order of their tour dates, so the
    // first and the last stand for two months that have amounts.
    QSqlQuery q = Database::exec("SELECT r2ID, rTourDate FROM Res2 JOIN Res ON r2Link = rID WHERE "
                                 "rDeleted = 0 AND r2Total <> 0 ORDER BY rTourDate, r2ID");
    std::vector<std::pair<qint64, QString>> lines;
    while (Database::next(q))
        lines.emplace_back(
            q.value(0).toLongLong(),
            data::periods::monthOf(QDate::fromString(q.value(1).toString(), Qt::ISODate))
                .toString(Qt::ISODate));
    q.finish();
    ASSERT_GE(lines.size(), 2u);
    const auto& [line, month] = lines.front();
    const QString later = lines.back().second;
    ASSERT_NE(month, later) << "the sample spans months";
    // Each of the two months gets two kept rows, one without an agency and one for agency 1, so
    // the expected counts are 2 before the change and, for the changed month, 0 after it.
    for (const QString& m : {month, later})
        Database::exec("INSERT INTO MonthSum (msMonth, msAgency, msAmount, msBilltax, msTaxrate) "
                       "VALUES (?, NULL, 0, 0, 0), (?, 1, 100, 0, 0)",
                       {m, m});
    data::history::updateRecord("Res2", line, {{"r2Total", 123450000}});
    auto kept = [](const QString& m) {
        return Database::scalar("SELECT COUNT(*) FROM MonthSum WHERE msMonth = ?", {m}).toInt();
    };
    // Both rows have to go, the one without an agency too, although only a single line was
    // changed.
    EXPECT_EQ(kept(month), 0) << "the changed month's sums dropped with the change";
    EXPECT_EQ(kept(later), 2) << "another month's kept";
    Database::close();
}

class FailedMigrationTest : public MigrationTest {
protected:
    // Makes the migration throw at the statement numbered 1 of a step. With a target only the file
    // of that name fails; an empty target fails whatever is being migrated, which the server case
    // uses. The lambda holds its own copy of the target because the hook is called after this
    // method has returned. The hook stays set until the test or TearDown clears it.
    void failAt(const QString& target) {
        data::setMigrationStatementHook([target](const QString& what, int, int statement) {
            if (statement == 1 && (target.isEmpty() || QFileInfo(what).fileName() == target))
                throw data::DbError(data::err::DiskFull, "the disk is full (injected)");
        });
    }
};

TEST_P(FailedMigrationTest, aStepFailingHalfWayLeavesTheDatabaseExactlyAsItWas) {
    const Engine engine = GetParam();
    for (const char* failing : {data::mainFileName, data::archiveFileName}) {
        // The pointers are compared here, not the texts. That works because the loop takes its
        // values from the same constants; a name built at run time would not compare equal.
        if (engine == Engine::Server && failing != data::mainFileName)
            continue; // one database, both schemas in one transaction
        SCOPED_TRACE(failing);
        V1Data v1(engine);
        // On a server neither file exists, so both arrays are empty there. They are used only by
        // the checks for the file engine further down.
        const QByteArray mainBefore = bytes(v1.mainFile());
        const QByteArray arcBefore = bytes(v1.file(data::archiveFileName));
        const auto before = v1.checksums();
        const auto schemaBefore = v1.look()->schema();
        failAt(engine == Engine::Server ? QString() : QString(failing));
        try {
            Database::open(v1.mainFile());
            ADD_FAILURE() << "a failed migration opened the database";
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.number(), data::err::DiskFull);
            EXPECT_TRUE(e.description().contains("left exactly as it was"))
                << qPrintable(e.description());
            EXPECT_TRUE(e.description().contains(
                QString("from schema 1 to schema %1").arg(data::Schema::version)))
                << qPrintable(e.description());
            if (engine == Engine::File) {
                EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(v1.file(failing))))
                    << qPrintable(e.description());
            }
        }
        EXPECT_FALSE(Database::isOpen());
        // Cleared before anything is opened again, or the open at the end of the loop would fail
        // in the same way.
        data::setMigrationStatementHook({});
        if (engine == Engine::Server) {
            // A server's database cannot be compared byte for byte, so its version, its schema and
            // the checksums of its rows stand for the whole.
            EXPECT_EQ(v1.look()->version(), 1);
            EXPECT_EQ(v1.look()->schema(), schemaBefore);
            EXPECT_EQ(v1.checksums(), before);
            continue;
        }
        // The failing file byte for byte, and no copy of it left; the main
        // file fails first, so then the archive was not touched either.
        const bool mainFailed = failing == data::mainFileName;
        // When the archive is the one to fail, only the archive is compared. The main file comes
        // first in the order, and nothing is claimed about its bytes in that case.
        EXPECT_EQ(bytes(v1.file(failing)), mainFailed ? mainBefore : arcBefore);
        EXPECT_FALSE(QFileInfo::exists(v1.file(QString(failing) + ".v1")));
        for (const char* s : {"-wal", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(v1.file(QString(failing) + s))) << s;
        if (mainFailed) {
            EXPECT_EQ(bytes(v1.file(data::archiveFileName)), arcBefore);
        }
        // Once the fault is gone, the next open migrates.
        Database::open(v1.mainFile());
        Database::close();
        // Holds for both rounds of the loop: the rows are complete after one failed and one
        // finished migration, whichever file the failure struck.
        EXPECT_EQ(v1.checksums(), before);
        EXPECT_EQ(v1.look(failing)->version(), data::Schema::version);
    }
}

TEST_P(MigrationTest, anOlderProgramIsRefusedNamingTheVersionAndReadersReadAnOlderOneAsItIs) {
    V1Data v1(GetParam());
    const QByteArray mainBefore = bytes(v1.mainFile());
    // A reader of a version-1 database reads it without migrating it.
    Database::open(v1.mainFile(), data::OpenMode::ReadOnly);
    EXPECT_GT(Database::rowCount("Res"), 0);
    Database::close();
    EXPECT_EQ(v1.look()->version(), 1);
    EXPECT_EQ(Database::checkFile(v1.mainFile()), 1);
    if (!v1.server()) {
        // The bytes are compared, not only the version, so a reader that wrote anything at all
        // into the file would be noticed.
        EXPECT_EQ(bytes(v1.mainFile()), mainBefore);
    }

    Database::open(v1.mainFile());
    Database::close();
    data::setKnownSchemaVersionForTests(1); // the program of before
    // Reading is no way round the version: an older database may be read as it is, as shown above,
    // but a newer one is refused in both modes.
    for (const auto mode : {data::OpenMode::ReadWrite, data::OpenMode::ReadOnly}) {
        try {
            Database::open(v1.mainFile(), mode);
            ADD_FAILURE() << "an older program opened a newer database";
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.number(), data::err::NewerSchema);
            EXPECT_TRUE(e.description().contains(
                QString("schema %1; this program knows schema 1").arg(data::Schema::version)))
                << qPrintable(e.description());
        }
    }
}

TEST_P(MigrationTest, aSecondProgramThatSawTheOldVersionFindsTheWorkDone) {
    // Two programs starting at once both judge version 1; the second gets
    // the lock after the first committed and must not run the steps again.
    V1Data v1(GetParam());
    Database::open(v1.mainFile());
    Database::close();
    const auto after = v1.checksums();
    const auto schemaAfter = v1.look()->schema();
    // The open above has entered its own migrations in this list. It is emptied so that, when it
    // is still empty at the end, the second call has done no step.
    data::clearMigrationsDone();
    QSqlDatabase db = QSqlDatabase::addDatabase(v1.server() ? "QPSQL" : "QSQLITE", "second");
    {
        if (v1.server()) {
            const auto a = data::ServerAddress::parse(v1.url());
            data::openServerConnection(db, a);
            // The 1 is the version the second program saw before it waited, although the database
            // is already at the current one. The call has to look again for itself instead of
            // trusting the number.
            EXPECT_NO_THROW(data::migrateServer(db, a, 1));
        } else {
            db.setDatabaseName(v1.mainFile());
            ASSERT_TRUE(db.open());
            EXPECT_NO_THROW(data::migrateFile(db, v1.mainFile(), 1));
        }
        db.close();
    }
    // The handle has to be let go before its connection is removed, as in the destructor of Look.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("second");
    EXPECT_TRUE(data::migrationsDone().empty());
    EXPECT_EQ(v1.look()->schema(), schemaAfter);
    EXPECT_EQ(v1.checksums(), after);
    EXPECT_FALSE(QFileInfo::exists(v1.file("Tour.mdb.v1-2")));
}

TEST_P(MigrationTest, aMigratedDatabaseGetsAnOfficeKeyOfItsOwnForTheCheckInCodes) {
    QString first;
    // Both rounds start from the same version-1 data. A key that came with that data, or was fixed
    // in the program, would be the same twice.
    for (int run = 0; run < 2; ++run) {
        V1Data v1(GetParam());
        Database::open(v1.mainFile());
        EXPECT_EQ(Database::rowCount("CheckKey"), 1);
        const QString key = Database::scalar("SELECT ckKey FROM CheckKey").toString();
        // 64 hexadecimal digits in lower case are 32 bytes.
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(key).hasMatch()) << qPrintable(key);
        EXPECT_NE(key, first) << "each office's key is its own";
        first = key;
        const QString code = data::checkins::checkCode(1);
        EXPECT_TRUE(data::checkins::codeMatches(1, code));
        Database::close();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MigrationTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });
// GoogleTest instantiates each fixture class by itself. The engines given to MigrationTest do not
// reach the tests of a class derived from it.
INSTANTIATE_TEST_SUITE_P(Engines, FailedMigrationTest,
                         ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace

// Opening files left by a crash, damaged, locked by another program or
// read-only; errors classified by SQLite's result codes; user text quoted.

#include "TempDataDir.h"
#include "TestData.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/UserText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dalvoria::data;
using namespace dalvoria::test;

namespace {

// Another program on the same file, through SQLite itself.
class RawConnection {
public:
    // The handle belongs to this object until the destructor closes it. SQLite normally hands back
    // a handle even when opening fails, so it has to be closed in that case too.
    explicit RawConnection(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    // One call can run several statements separated by semicolons; it stops at the first that
    // fails and returns that result code. A BEGIN stays open between calls, which is how the tests
    // hold a lock.
    int exec(const QString& sql) {
        return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    // Returns -1 when there is no row. A statement that cannot be prepared leaves st null, and
    // stepping it gives an error instead of a row, so that comes back as -1 too.
    qint64 scalar(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
        qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

// A fresh database (closed) in rollback-journal mode, as files made before the
// write-ahead log are.
QString rollbackModeFile(TempDataDir& dir) {
    // SQLite can leave write-ahead mode only while no other connection has the file open, so the
    // shared one is closed first. The temporary connection ends with its statement, so the caller
    // gets a file that neither of them holds.
    Database::close();
    RawConnection(dir.file("Tour.mdb")).exec("PRAGMA journal_mode = DELETE");
    return dir.file("Tour.mdb");
}

// Overwrites the start of page n (1-based) with bytes no page can begin with.
void damagePage(const QString& path, qint64 page) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    // Page 3, for example, starts at 2 * 4096 = 8192. Page 1 begins with the 100-byte file header,
    // which is left intact so that SQLite still takes the file for a database and fails only on
    // the schema behind it.
    f.seek((page - 1) * pageSize + (page == 1 ? 100 : 0));
    f.write(QByteArray(16, char(0xff)));
}

TEST(OpenAfterCrash, aHotJournalLeftByADeadSaveIsRolledBackAndTheFileOpens) {
    // Both modes must recover, because a reader too would otherwise see half of the dead save.
    // Recovery uses up the journal, so each pass makes its own file.
    for (OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
        TempDataDir dir;
        Database::transaction([] {
            for (int i = 0; i < 500; ++i)
                Database::exec("INSERT INTO Hotel (hName) VALUES (?)",
                               {QString("Hotel %1").arg(i)});
        });
        const QString path = rollbackModeFile(dir);
        // A child process dies in the middle of a save that has already
        // written pages to the file (a tiny page cache spills them).
        const pid_t child = fork();
        if (child == 0) {
            sqlite3* db = nullptr;
            // The child opens its own connection: SQLite connections must not be carried across a
            // fork, and rollbackModeFile has already closed the shared one.
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            sqlite3_exec(
                db,
                "PRAGMA cache_size = 2; BEGIN; UPDATE Hotel SET hName = hName || ' changed'; "
                "DELETE FROM Hotel WHERE hID > 100",
                nullptr, nullptr, nullptr);
            _exit(0); // no commit, no close: what a kill leaves
        }
        int status = 0;
        // Once the child is dead its file locks are gone. While it lived, opening would meet a
        // lock instead of a journal to roll back.
        waitpid(child, &status, 0);
        ASSERT_TRUE(QFile::exists(path + "-journal"));
        ASSERT_NO_THROW(Database::open(path, mode)) << int(mode);
        EXPECT_FALSE(QFile::exists(path + "-journal"));
        // The child had deleted the hotels above 100 and renamed the rest, so 500 rows without a
        // changed name show that both statements were undone.
        EXPECT_EQ(Database::scalar("SELECT count(*) FROM Hotel").toInt(), 500);
        EXPECT_EQ(
            Database::scalar("SELECT count(*) FROM Hotel WHERE hName LIKE '%changed'").toInt(), 0);
        EXPECT_EQ(Database::scalar("PRAGMA quick_check").toString(), "ok");
    }
}

TEST(OpenDamaged, aDamagedSchemaPageIsRefusedAsDamagedAndNotWritten) {
    TempDataDir dir;
    const QString path = rollbackModeFile(dir);
    damagePage(path, 1);
    const QByteArray before = digestOf(path);
    const DbError e = errorOf([&] { Database::open(path); });
    EXPECT_EQ(e.number(), err::Damaged) << qPrintable(e.description());
    EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path)))
        << qPrintable(e.description());
    EXPECT_TRUE(e.description().contains("dalvoria check")) << qPrintable(e.description());
    EXPECT_TRUE(e.description().contains("backup")) << qPrintable(e.description());
    EXPECT_EQ(digestOf(path), before);
    EXPECT_FALSE(Database::isOpen());
}

TEST(OpenDamaged, aReadThatMeetsADamagedPageFailsInsteadOfEndingEarly) {
    TempDataDir dir;
    Database::close();
    const QString path = dir.file("Tour.mdb");
    qint64 first = 0, last = 0;
    {
        // The hotels' pages lie together: the name index is built after them.
        RawConnection raw(path);
        raw.exec("DROP INDEX Hotel_Name");
        // page_count is the last page before the load, so the next number is the first page the
        // load appends.
        first = raw.scalar("PRAGMA page_count") + 1;
        raw.exec("BEGIN");
        for (int i = 0; i < 3000; ++i)
            raw.exec(QString("INSERT INTO Hotel (hName, hAddress1) VALUES ('Hotel %1', '%2')")
                         .arg(i)
                         .arg(QString(40, 'x')));
        raw.exec("COMMIT");
        last = raw.scalar("PRAGMA page_count");
        // Moves the pages from the log into the main file. Otherwise damagePage could write to a
        // place that the log still overrides when the page is read.
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        raw.exec("PRAGMA journal_mode = DELETE");
    }
    // Ensures that the middle page lies well inside the hotels' rows: with first = 20 and last =
    // 60, page 40 is damaged.
    ASSERT_GT(last - first, 10);
    damagePage(path, (first + last) / 2);
    EXPECT_FALSE(Database::quickCheck(path).isEmpty());
    // Opening adds the missing name index, which reads every hotel.
    EXPECT_EQ(errorOf([&] { Database::open(path); }).number(), err::Damaged);
    // Opening read-only adds no index and so does not meet the damaged page; the error has to come
    // from the reads that follow.
    ASSERT_NO_THROW(Database::open(path, OpenMode::ReadOnly));
    const DbError e =
        errorOf([] { Cursor(Source::sql("SELECT hID, hName FROM Hotel ORDER BY hID")); });
    EXPECT_EQ(e.number(), err::Damaged) << qPrintable(e.description());
    EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path)));
    // QSqlQuery::next() returns false both at the end and on an error, so a plain loop would take
    // the damage for the end of the data. The body is empty because only the thrown error counts.
    EXPECT_EQ(errorOf([] {
                  QSqlQuery q = Database::exec("SELECT hName FROM Hotel");
                  while (Database::next(q)) {
                  }
              }).number(),
              err::Damaged);
}

TEST(OpenInUse, anotherProgramsLongSaveIsInUseNotForeignAndReadersGoOn) {
    TempDataDir dir;
    Database::close();
    // A short wait keeps the expected lock failures quick. The setting outlasts this test, so the
    // longer value is set again at the end.
    Database::setBusyTimeout(200);
    const QString path = dir.file("Tour.mdb");
    {
        // The write-ahead log: a save in progress holds up neither a reader
        // nor another start (nothing to add, so no write lock is taken).
        RawConnection other(path);
        // BEGIN IMMEDIATE takes the write lock at once. The row stays uncommitted, so the reader
        // below still counts 0 hotels.
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO Hotel (hName) VALUES ('theirs')"),
                  SQLITE_OK);
        ASSERT_NO_THROW(Database::open(path, OpenMode::ReadOnly));
        EXPECT_EQ(Database::scalar("SELECT count(*) FROM Hotel").toInt(), 0);
        ASSERT_NO_THROW(Database::open(path));
        // Our own save waits, then says the file is in use.
        const DbError e =
            errorOf([] { Database::exec("INSERT INTO Hotel (hName) VALUES ('mine')"); });
        EXPECT_EQ(e.number(), err::InUse);
        EXPECT_TRUE(e.description().contains("in use")) << qPrintable(e.description());
        EXPECT_TRUE(e.description().contains("try again")) << qPrintable(e.description());
        Database::close();
    }
    {
        // A rollback-journal file locked for writing by another program.
        rollbackModeFile(dir);
        RawConnection other(path);
        // Without the write-ahead log an exclusive lock shuts out readers too, so both modes must
        // report the file as in use and leave no connection open.
        ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; INSERT INTO Hotel (hName) VALUES ('theirs')"),
                  SQLITE_OK);
        for (OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
            const DbError e = errorOf([&] { Database::open(path, mode); });
            EXPECT_EQ(e.number(), err::InUse) << qPrintable(e.description());
            EXPECT_FALSE(Database::isOpen());
        }
    }
    Database::setBusyTimeout(5000);
}

// Makes a file read-only even for root, through the immutable flag.
bool makeReadOnly(const QString& path, bool readOnly) {
    // Permission bits do not stop root, so root needs chattr. The result is false if chattr cannot
    // run or the file system refuses the flag, and the caller then skips its test.
    if (geteuid() != 0)
        return QFile::setPermissions(path, readOnly
                                               ? QFileDevice::ReadOwner
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QProcess::execute("chattr", {readOnly ? "+i" : "-i", path}) == 0;
}

TEST(OpenReadOnly, aReadOnlyFileOpensForReadingAndNeverForChanges) {
    TempDataDir dir;
    Database::exec("INSERT INTO Hotel (hName) VALUES ('Grand')");
    Database::close();
    const QString path = dir.file("Tour.mdb");
    if (!makeReadOnly(path, true))
        GTEST_SKIP() << "cannot make a file read-only here";
    const QByteArray before = digestOf(path);
    const DbError refused = errorOf([&] { Database::open(path); });
    // Results are only collected here and are checked once the file is writable again, since an
    // immutable file could not be deleted with its directory. If opening for reading fails, its
    // error lands in readError and hotels stays -1.
    DbError readError(0, {});
    qint64 hotels = -1;
    try {
        Database::open(path, OpenMode::ReadOnly);
        hotels = Cursor(Source::table("Hotel")).recordCount();
        readError = errorOf([] { Database::exec("INSERT INTO Hotel (hName) VALUES ('x')"); });
    } catch (const DbError& e) {
        readError = e;
    }
    Database::close();
    makeReadOnly(path, false);
    EXPECT_EQ(refused.number(), err::CannotOpenFile);
    EXPECT_EQ(hotels, 1) << qPrintable(readError.description());
    EXPECT_EQ(readError.number(), err::CannotOpenFile) << qPrintable(readError.description());
    EXPECT_EQ(digestOf(path), before);
}

TEST(OpenMissingIndex, isAddedOnceAndAStartWithNothingMissingWritesNothing) {
    TempDataDir dir;
    Database::exec("DROP INDEX Res_TourDate");
    Database::close();
    const QString path = dir.file("Tour.mdb");
    {
        RawConnection other(path);
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        Database::setBusyTimeout(200);
        // Adding the index needs the write lock; the file is in use.
        EXPECT_EQ(errorOf([&] { Database::open(path); }).number(), err::InUse);
        // A reader does not add it and is not held up.
        EXPECT_NO_THROW(Database::open(path, OpenMode::ReadOnly));
        Database::close();
        Database::setBusyTimeout(5000);
    }
    // The other program's lock ended with its block, so this start can take the write lock and add
    // the index.
    Database::open(path);
    EXPECT_FALSE(Database::scalar("SELECT name FROM sqlite_master WHERE name = 'Res_TourDate'")
                     .toString()
                     .isEmpty());
    Database::close();
    // With nothing missing, a start takes no write lock: it opens during
    // another program's save.
    RawConnection other(path);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO Hotel (hName) VALUES ('theirs')"),
              SQLITE_OK);
    Database::setBusyTimeout(200);
    EXPECT_NO_THROW(Database::open(path));
    Database::close();
    Database::setBusyTimeout(5000);
}

TEST(ErrorCodes, areClassifiedByResultCodeWithAClearFullDiskMessage) {
    TempDataDir dir;
    // No case may leave a row behind, as the last check of the test expects an empty Hotel table.
    // In the duplicate-key case both rows share one statement, so the first one goes as well. The
    // rejected name is 41 characters long.
    struct Case {
        const char* sql;
        int number;
    } cases[] = {
        {"INSERT INTO Res (rDate) VALUES ('2026-01-01')", err::RequiredFieldEmpty},
        {"INSERT INTO Hotel (hName) VALUES ('12345678901234567890123456789012345678901')",
         err::ValueCannotBeStored},
        {"INSERT INTO Hotel (hID, hName) VALUES (1, 'a'), (1, 'b')", err::DuplicateKey},
        {"SELECT * FROM NoSuchTable", err::NoSuchTable},
        {"SELECT FROM Hotel WHERE", err::SyntaxError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { Database::exec(c.sql); }).number(), c.number) << c.sql;

    // A full disk: the file may not grow past its present size.
    const qint64 pages = Database::scalar("PRAGMA page_count").toLongLong();
    // With pages of 4096 bytes this leaves room for 8192 more, while 2000 rows with a 50-character
    // address need over 100000. SQLite reports this limit with the same result code as a full
    // disk.
    Database::exec(QString("PRAGMA max_page_count = %1").arg(pages + 2));
    const DbError full = errorOf([] {
        Database::transaction([] {
            for (int i = 0; i < 2000; ++i)
                Database::exec("INSERT INTO Hotel (hName, hAddress1) VALUES ('x', ?)",
                               {QString(50, 'y')});
        });
    });
    EXPECT_EQ(full.number(), err::DiskFull);
    EXPECT_TRUE(full.description().contains("disk is full")) << qPrintable(full.description());
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Hotel").toInt(), 0);
}

TEST(UserText, isQuotedShortAndWithoutRawBytes) {
    // The literal is split after \x01 because C++ would otherwise read the following b as part of
    // the hex number.
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"Grand Hotel", "Grand Hotel"},
        {QString(250, 'a'), QString(200, 'a') + "..."},
        {QString("a\x01"
                 "b\nc"),
         "a\\x01b\\x0ac"},
        {QString("caf\u00e9 \U0001F600"), QString("caf\u00e9 \U0001F600")},
        {QString(QChar(0xfffd)), "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteUserText(c.in), c.out) << qPrintable(c.in.left(20));
    // The length 6 is given because the zero byte would otherwise end the text before the z.
    EXPECT_EQ(quoteUserBytes(QByteArray("ok\xff\xfe\x00z", 6)), "ok\\xff\\xfe\\x00z");
    // The limit counts source bytes, not characters of the result: 200 invalid bytes become four
    // characters each, and the dots make 803.
    EXPECT_EQ(quoteUserBytes(QByteArray(100000, '\x80')).size(), 200 * 4 + 3);
    EXPECT_EQ(quoteUserBytes("caf\xc3\xa9"), QString("caf\u00e9"));
}

} // namespace

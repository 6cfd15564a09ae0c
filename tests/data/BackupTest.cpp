/*
 * Exercises backing up, checking and restoring the two database files on real files in temporary
 * folders. BackupTest supplies an open data directory and a scratch folder; the fixtures derived
 * from it add a journal mode, a small disk or a finished backup. Results are read through separate
 * SQLite connections or as raw bytes, not through the program's own connection. Digests taken
 * before and after an operation show which files it left alone. Where a test compares digests or
 * swaps files, it closes the program's database first, so that no open connection changes them.
 */
#include "data/Backup.h"

#include "SmallDisk.h"
#include "TempDataDir.h"
#include "TestData.h"
#include "data/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using namespace dalvoria;
using dalvoria::test::digestOf;
using data::BackupError;
using data::Database;
using test::TempDataDir;

namespace {

// A connection of its own, as another program on the same files would have.
class Raw {
public:
    // Opened without the create flag, so a missing file is an error and does not turn into a new
    // empty database.
    explicit Raw(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Wait up to 30 seconds for another connection's lock instead of failing at once.
        sqlite3_busy_timeout(db, 30000);
    }
    ~Raw() { sqlite3_close_v2(db); }
    // Returns SQLite's result code. Of several statements in one text, those after the first
    // failing one are not run.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    qint64 count(const char* sql) {
        sqlite3_stmt* st = nullptr;
        // Stays -1 when the file, the table or the query fails, which no real count can equal.
        qint64 n = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    sqlite3* db = nullptr;
};

// Enough rows that a copy takes several steps of the backup interface.
void fillHotels(const QString& path, int rows) {
    Raw r(path);
    // One transaction for all rows; otherwise each INSERT would be committed on its own, which is
    // far slower.
    r.exec("BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(r.db, "INSERT INTO Hotel (hName, hAddress1) VALUES (?, ?)", -1, &st,
                       nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = QString("Hotel %1 by the harbour").arg(i).toUtf8();
        const QByteArray address =
            QString("%1 Long Street, Harbour Quarter, Building B").arg(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, so no binding points into a byte array that
        // ended with its turn of the loop.
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, address.constData(), int(address.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A statement must be reset before it can be bound and run again.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    r.exec("COMMIT");
}

// dest() only names a path and creates nothing: a test that wants the folder to exist beforehand
// makes it itself.
class BackupTest : public ::testing::Test {
protected:
    QString dest(const QString& name = "backup") const { return scratch.filePath(name); }
    QString mainFile() const { return dir.file(data::mainFileName); }
    QString archiveFile() const { return dir.file(data::archiveFileName); }

    TempDataDir dir;
    QTemporaryDir scratch;
};

class JournalModeTest : public BackupTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // WAL mode is recorded in the file and so holds for other connections too, while the
        // checkpoint setting below counts for this connection alone.
        Database::exec(QString("PRAGMA journal_mode=%1").arg(GetParam()));
        // Rows that stay in the log until a checkpoint must reach the copy too.
        Database::exec("PRAGMA wal_autocheckpoint=0");
    }
};

TEST_P(JournalModeTest, backupHoldsEveryRowAsOnePlainFileWithChecksums) {
    fillHotels(mainFile(), 3000);
    // Written through the program's connection, whose automatic checkpoint is off. In WAL mode
    // this row is still only in the log when the backup starts, and the copy must hold 3000 + 1
    // rows.
    Database::exec("INSERT INTO Hotel (hName) VALUES ('Last one')");
    // Neither "a" nor "a/b" exists yet, so the backup has to create the parent folder as well.
    const auto files = data::backupDatabases(dir.path(), dest("a/b"));

    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].name, "Tour.mdb");
    EXPECT_EQ(files[1].name, "Tour_arc.mdb");
    const QDir out(dest("a/b"));
    // The exact list also shows that no journal, log or temporary file is left beside the copies.
    EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden),
              (QStringList{"SHA256SUMS", "Tour.mdb", "Tour_arc.mdb"}));
    // Bytes 18 and 19 of the header are 1 for the rollback journal, 2 for the log.
    QFile f(out.filePath("Tour.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as plain bytes before a connection is opened on the copy.
    const QByteArray header = f.read(20);
    EXPECT_EQ(int(header[18]), 1);
    EXPECT_EQ(int(header[19]), 1);
    Raw copy(out.filePath("Tour.mdb"));
    EXPECT_EQ(copy.count("SELECT count(*) FROM Hotel"), 3001);
    for (const auto& finding : data::checkDatabases(out.path()))
        EXPECT_TRUE(finding.sound) << finding.text.toStdString();
}

TEST_P(JournalModeTest, backupWhileAnotherConnectionWritesIsASnapshot) {
    fillHotels(mainFile(), 20000);
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
        Raw w(mainFile());
        // Each transaction adds one hotel and one agency: a copy that is not
        // one moment's picture shows unequal numbers.
        while (!stop) {
            // BEGIN IMMEDIATE takes the write lock at the start, so waiting happens there and not
            // between the two inserts. If a later statement fails, the transaction is still open,
            // hence the ROLLBACK.
            if (w.exec("BEGIN IMMEDIATE; INSERT INTO Hotel (hName) VALUES ('w'); "
                       "INSERT INTO Agency (AName) VALUES ('w'); COMMIT") == SQLITE_OK)
                ++commits;
            else
                w.exec("ROLLBACK");
            // Saves come one after another, not back to back: under the
            // rollback journal a writer that never pauses starves every reader.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The first copy starts only when the writer is known to be committing.
    while (commits < 5)
        std::this_thread::yield();
    for (int i = 0; i < 3; ++i) {
        const QString to = dest(QString("copy%1").arg(i));
        try {
            data::backupDatabases(dir.path(), to);
        } catch (const BackupError& e) {
            // The error is recorded and the loop goes on. Leaving the test here would destroy a
            // thread that is still joinable, which ends the whole program; for the same reason
            // this part uses EXPECT and no ASSERT.
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        Raw copy(QDir(to).filePath("Tour.mdb"));
        // Relies on a fresh database without hotels or agencies. A copy taken after seven commits
        // holds 20007 hotels and 7 agencies, so both sides are 7.
        EXPECT_EQ(copy.count("SELECT count(*) FROM Hotel") - 20000,
                  copy.count("SELECT count(*) FROM Agency"));
        for (const auto& finding : data::checkDatabases(to))
            EXPECT_TRUE(finding.sound) << finding.text.toStdString();
    }
    // Must come before join(), or the writer would never leave its loop.
    stop = true;
    writer.join();
    // A count still at 5 would mean that the writer got nothing in once the copies had begun, and
    // the test would have proved nothing.
    EXPECT_GT(commits, 5);
}

// Each JournalModeTest runs once with the rollback journal and once with the write-ahead log.
INSTANTIATE_TEST_SUITE_P(Modes, JournalModeTest, ::testing::Values("DELETE", "WAL"));

TEST_F(BackupTest, closedWriteAheadLogFileIsBackedUpWithoutBeingWritten) {
    Database::exec("PRAGMA journal_mode=WAL");
    Database::exec("INSERT INTO Hotel (hName) VALUES ('Checkpointed')");
    Database::close(); // the log is folded in and removed; the file stays in WAL mode
    // The premise of the test: with a log still present, the file would not be the closed one it
    // is about.
    ASSERT_FALSE(QFileInfo::exists(mainFile() + "-wal"));
    const QByteArray before = digestOf(mainFile());

    data::backupDatabases(dir.path(), dest());
    EXPECT_EQ(Raw(QDir(dest()).filePath("Tour.mdb")).count("SELECT count(*) FROM Hotel"), 1);
    // The source is in WAL mode, yet reading it for the backup must not change a byte of it.
    EXPECT_EQ(digestOf(mainFile()), before);
}

// The text in what selects the preparation in the test body and also forms the test's name, so a
// changed text must be changed in both places.
struct BadDestination {
    const char* what;
    const char* expected; // part of the message
};

// disk belongs to the derived class and is destroyed before scratch, so the file system is
// unmounted before the temporary folder is deleted.
class BadDestinationTest : public BackupTest, public ::testing::WithParamInterface<BadDestination> {
protected:
    dalvoria::test::SmallDisk disk;
};

TEST_P(BadDestinationTest, isRefusedClearlyAndTouchesNothing) {
    const BadDestination& c = GetParam();
    // Each row holds at least 64 bytes of text, so 3000 rows need over 192000 bytes, against the
    // 65536 of the small disk.
    fillHotels(mainFile(), 3000); // larger than the small disk below
    const QString what = c.what;
    QStringList before; // what dest held beforehand
    if (what == "a file") {
        ASSERT_TRUE(dalvoria::test::writeFile(dest(), "not a folder"));
    } else if (what == "a folder with a file") {
        ASSERT_TRUE(QDir().mkpath(dest()));
        ASSERT_TRUE(dalvoria::test::writeFile(dest() + "/notes.txt"));
        before << "notes.txt";
    } else if (what == "a full disk") {
        ASSERT_TRUE(QDir().mkpath(dest()));
        if (!disk.mount(dest(), "size=64k"))
            GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
    } else if (what == "a read-only folder") {
        ASSERT_TRUE(QDir().mkpath(dest()));
        // Permission bits do not stop root from writing, so root gets a read-only mount, and other
        // users a folder without the write bit.
        if (geteuid() == 0) {
            if (!disk.mount(dest(), "size=1m", MS_RDONLY))
                GTEST_SKIP() << "mounting a read-only tmpfs is not permitted here";
        } else {
            ASSERT_TRUE(
                QFile::setPermissions(dest(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
    }
    // Closed before the digests are taken, so that a later difference can only come from the
    // backup.
    Database::close();
    const QByteArray mainBefore = digestOf(mainFile());
    const QByteArray archiveBefore = digestOf(archiveFile());

    // Stays empty when no error is thrown; the checks on its text then fail, so a backup that
    // wrongly succeeds is noticed.
    QString message;
    try {
        data::backupDatabases(dir.path(), dest());
    } catch (const BackupError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(dest()))) << message.toStdString();
    EXPECT_EQ(digestOf(mainFile()), mainBefore);
    EXPECT_EQ(digestOf(archiveFile()), archiveBefore);
    // In the case "a file" there is no folder to list. Elsewhere the content must be just what was
    // there before: a copy cut off by the full disk has to be removed again.
    if (QFileInfo(dest()).isDir()) {
        EXPECT_EQ(QDir(dest()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  before);
    }
    // Only the permissions changed above are given back; a mounted disk is taken away by its own
    // destructor.
    if (what == "a read-only folder" && !disk.mounted())
        QFile::setPermissions(dest(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDestinationTest,
                         ::testing::Values(BadDestination{"a file", "is a file"},
                                           BadDestination{"a folder with a file", "is not empty"},
                                           BadDestination{"a full disk", "the disk is full"},
                                           BadDestination{"a read-only folder", "Cannot create"}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in test names: "a full disk" becomes
                             // "afulldisk". The cast matters because isalnum() is undefined for
                             // negative char values.
                             std::string n;
                             for (char ch : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     n += ch;
                             return n;
                         });

TEST_F(BackupTest, dataDirectoryWithoutDatabaseHasNothingToBackUp) {
    QTemporaryDir empty;
    try {
        data::backupDatabases(empty.path(), dest());
        FAIL() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains("nothing to back up")) << e.message().toStdString();
    }
    // The refusal must come before the destination folder is created.
    EXPECT_FALSE(QFileInfo::exists(dest()));
}

// Starts each test with a backup holding one hotel and closed live files holding two, so a hotel
// count tells which file one is looking at.
class RestoreTest : public BackupTest {
protected:
    // The digest of the file's bytes but the header fields a change of
    // journal mode rewrites (the mode, the change counter and the version it
    // is valid for): a restore takes a replaced file out of the log mode.
    static QByteArray pagesOf(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray b = f.readAll();
        // These offsets are blanked before hashing, so two files that differ only there get the
        // same digest. The size check covers files shorter than the header.
        for (int at : {18, 19, 24, 25, 26, 27, 92, 93, 94, 95})
            if (at < b.size())
                b[at] = 0;
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    }
    // The order matters: the second hotel is added after the backup, and the database is closed
    // last so that the tests can digest and replace its files.
    void SetUp() override {
        Database::exec("INSERT INTO Hotel (hName) VALUES ('In the backup')");
        data::backupDatabases(dir.path(), dest());
        Database::exec("INSERT INTO Hotel (hName) VALUES ('After the backup')");
        Database::close();
    }
    qint64 hotels(const QString& path) { return Raw(path).count("SELECT count(*) FROM Hotel"); }
};

TEST_F(RestoreTest, refusesWithoutReplaceAndKeepsTheOldFilesWithIt) {
    const QByteArray mainBefore = digestOf(mainFile());
    const QByteArray archiveBefore = digestOf(archiveFile());
    // The main file is compared by pagesOf() later on, as its kept copy may differ in the journal
    // mode fields.
    const QByteArray mainPages = pagesOf(mainFile());
    EXPECT_THROW(data::restoreDatabases(dest(), dir.path(), false), data::RestoreWouldReplace);
    EXPECT_EQ(digestOf(mainFile()), mainBefore);
    EXPECT_EQ(digestOf(archiveFile()), archiveBefore);

    EXPECT_EQ(data::restoreDatabases(dest(), dir.path(), true),
              (QStringList{"Tour.mdb", "Tour_arc.mdb"}));
    // One hotel comes from the backup; the file set aside, checked below, still has both.
    EXPECT_EQ(hotels(mainFile()), 1);
    EXPECT_EQ(pagesOf(mainFile() + ".before-restore"), mainPages);
    EXPECT_EQ(digestOf(archiveFile() + ".before-restore"), archiveBefore);
    EXPECT_EQ(hotels(mainFile() + ".before-restore"), 2);
    // No intermediate file may remain after a successful restore.
    EXPECT_FALSE(QFileInfo::exists(mainFile() + ".restoring"));

    // A second restore would have to drop what the first one kept.
    const QByteArray restored = digestOf(mainFile());
    // Even with replace set, this is refused, because the ".before-restore" files exist already.
    // The restored file and the kept one must both stay as they are.
    try {
        data::restoreDatabases(dest(), dir.path(), true);
        ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains("earlier restore")) << e.message().toStdString();
    }
    EXPECT_EQ(digestOf(mainFile()), restored);
    EXPECT_EQ(pagesOf(mainFile() + ".before-restore"), mainPages);
}

TEST_F(RestoreTest, replacedFileKeepsItsWriteAheadLogBesideIt) {
    {
        // The row is committed to the log only, as this connection does not checkpoint by itself.
        // Both files are copied while it is open, since closing the last connection would fold the
        // log in and delete it.
        Raw live(mainFile());
        live.exec("PRAGMA journal_mode=WAL");
        live.exec("PRAGMA wal_autocheckpoint=0");
        live.exec("INSERT INTO Hotel (hName) VALUES ('Only in the log')");
        // A crash leaves the log behind: copy it aside as the open files are.
        QFile::copy(mainFile() + "-wal", scratch.filePath("saved-wal"));
        QFile::copy(mainFile(), scratch.filePath("saved-main"));
    }
    // Puts the saved pair in place of the cleanly closed file, which leaves the state of a crash:
    // a main file without the last row and a log that has it.
    QFile::remove(mainFile());
    QFile::copy(scratch.filePath("saved-main"), mainFile());
    QFile::copy(scratch.filePath("saved-wal"), mainFile() + "-wal");

    data::restoreDatabases(dest(), dir.path(), true);
    EXPECT_EQ(hotels(mainFile()), 1);
    // The old log belongs to the replaced file and must not lie beside the restored one.
    EXPECT_FALSE(QFileInfo::exists(mainFile() + "-wal"));
    // Two hotels from SetUp() and the one from the log. If the log had been lost, the count would
    // be 2.
    EXPECT_EQ(hotels(mainFile() + ".before-restore"), 3);
}

// Neither "fresh" nor "fresh/data" exists. With nothing to replace, the restore works without the
// replace flag.
TEST_F(RestoreTest, fillsAnEmptyDataDirectory) {
    const QString fresh = scratch.filePath("fresh/data");
    data::restoreDatabases(dest(), fresh, false);
    EXPECT_EQ(hotels(QDir(fresh).filePath("Tour.mdb")), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath("Tour_arc.mdb")));
}

// keepChecksums decides which check has to find the damage: the checksum list, or SQLite's own
// look at the structure once the list is deleted. what serves as the test's name, so it may hold
// only letters and digits.
struct Damage {
    const char* what;
    const char* file;
    bool keepChecksums;
    const char* expected;
};

class DamagedBackupTest : public RestoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBackupTest, isRefusedByRestoreAndByCheckNamingTheFile) {
    const Damage& c = GetParam();
    const QString damaged = QDir(dest()).filePath(c.file);
    if (!c.keepChecksums)
        QFile::remove(QDir(dest()).filePath("SHA256SUMS"));
    {
        // The inner block closes the file, and so writes out the changed byte, before the backup
        // is checked.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        // With checksums: one byte of a stored text. Without: the type byte
        // of the second page, which SQLite itself notices.
        const qint64 at = c.keepChecksums ? f.size() - 7 : pageSize;
        f.seek(at);
        char byte = 0;
        f.getChar(&byte);
        // getChar() has moved on by one byte, so go back before writing.
        f.seek(at);
        f.putChar(char(byte ^ 0x5a));
    }
    const QString named = QDir::toNativeSeparators(damaged);

    // Flags that the damaged file was listed at all; without it, an empty list of findings would
    // pass the loop.
    bool flagged = false;
    for (const auto& finding : data::checkDatabases(dest())) {
        if (finding.name == c.file) {
            flagged = true;
            EXPECT_FALSE(finding.sound);
            EXPECT_TRUE(finding.text.startsWith(named)) << finding.text.toStdString();
            EXPECT_TRUE(finding.text.contains(c.expected)) << finding.text.toStdString();
        } else {
            // Damage to one file must not be reported against the other.
            EXPECT_TRUE(finding.sound) << finding.text.toStdString();
        }
    }
    EXPECT_TRUE(flagged);

    const QByteArray mainBefore = digestOf(mainFile());
    try {
        // Replacing is allowed here, so only the damage can be the reason for the refusal.
        data::restoreDatabases(dest(), dir.path(), true);
        ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains(named)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Nothing was restored")) << e.message().toStdString();
    }
    // This holds for a damaged archive too: the intact main file must not be restored on its own.
    EXPECT_EQ(digestOf(mainFile()), mainBefore);
    // A file set aside would mean that replacing had begun before the backup was found to be
    // damaged.
    EXPECT_FALSE(QFileInfo::exists(mainFile() + ".before-restore"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBackupTest,
    ::testing::Values(Damage{"checksum", "Tour.mdb", true, "differ from the checksum"},
                      Damage{"archive", "Tour_arc.mdb", true, "differ from the checksum"},
                      Damage{"structure", "Tour.mdb", false, "damaged"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BackupTest, checkOfADataDirectoryNamesWhatIsMissing) {
    // The first check runs while the program still has the database open, and on a folder that was
    // not made by a backup.
    auto findings = data::checkDatabases(dir.path());
    ASSERT_EQ(findings.size(), 2);
    EXPECT_TRUE(findings[0].sound) << findings[0].text.toStdString();
    EXPECT_TRUE(findings[1].sound) << findings[1].text.toStdString();
    // Close the database before its archive file is taken away.
    Database::close();
    QFile::remove(archiveFile());
    findings = data::checkDatabases(dir.path());
    EXPECT_TRUE(findings[0].sound);
    // A missing file keeps its place in the list, so index 1 is still the archive, and the finding
    // for the main file is not affected.
    EXPECT_FALSE(findings[1].sound);
    EXPECT_EQ(findings[1].text, QDir::toNativeSeparators(archiveFile()) + ": missing.");
}

} // namespace

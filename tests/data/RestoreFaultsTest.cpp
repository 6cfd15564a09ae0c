// Restore, check and backup around what other processes and crashes leave:
// a file open elsewhere, a restore killed at each of its steps, a hot journal
// or a write-ahead log in a read-only folder, a file that is not ours, and a
// full disk under two processes.

#include "SmallDisk.h"
#include "TempDataDir.h"
#include "TestData.h"
#include "data/Backup.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace dalvoria;
using data::BackupError;
using data::Database;
using test::digestOf;
using test::TempDataDir;

namespace {

// Error texts name files by absolute path with native separators, so an expected path is brought
// into the same form before it is searched for in a message.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Returns -1 when the file cannot be opened or the statement fails, so a failure is never taken
// for an empty table. Without the create flag a missing file stays missing. The read goes through
// SQLite, so committed rows that are still in a write-ahead log beside the file are counted too.
qint64 count(const QString& path, const char* sql = "SELECT count(*) FROM Hotel") {
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return n;
}

// Each call has a connection of its own. Only what the file itself stores lasts beyond it, such as
// the journal mode WAL, user_version or inserted rows.
int exec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return rc;
}

// A child of the crash tests, with its report lines.
struct Child {
    int exitCode = -1;
    bool crashed = false;
    QStringList lines;
    bool said(const QString& line) const { return lines.contains(line); }
    // Gives the text of the first error line without its prefix: "error 3026 The disk is full"
    // becomes "3026 The disk is full". Empty means that no error was reported.
    QString error() const {
        for (const QString& l : lines)
            if (l.startsWith("error "))
                return l.mid(6);
        return {};
    }
};

// Runs the child to its end and collects its standard output. Empty lines are dropped, so the last
// entry is the last report made before a kill. The waits use EXPECT because ASSERT needs a
// function that returns void.
Child runChild(const QStringList& args) {
    QProcess p;
    p.start(DALVORIA_CRASH_CHILD, args);
    EXPECT_TRUE(p.waitForStarted(10000));
    EXPECT_TRUE(p.waitForFinished(120000));
    Child c;
    // The exit status tells a death by signal from an ordinary exit with an error code. The tests
    // that kill the child and those that forbid a signal both rest on it.
    c.crashed = p.exitStatus() == QProcess::CrashExit;
    c.exitCode = p.exitCode();
    c.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return c;
}

// A child that holds a file open until the object goes.
class Holder {
public:
    // Returns once the child has printed "open", so the file is really held when the test goes on.
    // If ten seconds pass without output, or the child ends, open_ stays false; a test has to
    // assert open() before it relies on the hold.
    Holder(const QString& how, const QString& where) {
        p_.start(DALVORIA_CRASH_CHILD, {"hold", how, where});
        while (p_.waitForReadyRead(10000))
            if (p_.readAllStandardOutput().contains("open")) {
                open_ = true;
                break;
            }
    }
    ~Holder() { end(); }
    bool open() const { return open_; }
    // The kill releases the child's locks, and the wait makes sure they are gone before the caller
    // touches the files again. It may be called twice: the destructor calls it after a test
    // already has.
    void end() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(10000);
        }
    }

private:
    QProcess p_;
    bool open_ = false;
};

// Makes a folder read-only even for root (the immutable attribute); false
// where the file system does not allow it.
bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The flags are read first and written back with one bit changed, so the folder's other
    // attributes stay as they were.
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Holds the attribute for a scope and takes it off on every way out, also when an ASSERT returns
// early; otherwise the temporary folder could not be emptied. The attribute stops files from being
// created, renamed or removed in the folder, while files already there can still be written. It is
// cleared only if it was set here, and on() tells whether it was.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path), on_(setImmutable(path, true)) {}
    ~ReadOnlyFolder() {
        if (on_)
            setImmutable(path_, false);
    }
    bool on() const { return on_; }

private:
    QString path_;
    bool on_;
};

class RestoreFaultsTest : public ::testing::Test {
protected:
    // The backup is taken between the two inserts, so it holds one hotel and the data directory
    // two. The later counts tell the restored file from the old one by this. The database is
    // closed last, because the tests then copy, remove and replace its files.
    void SetUp() override {
        Database::exec("INSERT INTO Hotel (hName) VALUES ('In the backup')");
        data::backupDatabases(dir.path(), backup());
        Database::exec("INSERT INTO Hotel (hName) VALUES ('After the backup')");
        Database::close();
    }
    QString backup() const { return scratch.filePath("backup"); }
    QString mainFile() const { return dir.file(data::mainFileName); }
    QString archiveFile() const { return dir.file(data::archiveFileName); }
    // The name under which a restore keeps the file it replaces.
    QString kept(const QString& f) const { return f + data::beforeRestoreSuffix; }

    // Tour.mdb as a crash in the write-ahead-log mode leaves it: the last
    // save only in the log beside it (with the shared-memory file or not).
    void leaveSaveInTheLog(bool withSharedMemory = true) {
        {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(mainFile()).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr);
            // With automatic checkpoints off, the insert stays in the log and does not reach the
            // database file.
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; INSERT INTO Hotel "
                         "(hName) VALUES ('Only in the log')",
                         nullptr, nullptr, nullptr);
            // The copies are made while the connection is still open. Closing the last connection
            // would write the log into the database and delete it, and there would be no crash
            // state left to copy.
            for (const char* s : {"", "-wal", "-shm"})
                QFile::copy(mainFile() + s, scratch.filePath(QString("crashed") + s));
            sqlite3_close_v2(db);
        }
        // The files the orderly close left are replaced by the copies. Leaving out "-shm" gives a
        // log whose index SQLite has to build again.
        for (const char* s : {"", "-wal", "-shm"}) {
            QFile::remove(mainFile() + s);
            if (withSharedMemory || QString(s) != "-shm")
                QFile::copy(scratch.filePath(QString("crashed") + s), mainFile() + s);
        }
        // With an empty log the last save would already be in the database file, and the tests
        // built on this state would prove nothing.
        ASSERT_GT(QFileInfo(mainFile() + "-wal").size(), 0);
    }

    // Goes through all findings instead of stopping at the first bad one, so the text of each
    // unsound file appears in the test output.
    bool allSound(const QString& where) {
        bool sound = true;
        for (const auto& f : data::checkDatabases(where)) {
            EXPECT_TRUE(f.sound) << f.text.toStdString();
            sound = sound && f.sound;
        }
        return sound;
    }

    TempDataDir dir;
    QTemporaryDir scratch;
};

struct Hold {
    const char* how;  // what the other process does, as the crash child's "hold"
    const char* file; // which file it holds
};

class RestoreWhileOpenTest : public RestoreFaultsTest,
                             public ::testing::WithParamInterface<Hold> {};

TEST_P(RestoreWhileOpenTest, isRefusedNamingTheFileAndGoesAheadOnceItIsClosed) {
    const Hold& h = GetParam();
    const QString held = dir.file(h.file);
    // The "program" holder is given the data directory, the other kinds the single file they hold.
    Holder other(h.how, QString(h.how) == "program" ? dir.path() : held);
    ASSERT_TRUE(other.open());
    // Counted while the other process holds its file, so the comparisons below use the state the
    // refused restore found.
    const qint64 hotelsBefore = count(mainFile());

    try {
        data::restoreDatabases(backup(), dir.path(), true);
        ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains("'" + shown(held) + "' is open in another program"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Nothing was restored")) << e.message().toStdString();
    }
    // A refusal has to come before the first change: no kept file, no half-made copy and no
    // journal of a restore in progress.
    for (const QString& f : {mainFile(), archiveFile()}) {
        EXPECT_FALSE(QFileInfo::exists(kept(f)));
        EXPECT_FALSE(QFileInfo::exists(f + ".restoring"));
    }
    EXPECT_FALSE(data::restoreCutShort(dir.path()));
    EXPECT_EQ(count(mainFile()), hotelsBefore);

    other.end();
    EXPECT_EQ(data::restoreDatabases(backup(), dir.path(), true),
              (QStringList{"Tour.mdb", "Tour_arc.mdb"}));
    // The restored file has the one hotel of the backup; the kept file still has all that were
    // there before.
    EXPECT_EQ(count(mainFile()), 1);
    EXPECT_EQ(count(kept(mainFile())), hotelsBefore);
}

INSTANTIATE_TEST_SUITE_P(Holders, RestoreWhileOpenTest,
                         ::testing::Values(Hold{"program", "Tour.mdb"}, Hold{"wal", "Tour_arc.mdb"},
                                           Hold{"reading", "Tour_arc.mdb"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file name with its dot is turned into a word, as in "wal_archive".
                             return std::string(info.param.how) + "_" +
                                    (QString(info.param.file) == "Tour.mdb" ? "main" : "archive");
                         });

TEST_F(RestoreFaultsTest, restoreKilledAfterEachStepLosesNoSaveAndTheNextRunFinishesIt) {
    leaveSaveInTheLog();
    // A snapshot of the crashed state. Each round starts from it, so a kill at step 5 is not
    // influenced by what the round for step 4 left or repaired.
    const QString start = scratch.filePath("start");
    ASSERT_TRUE(QDir().mkpath(start));
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dir.file(f), QDir(start).filePath(f)));
    const qint64 oldHotels = 3; // two saved and checkpointed, one only in the log

    QStringList killedAt;
    // Each round kills the child one step later. Seven steps are expected, so the eighth run gets
    // past the last one, reports "done" and ends the loop.
    for (int step = 1;; ++step) {
        ASSERT_LT(step, 20) << "the restore never finished";
        // Hidden files are cleared as well, so that no leftover of the round before, whatever its
        // name, can steer the next restore.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.file(f));
        for (const QString& f : QDir(start).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(start).filePath(f), dir.file(f)));

        const Child c =
            runChild({"restore", backup(), dir.path(), QString("die-after-step=%1").arg(step)});
        ASSERT_TRUE(c.error().isEmpty()) << c.error().toStdString();
        if (c.said("done"))
            break;
        ASSERT_TRUE(c.crashed) << "step " << step;
        // The last line printed names the step after which the child died. It labels the failures
        // of this round and is gathered for the comparison of the whole sequence.
        killedAt << c.lines.last();
        const std::string at = c.lines.last().toStdString();

        // Every committed save is in one whole file: the old one in its place
        // or kept beside, never a file without its log.
        const QString old = QFileInfo::exists(kept(mainFile())) ? kept(mainFile()) : mainFile();
        // Opening the file reads in a log that lies beside it under the same name. A count of 2
        // instead of 3 would mean that the file had been parted from its log and the last save was
        // lost.
        EXPECT_EQ(count(old), oldHotels) << at;
        // The log must be merged before the file is moved. A log left under the kept name would
        // show that the two were moved separately.
        EXPECT_FALSE(QFileInfo::exists(kept(mainFile()) + "-wal")) << at;

        // Any restore run now finishes the one cut short.
        ASSERT_NO_THROW(data::restoreDatabases(backup(), dir.path(), true)) << at;
        EXPECT_FALSE(data::restoreCutShort(dir.path())) << at;
        EXPECT_EQ(count(mainFile()), 1) << at;
        // The second run must not put the half-restored state in the place of the kept file: the
        // old three hotels have to survive it.
        EXPECT_EQ(count(kept(mainFile())), oldHotels) << at;
        EXPECT_TRUE(QFileInfo::exists(kept(archiveFile()))) << at;
        EXPECT_TRUE(allSound(dir.path())) << at;
        for (const QString& f : {mainFile(), archiveFile()})
            EXPECT_FALSE(QFileInfo::exists(f + ".restoring")) << at;
    }
    // The order is part of the rule: checking, copying and planning come before the first move,
    // and the main file is in place before the archive is touched. A step added to or taken from
    // the restore changes this list.
    EXPECT_EQ(killedAt, (QStringList{"step checked", "step copied", "step planned",
                                     "step kept Tour.mdb", "step placed Tour.mdb",
                                     "step kept Tour_arc.mdb", "step placed Tour_arc.mdb"}));
}

TEST_F(RestoreFaultsTest, restoreCutShortIsNamedByCheckAndRefusedByBackup) {
    // Step 4 is "step kept Tour.mdb", so the child dies when the old main file has been moved
    // aside and the new one is not yet in its place.
    const Child c = runChild({"restore", backup(), dir.path(), "die-after-step=4"});
    ASSERT_TRUE(c.crashed);
    ASSERT_TRUE(data::restoreCutShort(dir.path()));
    bool named = false;
    for (const auto& f : data::checkDatabases(dir.path()))
        if (f.name == data::restoreJournalName) {
            named = true;
            EXPECT_FALSE(f.sound);
            EXPECT_TRUE(f.text.contains("Run the same restore again")) << f.text.toStdString();
        }
    EXPECT_TRUE(named);
    // A backup taken now would store a mixture of old and restored files, so it has to be refused
    // until the restore is finished.
    EXPECT_THROW(data::backupDatabases(dir.path(), scratch.filePath("again")), BackupError);
}

TEST_F(RestoreFaultsTest, aLogWithoutItsDatabaseIsNeverJoinedToTheRestoredFile) {
    // What a restore of an earlier version left when killed between moving
    // the log and the file: the kept name's log without its database.
    leaveSaveInTheLog();
    // SQLite pairs a log with a database by name alone. If the restore moved Tour.mdb to the kept
    // name now, this stray log would be taken for its own.
    ASSERT_TRUE(QFile::rename(mainFile() + "-wal", kept(mainFile()) + "-wal"));
    QFile::remove(mainFile() + "-shm");
    try {
        data::restoreDatabases(backup(), dir.path(), true);
        ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains(shown(kept(mainFile()) + "-wal") + "' lies there without"))
            << e.message().toStdString();
    }
    // The refusal must come before the move; once the file lay beside the stray log, the next open
    // could mix the two.
    EXPECT_FALSE(QFileInfo::exists(kept(mainFile())));
}

TEST_F(RestoreFaultsTest, aBackupWithALogBesideItIsRefused) {
    // A folder copied from a data directory of a crashed program: the file
    // alone would lose the saves in its log.
    leaveSaveInTheLog();
    const QString copied = scratch.filePath("copied");
    ASSERT_TRUE(QDir().mkpath(copied));
    // The shared-memory file is left out, as SQLite can build it again from the log. The log alone
    // is what makes the folder unfit as a backup.
    for (const char* s : {"Tour.mdb", "Tour.mdb-wal", "Tour_arc.mdb"})
        ASSERT_TRUE(QFile::copy(dir.file(s), QDir(copied).filePath(s)));
    try {
        data::restoreDatabases(copied, scratch.filePath("fresh"), false);
        ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains(shown(QDir(copied).filePath("Tour.mdb-wal"))))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("fresh/Tour.mdb")));
}

// A save killed in the middle in the rollback-journal mode: its journal is hot.
void leaveHotJournal(const QString& dataDir) {
    // The journal mode is set first because a save in the write-ahead mode writes no rollback
    // journal, and then there would be nothing to leave hot.
    exec(QDir(dataDir).filePath("Tour.mdb"), "PRAGMA journal_mode=DELETE");
    exec(QDir(dataDir).filePath("Tour.mdb"), "INSERT INTO Agency (AName) VALUES ('A'); INSERT "
                                             "INTO Hotel (hName) VALUES ('crash marker')");
    const Child c = runChild({"save", dataDir, "1", "delete", "die-before-commit=1"});
    ASSERT_TRUE(c.crashed);
    // An empty journal is not hot and SQLite would not roll it back, so its size is checked before
    // the tests build on it.
    ASSERT_GT(QFileInfo(QDir(dataDir).filePath("Tour.mdb-journal")).size(), 0);
}

TEST_F(RestoreFaultsTest, checkRollsBackASaveCutShortAndSaysRecovered) {
    leaveHotJournal(dir.path());
    const auto findings = data::checkDatabases(dir.path());
    // Asserted, not expected, because the next lines index the first finding.
    ASSERT_GE(findings.size(), 1);
    EXPECT_TRUE(findings[0].sound) << findings[0].text.toStdString();
    EXPECT_TRUE(findings[0].text.contains("recovered, sound")) << findings[0].text.toStdString();
    // The size of a missing file is 0 as well, so this holds whether the journal was deleted or
    // only emptied.
    EXPECT_EQ(QFileInfo(mainFile() + "-journal").size(), 0);
    // The only reservation was in the save that never committed, so after the rollback the table
    // is empty.
    EXPECT_EQ(count(mainFile(), "SELECT count(*) FROM Res"), 0);
}

TEST_F(RestoreFaultsTest, readOnlyFolderIsCheckedWithoutChangingIt) {
    struct Case {
        const char* what;
        std::function<void()> leave;
        const char* expected;
    };
    // The colon in ": sound" matters: it does not match ": recovered, sound", so a log that needs
    // no repair must not be reported as a recovery.
    const std::vector<Case> cases{
        {"a hot journal", [&] { leaveHotJournal(dir.path()); }, "recovered, sound"},
        {"a log with its shared memory", [&] { leaveSaveInTheLog(true); }, ": sound"},
        {"a log without its shared memory", [&] { leaveSaveInTheLog(false); }, ": sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Supplies untouched database files, so each case starts without the journal, log or mode
        // of the case before.
        TempDataDir fresh(false);
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.file(f));
        for (const char* f : {"Tour.mdb", "Tour_arc.mdb"})
            ASSERT_TRUE(QFile::copy(fresh.file(f), dir.file(f)));
        exec(mainFile(), "INSERT INTO Hotel (hName) VALUES ('one'), ('two')");
        c.leave();
        // What the same files say where they may be written, on a copy.
        const QString writable =
            scratch.filePath(QString("writable-%1").arg(c.what).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(writable));
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(dir.file(f), QDir(writable).filePath(f)));
        // Keeps the verdict only: "Tour.mdb: recovered, sound. More" gives "recovered, sound". The
        // check runs on the copy because it may roll back a journal and would then spoil the files
        // meant for the read-only case.
        const QString expected =
            data::checkDatabases(writable)[0].text.section(": ", 1).section('.', 0, 0);

        // The shared-memory file is SQLite's index of the log, which any
        // reader that may write it rebuilds; the database and its log stay.
        const auto digests = [&] {
            // Keyed by file name, so a file that appears or vanishes makes the maps differ just as
            // changed bytes do.
            std::map<QString, QByteArray> out;
            for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                if (!f.endsWith("-shm"))
                    out[f] = digestOf(dir.file(f));
            return out;
        };
        const auto before = digests();
        {
            // The block ends before the digests are taken again, so the folder can be written when
            // the next case empties it.
            ReadOnlyFolder readOnly(dir.path());
            if (!readOnly.on())
                GTEST_SKIP() << "the file system refuses the immutable attribute here";
            const auto findings = data::checkDatabases(dir.path());
            ASSERT_GE(findings.size(), 2);
            EXPECT_TRUE(findings[0].sound) << findings[0].text.toStdString();
            EXPECT_TRUE(findings[0].text.contains(c.expected)) << findings[0].text.toStdString();
            // The read-only check must reach the same verdict as the check that could write, and
            // besides it say that the folder is read-only.
            EXPECT_TRUE(findings[0].text.contains(expected))
                << findings[0].text.toStdString() << " / " << expected.toStdString();
            EXPECT_TRUE(findings[0].text.contains("read-only")) << findings[0].text.toStdString();
            EXPECT_TRUE(findings[1].sound) << findings[1].text.toStdString();
        }
        EXPECT_EQ(digests(), before);
    }
}

struct Foreign {
    const char* what;
    const char* sql; // what makes Tour.mdb no file of ours
    const char* expected;
};

class ForeignFileBackupTest : public RestoreFaultsTest,
                              public ::testing::WithParamInterface<Foreign> {};

TEST_P(ForeignFileBackupTest, isRefusedNamingTheFile) {
    if (QString(GetParam().what) == "another program") {
        QFile::remove(mainFile());
        ASSERT_EQ(exec(archiveFile(), "SELECT 1"), SQLITE_OK);
        sqlite3* db = nullptr;
        // sqlite3_open creates the file that was just removed. The exec helper could not, since it
        // opens existing files only.
        sqlite3_open(QFile::encodeName(mainFile()).constData(), &db);
        sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else {
        ASSERT_EQ(exec(mainFile(), GetParam().sql), SQLITE_OK);
    }
    const QString to = scratch.filePath("foreign");
    try {
        data::backupDatabases(dir.path(), to);
        ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.message().contains(shown(mainFile()))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(GetParam().expected)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Nothing was backed up")) << e.message().toStdString();
    }
    // The target folder itself must not exist, so that nobody takes an empty or partial folder for
    // a backup.
    EXPECT_FALSE(QFileInfo::exists(to));
}

// Spaces are not allowed in test names, so "another program" becomes "another_program".
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileBackupTest,
    ::testing::Values(Foreign{"another program", "CREATE TABLE notes (t TEXT)",
                              "is not a Dalvoria database"},
                      Foreign{"schema 99", "PRAGMA user_version = 99", "newer version"}),
    [](const auto& info) { return QString(info.param.what).replace(' ', '_').toStdString(); });

// The data directory on a small disk of its own, filled to the last byte.
class FullDiskOpenTest : public RestoreFaultsTest {
protected:
    // The disk has to be mounted before the copies are made; mounted afterwards it would hide
    // them. A skip here also keeps the test body from running.
    void SetUp() override {
        RestoreFaultsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(onDisk()));
        if (!disk.mount(onDisk(), "size=2m"))
            GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
        for (const char* f : {"Tour.mdb", "Tour_arc.mdb"})
            ASSERT_TRUE(QFile::copy(dir.file(f), QDir(onDisk()).filePath(f)));
    }
    void fill(qint64 leave = 0) {
        QFile f(QDir(onDisk()).filePath("filler"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so a full disk may show only at the flush. Both results are
        // needed to stop at the right block.
        while (f.write(block) == block.size() && f.flush())
            ;
        f.close();
        // Shortening the filler gives back the wanted number of bytes.
        if (leave > 0)
            f.resize(f.size() - leave);
    }
    QString onDisk() const { return scratch.filePath("disk"); }
    // Being a member of the derived class, it is destroyed before the base's scratch folder, which
    // contains the mount point.
    test::SmallDisk disk;
};

TEST_F(FullDiskOpenTest, twoProcessesOpeningAreToldTheDiskIsFull) {
    fill();
    QProcess a, b;
    // Both are started before either is waited for, so that their openings can overlap on the full
    // disk.
    for (QProcess* p : {&a, &b})
        p->start(DALVORIA_CRASH_CHILD, {"save", onDisk(), "1"});
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_TRUE(out.startsWith("error 3026 The disk is full")) << out.toStdString();
    }
}

TEST_F(FullDiskOpenTest, sharedMemoryWhosePagesTheDiskCannotGiveIsADiskFullNotASignal) {
    // Another process is attached to the shared-memory file (it holds its
    // lock), whose pages were never allocated: the opener maps them and
    // writes, and the full disk cannot give them.
    const QString shm = QDir(onDisk()).filePath("Tour.mdb-shm");
    exec(QDir(onDisk()).filePath("Tour.mdb"), "PRAGMA journal_mode=WAL");
    const int fd = ::open(QFile::encodeName(shm).constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Sets the length without allocating pages. On a full tmpfs, the first write to such a page
    // through a mapping raises SIGBUS instead of returning an error.
    ASSERT_EQ(::ftruncate(fd, 32768), 0);
    struct flock lock {};
    // A read lock is shared, so the child can still attach beside it. It belongs to this process
    // and goes when any descriptor of the file is closed here, so the database must not be opened
    // in this process before the child has ended.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128; // SQLite's "attached" byte of the shared memory
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
    // Filled last, because the change of mode and the new file need some space themselves.
    fill();

    const Child c = runChild({"save", onDisk(), "1"});
    EXPECT_FALSE(c.crashed) << "killed by a signal";
    EXPECT_TRUE(c.error().startsWith("3026 The disk is full")) << c.error().toStdString();
    ::close(fd);
}

TEST_F(FullDiskOpenTest, nameIndexesThatCannotBeRebuiltForAFullDiskAreADiskFull) {
    const QString file = QDir(onDisk()).filePath("Tour.mdb");
    exec(file, "PRAGMA journal_mode=WAL");
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        // One transaction for all rows spares a commit for each of the 3000 inserts.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // The names come to 82890 bytes together, more than the 65536 left free below, so an index
        // that holds them all cannot be written.
        for (int i = 0; i < 3000; ++i) {
            const QByteArray sql =
                QString("INSERT INTO Hotel (hName) VALUES ('Hotel number %1 by the sea')")
                    .arg(i)
                    .toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        // Built under another folding: the next open rebuilds the name indexes.
        sqlite3_exec(db, "COMMIT; UPDATE CaseFolding SET scheme = 'another'", nullptr, nullptr,
                     nullptr);
        // Closing the last connection writes the log into the database and removes it. This has to
        // happen before the disk is filled, or the free space would not be what the test counts
        // on.
        sqlite3_close(db);
    }
    fill(64 * 1024); // room for the shared memory and a little log, not the rebuild
    try {
        Database::open(file);
        ADD_FAILURE() << "opened";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.number(), data::err::DiskFull) << e.numbered().toStdString();
    }
    Database::close();
}

} // namespace

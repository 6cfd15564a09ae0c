// What a report run writes, and what it never writes: no output over the
// database files, no output from a read that failed part-way, no truncated
// file after a failed write, and a full disk said in words.
#include "ReportFixture.h"
#include "SmallDisk.h"
#include "TestData.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "reports/ReportCommand.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dalvoria;
using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

// A failed ASSERT leaves this helper alone, not the calling test, so the test goes on without the
// file. WriteOnly truncates, so an older file of that name ends up holding just these bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the command in-process and gives back its exit code. Ordinary output is dropped; err is
// emptied first, so a caller may reuse one string for several runs and still read the last run's
// message alone.
int runCommand(const QStringList& args, QString& err) {
    QString out;
    err.clear();
    QTextStream o(&out), e(&err);
    return runReportCommand(args, o, e);
}

TEST(ReportOutput, neverGoesToADatabaseFileOfTheDataDirectory) {
    TempDataDir dir;
    givenJanuaryReservations();
    // The test's own connection is closed first, so the digests below are taken of files it no
    // longer holds open.
    data::Database::close();
    // No stand-in -wal or -journal file: SQLite owns those and resets one
    // whose content is not its own when the report opens the database.
    ASSERT_TRUE(QFile::link(dir.file("Tour.mdb"), dir.file("link.txt")));
    ASSERT_TRUE(QFile::link(dir.file("Tour_arc.mdb"), dir.file("arc-link.pdf")));
    // The folder must exist, or the system could not resolve "sub/../Tour.mdb" to the database.
    QDir(dir.path()).mkdir("sub");
    // Ten names in four formats make 40 runs. The two links and the path through "sub" reach a
    // database under another spelling, so comparing the text of the paths would not be enough to
    // refuse them.
    const QStringList names = {
        "Tour.mdb",     "Tour_arc.mdb",     "Tour.mdb-journal",     "Tour.mdb-wal",
        "Tour.mdb-shm", "Tour_arc.mdb-wal", "Tour_arc.mdb-journal", "link.txt",
        "arc-link.pdf", "sub/../Tour.mdb"};
    const QByteArray main = digestOf(dir.file("Tour.mdb")),
                     archive = digestOf(dir.file("Tour_arc.mdb"));
    for (const QString& name : names)
        for (const char* format : {"--text", "--pdf", "--xls", "--html"}) {
            SCOPED_TRACE(name.toStdString() + " " + format);
            // Some of the side files may not exist at this moment. A refused run must neither
            // create a missing one nor remove one that is there, so the state before the run is
            // the one expected after it.
            const bool existed = QFile::exists(dir.file(name));
            QString err;
            EXPECT_EQ(
                runCommand({"psba.rpt", "--data-dir", dir.path(), format, dir.file(name)}, err), 1);
            // The blank after the number keeps a longer number that merely begins with 20530 from
            // matching.
            EXPECT_TRUE(err.contains("error 20530 ")) << err.toStdString();
            EXPECT_TRUE(err.contains("database file")) << err.toStdString();
            EXPECT_EQ(QFile::exists(dir.file(name)), existed);
        }
    EXPECT_EQ(digestOf(dir.file("Tour.mdb")), main);
    EXPECT_EQ(digestOf(dir.file("Tour_arc.mdb")), archive);
    // A file of another name beside them is written as usual.
    QString err;
    // The same report from the same folder succeeds here, which shows that the refusals above came
    // from the target's name and not from a report that cannot run.
    EXPECT_EQ(
        runCommand({"psba.rpt", "--data-dir", dir.path(), "--text", dir.file("Tour.txt")}, err), 0)
        << err.toStdString();
}

// Enough lines to fill many pages of the file and some hundred kilobytes
// of each output; line 2000 is marked so that its page can be found.
void givenThousandsOfLines(int lines = 3000) {
    givenJanuaryReservations();
    // One transaction around all the inserts: 3000 rounds make 6000 rows but a single commit.
    data::Database::transaction([lines] {
        for (int i = 0; i < lines; ++i) {
            givenReservation({100 + i, "2020-01-02", "2020-01-10", 1, false,
                              QString("Guest %1 ").arg(i).repeated(4), 0});
            // The line hangs on the reservation inserted just before it through the same 100 + i,
            // so the marker belongs to reservation 2100. A call with 2000 lines or fewer stores no
            // marker.
            data::Database::exec(
                "INSERT INTO Res2 (r2Link, r2Tour, r2Special, r2Pax, r2Total, r2Descrip) "
                "VALUES (?, 1, 1, 1, 450000, ?)",
                {100 + i,
                 i == 2000 ? QString("MARKER-LINE-2000") : QString("Tour %1").arg(i).repeated(6)});
        }
    });
}

// Both dates given to the generated reservations, 2 and 10 January 2020, lie after this lower
// bound.
const QString fromJanuary = "{Res.rTourDate} >= Date (2020,1,1)";

// An unreadable file yields a text of its own instead of an empty array, so it cannot be mistaken
// for an empty file and fails the caller's comparison.
QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

TEST(ReportOutput, aReadThatFailsPartWayWritesNothingAndKeepsTheOldFile) {
    TempDataDir dir;
    givenThousandsOfLines();
    // Asked while the database is still open; the offset of the damaged page is computed from it
    // after closing.
    const int pageSize = data::Database::scalar("PRAGMA page_size").toInt();
    data::Database::close();
    {
        // ReadWrite keeps the content. WriteOnly would empty the database, and the read would then
        // not fail part-way.
        QFile db(dir.file("Tour.mdb"));
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        const QByteArray bytes = db.readAll();
        const qsizetype at = bytes.indexOf("MARKER-LINE-2000");
        // A missing marker gives -1, which the division below would turn into offset 0. That would
        // wreck the start of the database file instead of a page in its midst.
        ASSERT_GT(at, 0);
        // The page header of the marked line's page: garbage.
        db.seek((at / pageSize) * pageSize);
        db.write(QByteArray(16, '\xEE'));
    }
    // Just the text output has a predecessor to keep; the PDF and XLS outputs must not come into
    // being at all.
    writeFile(dir.file("old.txt"), "old report");
    const QString formula = fromJanuary;
    for (const QString& out : {QString("old.txt"), QString("new.pdf"), QString("new.xls")}) {
        SCOPED_TRACE(out.toStdString());
        const QString format = out.endsWith(".pdf")   ? "--pdf"
                               : out.endsWith(".xls") ? "--xls"
                                                      : "--text";
        QString err;
        EXPECT_EQ(runCommand({"dsba.rpt", "--data-dir", dir.path(), "--formula", formula, format,
                              dir.file(out)},
                             err),
                  1);
        EXPECT_TRUE(err.contains("error 20536 ")) << err.toStdString();
    }
    QFile old(dir.file("old.txt"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old report");
    EXPECT_FALSE(QFile::exists(dir.file("new.pdf")));
    EXPECT_FALSE(QFile::exists(dir.file("new.xls")));
    // Looks for leftovers of a half-done write beside the target, hidden ones included. "old.txt"
    // itself does not match "*.txt.*", since nothing follows its ending.
    EXPECT_EQ(
        QDir(dir.path()).entryList({"*.txt.*", "*.pdf.*", "*.xls.*"}, QDir::Files | QDir::Hidden),
        QStringList());
}

// A small disk holding a good old report of each format, filled until too
// little is left for the new one: the write is cut off part-way, which the
// system does not call an error.
TEST(ReportOutput, aDiskFullPartWayFailsEveryFormatAndKeepsTheOldFileWhole) {
    TempDataDir dir;
    givenThousandsOfLines(600);
    QTemporaryDir mountPoint;
    test::SmallDisk disk;
    if (!disk.mount(mountPoint.path(), "size=512k"))
        GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
    const QByteArray old = QByteArray("a good report of last week\n").repeated(100);
    for (const char* format : {"--xls", "--text", "--html", "--pdf"}) {
        SCOPED_TRACE(format);
        // Skipping the two dashes turns "--xls" into "report.xls".
        const QString name = QString("report.") + (format + 2);
        const QString out = QDir(mountPoint.path()).filePath(name);
        writeFile(out, old);
        // Some room is left on purpose, so that a write can begin and then run short. The old
        // report is written before the filling, or it might not fit itself.
        ASSERT_TRUE(disk.fillLeaving(16 * 1024));
        QString err;
        EXPECT_EQ(
            runCommand(
                {"dsba.rpt", "--data-dir", dir.path(), "--formula", fromJanuary, format, out}, err),
            1);
        EXPECT_TRUE(err.contains("error 3026 ")) << err.toStdString();
        EXPECT_TRUE(err.contains("the disk is full")) << err.toStdString();
        EXPECT_TRUE(err.contains(QDir::toNativeSeparators(out))) << err.toStdString();
        // Compared inside EXPECT_TRUE so that a failure prints a size and not the 2700 bytes of
        // the old report.
        EXPECT_TRUE(contentsOf(out) == old) << "now " << QFileInfo(out).size() << " bytes";
        // Any temporary file left on the small disk would show up as a third entry.
        EXPECT_EQ(
            QDir(mountPoint.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            (QStringList{"filler", name}));
        // With room, the same run writes more than was free.
        disk.unfill();
        ASSERT_EQ(
            runCommand(
                {"dsba.rpt", "--data-dir", dir.path(), "--formula", fromJanuary, format, out}, err),
            0)
            << err.toStdString();
        // Twice the 16 KiB that were free, so the failure above was truly one of space.
        EXPECT_GT(QFileInfo(out).size(), 32 * 1024);
        // The next format expects to find nothing but the filler and its own report in the
        // listing.
        QFile::remove(out);
    }
}

// A report file is its owner's alone whatever the umask, and so are the
// folders made for it; one that replaces a file keeps that file's mode.
TEST(ReportOutput, anOutputIsPrivateAndAReplacedOneKeepsItsMode) {
    // Under 022 a plainly created file would get 644 and a folder 755, so 600 and 700 there must
    // be set by the writer itself.
    for (const unsigned mask : {022u, 077u}) {
        SCOPED_TRACE("umask 0" + std::to_string(mask / 8) + std::to_string(mask % 8));
        ScopedUmask umask(mask);
        QTemporaryDir root;
        const QString out = QDir(root.path()).filePath("reports/may/sales.txt");
        writeOutputFile(out, "sales of May");
        EXPECT_EQ(modeOf(out), "600");
        EXPECT_EQ(modeOf(QDir(root.path()).filePath("reports")), "700");
        EXPECT_EQ(modeOf(QDir(root.path()).filePath("reports/may")), "700");
        // 640 is neither the mode of a new output nor what either umask gives by default, so
        // finding it again means it was taken from the replaced file.
        ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0640), 0);
        writeOutputFile(out, "sales of May, again");
        EXPECT_EQ(modeOf(out), "640");
        EXPECT_EQ(contentsOf(out), "sales of May, again");
    }
}

// In a child process with a mount namespace of its own: a tiny file system,
// filled up, holding an old report.
TEST(ReportOutput, aFullDiskSaysSoAndLeavesTheOldFileWhole) {
    QTemporaryDir mountPoint;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // The child reports through the pipe and leaves by _exit, which runs no destructors: the
        // temporary folder stays the parent's to remove, and the child does not go on into other
        // tests.
        auto say = [&](const QByteArray& s) {
            (void)!::write(pipeFds[1], s.constData(), size_t(s.size()));
        };
        // Read before unshare, because in a new user namespace without a mapping these calls no
        // longer return the real ids.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(77);
        auto put = [](const char* file, const QByteArray& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok =
                fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        // An unprivileged process may write gid_map only after setgroups is denied.
        put("/proc/self/setgroups", "deny");
        // "0 1000 1" maps the single outer id 1000 to root inside, which the mount below needs.
        if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            ::_exit(77);
        const QByteArray where = QFile::encodeName(mountPoint.path());
        if (::mount("none", where.constData(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        const QString old = mountPoint.filePath("report.pdf");
        {
            QFile f(old);
            if (!f.open(QIODevice::WriteOnly) || f.write("old report") != 10) {
                say("cannot write the old file");
                ::_exit(1);
            }
        }
        {
            QFile filler(mountPoint.filePath("filler"));
            if (!filler.open(QIODevice::WriteOnly)) {
                say("cannot fill");
                ::_exit(1);
            }
            const QByteArray block(4096, 'x');
            // Flushing each block hands it to the system at once, so the loop ends when a block no
            // longer fits.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        try {
            // Four times the size of the whole 64 KiB disk.
            writeOutputFile(old, QByteArray(256 * 1024, 'y'));
            say("a write to a full disk succeeded");
            ::_exit(1);
        } catch (const ReportError& e) {
            say(e.description().toUtf8());
            if (e.number() != data::err::DiskFull || !e.description().contains("disk is full"))
                ::_exit(1);
        }
        // Checked in the child, since the mount is not visible from the parent's namespace.
        QFile f(old);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != "old report") {
            say(" / the old file was damaged");
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray said;
    char buf[512];
    // Reads until the child's end closes. The parent has closed its own copy of the write end,
    // without which this loop would wait for ever.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        said.append(buf, n);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 77 is the child's sign that the namespaces or the mount were refused, which is no failure of
    // the writer.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no user and mount namespaces here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << said.toStdString();
}

} // namespace

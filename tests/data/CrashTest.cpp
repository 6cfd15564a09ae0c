// A child process killed (SIGKILL) in the middle of saves and of an archive
// run, at many points; then the file is opened as the program opens it:
// nothing reported saved is lost, nothing is duplicated or half-stored, the
// file opens.

#include "TempDataDir.h"
#include "data/Database.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <signal.h>

using namespace dalvoria::data;
using dalvoria::test::TempDataDir;

namespace {

// Kills a helper process at many points while it writes to the database, then reopens the files
// and compares their contents with what the helper had printed. runChild starts the process and
// kills it or waits for its end, and parse turns its output into the sets and flags kept here. The
// save tests gather these sets over repeated kills, while the archive test compares the record
// numbers in the main and archive files with those it stored itself. This process closes its own
// connection before each child starts and opens it again for the checks.
struct ChildRun {
    std::set<qint64> begun; // about to commit
    std::set<qint64> saved; // committed
    QStringList steps;
    QString error;
    bool finished = false;
};

// Takes the text after each keyword, so "saved 12" yields 12. Lines of another form are skipped,
// among them the empty piece after the final newline.
ChildRun parse(const QByteArray& out) {
    ChildRun r;
    for (const QByteArray& l : out.split('\n')) {
        if (l.startsWith("begin "))
            r.begun.insert(l.mid(6).toLongLong());
        else if (l.startsWith("saved "))
            r.saved.insert(l.mid(6).toLongLong());
        else if (l.startsWith("step "))
            r.steps << QString::fromUtf8(l.mid(5));
        else if (l.startsWith("error "))
            r.error = QString::fromUtf8(l.mid(6));
        else if (l == "done")
            r.finished = true;
    }
    return r;
}

// Runs the child; kills it after killAfterMs (0: lets it end by itself).
ChildRun runChild(const QStringList& args, int killAfterMs) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(DALVORIA_CRASH_CHILD, args);
    EXPECT_TRUE(p.waitForStarted(10000));
    if (killAfterMs > 0) {
        QThread::msleep(ulong(killAfterMs));
        ::kill(pid_t(p.processId()), SIGKILL);
    }
    EXPECT_TRUE(p.waitForFinished(120000));
    ChildRun r = parse(p.readAllStandardOutput());
    // Killed, done, or a database error it told: any other end is a fault of
    // the child itself (a sanitizer's report among them), which would
    // otherwise pass as one more kill.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() != 0 && r.error.isEmpty())
        ADD_FAILURE() << "the child ended with exit code " << p.exitCode() << ": "
                      << p.readAllStandardError().toStdString();
    return r;
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database::exec("INSERT INTO Agency (AName) VALUES ('A')");
        Database::exec("INSERT INTO Hotel (hName) VALUES ('crash marker')");
        Database::close();
    }
    // Saves with rollback journal or write-ahead log, killed at random
    // moments (and where asked, by the child itself inside a transaction).
    void killSaves(bool rollbackJournal, int kills) {
        qint64 next = 1;
        std::set<qint64> saved, begun;
        int hotJournals = 0;
        for (int k = 0; k < kills; ++k) {
            QStringList args{"save", dir.path(), QString::number(next)};
            if (rollbackJournal)
                args << "delete";
            const bool injected = k % 4 == 3;
            if (injected)
                args << QString("die-before-commit=%1").arg(1 + k % 3);
            const ChildRun r =
                runChild(args, injected ? 0 : 150 + int(QRandomGenerator::global()->bounded(400)));
            ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
            saved.insert(r.saved.begin(), r.saved.end());
            begun.insert(r.begun.begin(), r.begun.end());
            if (QFile::exists(dir.file("Tour.mdb-journal")) &&
                QFile(dir.file("Tour.mdb-journal")).size() > 0)
                ++hotJournals;
            if (!r.begun.empty())
                next = *r.begun.rbegin() + 1;

            ASSERT_NO_THROW(Database::open(dir.file("Tour.mdb"))) << "after kill " << k;
            EXPECT_EQ(Database::scalar("PRAGMA quick_check").toString(), "ok");
            // Every reservation stored, with both its lines, once.
            std::map<qint64, int> stored;
            QSqlQuery q = Database::exec(
                "SELECT substr(rName, 7), (SELECT count(*) FROM Res2 WHERE r2Link = rID) "
                "FROM Res WHERE rName LIKE 'crash %'");
            while (Database::next(q)) {
                const qint64 n = q.value(0).toLongLong();
                EXPECT_EQ(++stored[n], 1) << "reservation " << n << " stored twice";
                EXPECT_EQ(q.value(1).toInt(), 2)
                    << "reservation " << n << " stored without all its lines";
                EXPECT_TRUE(begun.count(n)) << "reservation " << n << " came from nowhere";
            }
            // Each stored reservation and line has its history entry, and no
            // entry names a reservation or a line that is not stored.
            EXPECT_EQ(Database::scalar("SELECT count(*) FROM History h WHERE (hTable = 'Res' AND "
                                       "NOT EXISTS (SELECT 1 FROM Res WHERE rID = h.hKey)) OR "
                                       "(hTable = 'Res2' AND NOT EXISTS (SELECT 1 FROM Res2 "
                                       "WHERE r2ID = h.hKey))")
                          .toInt(),
                      0)
                << "an entry without its change, after kill " << k;
            EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res WHERE NOT EXISTS (SELECT 1 FROM "
                                       "History WHERE hTable = 'Res' AND hKey = rID AND hAction "
                                       "= 'add') OR EXISTS (SELECT 1 FROM Res2 WHERE r2Link = "
                                       "rID AND NOT EXISTS (SELECT 1 FROM History WHERE hTable "
                                       "= 'Res2' AND hKey = r2ID))")
                          .toInt(),
                      0)
                << "a change without its entry, after kill " << k;
            for (qint64 n : saved)
                EXPECT_TRUE(stored.count(n))
                    << "reservation " << n << " was reported saved and is lost";
            // The marker edited in each save holds the last stored one.
            if (!stored.empty()) {
                EXPECT_EQ(
                    Database::scalar("SELECT hContact FROM Hotel WHERE hName = 'crash marker'")
                        .toLongLong(),
                    stored.rbegin()->first);
            }
            // The next child reuses no number stored.
            if (!stored.empty())
                next = std::max(next, stored.rbegin()->first + 1);
            Database::close();
        }
        EXPECT_GT(saved.size(), 0u);
        if (rollbackJournal) {
            EXPECT_GT(hotJournals, 0) << "no kill left a journal to roll back";
        }
    }

    TempDataDir dir;
};

TEST_F(CrashTest, savesKilledAtAnyPointWithTheWriteAheadLogLoseNothingReportedSaved) {
    killSaves(false, 12);
}

// Here pages can reach the database file before the commit, so a kill may leave it half changed,
// and the journal is what restores it on the next opening.
TEST_F(CrashTest, savesKilledAtAnyPointWithTheRollbackJournalLeaveAFileTheProgramOpens) {
    killSaves(true, 12);
}

TEST_F(CrashTest,
       anArchiveRunKilledAtAnyPointLeavesEveryReservationSomewhereAndFinishesOnTheNextRun) {
    // 400 reservations over two years, each with its lines.
    Database::open(dir.file("Tour.mdb"));
    // The expected state, from each reservation to its line numbers, gathered before any archiving
    // so that later checks do not depend on what the files say.
    std::map<qint64, std::set<qint64>> linesOf;
    Database::transaction([&] {
        for (int i = 0; i < 400; ++i) {
            // The dates lie two days apart. For i = 182 the date is 2025-12-31 and for i = 183 it
            // is 2026-01-02, so 183 reservations fall before the cutoff and 217 must stay.
            Database::exec(
                "INSERT INTO Res (rDate, rTourDate, rAgency, rName, rNotes) VALUES (?, ?, 1, ?, ?)",
                {QDate(2025, 1, 1).addDays(i * 2), QDate(2025, 1, 1).addDays(i * 2),
                 QString("R%1").arg(i), QString(200, 'n')});
            const qint64 id = Database::scalar("SELECT max(rID) FROM Res").toLongLong();
            // Gives one, two or three lines in turn, as i % 3 is 0, 1 or 2.
            for (int l = 0; l <= i % 3; ++l) {
                Database::exec("INSERT INTO Res2 (r2Link, r2Pax) VALUES (?, ?)", {id, l + 1});
                linesOf[id].insert(Database::scalar("SELECT max(r2ID) FROM Res2").toLongLong());
            }
        }
    });
    Database::close();
    const QString cutoff = "2026-01-01";

    // Database holds one open file at a time, so each call opens its file, reads the numbers and
    // closes it again.
    auto idsIn = [](const QString& file, const QString& sql) {
        std::set<qint64> ids;
        Database::open(file, OpenMode::ReadOnly);
        QSqlQuery q = Database::exec(sql);
        while (Database::next(q))
            ids.insert(q.value(0).toLongLong());
        Database::close();
        return ids;
    };
    // After a kill a reservation may be in both files, but it may not be in neither. Once a run
    // has finished it must be in exactly one.
    auto check = [&](const char* when, bool finished) {
        const auto mainRes = idsIn(dir.file("Tour.mdb"), "SELECT rID FROM Res");
        const auto arcRes = idsIn(dir.file("Tour_arc.mdb"), "SELECT rID FROM Res");
        const auto mainLines = idsIn(dir.file("Tour.mdb"), "SELECT r2ID FROM Res2");
        const auto arcLines = idsIn(dir.file("Tour_arc.mdb"), "SELECT r2ID FROM Res2");
        for (const auto& [id, lines] : linesOf) {
            const bool inMain = mainRes.count(id), inArc = arcRes.count(id);
            EXPECT_TRUE(inMain || inArc) << when << ": reservation " << id << " is in neither file";
            if (finished) {
                EXPECT_NE(inMain, inArc) << when << ": reservation " << id << " is in both files";
            }
            // Lines are looked up on their own, so one lost while its reservation survived is
            // noticed.
            for (qint64 l : lines)
                EXPECT_TRUE(mainLines.count(l) || arcLines.count(l))
                    << when << ": line " << l << " is lost";
        }
    };

    int kills = 0;
    for (int k = 0; k < 10; ++k) {
        // Odd runs die at a random moment, which may fall inside a
        // transaction; even ones kill themselves after a step, so that some
        // runs are cut short however fast the machine archives.
        QStringList args{"archive", dir.path(), cutoff, "7"};
        // The even runs stop after step 1, 7, 13, 19 and 25, each further into its run than the
        // one before.
        if (k % 2 == 0)
            args << QString("die-after-step=%1").arg(1 + k * 3);
        const ChildRun r =
            runChild(args, k % 2 == 0 ? 0 : 20 + int(QRandomGenerator::global()->bounded(400)));
        ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
        // The child reached its end before any kill, so there is nothing left to interrupt.
        if (r.finished)
            break;
        ++kills;
        ASSERT_NO_THROW(Database::open(dir.file("Tour.mdb"))) << "after kill " << k;
        Database::close();
        ASSERT_NO_THROW(Database::checkFile(dir.file("Tour_arc.mdb")));
        check("after a kill", false);
    }
    // Without at least one run cut short, the checks would have shown nothing about crashes.
    EXPECT_GT(kills, 0);
    // Neither killed nor told to die, this run must pick up whatever state the earlier ones left
    // and complete it.
    const ChildRun last = runChild({"archive", dir.path(), cutoff, "7"}, 0);
    ASSERT_TRUE(last.finished) << qPrintable(last.error);
    check("after the run that finished", true);
    // check() accepts either file as long as it is just one, so this makes sure that the old
    // reservations really left the main file.
    const auto left =
        idsIn(dir.file("Tour.mdb"), "SELECT rID FROM Res WHERE rTourDate < '2026-01-01'");
    EXPECT_TRUE(left.empty());
}

} // namespace

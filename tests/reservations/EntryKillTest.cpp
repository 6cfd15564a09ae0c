// A new reservation with two lines entered through the windows, the program
// killed (SIGKILL) at each step in turn: before, between and after each
// "Ok ", and inside the save after each line is written. No kill leaves a
// line without its reservation, and a reservation that was stored has both
// lines.

#include "ResFixture.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace dalvoria::reservations {
namespace {

struct EntryRun {
    bool killed = false;
    QString out, err;
};

EntryRun runEntry(const QString& dir, int killAt) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DALVORIA_KILL_AT_STEP", QString::number(killAt));
    p.setProcessEnvironment(env);
    p.start(DALVORIA_ENTRY_CHILD, {dir});
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {true, {}, "did not finish"};
    }
    return {p.exitStatus() == QProcess::CrashExit, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// What the file holds after the run: the reservations, the pax of each
// one's lines, and the lines whose reservation is missing.
struct Held {
    qint64 reservations = 0;
    QStringList paxByReservation;
    qint64 orphans = 0;
};

Held held(const QString& file) {
    Held h;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "killed");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec("SELECT count(*) FROM Res");
        h.reservations = q.next() ? q.value(0).toLongLong() : -1;
        q.exec("SELECT group_concat(r2Pax, ' ') FROM (SELECT r2Link, r2Pax FROM Res2 JOIN Res ON "
               "rID = r2Link ORDER BY r2ID) GROUP BY r2Link ORDER BY r2Link");
        while (q.next())
            h.paxByReservation << q.value(0).toString();
        q.exec("SELECT count(*) FROM Res2 WHERE r2Link NOT IN (SELECT rID FROM Res)");
        h.orphans = q.next() ? q.value(0).toLongLong() : -1;
    }
    QSqlDatabase::removeDatabase("killed");
    return h;
}

class EntryKillTest : public ResFixture {};

TEST_F(EntryKillTest, aKillAtAnyStepOfEnteringAReservationNeverSplitsItFromItsLines) {
    givenAgency("Acme Travel", "Percentage", 10.0);
    givenSpecial(givenTour("City Tour"), "Standard", data::Money::fromUnits(45));
    data::Database::close();
    int storedAfter = 0;
    bool finished = false;
    for (int step = 1; step < 40 && !finished; ++step) {
        SCOPED_TRACE(step);
        QTemporaryDir dir;
        for (const char* f : {data::mainFileName, data::archiveFileName})
            ASSERT_TRUE(QFile::copy(data_.file(f), QDir(dir.path()).filePath(f)));
        const EntryRun r = runEntry(dir.path(), step);
        finished = !r.killed;
        if (finished) {
            EXPECT_TRUE(r.out.startsWith("done ")) << r.out.toStdString() << r.err.toStdString();
        }
        const Held h = held(QDir(dir.path()).filePath(data::mainFileName));
        EXPECT_EQ(h.orphans, 0) << "a line without its reservation, " << r.err.toStdString();
        if (h.reservations == 0) {
            EXPECT_TRUE(h.paxByReservation.isEmpty());
        } else {
            EXPECT_EQ(h.reservations, 1);
            EXPECT_EQ(h.paxByReservation, QStringList{"3 1"})
                << "the reservation without both lines, " << r.err.toStdString();
            if (!storedAfter)
                storedAfter = step;
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(storedAfter, 6) << "stored only once its save ran";
}

} // namespace
} // namespace dalvoria::reservations

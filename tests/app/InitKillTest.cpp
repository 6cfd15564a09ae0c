// "dalvoria init" killed (SIGKILL, by itself through DALVORIA_KILL_AT_STEP)
// at each of its steps in turn: what it leaves is either no Tour.mdb or the
// whole database, supervisor included, with no login that takes an empty
// password; and init run again then makes the database.

#include "TestServer.h"
#include "data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;

namespace {

struct InitOutcome {
    bool killed = false;
    int code = -1;
    QString err;
};

InitOutcome init(const QString& dir, int killAt, const QStringList& more = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DALVORIA_KILL_AT_STEP");
    if (killAt > 0)
        env.insert("DALVORIA_KILL_AT_STEP", QString::number(killAt));
    p.setProcessEnvironment(env);
    p.start(DALVORIA_PROGRAM,
            QStringList{"init", "--data-dir", dir, "--sample", "--supervisor", "boss"} + more);
    if (!p.waitForStarted(10000))
        return {};
    p.write("secret\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    InitOutcome r;
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.code = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// What is wrong with the database in dir as the program would find it; empty
// when it is whole: the supervisor with a hashed password, the sample, and
// no login that an empty password opens (and, for files, the archive).
QString faultOf(const QString& dir, bool onServer = false) {
    try {
        Database::open(QDir(dir).filePath(data::mainFileName));
        QString fault;
        if (Database::scalar("SELECT count(*) FROM Employee WHERE eLogin = 'BOSS' AND eLevel = 1 "
                             "AND eWord LIKE '$argon2id$%'")
                .toInt() != 1)
            fault = "no supervisor BOSS with a hashed password";
        else if (const int open = Database::scalar("SELECT count(*) FROM Employee WHERE eLogin "
                                                   "IS NOT NULL AND ifnull(eWord, '') = ''")
                                      .toInt())
            fault = QString("%1 logins with an empty password").arg(open);
        else if (Database::scalar("SELECT count(*) FROM Res").toInt() == 0)
            fault = "no sample reservations";
        Database::close();
        if (fault.isEmpty() && !onServer &&
            !QFileInfo::exists(QDir(dir).filePath(data::archiveFileName)))
            fault = "no Tour_arc.mdb beside Tour.mdb";
        return fault;
    } catch (const data::DbError& e) {
        Database::close();
        return "does not open: " + e.numbered();
    }
}

TEST(InitKillTest, killedAtEveryStepLeavesNoTourMdbOrTheWholeOneAndInitThenWorks) {
    int step = 1;
    for (;; ++step) {
        QTemporaryDir dir;
        const InitOutcome r = init(dir.path(), step);
        if (!r.killed) {
            // Past the last step: the run went through.
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(faultOf(dir.path()).toStdString(), "");
            break;
        }
        ASSERT_TRUE(r.err.contains(QString("killed at step %1:").arg(step))) << r.err.toStdString();
        SCOPED_TRACE(r.err.trimmed().section('\n', -1).toStdString());
        if (QFileInfo::exists(QDir(dir.path()).filePath(data::mainFileName)))
            EXPECT_EQ(faultOf(dir.path()).toStdString(), "");
        else {
            const InitOutcome again = init(dir.path(), 0);
            EXPECT_EQ(again.code, 0) << again.err.toStdString();
            EXPECT_EQ(faultOf(dir.path()).toStdString(), "");
        }
    }
    EXPECT_GT(step, 1) << "the program never reached a step: DALVORIA_KILL_AT_STEP is not read";
}

// On a server the schema is made first and named in dalvoria.ini; the
// sample, its locked logins and the supervisor follow in one transaction, so
// a run killed part-way leaves no login that an empty password opens.
TEST(InitKillTest, onAServerAKilledRunLeavesNoLoginWithAnEmptyPassword) {
    auto& server = test::TestServer::instance();
    int step = 1;
    for (;; ++step) {
        const QString database = server.createDatabase();
        QTemporaryDir dir;
        const InitOutcome r = init(dir.path(), step, {"--server", server.url(database)});
        if (!r.killed) {
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(faultOf(dir.path(), true).toStdString(), "");
            server.dropDatabase(database);
            break;
        }
        SCOPED_TRACE(r.err.trimmed().section('\n', -1).toStdString());
        if (QFileInfo::exists(QDir(dir.path()).filePath(data::serverSettingsFileName))) {
            Database::open(QDir(dir.path()).filePath(data::mainFileName));
            EXPECT_EQ(Database::scalar("SELECT count(*) FROM Employee WHERE eLogin IS NOT NULL "
                                       "AND ifnull(eWord, '') = ''")
                          .toInt(),
                      0);
            Database::close();
        }
        server.dropDatabase(database);
    }
    EXPECT_GT(step, 1);
}

} // namespace

#include "app/InitCommand.h"

#include "TestServer.h"
#include "app/CommandLine.h"
#include "data/Database.h"
#include "ui/Password.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;

namespace {

struct InitRun {
    int code;
    QString out;
    QString err;
};

class InitCommandTest : public ::testing::Test {
protected:
    void TearDown() override { Database::close(); }

    InitRun init(QStringList extra, QString input, bool terminal = false) {
        QString out;
        QString err;
        QTextStream in(&input);
        QTextStream o(&out);
        QTextStream e(&err);
        const int code = app::runInitCommand(
            QStringList{"dalvoria", "init", "--data-dir", dir.path()} + extra, in, o, e, terminal);
        o.flush();
        e.flush();
        return {code, out, err};
    }

    QString mainFile() const { return dir.filePath("Tour.mdb"); }

    // The stored employees, read with the program's connection.
    QVariantList employee(const QString& column) {
        Database::open(mainFile());
        QVariantList out;
        auto q = Database::exec("SELECT " + column + " FROM Employee ORDER BY eID");
        while (q.next())
            out << q.value(0);
        Database::close();
        return out;
    }

    QTemporaryDir dir;
};

struct PasswordInput {
    const char* what;
    QString input;
    bool created;
};

class InitPasswordTest : public InitCommandTest,
                         public ::testing::WithParamInterface<PasswordInput> {};

TEST_P(InitPasswordTest, readsThePasswordFromStandardInput) {
    const InitRun r = init({"--supervisor", " boss "}, GetParam().input);
    EXPECT_EQ(r.code == 0, GetParam().created) << GetParam().what << r.err.toStdString();
    EXPECT_EQ(QFile::exists(mainFile()), GetParam().created) << GetParam().what;
    if (GetParam().created) {
        EXPECT_TRUE(r.out.contains("Log in as BOSS"));
        EXPECT_FALSE(r.out.contains("secret", Qt::CaseInsensitive))
            << "the password is never echoed";
        const QVariantList logins = employee("eLogin");
        ASSERT_EQ(logins.size(), 1);
        EXPECT_EQ(logins[0].toString(), "BOSS");
        const QVariant word = employee("eWord")[0];
        EXPECT_TRUE(ui::Password::accepts(word, "SECRET"))
            << "the hash is the upper-case password's";
        EXPECT_FALSE(ui::Password::accepts(word, "secret"));
        EXPECT_EQ(employee("eLevel")[0].toInt(), 1);
        EXPECT_EQ(employee("eName")[0].toString(), "BOSS");
    } else {
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("Tour_arc.mdb")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitPasswordTest,
    ::testing::Values(PasswordInput{"one line", "secret\n", true},
                      PasswordInput{"one line without end", "secret", true},
                      PasswordInput{"two equal lines", "secret\nsecret\n", true},
                      PasswordInput{"two lines in different case", "secret\nSECRET\n", true},
                      PasswordInput{"two different lines", "secret\nsecrets\n", false},
                      PasswordInput{"nothing", "", false},
                      PasswordInput{"too long", "abcdefghijklmnopqrstu\n", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(InitCommandTest, nameOptionNamesTheSupervisor) {
    ASSERT_EQ(init({"--supervisor", "boss", "--name", "Pat Kahale"}, "secret\n").code, 0);
    EXPECT_EQ(employee("eName")[0].toString(), "Pat Kahale");
}

TEST_F(InitCommandTest, directoryWithATourMdbIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(init({"--supervisor", "boss"}, "secret\n").code, 0);
    QFile f(mainFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    f.close();

    const InitRun r = init({"--sample", "--supervisor", "other"}, "again\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("already exists; nothing was changed"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
}

TEST_F(InitCommandTest, withoutSupervisorTheDatabaseHasNoLoginThatWorks) {
    const InitRun r = init({"--sample"}, "");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("nobody can log in"));
    Database::open(mainFile());
    EXPECT_GT(Database::scalar("SELECT count(*) FROM Res").toInt(), 100);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Employee WHERE eLogin IS NOT NULL AND "
                               "ifnull(eWord, '') = ''")
                  .toInt(),
              0);
}

TEST_F(InitCommandTest, unknownOptionIsAUsageFault) {
    const InitRun r = init({"--supervisr", "boss"}, "secret\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(QFile::exists(mainFile()));
}

} // namespace

namespace {

// The same command keeping the data on a server: the schema there, the
// settings file here, the supervisor and sample stored on the server; a
// server that cannot be used is named, exits non-zero and writes nothing.
TEST_F(InitCommandTest, serverDataDirectoriesAreMadeOnAnEmptyDatabaseOnly) {
    auto& server = test::TestServer::instance();
    const QString db = server.createDatabase();
    const InitRun r =
        init({"--server", server.url(db), "--sample", "--supervisor", "boss"}, "secret\n");
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("Created the tables on the PostgreSQL server")) << qPrintable(r.out);
    EXPECT_FALSE(QFile::exists(mainFile()));
    EXPECT_TRUE(employee("eLogin").contains("BOSS"));
    Database::open(mainFile());
    EXPECT_GT(Database::rowCount("Res"), 0);
    Database::close();

    QTemporaryDir second;
    const struct {
        const char* what;
        QString url;
        const char* says;
    } cases[] = {
        {"a database with tables", server.url(db), "already holds tables"},
        {"no server there", "postgresql:///x?host=/tmp/dalvoria-no-server-here",
         "/tmp/dalvoria-no-server-here"},
        {"a password in the URL", "postgresql://u:hunter2@localhost/x", "holds a password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString out;
        QString err;
        QString none;
        QTextStream in(&none);
        QTextStream o(&out);
        QTextStream e(&err);
        const int code = app::runInitCommand(
            {"dalvoria", "init", "--data-dir", second.path(), "--server", c.url}, in, o, e, false);
        e.flush();
        EXPECT_NE(code, 0);
        EXPECT_TRUE(err.contains(c.says)) << qPrintable(err);
        EXPECT_FALSE(err.contains("hunter2")) << qPrintable(err);
        EXPECT_TRUE(QDir(second.path()).isEmpty());
    }
    server.dropDatabase(db);
}

// check, backup and restore on a data directory whose data is on a server:
// check asks the server, backup and restore name the server's own tools and
// touch nothing; a server that is gone fails the check, named.
TEST_F(InitCommandTest, checkBackupAndRestoreOfAServerDataDirectory) {
    auto& server = test::TestServer::instance();
    const QString db = server.createDatabase();
    ASSERT_EQ(init({"--server", server.url(db)}, {}).code, 0);
    using Command = int (*)(const QStringList&, QTextStream&, QTextStream&);
    const auto run = [](Command command, const QStringList& args) {
        InitRun r{0, {}, {}};
        QTextStream o(&r.out);
        QTextStream e(&r.err);
        r.code = command(QStringList{"dalvoria"} + args, o, e);
        o.flush();
        e.flush();
        return r;
    };
    QTemporaryDir elsewhere;
    const QString backupDir = elsewhere.filePath("backup");

    InitRun r = run(app::runCheckCommand, {"check", "--data-dir", dir.path()});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("answers and is a Dalvoria database")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.endsWith("The database is sound.\n")) << qPrintable(r.out);

    r = run(app::runBackupCommand, {"backup", "--data-dir", dir.path(), backupDir});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("pg_dump")) << qPrintable(r.err);
    EXPECT_FALSE(QFileInfo::exists(backupDir));

    ASSERT_TRUE(QDir().mkpath(backupDir));
    r = run(app::runRestoreCommand, {"restore", "--data-dir", dir.path(), "--replace", backupDir});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("pg_restore")) << qPrintable(r.err);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dalvoria.ini"});

    server.dropDatabase(db);
    r = run(app::runCheckCommand, {"check", "--data-dir", dir.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(server.socketDir())) << qPrintable(r.err);
    EXPECT_TRUE(r.err.endsWith("dalvoria check: the database is not sound.\n"))
        << qPrintable(r.err);
}

} // namespace

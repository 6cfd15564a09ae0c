/*
 * Gives tests real databases to run against, through an external script that runs a PostgreSQL
 * cluster. TestServer finds or starts the cluster and creates and drops databases on it;
 * EngineDataDir ties one such database, or a file, to a temporary folder and the program's
 * connection. The free functions at the end act as a second user beside that connection.
 * Connections made here are named, and their handles must be gone before the name is removed.
 */
#include "TestServer.h"

#include "data/CaseFolding.h"
#include "data/Database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

namespace dalvoria::test {

namespace {

// Looks only for the socket's file; it does not try to connect.
bool running(const QString& dir) {
    return QFileInfo::exists(QDir(dir).filePath(".s.PGSQL.5432"));
}

void runScript(const QString& action, const QString& dir) {
    QProcess p;
    // Merged so that the message below also shows what the script wrote to its error output.
    // qFatal ends the whole process, as no server test could go on without the cluster.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(DALVORIA_TEST_SERVER_SCRIPT, {action, dir});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("scripts/test-server %s failed: %s", qPrintable(action), p.readAll().constData());
}

} // namespace

TestServer& TestServer::instance() {
    // Made on the first call and destroyed at process exit, which stops the cluster if this
    // process started it.
    static TestServer s(true);
    return s;
}

std::unique_ptr<TestServer> TestServer::startPrivate() {
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<TestServer>(new TestServer(false));
}

void TestServer::stop() {
    runScript("pause", socketDir_);
}

void TestServer::start() {
    runScript("resume", socketDir_);
}

TestServer::TestServer(bool shared) {
    // The script makes the cluster in a private folder of its own and leaves
    // a link to it where it was asked: the socket is reached by the folder's
    // real, short path (a socket's name must fit in 107 bytes).
    const QString given = shared ? qEnvironmentVariable("DALVORIA_TEST_PGHOST") : QString();
    if (!given.isEmpty() && running(given)) {
        // own_ stays null on this path, and that is how the destructor knows to leave the cluster
        // running.
        socketDir_ = QFileInfo(given).canonicalFilePath();
        return;
    }
    own_ = std::make_unique<QTemporaryDir>();
    runScript("start", own_->filePath("c"));
    // Resolved after the script has run, since the link does not exist before.
    socketDir_ = QFileInfo(own_->filePath("c")).canonicalFilePath();
}

TestServer::~TestServer() {
    // Runs before own_ is destroyed, so the link is still there for the script to follow.
    if (own_)
        runScript("stop", own_->filePath("c"));
}

QString TestServer::url(const QString& database, const QString& user) const {
    QString u = "postgresql:///" + database + "?host=" + socketDir_;
    u += "&user=" + (user.isEmpty() ? QString("dalvoria") : user);
    return u;
}

void TestServer::admin(const QString& sql, const QString& database) {
    // A fresh name for each call, so calls cannot take over each other's connection. The block
    // below destroys db and q before removeDatabase(), which Qt requires.
    const QString name = "test-admin-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setConnectOptions(
            QString("host=%1 dbname=%2 user=dalvoria")
                .arg(socketDir_, database.isEmpty() ? QString("postgres") : database));
        EXPECT_TRUE(db.open()) << qPrintable(db.lastError().text());
        QSqlQuery q(db);
        // EXPECT rather than ASSERT, so that after a failure the connection is still closed and
        // its name removed.
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString TestServer::createDatabase() {
    static QAtomicInt n;
    // Process id, counter and six random hex digits, such as t4711_0_3fa2bc: test processes
    // sharing a cluster do not collide, and the name needs no quoting in SQL.
    const QString name = QString("t%1_%2_%3")
                             .arg(::getpid())
                             .arg(n.fetchAndAddRelaxed(1))
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(6));
    admin("CREATE DATABASE " + name + " TEMPLATE template0");
    return name;
}

void TestServer::dropDatabase(const QString& name) {
    // FORCE ends sessions a test left open, which would otherwise make the drop fail.
    admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

EngineDataDir::EngineDataDir(Engine engine, bool open) : engine_(engine) {
    if (engine == Engine::Server) {
        // Must come before serverUrl(), which is empty until database_ is set.
        database_ = TestServer::instance().createDatabase();
        data::Database::createOnServer(dir_.path(), serverUrl());
    } else {
        data::Database::createFresh(dir_.path());
    }
    if (open)
        data::Database::open(mainFile());
}

EngineDataDir::~EngineDataDir() {
    // The program's connection goes first, before its database is dropped and dir_ removes the
    // folder.
    data::Database::close();
    if (!database_.isEmpty())
        TestServer::instance().dropDatabase(database_);
}

QString EngineDataDir::mainFile() const {
    return dir_.filePath(data::mainFileName);
}

QString EngineDataDir::serverUrl() const {
    return database_.isEmpty() ? QString() : TestServer::instance().url(database_);
}

QSqlDatabase openAsOtherUser(const QString& name, const QString& path) {
    // The data directory itself decides the engine, so callers pass the same kind of path for
    // both.
    const auto server = data::serverOfDataDirectory(QFileInfo(path).absolutePath());
    QSqlDatabase db;
    if (server) {
        db = QSqlDatabase::addDatabase("QPSQL", name);
        data::openServerConnection(db, *server);
    } else {
        db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.open();
        // Another clerk's program folds names as this one does.
        data::registerCaseFolding(db);
    }
    return db;
}

bool execAsOtherUser(const QString& sql, const QVariantList& params) {
    bool ok = false;
    {
        // The fixed name is free again after each call, so calls may follow one another but not
        // overlap.
        QSqlDatabase db = openAsOtherUser("other-user", data::Database::path());
        QSqlQuery q(db);
        ok = data::Database::prepare(q, sql);
        data::Database::bind(q, params);
        // A failed prepare skips exec. Either failure also fails the running test, besides
        // returning false.
        ok = ok && q.exec();
        EXPECT_TRUE(ok) << qPrintable(q.lastError().text());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("other-user");
    return ok;
}

std::string engineName(Engine e) {
    return e == Engine::File ? "File" : "Server";
}

} // namespace dalvoria::test

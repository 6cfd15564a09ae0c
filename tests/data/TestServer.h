#pragma once

// The tests' own PostgreSQL cluster (scripts/test-server): the one CTest
// starts for the whole run when DALVORIA_TEST_PGHOST names its folder, else
// one of this process's own, started on first use and removed at exit.
// Each test gets a database of its own, dropped when the test ends.

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

namespace dalvoria::test {

enum class Engine { File, Server };

class TestServer {
public:
    static TestServer& instance();
    // The folder of the cluster's socket.
    QString socketDir() const { return socketDir_; }
    // A URL for database name on the cluster, as user (empty: the owner).
    QString url(const QString& database, const QString& user = {}) const;
    // Creates an empty database and returns its name.
    QString createDatabase();
    void dropDatabase(const QString& name);
    // Runs one statement as the cluster's owner on database (postgres when
    // empty); fails the test when it fails.
    void admin(const QString& sql, const QString& database = {});
    // A cluster of the caller's own, removed with the object: one that a test
    // may stop and start again while the shared one serves other tests.
    static std::unique_ptr<TestServer> startPrivate();
    // Stops the cluster as an office's server is stopped (its sessions are
    // ended), and starts it again.
    void stop();
    void start();
    ~TestServer();

private:
    explicit TestServer(bool shared);
    QString socketDir_;
    std::unique_ptr<QTemporaryDir> own_;
};

// A data directory whose database is Tour.mdb or a fresh database on the
// test server (opened as the program's database unless told otherwise);
// removed with the object.
class EngineDataDir {
public:
    explicit EngineDataDir(Engine engine, bool open = true);
    ~EngineDataDir();
    QString path() const { return dir_.path(); }
    QString mainFile() const;
    QString file(const QString& name) const { return dir_.filePath(name); }
    Engine engine() const { return engine_; }
    QString serverUrl() const; // empty for a file

private:
    QTemporaryDir dir_;
    Engine engine_;
    QString database_;
};

// A connection of its own (named name) to the database at path, as another
// clerk's program has it: the file (its names folded as the program folds
// them) or the server; the caller closes it and removes the name.
QSqlDatabase openAsOtherUser(const QString& name, const QString& path);

// Runs sql as another user of the open database would: on a connection of
// its own, to the same file or server. Returns false when it failed.
bool execAsOtherUser(const QString& sql, const QVariantList& params = {});

// "File" / "Server", for parameterised test names.
std::string engineName(Engine e);

} // namespace dalvoria::test

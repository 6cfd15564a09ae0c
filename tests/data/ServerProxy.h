#pragma once

// A stand-in for the test server on a socket of its own: it passes the
// PostgreSQL protocol through and breaks it where a test says, at moments
// that no timing could hit (a COMMIT that reached the server, or not, before
// the connection broke), or stays away as a stopped server does.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dalvoria::test {

class EngineDataDir;

class ServerProxy {
public:
    // Listens beside the server whose socket is in serverSocketDir.
    explicit ServerProxy(const QString& serverSocketDir);
    ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    // The folder of the proxy's socket, for host= in a URL.
    QString socketDir() const { return dir_.path(); }

    enum class Cut {
        BeforeCommit, // the next COMMIT never reaches the server
        AfterCommit,  // the next COMMIT is carried out; its answer never comes back
    };
    // Breaks the connection at the next COMMIT a client sends, once; then
    // goes down (see setDown) when told to.
    void cutAtNextCommit(Cut how, bool thenDown = false);
    // Down: every connection is broken at once, and new ones are closed as
    // soon as they come, as a server that was stopped. Up: passed through.
    void setDown(bool down);
    // How many connections came while up.
    int connections() const { return connections_; }

private:
    struct Pair;
    void run();
    void closeAll();
    void wake();
    bool fromClient(Pair& p);

    QTemporaryDir dir_;
    QString serverSocket_;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::vector<std::unique_ptr<Pair>> pairs_;
    int generation_ = 0;
    bool down_ = false;
    bool stopping_ = false;
    int cut_ = -1; // a Cut while armed
    bool downAfterCut_ = false;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Points the dalvoria.ini of dir (a server's, made without opening it) at
// the proxy and opens its database as the program's.
void openThroughProxy(const EngineDataDir& dir, const ServerProxy& proxy);

} // namespace dalvoria::test

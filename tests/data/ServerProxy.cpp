/*
 * Relays a PostgreSQL connection between two Unix sockets on one background thread and breaks it
 * on command. Bytes from the client are cut into whole protocol messages so that a COMMIT can be
 * recognised; bytes from the server are passed on as they come. Test threads change the state
 * under mutex_, and run() acts on it after each poll. A byte in the wake pipe gets run() out of a
 * poll that has no timeout.
 */
#include "ServerProxy.h"

#include "TestServer.h"
#include "data/Database.h"
#include "data/Server.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace dalvoria::test {

namespace {

// The name PostgreSQL clients look for in a host= folder at the default port. Proxy and server
// both use it, so only the folder in a URL has to change.
constexpr char socketName[] = ".s.PGSQL.5432";

sockaddr_un addressOf(const QString& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // One byte is left out of the copy, so the zeroed struct keeps the path terminated.
    std::memcpy(a.sun_path, p.constData(), std::min(size_t(p.size()), sizeof(a.sun_path) - 1));
    return a;
}

qint32 bigEndian(const char* p) {
    // Read as unsigned, or a byte from 0x80 up would be sign-extended and spoil the sum. The bytes
    // 00 00 01 02 give 258.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return qint32((quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | u[3]);
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed peer
// into an error return instead of a SIGPIPE that would end the test process.
bool writeAll(int fd, const char* data, qint64 n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}

} // namespace

// Owns both descriptors: removing a Pair from pairs_ is what breaks the connection on both sides.
// -1 marks a side not opened yet, so a half-made Pair can be dropped too.
struct ServerProxy::Pair {
    int client = -1;
    int server = -1;
    bool startup = true; // the client's first packets carry no type byte
    QByteArray pending;  // the client's bytes of a message not yet whole
    ~Pair() {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
    }
};

ServerProxy::ServerProxy(const QString& serverSocketDir)
    : dir_("/tmp/dalvoria-proxy-XXXXXX"),
      serverSocket_(QDir(serverSocketDir).filePath(socketName)) {
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = addressOf(QDir(dir_.path()).filePath(socketName));
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 16) != 0 || ::pipe(wakePipe_) != 0)
        qFatal("ServerProxy: cannot listen in %s", qPrintable(dir_.path()));
    // Started last, because run() uses the listening socket and the pipe at once. Clients can
    // connect as soon as the constructor returns.
    thread_ = std::thread([this] { run(); });
}

ServerProxy::~ServerProxy() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    // The lock is released before the join, since run() needs it to see stopping_. After the join
    // no other thread touches pairs_, so closeAll() needs no lock here.
    thread_.join();
    closeAll();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void ServerProxy::wake() {
    const char c = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe_[1], &c, 1);
}

// Needs no wake(): cut_ is looked at only when a client's message arrives, and that ends the poll
// by itself.
void ServerProxy::cutAtNextCommit(Cut how, bool thenDown) {
    std::lock_guard lock(mutex_);
    cut_ = int(how);
    downAfterCut_ = thenDown;
}

void ServerProxy::setDown(bool down) {
    {
        std::lock_guard lock(mutex_);
        down_ = down;
        if (down)
            closeAll();
    }
    // Makes run() leave a poll that still holds the closed descriptors and build a new set.
    wake();
}

void ServerProxy::closeAll() {
    pairs_.clear();
    // Tells run() that the descriptors it polled no longer match pairs_. The caller holds mutex_,
    // except in the destructor.
    ++generation_;
}

// Passes on the client's whole messages; false when the pair is to be
// broken.
bool ServerProxy::fromClient(Pair& p) {
    char buf[65536];
    const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    // One recv may bring part of a message or several at once; what is incomplete waits in pending
    // for the next call.
    p.pending.append(buf, n);
    for (;;) {
        // A startup packet begins with its 4-byte length, later messages with a type byte and then
        // the length. The length counts itself but not the type byte: "COMMIT;" as a query has
        // length 4 + 7 + 1 = 12, so 13 bytes in all.
        const int head = p.startup ? 4 : 5;
        if (p.pending.size() < head)
            return true;
        const qint32 length = bigEndian(p.pending.constData() + head - 4);
        const qint64 size = p.startup ? length : 1 + qint64(length);
        if (p.pending.size() < size)
            return true;
        const QByteArray message = p.pending.left(size);
        p.pending.remove(0, size);
        if (p.startup) {
            // An SSL or GSS encryption request is answered before the
            // startup packet proper.
            const qint32 code = size >= 8 ? bigEndian(message.constData() + 4) : 0;
            // After such a request the client sends another packet without a type byte, so startup
            // stays true until a packet with a different code has passed.
            p.startup = code == 80877103 || code == 80877104;
        } else if (cut_ >= 0 && message.at(0) == 'Q' &&
                   message.mid(5).trimmed().toUpper().startsWith("COMMIT")) {
            const Cut how = Cut(cut_);
            // Disarmed before anything can fail, so one call of cutAtNextCommit() breaks one
            // COMMIT. down_ is set under the same lock, so a client that reconnects at once
            // already finds the proxy down.
            cut_ = -1;
            down_ = down_ || downAfterCut_;
            // The server gets no COMMIT, only a closed session, and rolls the open transaction
            // back.
            if (how == Cut::BeforeCommit)
                return false;
            if (!writeAll(p.server, message.constData(), message.size()))
                return false;
            // The server's answer is read to its end (ReadyForQuery), so
            // that the COMMIT was carried out, and dropped.
            QByteArray answer;
            for (;;) {
                pollfd f{p.server, POLLIN, 0};
                if (::poll(&f, 1, 10000) <= 0)
                    return false;
                const ssize_t r = ::recv(p.server, buf, sizeof buf, 0);
                if (r <= 0)
                    return false;
                answer.append(buf, r);
                // Steps from message to message, starting over after each recv. A CommandComplete
                // for COMMIT has length 11, so the step is 12 and the 'Z' is found at offset 12. A
                // message still incomplete carries at past the end, and more is read.
                for (qint64 at = 0; at + 5 <= answer.size();) {
                    if (answer.at(at) == 'Z')
                        return false;
                    at += 1 + bigEndian(answer.constData() + at + 1);
                }
            }
        }
        if (!writeAll(p.server, message.constData(), message.size()))
            return false;
    }
}

void ServerProxy::run() {
    for (;;) {
        // Slot 0 is the wake pipe, slot 1 the listener, and pair k has slots 2 + 2k (client) and 3
        // + 2k (server). The set is built anew each round, and the lock is not held during poll,
        // so tests can change the state meanwhile.
        std::vector<pollfd> fds{{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        int generation = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            generation = generation_;
            for (const auto& p : pairs_) {
                fds.push_back({p->client, POLLIN, 0});
                fds.push_back({p->server, POLLIN, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        if (fds[0].revents) {
            char drain[64];
            [[maybe_unused]] const ssize_t n = ::read(wakePipe_[0], drain, sizeof drain);
        }
        // Without this check the slots would index pairs that closeAll() has removed. A waiting
        // client stays in the listen queue for the next round.
        if (generation != generation_)
            continue; // the pairs polled were broken meanwhile
        // Broken pairs are only noted here, as erasing inside the loop would shift the indexes of
        // those still to come.
        std::vector<Pair*> broken;
        for (size_t i = 2; i < fds.size(); i += 2) {
            Pair& p = *pairs_[(i - 2) / 2];
            bool ok = true;
            if (fds[i].revents)
                ok = fromClient(p);
            if (ok && fds[i + 1].revents) {
                char buf[65536];
                const ssize_t r = ::recv(p.server, buf, sizeof buf, 0);
                ok = r > 0 && writeAll(p.client, buf, r);
            }
            if (!ok)
                broken.push_back(&p);
        }
        std::erase_if(pairs_, [&](const auto& p) {
            return std::find(broken.begin(), broken.end(), p.get()) != broken.end();
        });
        if (fds[1].revents) {
            const int client = ::accept(listenFd_, nullptr, nullptr);
            if (client < 0)
                continue;
            // Accepted and closed at once, so the client sees a connection that ends without an
            // answer; it is not counted in connections_.
            if (down_) {
                ::close(client);
                continue;
            }
            auto p = std::make_unique<Pair>();
            p->client = client;
            p->server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un a = addressOf(serverSocket_);
            if (p->server < 0 ||
                ::connect(p->server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
                continue; // the client sees its connection closed
            ++connections_;
            pairs_.push_back(std::move(p));
        }
    }
}

void openThroughProxy(const EngineDataDir& dir, const ServerProxy& proxy) {
    QString url = dir.serverUrl();
    // Works because TestServer::url() writes the folder in just this form. The ini is closed
    // before the database is opened, so the new URL is on disk by then.
    url.replace("host=" + TestServer::instance().socketDir(), "host=" + proxy.socketDir());
    QFile ini(dir.file(data::serverSettingsFileName));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[database]\nurl=" + url.toUtf8() + "\n");
    ini.close();
    data::Database::open(dir.mainFile());
}

} // namespace dalvoria::test

#pragma once

// One connection to a database of this program (Tour.mdb, or the server that
// dalvoria.ini beside it names) and everything that belongs to it: the
// transaction depth and its savepoints, the attached archive, the state of a
// lost server connection. The program's own connection is
// Database::program(); the static Database functions work on that one.
// Another Connection is a second database opened side by side (a test, a
// tool), with transactions of its own.

#include "DbError.h"
#include "Server.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace dalvoria::data {

// ReadWrite: the program. ReadOnly: reports and other readers; never writes
// (not even a missing index), and works on a read-only file.
enum class OpenMode { ReadWrite, ReadOnly };

class Connection {
public:
    // qtName: the name QtSql keeps the connection under; empty gives one of
    // its own.
    explicit Connection(const QString& qtName = {});
    // Closes the connection.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // As Database::open, close, isOpen, isOpenOn, path, mode (Database.h
    // says what each does), on this connection.
    void open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    void close();
    bool isOpen() const;
    bool isOpenOn(const QString& path) const;
    QString path() const { return path_; }
    OpenMode mode() const { return mode_; }
    bool onServer() const { return server_.has_value(); }
    QString serverRelease() const;
    QSqlDatabase database() const; // throws 3051 when not open
    // How long a statement waits for another program's lock (milliseconds).
    void setBusyTimeout(int ms) { busyTimeoutMs_ = ms; }
    int busyTimeout() const { return busyTimeoutMs_; }

    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // As exec, with the statement prepared once per connection and kept (for
    // statements run on every save); nothing is read from it.
    void execKept(const QString& sql, const QVariantList& params);
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    bool next(QSqlQuery& q);
    // A failed query as a numbered error; one on this connection to a server
    // that lost it marks the connection lost.
    DbError errorFrom(const QSqlQuery& q, const QString& context = {});
    // The same, naming file for an error of SQLite.
    DbError errorOn(const QSqlQuery& q, const QString& file);

    template <typename Fn> void transaction(Fn&& fn) {
        begin();
        try {
            fn();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    // The change history's entries gathered in the open transaction
    // (History.cpp), written by one statement just before its COMMIT; a
    // savepoint rolled back drops those gathered since it began.
    std::vector<QVariantList>& pendingHistory() { return pendingHistory_; }

    bool connectionLost() const;
    bool reconnectIfLost();
    bool commitOutcomeUnknown() const { return commitCutOff_; }
    void setReconnectNotice(std::function<void()> notice) { reconnectNotice_ = std::move(notice); }

    QString archivePath() const;
    void checkArchive();
    int appendToArchive(const QString& table, const QString& condition = {},
                        const QVariantList& params = {});
    qint64 moveToArchive(const QString& table, const QString& condition, const QVariantList& params,
                         const std::function<void()>& afterCopy = {});
    void detachArchive();
    QString tableIn(const QString& table, bool inArchive) const;

    qint64 reserveCounter(const QString& table);
    void catchUpCounters();
    qint64 rowCount(const QString& table);
    // Changes whenever anyone commits to the database, this connection or
    // another (a count taken in steps compares it before and after).
    QString changeStamp();
    void ensureRowCounts();
    void ensureIndexes();

private:
    void openOnServer(const QString& path, const ServerAddress& server, OpenMode mode);
    void openFile(const QString& path, OpenMode mode);
    void prepareFile(QSqlDatabase& db, const QString& path, OpenMode mode, bool hot);
    void migrateArchiveBeside(const QString& path);
    // Drops the QtSql connection after a failed open.
    void discard();
    void control(const QString& sql);
    void attachArchive(const QString& arc);
    // Forgets the statements kept and the entries gathered (before the QtSql
    // connection goes).
    void dropKept();

    QString qtName_;
    QString path_;
    // Set while the open database is on a server rather than in Tour.mdb.
    std::optional<ServerAddress> server_;
    OpenMode mode_ = OpenMode::ReadWrite;
    int busyTimeoutMs_ = 5000;
    bool rowCountsPresent_ = true;
    int transactionDepth_ = 0;
    std::vector<QVariantList> pendingHistory_;
    std::vector<size_t> savepointMarks_; // pendingHistory_'s size at each savepoint
    QHash<QString, QSqlQuery> kept_;
    // The connection to the server was found lost by a failed statement.
    bool lostSeen_ = false;
    // The last COMMIT failed with the connection lost: its outcome is unknown.
    bool commitCutOff_ = false;
    std::function<void()> reconnectNotice_;
    bool archiveAttached_ = false;
    // The attached archive file's identity: a file replaced or deleted since
    // it was attached must not go on receiving rows through the old handle.
    dev_t archiveDevice_ = 0;
    ino_t archiveInode_ = 0;
};

} // namespace dalvoria::data

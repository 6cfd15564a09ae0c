#pragma once

// What Database and Connection share (internal to src/data): opening and
// judging a file or a server database, and short-lived connections of their
// own.

#include "Connection.h"
#include "Server.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlDriver;

namespace dalvoria::data::files {

QString nativePath(const QString& p);
bool writableHere(const QString& path);
// Refuses a path that is missing (3024), no file or no SQLite database (3343).
void checkHeader(const QString& path);
// A crash during a save in rollback-journal mode leaves a journal that the
// next opener must roll back; such a file gets the full page check.
bool hasHotJournal(const QString& path);
// The server that stands for path: only DIR/Tour.mdb of a data directory
// whose dalvoria.ini names one.
std::optional<ServerAddress> serverFor(const QString& path);

// The extended result code of a failed statement or open, and SQLite's text.
int resultCodeOf(const QSqlError& e, const QSqlDriver* driver);
QString engineText(const QSqlError& e);

// Opens db on path, waiting for another program's lock as long as owner's
// busy timeout says (the program's connection's where owner is null).
void openConnection(QSqlDatabase& db, const QString& path, bool writable,
                    const Connection* owner = nullptr);
// Runs one statement of ours on db; a failure is mapped by errs.
void execOn(QSqlDatabase& db, const QString& sql, Connection& errs);
// Runs sql on db and returns its rows' first columns; a failed read throws.
QStringList readColumn(QSqlDatabase& db, const QString& sql, const QString& path, Connection& errs);
// Judges an open file: a database of this program, of a schema this program
// knows, with every table and field of its version; reads only. quick adds
// PRAGMA quick_check over every page. Returns the file's schema version.
int judge(QSqlDatabase& db, const QString& path, bool quick, Connection& errs);
// Judges a server database as judge() does a file. Returns its schema
// version.
int judgeServer(QSqlDatabase& db, const ServerAddress& server);

// A short-lived connection of its own, to a file or a server, removed when it
// goes out of scope.
class ScratchConnection {
public:
    ScratchConnection(const QString& path, bool writable)
        : ScratchConnection("QSQLITE",
                            [&](QSqlDatabase& db) { openConnection(db, path, writable); }) {}
    explicit ScratchConnection(const ServerAddress& server)
        : ScratchConnection("QPSQL", [&](QSqlDatabase& db) { openServerConnection(db, server); }) {}
    ~ScratchConnection() { release(); }
    ScratchConnection(const ScratchConnection&) = delete;
    ScratchConnection& operator=(const ScratchConnection&) = delete;
    QSqlDatabase& db() { return db_; }

private:
    template <class Open> ScratchConnection(const char* driver, Open open) {
        name_ = newName();
        db_ = QSqlDatabase::addDatabase(driver, name_);
        try {
            open(db_);
        } catch (...) {
            release();
            throw;
        }
    }
    static QString newName();
    void release() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QString name_;
    QSqlDatabase db_;
};

} // namespace dalvoria::data::files

#pragma once

// The program's one connection to Tour.mdb (Database::program(), a
// Connection), and the files around it. The functions below that work on
// the open database forward to that connection, so that windows and reports
// need not pass it around. Opening and closing the "workspace" is cheap:
// handlers share this connection and close only their cursors.

#include "Connection.h"
#include "DbError.h"
#include "Server.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

namespace dalvoria::data {

inline constexpr char mainFileName[] = "Tour.mdb";
inline constexpr char archiveFileName[] = "Tour_arc.mdb";

// Finds the data directory: the one given with --data-dir, else the
// program's own directory when it holds Tour.mdb, else the per-user
// application data location.
QString resolveDataDirectory(const QString& given, const QString& programDir,
                             const QString& perUserDir);

// Whether the open database is on a server. For data/ only: nothing outside
// it has any business with which engine holds the data.
bool onServer();

// The functions of the program's one connection (program()) forward to it;
// those that take a path work on files and servers of their own.
class Database {
public:
    // The program's one connection, the one every window, report and command
    // works on. A second database is opened as a Connection of its own.
    static Connection& program();

    // Opens an existing Tour.mdb, or the server database that dalvoria.ini
    // beside it names (judged alike; a server that cannot be reached, refuses
    // the login or is too old is 3051). The file is opened for writing first (in
    // either mode, where the file allows it), so that SQLite rolls back what a
    // crashed save left in a hot journal; then it is judged. Refuses, writing
    // nothing more, a file that is missing (3024), not a database of this
    // program (3343), damaged (3049), written by a newer version (3041), in
    // use by another program past the busy wait (3045), or, for ReadWrite,
    // one that cannot be written (3051).
    // ReadWrite turns on the write-ahead log (synchronous=FULL) and adds a
    // missing index in its own short transaction; nothing is written when
    // nothing is missing. ReadWrite migrates a file (and Tour_arc.mdb beside
    // it) or a server of an older schema first (Migrations.h); ReadOnly reads
    // it as it is.
    static void open(const QString& path, OpenMode mode = OpenMode::ReadWrite) {
        program().open(path, mode);
    }
    static OpenMode mode() { return program().mode(); }
    // How long a statement waits for another program's lock before failing
    // with 3045 (milliseconds; 5000 unless changed).
    static void setBusyTimeout(int ms) { program().setBusyTimeout(ms); }
    static int busyTimeout() { return program().busyTimeout(); }
    // PRAGMA quick_check on path (opened read-only); the problems found, empty
    // when the file is sound. Throws as open() does when it cannot be read.
    static QStringList quickCheck(const QString& path);
    // Creates a fresh Tour.mdb in dir with the whole schema and the Company
    // record, plus an empty Tour_arc.mdb beside it when none exists (made
    // first). Refuses (3204) where Tour.mdb already exists, changing nothing.
    // fill, when given, writes the rest of the new database: it runs with the
    // file open as the program's database under a temporary name, and the
    // file is renamed to Tour.mdb only after it returned and the file was
    // closed as one file, without a log beside it. A kill at any moment
    // leaves no Tour.mdb or the whole one; what a killed run left under the
    // temporary name is removed by the next. On a failure nothing it made
    // is left, and the database is closed.
    static void createFresh(const QString& dir, const std::function<void()>& fill = {});
    // Creates the whole schema (and the archive schema) in an empty database
    // on the server named by url, and writes dir's dalvoria.ini naming it.
    // Refuses (3204), changing nothing, a database that holds any table, or
    // a dir that already holds Tour.mdb or dalvoria.ini; a server that cannot
    // be reached or refuses the login is 3051, nothing written.
    static void createOnServer(const QString& dir, const QString& url);
    // Whether dir holds a database: Tour.mdb, or dalvoria.ini naming a server.
    static bool existsIn(const QString& dir);
    // Whether the program's connection is open on the database of path
    // (DIR/Tour.mdb, also where DIR names a server).
    static bool isOpenOn(const QString& path) { return program().isOpenOn(path); }
    // A read-only connection of its own (named name) to the database of
    // path, judged as open() judges; the caller closes and removes it.
    static QSqlDatabase openReader(const QString& path, const QString& name);
    // Prepares our SQL on any connection to a database of ours, and binds
    // values, in the dialect of the connection's engine.
    static bool prepare(QSqlQuery& q, const QString& sql);
    static void bind(QSqlQuery& q, const QVariantList& params);
    // Creates one empty database file with the whole schema at path.
    static void createFile(const QString& path, bool withCompany);
    // Checks that path is a database of this program without opening it
    // for the program; throws as open() does. Rolls back a hot journal where
    // the file is writable. Returns its schema version (an older one is
    // judged by its own version's tables and is not migrated).
    static int checkFile(const QString& path);

    static bool isOpen() { return program().isOpen(); }
    // For the About box: the SQLite library's release ("3.40.1"), and the
    // release of the server that holds the open database ("PostgreSQL
    // 15.18"; empty for a file or when it cannot be read).
    static QString sqliteRelease();
    static QString serverRelease() { return program().serverRelease(); }
    static void close() { program().close(); }
    static QString path() { return program().path(); }
    // throws 3051 when not open
    static QSqlDatabase connection() { return program().database(); }

    // Runs one statement written by us with bound values.
    static QSqlQuery exec(const QString& sql, const QVariantList& params = {}) {
        return program().exec(sql, params);
    }
    // Returns the first column of the first row, or an invalid QVariant.
    static QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return program().scalar(sql, params);
    }
    // q.next() that throws the numbered error when the read failed instead of
    // ending early: a damaged page or a lock must never pass for the last row.
    static bool next(QSqlQuery& q) { return program().next(q); }

    // Appends the rows of table that meet condition (SQL written by us over
    // the table's fields, with bound values; empty means every row) to the
    // same table of Tour_arc.mdb beside Tour.mdb. Rows whose key is already
    // there are skipped, not failed. Returns the number of rows appended.
    // The archive file must exist (3024) and be a database of this program.
    static int appendToArchive(const QString& table, const QString& condition = {},
                               const QVariantList& params = {}) {
        return program().appendToArchive(table, condition, params);
    }
    // Moves the rows of table that meet condition into the archive: appends
    // them, calls afterCopy, then deletes from the program's database only
    // the rows the archive holds with every field the same. On a file the
    // copy is committed to Tour_arc.mdb before anything is deleted, so a
    // crash in between loses nothing; on a server, whose archive is a schema
    // of the same database, both steps run in one transaction. Returns the
    // number of rows deleted.
    static qint64 moveToArchive(const QString& table, const QString& condition,
                                const QVariantList& params,
                                const std::function<void()>& afterCopy = {}) {
        return program().moveToArchive(table, condition, params, afterCopy);
    }
    // A table of Tour.mdb or of the archive as the conditions above may name
    // it (say, in a subquery): the names differ between a file and a server.
    static QString tableIn(const QString& table, bool inArchive) {
        return program().tableIn(table, inArchive);
    }
    // Makes the archive ready for appending: on a file, attaches
    // Tour_arc.mdb after checking that it exists (3024), is ours and can be
    // written (3051). Appending calls it by itself.
    static void checkArchive() { program().checkArchive(); }
    // A large page cache on the file and its archive for as long as the
    // object lives, for a long run of bulk statements: with the small default
    // cache SQLite must sync its journal every few thousand rows deleted.
    // Nothing on a server.
    class LargeCache {
    public:
        LargeCache();
        ~LargeCache();
        LargeCache(const LargeCache&) = delete;
        LargeCache& operator=(const LargeCache&) = delete;

    private:
        std::vector<std::pair<QString, qint64>> saved_;
    };
    static QString archivePath() { return program().archivePath(); }
    // Lets go of the archive file (outside a transaction); the next append
    // attaches it afresh. Appending also re-attaches by itself when the file
    // was replaced since.
    static void detachArchive() { program().detachArchive(); }

    // Reserves the next counter of table and returns it; the number is never
    // handed out again, whether or not a record is saved with it.
    static qint64 reserveCounter(const QString& table) { return program().reserveCounter(table); }
    // After records were stored with keys of their own (a load, a
    // transfer): moves each counter past the highest key stored, so that no
    // number is handed out twice. The file's counters follow by themselves.
    static void catchUpCounters() { program().catchUpCounters(); }

    // The number of rows of a table (canonical name), kept by triggers.
    static qint64 rowCount(const QString& table) { return program().rowCount(table); }
    // Adds the row counts to a database made before they existed.
    static void ensureRowCounts() { program().ensureRowCounts(); }
    // Adds any declared index that the database lacks.
    static void ensureIndexes() { program().ensureIndexes(); }

    // Runs fn inside one transaction; rolls back and rethrows on failure.
    template <typename Fn> static void transaction(Fn&& fn) {
        program().transaction(std::forward<Fn>(fn));
    }
    static void begin() { program().begin(); }
    static void commit() { program().commit(); }
    static void rollback() { program().rollback(); }
    static bool inTransaction() { return program().inTransaction(); }

    // The connection to a server can be lost under an open database (the
    // server restarted, the session was ended on the server). A statement
    // that fails for that reason marks it lost; so does libpq's own status.
    static bool connectionLost() { return program().connectionLost(); }
    // Where the connection to the server is lost and no transaction is open:
    // opens it again with the settings of the open database (those applied
    // at open; read-only where it was opened to read), tells the notice, and
    // returns true. Throws 3051 naming the server and libpq's reason when it
    // cannot be reached; the connection then stays lost, so the next call
    // tries again. False, doing nothing, in every other case.
    static bool reconnectIfLost() { return program().reconnectIfLost(); }
    // Whether the last COMMIT failed because the connection was lost: the
    // server may or may not have stored the transaction.
    static bool commitOutcomeUnknown() { return program().commitOutcomeUnknown(); }
    // Called after each reconnection (the program tells the user).
    static void setReconnectNotice(std::function<void()> notice) {
        program().setReconnectNotice(std::move(notice));
    }

    // Maps a failed query to a numbered error, by SQLite's extended result
    // code (not its message text).
    static DbError errorFrom(const QSqlQuery& q, const QString& context = {}) {
        return program().errorFrom(q, context);
    }
    // The same for a result code and SQLite's text, about file.
    static DbError errorFromCode(int extendedCode, const QString& engineText, const QString& file);

private:
    // Writes the whole schema into a new file at tmp (replacing what a killed
    // run left there), in the rollback-journal mode; removes it on a failure.
    static void buildFile(const QString& tmp, bool withCompany);
};

} // namespace dalvoria::data

#include "Database.h"

#include "CaseFolding.h"
#include "CheckIns.h"
#include "DatabaseFiles.h"
#include "FileModes.h"
#include "KillPoint.h"
#include "Migrations.h"
#include "Schema.h"
#include "Server.h"
#include "SqliteFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dalvoria::data {

using namespace files;

namespace {

constexpr char connectionName[] = "dalvoria";
constexpr int applicationId = 0x44616C76; // "Dalv"

sqlite3* handleOf(const QSqlDriver* driver) {
    if (!driver)
        return nullptr;
    // Qt returns the handle as a variant that holds the pointer, so its data is a pointer to a
    // pointer. The type name is compared before the cast because another driver, such as
    // PostgreSQL's, holds another type; the result is then null.
    const QVariant v = driver->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// Waits for another program's lock in short, jittered steps up to the busy
// timeout. SQLite's own busy timeout sleeps up to 100 ms between tries, and
// writers that keep the lock nearly all the time (several users saving at
// once) then hardly ever leave the sleeper a free moment: in the load test a
// save was refused after the whole wait while others saved hundreds of times.
int busyWait(void* owner, int tries) {
    thread_local QElapsedTimer waited;
    if (tries == 0)
        waited.start();
    const Connection& c = owner ? *static_cast<const Connection*>(owner) : Database::program();
    if (waited.elapsed() >= c.busyTimeout())
        return 0;
    ::usleep(useconds_t(200 + QRandomGenerator::global()->bounded(800)));
    return 1;
}

QString notOurs(const QString& path, const QString& why) {
    return QString("'%1' is not a Dalvoria database (%2). The file was left as it is.")
        .arg(nativePath(path), why);
}

QString damaged(const QString& path, const QString& why) {
    return QString(
               "'%1' is damaged (%2). Nothing was written to it. Run \"dalvoria check\" to see the "
               "damage, and restore the file from a backup.")
        .arg(nativePath(path), why);
}

// The refusal of a database written by a newer program.
DbError newerSchema(const QString& what, int version) {
    return DbError(err::NewerSchema,
                   QString("%1 was written by a newer version of Dalvoria (schema %2; this program "
                           "knows schema %3). It was left as it is.")
                       .arg(what)
                       .arg(version)
                       .arg(knownSchemaVersion()));
}

// A file under a temporary name and what SQLite keeps beside it: a killed
// run's journal or log must never be read as the next file's.
void removeWithLogs(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + suffix);
}

} // namespace

namespace files {

QString nativePath(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

// The extended result code of a failed statement: Qt keeps the code SQLite
// returned as the native error code; the connection's last code is the
// fallback.
int resultCodeOf(const QSqlError& e, const QSqlDriver* driver) {
    // A native code that is missing, not a number or zero says nothing about the failure, so the
    // connection is asked instead, and without a SQLite handle the general SQLITE_ERROR is used.
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (ok && code != 0)
        return code;
    sqlite3* h = handleOf(driver);
    return h ? sqlite3_extended_errcode(h) : SQLITE_ERROR;
}

QString engineText(const QSqlError& e) {
    // The engine's own words are preferred because errorFromCode() searches them for phrases such
    // as "no such table".
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool writableHere(const QString& path) {
    // The folder counts as well as the file, because SQLite creates its journal or write-ahead log
    // beside the database.
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

// Points db at path to read only. A folder that cannot be written holds no
// log a writer is using and cannot take the -shm file a reader of a
// write-ahead log needs: there the file is read as it lies (SQLite's
// "immutable"), unless a log with content lies beside it.
void readOnlyAt(QSqlDatabase& db, const QString& path, const QString& more = {}) {
    const QFileInfo info(path);
    const QString abs = info.absoluteFilePath();
    const QFileInfo wal(abs + "-wal");
    const bool asItLies = !QFileInfo(info.absolutePath()).isWritable() &&
                          !QFileInfo::exists(abs + "-shm") && (!wal.exists() || wal.size() == 0);
    QString options = "QSQLITE_OPEN_READONLY";
    if (asItLies) {
        db.setDatabaseName(QUrl::fromLocalFile(abs).toString(QUrl::FullyEncoded) + "?immutable=1");
        options += ";QSQLITE_OPEN_URI";
    } else {
        db.setDatabaseName(abs);
    }
    db.setConnectOptions(more.isEmpty() ? options : options + ";" + more);
}

// Opens db on path. A connection that may write is used wherever the file
// and its folder allow it, even only to read: only such a connection can
// roll back a hot journal left by a crash.
void openConnection(QSqlDatabase& db, const QString& path, bool writable, const Connection* owner) {
    useSqliteFiles();
    if (writable) {
        db.setDatabaseName(QFileInfo(path).absoluteFilePath());
        db.setConnectOptions(QString());
    } else {
        readOnlyAt(db, path);
    }
    if (!db.open())
        throw Database::errorFromCode(resultCodeOf(db.lastError(), db.driver()),
                                      engineText(db.lastError()), path);
    if (sqlite3* h = handleOf(db.driver())) {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_handler(h, busyWait, const_cast<Connection*>(owner));
    }
}

// A short-lived connection of its own, to a file or a server, removed when it

void execOn(QSqlDatabase& db, const QString& sql, Connection& errs) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw errs.errorFrom(q, sql);
}

// Runs sql on db and returns its rows' first columns; a failed read throws.
QStringList readColumn(QSqlDatabase& db, const QString& sql, const QString& path,
                       Connection& errs) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw errs.errorOn(q, path);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    if (q.lastError().isValid())
        throw errs.errorOn(q, path);
    return out;
}

// Judges an open file: a database of this program, of a schema this program
// knows, with every table and field of its version; reads only. quick adds
// PRAGMA quick_check over every page. Returns the file's schema version.
int judge(QSqlDatabase& db, const QString& path, bool quick, Connection& errs) {
    QSqlQuery q(db);
    if (!q.exec("PRAGMA user_version") || !q.next()) {
        const DbError e = errs.errorOn(q, path);
        if (e.number() == err::GeneralFailure)
            throw DbError(err::UnrecognizedDatabase, notOurs(path, e.description()));
        throw e;
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version > knownSchemaVersion())
        throw newerSchema("'" + nativePath(path) + "'", version);
    // The fields of every table in one read; a lock or a damaged page shows
    // as its own error here, never as a missing table.
    const QStringList have = readColumn(db,
                                        "SELECT lower(m.name) || '.' || lower(p.name) FROM "
                                        "sqlite_master AS m, pragma_table_info(m.name) AS p "
                                        "WHERE m.type = 'table'",
                                        path, errs);
    const QSet<QString> fields(have.begin(), have.end());
    for (const TableDef& t : Schema::instance().tables()) {
        if (t.since > std::max(version, 1))
            continue; // added by a migration this file has not had yet
        bool any = false;
        for (const auto& f : t.fields)
            if (fields.contains(t.name.toLower() + "." + f.name.toLower()))
                any = true;
        if (!any)
            throw DbError(err::UnrecognizedDatabase,
                          notOurs(path, "table " + t.name + " is missing"));
        for (const auto& f : t.fields)
            if (!fields.contains(t.name.toLower() + "." + f.name.toLower()))
                throw DbError(err::UnrecognizedDatabase,
                              notOurs(path, "field " + t.name + "." + f.name + " is missing"));
    }
    if (quick) {
        const QStringList problems = readColumn(db, "PRAGMA quick_check", path, errs);
        if (problems != QStringList{"ok"})
            throw DbError(err::Damaged, damaged(path, problems.mid(0, 3).join("; ")));
    }
    return version;
}

void checkHeader(const QString& path) {
    QFileInfo info(path);
    if (!info.exists())
        throw DbError(err::FileNotFound,
                      QString("Could not find file '%1'.").arg(nativePath(path)));
    if (!info.isFile())
        throw DbError(err::UnrecognizedDatabase, notOurs(path, "it is not a file"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot read '%1': %2").arg(nativePath(path), f.errorString()));
    // Plain bytes are read before SQLite touches the file. The signature is 16 bytes including its
    // closing zero, hence the explicit length. An empty file, which SQLite would accept as a new
    // database, yields fewer bytes and is refused.
    const QByteArray header = f.read(16);
    if (header != QByteArray("SQLite format 3\0", 16))
        throw DbError(err::UnrecognizedDatabase, notOurs(path, "unrecognized database format"));
}

// A crash during a save in rollback-journal mode leaves a journal that the
// next opener must roll back; such a file gets the full page check.
bool hasHotJournal(const QString& path) {
    // Must be asked before the file is opened for writing, since the first read rolls the journal
    // back and clears it. An empty journal holds nothing to undo.
    const QFileInfo j(path + "-journal");
    return j.exists() && j.size() > 0;
}

// The server that stands for path: only DIR/Tour.mdb of a data directory
// whose dalvoria.ini names one.
std::optional<ServerAddress> serverFor(const QString& path) {
    if (QFileInfo(path).fileName() != QLatin1String(mainFileName))
        return std::nullopt;
    return serverOfDataDirectory(QFileInfo(path).absolutePath());
}

// Judges a server database as judge() does a file: ours, of a schema we
// know, with every table and field of its version; reads only. Returns its
// schema version.
int judgeServer(QSqlDatabase& db, const ServerAddress& server) {
    const QString where = server.describe();
    QSqlQuery q(db);
    if (!q.exec("SELECT value FROM dalvoriainfo WHERE name = 'schema'") || !q.next()) {
        const QString state = q.lastError().nativeErrorCode();
        if (!q.lastError().isValid() || state == "42P01" || state == "42703")
            throw DbError(err::UnrecognizedDatabase,
                          QString("The database on %1 is not a Dalvoria database (it holds no "
                                  "Dalvoria tables). It was left as it is; \"dalvoria init "
                                  "--server\" creates them in an empty database.")
                              .arg(where));
        throw serverError(q.lastError(), where);
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version > knownSchemaVersion())
        throw newerSchema("The database on " + where, version);
    QSet<QString> fields;
    if (!q.exec("SELECT lower(table_name) || '.' || lower(column_name) FROM "
                "information_schema.columns WHERE table_schema = 'public'"))
        throw serverError(q.lastError(), where);
    while (q.next())
        fields << q.value(0).toString();
    for (const TableDef& t : Schema::instance().tables())
        for (const auto& f : t.fields)
            if (t.since <= version && !fields.contains(t.name.toLower() + "." + f.name.toLower()))
                throw DbError(err::UnrecognizedDatabase,
                              QString("The database on %1 is not a Dalvoria database (field "
                                      "%2.%3 is missing). It was left as it is.")
                                  .arg(where, t.name, f.name));
    return version;
}

QString ScratchConnection::newName() {
    return "dalvoria-scratch-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace files

// The program's one connection lives as long as the program and is never
// destroyed: QtSql's own registry of connections is a static that may be
// gone by the time static objects are destroyed, and the program closes its
// database itself (Database::close) before it ends. Made on first use, so
// that the command line's data commands and the tests, which open a
// database without the windows' start-up, have it as well.
Connection& Database::program() {
    static Connection* const one = new Connection(connectionName);
    return *one;
}

bool onServer() {
    return Database::program().onServer();
}

QString resolveDataDirectory(const QString& given, const QString& programDir,
                             const QString& perUserDir) {
    // A directory that was given wins unchecked, even if it holds no database yet. Next comes the
    // program's own folder if it already holds one, and otherwise the per-user folder, whether or
    // not it exists.
    if (!given.isEmpty())
        return QDir(given).absolutePath();
    if (Database::existsIn(programDir))
        return QDir(programDir).absolutePath();
    return QDir(perUserDir).absolutePath();
}

int Database::checkFile(const QString& path) {
    if (const auto server = serverFor(path)) {
        ScratchConnection c(*server);
        return judgeServer(c.db(), *server);
    }
    checkHeader(path);
    const bool hot = hasHotJournal(path);
    ScratchConnection c(path, writableHere(path));
    return judge(c.db(), path, hot, program());
}

QStringList Database::quickCheck(const QString& path) {
    checkHeader(path);
    ScratchConnection c(path, writableHere(path));
    try {
        const QStringList problems = readColumn(c.db(), "PRAGMA quick_check", path, program());
        return problems == QStringList{"ok"} ? QStringList() : problems;
    } catch (const DbError& e) {
        // Damage that stops the check itself is its finding.
        if (e.number() != err::Damaged)
            throw;
        return {e.description()};
    }
}

QSqlDatabase Database::openReader(const QString& path, const QString& name) {
    if (const auto server = serverFor(path)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        try {
            openServerConnection(db, *server);
            judgeServer(db, *server);
            QSqlQuery q(db);
            if (!q.exec("SET default_transaction_read_only = on"))
                throw serverError(q.lastError(), server->describe());
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        return db;
    }
    checkFile(path);
    useSqliteFiles();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    readOnlyAt(db, path, QString("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    if (!db.open()) {
        const DbError e = errorFromCode(resultCodeOf(db.lastError(), db.driver()),
                                        engineText(db.lastError()), path);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw e;
    }
    return db;
}

bool Database::prepare(QSqlQuery& q, const QString& sql) {
    // The query's own driver decides, not openServer, since a query may belong to a connection
    // from openReader() and not to the main one.
    const bool server = q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    return q.prepare(server ? serverSql(sql) : sql);
}

void Database::bind(QSqlQuery& q, const QVariantList& params) {
    const bool server = q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    const QVariantList values = server ? serverParams(params) : params;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

bool Database::existsIn(const QString& dir) {
    // Either file makes a data directory: the local database, or the settings that point to a
    // server.
    return QFileInfo::exists(QDir(dir).filePath(mainFileName)) ||
           QFileInfo::exists(QDir(dir).filePath(serverSettingsFileName));
}

void Database::buildFile(const QString& tmp, bool withCompany) {
    removeWithLogs(tmp);
    // Made here, empty and private, whatever the umask: SQLite gives a file
    // it makes the umask's mode, and its journal and log that of the file.
    if (const int e = filemodes::createPrivateFile(tmp))
        throw DbError(e == ENOSPC || e == EDQUOT ? err::DiskFull : err::CannotOpenFile,
                      QString("Cannot create '%1': %2.")
                          .arg(nativePath(tmp), QString::fromLocal8Bit(std::strerror(e))));
    try {
        ScratchConnection c(tmp, true);
        execOn(c.db(), "PRAGMA synchronous = FULL", program());
        execOn(c.db(), "BEGIN", program());
        for (const QString& sql : Schema::instance().createStatements())
            execOn(c.db(), sql, program());
        if (withCompany)
            execOn(c.db(),
                   "INSERT INTO Company (cSetting, cResDescrip) VALUES ('eeeeeeeeeeeeee', "
                   "'Additional:')",
                   program());
        if (withCompany)
            execOn(
                c.db(),
                QString("INSERT INTO CheckKey (ckKey) VALUES ('%1')").arg(checkins::newOfficeKey()),
                program());
        execOn(c.db(), QString("PRAGMA user_version = %1").arg(Schema::version), program());
        execOn(c.db(), QString("PRAGMA application_id = %1").arg(applicationId), program());
        execOn(c.db(), "COMMIT", program());
    } catch (...) {
        removeWithLogs(tmp);
        throw;
    }
}

void Database::createFile(const QString& path, bool withCompany) {
    if (QFileInfo::exists(path))
        throw DbError(err::FileExists, QString("'%1' already exists.").arg(nativePath(path)));
    // Build under a temporary name and rename at the end, so that a crash
    // never leaves a half-made database under the real name.
    const QString tmp = path + ".new";
    buildFile(tmp, withCompany);
    if (!QFile::rename(tmp, path)) {
        removeWithLogs(tmp);
        throw DbError(err::CannotOpenFile, QString("Cannot create '%1'.").arg(nativePath(path)));
    }
}

void Database::createOnServer(const QString& dir, const QString& url) {
    QDir d(dir);
    for (const char* name : {mainFileName, serverSettingsFileName})
        if (QFileInfo::exists(d.filePath(name)))
            throw DbError(err::FileExists, QString("'%1' already exists; nothing was changed.")
                                               .arg(nativePath(d.filePath(name))));
    const ServerAddress server = ServerAddress::parse(url);
    ScratchConnection c(server);
    const QString where = server.describe();
    QSqlQuery q(c.db());
    auto run = [&](const QString& sql) {
        if (!q.exec(sql))
            throw serverError(q.lastError(), where);
    };
    run("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
        "c.relkind IN ('r', 'v', 'm', 'p', 'f', 'S') AND n.nspname NOT IN ('pg_catalog', "
        "'information_schema') AND n.nspname NOT LIKE 'pg_toast%'");
    if (q.next() && q.value(0).toLongLong() > 0)
        throw DbError(err::FileExists,
                      QString("The database on %1 already holds tables; Dalvoria creates its "
                              "tables only in an empty database. Nothing was changed.")
                          .arg(where));
    // Folding needs the letters of every alphabet; libc's C.UTF-8 maps
    // case one letter to one letter, as the file's folding does.
    QString collation = "default";
    run("SELECT collname FROM pg_collation WHERE collname IN ('C.utf8', 'C.UTF-8', "
        "'en_US.utf8', 'und-x-icu') ORDER BY collname = 'und-x-icu', collname LIKE 'en%', "
        "collname");
    if (q.next())
        collation = q.value(0).toString();
    q.finish();
    if (!dir.isEmpty() && !d.exists() && !filemodes::makeFolders(d.absolutePath()))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot create the folder '%1'.").arg(nativePath(d.absolutePath())));
    run("BEGIN");
    try {
        for (const QString& sql : serverSchemaStatements(collation))
            run(sql);
        run("INSERT INTO Company (cSetting, cResDescrip) VALUES ('eeeeeeeeeeeeee', 'Additional:')");
        run(QString("INSERT INTO CheckKey (ckKey) VALUES ('%1')").arg(checkins::newOfficeKey()));
        writeServerSettings(d.absolutePath(), server);
    } catch (...) {
        QSqlQuery(c.db()).exec("ROLLBACK");
        throw;
    }
    if (!q.exec("COMMIT")) {
        QFile::remove(d.filePath(serverSettingsFileName));
        throw serverError(q.lastError(), where);
    }
}

void Database::createFresh(const QString& dir, const std::function<void()>& fill) {
    QDir d(dir);
    if (!d.exists() && !filemodes::makeFolders(d.absolutePath()))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot create the folder '%1'.").arg(nativePath(d.absolutePath())));
    const QString main = d.filePath(mainFileName);
    if (QFileInfo::exists(main))
        throw DbError(err::FileExists,
                      QString("'%1' already exists; nothing was changed.").arg(nativePath(main)));
    if (!QFileInfo(d.absolutePath()).isWritable())
        throw DbError(
            err::CannotOpenFile,
            QString("Cannot create '%1': the folder is read-only.").arg(nativePath(main)));
    // The archive first, so that a Tour.mdb is never there without it.
    const QString arc = d.filePath(archiveFileName);
    const bool archiveExisted = QFileInfo::exists(arc);
    if (!archiveExisted) {
        createFile(arc, false);
        killPoint("archive made");
    }
    const QString tmp = main + ".new";
    bool opened = false;
    try {
        buildFile(tmp, true);
        killPoint("schema written under the temporary name");
        if (fill) {
            opened = true;
            open(tmp);
            killPoint("temporary file opened");
            fill();
            // The rollback journal again: the log is folded into the file
            // and removed, so that the rename moves the whole database.
            QSqlQuery q = exec("PRAGMA journal_mode = DELETE");
            if (!next(q) || q.value(0).toString().compare("delete", Qt::CaseInsensitive) != 0)
                throw DbError(err::CannotOpenFile,
                              QString("Cannot finish '%1': its log could not be folded in.")
                                  .arg(nativePath(tmp)));
            q.finish();
            killPoint("log folded into the temporary file");
            close();
            killPoint("temporary file closed");
        }
        if (!QFile::rename(tmp, main))
            throw DbError(err::CannotOpenFile,
                          QString("Cannot create '%1'.").arg(nativePath(main)));
    } catch (...) {
        if (opened)
            close();
        removeWithLogs(tmp);
        if (!archiveExisted)
            QFile::remove(arc);
        throw;
    }
    killPoint("renamed to Tour.mdb");
}

QString Database::sqliteRelease() {
    return QString::fromLatin1(sqlite3_libversion());
}

Database::LargeCache::LargeCache() {
    if (onServer())
        return; // the server's cache is its own
    checkArchive();
    for (const char* schema : {"main", "arc"}) {
        const QString name = schema;
        saved_.emplace_back(name, scalar(QString("PRAGMA %1.cache_size").arg(name)).toLongLong());
        // Up to the whole file, within a limit: a bulk delete touches every
        // page of each index, and with a cache smaller than the indexes each
        // row read its pages in again (the cost per row grew with the file).
        // SQLite takes the memory only as pages are read.
        const qint64 kib = scalar(QString("PRAGMA %1.page_count").arg(name)).toLongLong() *
                           scalar(QString("PRAGMA %1.page_size").arg(name)).toLongLong() / 1024;
        const qint64 cacheKib = std::clamp<qint64>(kib, 262144, 1048576);
        exec(QString("PRAGMA %1.cache_size = -%2").arg(name).arg(cacheKib));
    }
}

Database::LargeCache::~LargeCache() {
    for (const auto& [schema, size] : saved_) {
        // Caught here because an exception leaving a destructor would end the program.
        try {
            exec(QString("PRAGMA %1.cache_size = %2").arg(schema).arg(size));
        } catch (const DbError&) {
            // The connection keeps the larger cache; nothing else is affected.
        }
    }
}

DbError Database::errorFromCode(int code, const QString& text, const QString& file) {
    const QString where = file.isEmpty() ? QString("the database") : "'" + nativePath(file) + "'";
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, or
    // 0x813, and 0x13 is 19, SQLITE_CONSTRAINT. The cases below look at the full code where the
    // finer distinction matters.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError(
            err::InUse,
            QString("%1 is in use by another program; try again in a moment.").arg(where));
    case SQLITE_FULL:
        return DbError(err::DiskFull,
                       QString("The disk is full: %1 cannot grow. Nothing was saved; free some "
                               "space on the disk and try again.")
                           .arg(where));
    case SQLITE_CORRUPT:
        return DbError(err::Damaged,
                       damaged(file.isEmpty() ? QString("the database") : file, text));
    case SQLITE_NOTADB:
        return DbError(err::UnrecognizedDatabase, notOurs(file, text));
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY)
            return DbError(
                err::CannotOpenFile,
                QString("%1 holds a save that was cut short, and putting it right needs write "
                        "access to the file and its folder. Open it once with write access.")
                    .arg(where));
        return DbError(err::CannotOpenFile,
                       QString("%1 cannot be changed: the file or its folder is read-only (%2).")
                           .arg(where, text));
    case SQLITE_CANTOPEN:
        return DbError(err::CannotOpenFile, QString("Cannot open %1: %2").arg(where, text));
    case SQLITE_IOERR:
        return DbError(
            err::DiskError,
            QString("A disk error occurred while reading or writing %1 (%2).").arg(where, text));
    case SQLITE_CONSTRAINT:
        // The finer code becomes the error number a form can act on: an empty required field, a
        // value that does not fit, or a duplicate key. Other kinds of constraint stay general
        // failures.
        if (code == SQLITE_CONSTRAINT_NOTNULL)
            return DbError(err::RequiredFieldEmpty, text);
        if (code == SQLITE_CONSTRAINT_CHECK)
            return DbError(err::ValueCannotBeStored, text);
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
            return DbError(err::DuplicateKey, text);
        return DbError(err::GeneralFailure, text);
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return DbError(err::ValueCannotBeStored, text);
    case SQLITE_ERROR: {
        // SQLite gives these one code; only its text tells them apart.
        const QString lower = text.toLower();
        // Texts not recognised here end as a general failure, which judge() takes, for its first
        // read, as a sign that the file is not ours.
        if (lower.contains("no such table"))
            return DbError(err::NoSuchTable, text);
        if (lower.contains("syntax error") || lower.contains("no such column") ||
            lower.contains("unrecognized token") || lower.contains("incomplete input"))
            return DbError(err::SyntaxError, text);
        return DbError(err::GeneralFailure, text);
    }
    default:
        return DbError(err::GeneralFailure, text);
    }
}

} // namespace dalvoria::data

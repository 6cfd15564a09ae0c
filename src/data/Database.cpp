#include "Database.h"

#include "CaseFolding.h"
#include "CheckIns.h"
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
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dalvoria::data {

namespace {

constexpr char connectionName[] = "dalvoria";
constexpr int applicationId = 0x44616C76; // "Dalv"

QString openPath;
// Set while the open database is on a server rather than in Tour.mdb.
std::optional<ServerAddress> openServer;
OpenMode openMode = OpenMode::ReadWrite;
int busyTimeoutMs = 5000;
bool rowCountsPresent = true;
int transactionDepth = 0;
// The connection to the server was found lost by a failed statement.
bool lostSeen = false;
// The last COMMIT failed with the connection lost: its outcome is unknown.
bool commitCutOff = false;
std::function<void()> reconnectNotice;
bool archiveAttached = false;
// The attached archive file's identity: a file replaced or deleted since it
// was attached must not go on receiving rows through the old handle.
dev_t archiveDevice = 0;
ino_t archiveInode = 0;

bool sameFile(const QString& path, dev_t dev, ino_t ino) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == dev &&
           st.st_ino == ino;
}

QString nativePath(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

sqlite3* handleOf(const QSqlDriver* driver) {
    if (!driver)
        return nullptr;
    const QVariant v = driver->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// The extended result code of a failed statement: Qt keeps the code SQLite
// returned as the native error code; the connection's last code is the
// fallback.
int resultCodeOf(const QSqlError& e, const QSqlDriver* driver) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (ok && code != 0)
        return code;
    sqlite3* h = handleOf(driver);
    return h ? sqlite3_extended_errcode(h) : SQLITE_ERROR;
}

QString engineText(const QSqlError& e) {
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool writableHere(const QString& path) {
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

// Waits for another program's lock in short, jittered steps up to the busy
// timeout. SQLite's own busy timeout sleeps up to 100 ms between tries, and
// writers that keep the lock nearly all the time (several users saving at
// once) then hardly ever leave the sleeper a free moment: in the load test a
// save was refused after the whole wait while others saved hundreds of times.
int busyWait(void*, int tries) {
    thread_local QElapsedTimer waited;
    if (tries == 0)
        waited.start();
    if (waited.elapsed() >= busyTimeoutMs)
        return 0;
    ::usleep(useconds_t(200 + QRandomGenerator::global()->bounded(800)));
    return 1;
}

// Opens db on path. A connection that may write is used wherever the file
// and its folder allow it, even only to read: only such a connection can
// roll back a hot journal left by a crash.
void openConnection(QSqlDatabase& db, const QString& path, bool writable) {
    useSqliteFiles();
    db.setDatabaseName(QFileInfo(path).absoluteFilePath());
    db.setConnectOptions(writable ? QString() : QString("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        throw Database::errorFromCode(resultCodeOf(db.lastError(), db.driver()),
                                      engineText(db.lastError()), path);
    if (sqlite3* h = handleOf(db.driver())) {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_handler(h, busyWait, nullptr);
    }
}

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
    QSqlDatabase& db() { return db_; }

private:
    template <class Open> ScratchConnection(const char* driver, Open open) {
        name_ = "dalvoria-scratch-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        db_ = QSqlDatabase::addDatabase(driver, name_);
        try {
            open(db_);
        } catch (...) {
            release();
            throw;
        }
    }
    void release() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QString name_;
    QSqlDatabase db_;
};

bool onProgramConnection(const QSqlQuery& q) {
    return q.driver() && q.driver() == QSqlDatabase::database(connectionName, false).driver();
}

DbError errorOn(const QSqlQuery& q, const QString& file) {
    if (openServer) {
        const QString where = openServer->describe();
        if (onProgramConnection(q)) {
            // A connection that libpq found broken refuses every statement
            // before it is sent, with no error of its own.
            const bool closed = !q.driver()->isOpen();
            if (closed || isLostConnection(q.lastError()))
                lostSeen = true;
            if (closed && !q.lastError().isValid())
                return lostConnectionError(where, connectionMessage(q.driver()));
        }
        return serverError(q.lastError(), where);
    }
    return Database::errorFromCode(resultCodeOf(q.lastError(), q.driver()),
                                   engineText(q.lastError()), file);
}

void execOn(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Database::errorFrom(q, sql);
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

// Runs sql on db and returns its rows' first columns; a failed read throws.
QStringList readColumn(QSqlDatabase& db, const QString& sql, const QString& path) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw errorOn(q, path);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    if (q.lastError().isValid())
        throw errorOn(q, path);
    return out;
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

// Judges an open file: a database of this program, of a schema this program
// knows, with every table and field of its version; reads only. quick adds
// PRAGMA quick_check over every page. Returns the file's schema version.
int judge(QSqlDatabase& db, const QString& path, bool quick) {
    QSqlQuery q(db);
    if (!q.exec("PRAGMA user_version") || !q.next()) {
        const DbError e = errorOn(q, path);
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
                                        path);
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
        const QStringList problems = readColumn(db, "PRAGMA quick_check", path);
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
    const QByteArray header = f.read(16);
    if (header != QByteArray("SQLite format 3\0", 16))
        throw DbError(err::UnrecognizedDatabase, notOurs(path, "unrecognized database format"));
}

// A crash during a save in rollback-journal mode leaves a journal that the
// next opener must roll back; such a file gets the full page check.
bool hasHotJournal(const QString& path) {
    const QFileInfo j(path + "-journal");
    return j.exists() && j.size() > 0;
}

QString columnList(const TableDef& t, const QString& prefix = {}) {
    QStringList cols;
    if (!t.counter())
        cols << prefix + "rowid";
    for (const auto& f : t.fields)
        cols << prefix + f.name;
    return cols.join(", ");
}

} // namespace

QString resolveDataDirectory(const QString& given, const QString& programDir,
                             const QString& perUserDir) {
    if (!given.isEmpty())
        return QDir(given).absolutePath();
    if (Database::existsIn(programDir))
        return QDir(programDir).absolutePath();
    return QDir(perUserDir).absolutePath();
}

namespace {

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

} // namespace

int Database::checkFile(const QString& path) {
    if (const auto server = serverFor(path)) {
        ScratchConnection c(*server);
        return judgeServer(c.db(), *server);
    }
    checkHeader(path);
    const bool hot = hasHotJournal(path);
    ScratchConnection c(path, writableHere(path));
    return judge(c.db(), path, hot);
}

QStringList Database::quickCheck(const QString& path) {
    checkHeader(path);
    ScratchConnection c(path, writableHere(path));
    try {
        const QStringList problems = readColumn(c.db(), "PRAGMA quick_check", path);
        return problems == QStringList{"ok"} ? QStringList() : problems;
    } catch (const DbError& e) {
        // Damage that stops the check itself is its finding.
        if (e.number() != err::Damaged)
            throw;
        return {e.description()};
    }
}

void Database::setBusyTimeout(int ms) {
    busyTimeoutMs = ms;
}
int Database::busyTimeout() {
    return busyTimeoutMs;
}
OpenMode Database::mode() {
    return openMode;
}

bool Database::isOpenOn(const QString& path) {
    return isOpen() && QFileInfo(openPath).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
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
    db.setDatabaseName(QFileInfo(path).absoluteFilePath());
    db.setConnectOptions(
        QString("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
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
    return QFileInfo::exists(QDir(dir).filePath(mainFileName)) ||
           QFileInfo::exists(QDir(dir).filePath(serverSettingsFileName));
}

bool onServer() {
    return openServer.has_value();
}

void Database::openOnServer(const QString& path, const ServerAddress& server, OpenMode mode) {
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
        openServerConnection(db, server);
        const int version = judgeServer(db, server);
        if (mode == OpenMode::ReadOnly) {
            QSqlQuery q(db);
            if (!q.exec("SET default_transaction_read_only = on"))
                throw serverError(q.lastError(), server.describe());
        } else if (version < knownSchemaVersion()) {
            migrateServer(db, server, version);
        }
    } catch (...) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    openPath = QFileInfo(path).absoluteFilePath();
    openServer = server;
    openMode = mode;
    transactionDepth = 0;
    archiveAttached = false;
    rowCountsPresent = true;
}

void Database::open(const QString& path, OpenMode mode) {
    close();
    clearMigrationsDone();
    if (const auto server = serverFor(path)) {
        openOnServer(path, *server, mode);
        return;
    }
    checkHeader(path);
    QFileInfo info(path);
    const bool writable = writableHere(path);
    if (mode == OpenMode::ReadWrite && !writable)
        throw DbError(err::CannotOpenFile,
                      QString("Cannot open '%1' for changes: the file or its folder is read-only. "
                              "Dalvoria needs to write the database and its journal beside it.")
                          .arg(nativePath(path)));
    const bool hot = hasHotJournal(path);
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        openConnection(db, path, writable);
        // The first read rolls back a hot journal; then the file is judged
        // before anything of ours is written to it, and an older one is
        // migrated before anything else is (the journal mode included), so
        // that a failed migration leaves it byte for byte as it was.
        const int version = judge(db, path, hot);
        if (mode == OpenMode::ReadWrite) {
            if (version < knownSchemaVersion())
                migrateFile(db, path, version);
            migrateArchiveBeside(path);
        }
        if (mode == OpenMode::ReadOnly) {
            execOn(db, "PRAGMA query_only = 1");
        } else {
            // The write-ahead log: one synchronous write per save instead of
            // about three, and readers never wait for a writer.
            QSqlQuery jm(db);
            if (!jm.exec("PRAGMA journal_mode") || !jm.next())
                throw errorOn(jm, path);
            const bool wal = jm.value(0).toString().compare("wal", Qt::CaseInsensitive) == 0;
            jm.finish();
            if (!wal)
                execOn(db, "PRAGMA journal_mode = WAL");
            execOn(db, "PRAGMA synchronous = FULL");
        }
        execOn(db, "PRAGMA foreign_keys = OFF");
        // Letters of every alphabet fold alike on every connection; indexes
        // built under another folding are rebuilt only where the file may be
        // written.
        registerCaseFolding(db);
        if (mode == OpenMode::ReadWrite)
            refoldIndexes(db);
    } catch (...) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    openPath = info.absoluteFilePath();
    openMode = mode;
    transactionDepth = 0;
    archiveAttached = false;
    try {
        rowCountsPresent =
            !scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?",
                    {Schema::rowCountTable})
                 .isNull();
        if (mode == OpenMode::ReadWrite) {
            ensureRowCounts();
            ensureIndexes();
        }
    } catch (...) {
        close();
        throw;
    }
}

void Database::migrateArchiveBeside(const QString& path) {
    // Tour_arc.mdb mirrors Tour.mdb's tables and is judged alike, so it is
    // brought up with it; one that may not be written is left until it may
    // (it is read as it is until then).
    const QString arc = QFileInfo(path).absoluteDir().filePath(archiveFileName);
    if (!QFileInfo(arc).isFile() || !writableHere(arc))
        return;
    checkHeader(arc);
    ScratchConnection c(arc, true);
    QSqlQuery q(c.db());
    if (!q.exec("PRAGMA user_version") || !q.next())
        throw errorOn(q, arc);
    const int version = q.value(0).toInt();
    q.finish();
    if (version >= knownSchemaVersion())
        return;
    migrateFile(c.db(), arc, judge(c.db(), arc, hasHotJournal(arc)));
}

void Database::ensureIndexes() {
    if (openServer)
        return; // made whole by init or transfer
    // A database made by an earlier build lacks the indexes added since. The
    // write lock is taken only when one is missing, so that an ordinary start
    // never waits for (or holds up) another program's save.
    static const QRegularExpression nameOf(R"(^CREATE INDEX IF NOT EXISTS (\S+))");
    QStringList have;
    QSqlQuery q = exec("SELECT lower(name) FROM sqlite_master WHERE type = 'index'");
    while (next(q))
        have << q.value(0).toString();
    QStringList missing;
    for (const QString& sql : Schema::instance().createStatements()) {
        const auto m = nameOf.match(sql);
        if (m.hasMatch() && !have.contains(m.captured(1).toLower()))
            missing << sql;
    }
    if (missing.isEmpty())
        return;
    transaction([&] {
        for (const QString& sql : missing)
            exec(sql);
    });
}

void Database::ensureRowCounts() {
    if (openMode == OpenMode::ReadOnly || openServer)
        return;
    if (!scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?",
                {Schema::rowCountTable})
             .isNull())
        return;
    transaction([] {
        for (const QString& sql : Schema::instance().rowCountStatements())
            exec(sql);
    });
    rowCountsPresent = true;
}

qint64 Database::rowCount(const QString& table) {
    if (!rowCountsPresent) {
        // A file opened only to read, made before the counts existed.
        const TableDef* t = Schema::instance().table(table);
        if (!t)
            throw DbError(err::NoSuchTable, QString("The table '%1' does not exist.").arg(table));
        return scalar("SELECT count(*) FROM " + t->name).toLongLong();
    }
    return scalar(QString("SELECT n FROM %1 WHERE tableName = ?").arg(Schema::rowCountTable),
                  {table})
        .toLongLong();
}

namespace {

// A file under a temporary name and what SQLite keeps beside it: a killed
// run's journal or log must never be read as the next file's.
void removeWithLogs(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + suffix);
}

} // namespace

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
        execOn(c.db(), "PRAGMA synchronous = FULL");
        execOn(c.db(), "BEGIN");
        for (const QString& sql : Schema::instance().createStatements())
            execOn(c.db(), sql);
        if (withCompany)
            execOn(c.db(), "INSERT INTO Company (cSetting, cResDescrip) VALUES ('eeeeeeeeeeeeee', "
                           "'Additional:')");
        if (withCompany)
            execOn(c.db(), QString("INSERT INTO CheckKey (ckKey) VALUES ('%1')")
                               .arg(checkins::newOfficeKey()));
        execOn(c.db(), QString("PRAGMA user_version = %1").arg(Schema::version));
        execOn(c.db(), QString("PRAGMA application_id = %1").arg(applicationId));
        execOn(c.db(), "COMMIT");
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

bool Database::isOpen() {
    return !openPath.isEmpty() && QSqlDatabase::contains(connectionName);
}

QString Database::sqliteRelease() {
    return QString::fromLatin1(sqlite3_libversion());
}

QString Database::serverRelease() {
    if (!openServer || !isOpen())
        return {};
    QSqlQuery q(connection());
    if (!q.exec("SHOW server_version") || !q.next())
        return {};
    // "15.18 (Debian 15.18-0+deb12u1)": the release is the first word.
    return "PostgreSQL " + q.value(0).toString().section(' ', 0, 0);
}

void Database::close() {
    if (!QSqlDatabase::contains(connectionName)) {
        openPath.clear();
        openServer.reset();
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen() && openMode == OpenMode::ReadWrite && !openPath.isEmpty() && !openServer) {
            // Folds the log back into Tour.mdb, so that the file alone is the
            // whole database once the program has ended. Another program
            // still reading keeps the log; that is harmless.
            QSqlQuery q(db);
            q.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    openPath.clear();
    openServer.reset();
    openMode = OpenMode::ReadWrite;
    transactionDepth = 0;
    archiveAttached = false;
    lostSeen = false;
    commitCutOff = false;
}

QString Database::path() {
    return openPath;
}

QSqlDatabase Database::connection() {
    if (!isOpen())
        throw DbError(err::CannotOpenFile, "The database is not open.");
    return QSqlDatabase::database(connectionName, false);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    if (transactionDepth == 0)
        reconnectIfLost();
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(openServer ? serverSql(sql) : sql))
        throw errorFrom(q, sql);
    const QVariantList values = openServer ? serverParams(params) : params;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw errorFrom(q, sql);
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return next(q) ? q.value(0) : QVariant();
}

bool Database::next(QSqlQuery& q) {
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw errorFrom(q);
    return false;
}

QString Database::archivePath() {
    return QFileInfo(openPath).absoluteDir().filePath(archiveFileName);
}

namespace {

const TableDef& archivedTable(const QString& table) {
    const TableDef* t = Schema::instance().table(table);
    if (!t)
        throw DbError(err::NoSuchTable, QString("The table '%1' does not exist.").arg(table));
    return *t;
}

// The rows of t in the program's database that the archive holds with every
// field the same: the only ones that may be deleted from it.
QString heldUnchangedInArchive(const TableDef& t, bool server) {
    const QString here = (server ? "public." : "main.") + t.name;
    const QString there = (server ? QString(archiveSchema) : QString("arc")) + "." + t.name;
    const QString same = server ? " IS NOT DISTINCT FROM " : " IS ";
    QStringList tests;
    const QString key = t.keyColumn();
    for (const auto& f : t.fields)
        if (f.name != key)
            tests << QString("a.%1%2%3.%1").arg(f.name, same, here);
    return QString("EXISTS (SELECT 1 FROM %1 a WHERE a.%2 = %3.%2 AND %4)")
        .arg(there, key, here, tests.join(" AND "));
}

} // namespace

void Database::checkArchive() {
    if (openServer)
        return; // a schema of the same database, made with it
    const QString arc = archivePath();
    if (!QFileInfo::exists(arc))
        throw DbError(err::FileNotFound,
                      QString("Could not find the archive file '%1'. Nothing was archived.")
                          .arg(nativePath(arc)));
    if (archiveAttached && !sameFile(arc, archiveDevice, archiveInode)) {
        if (transactionDepth > 0)
            throw DbError(err::CannotOpenFile, QString("The archive file '%1' was replaced while "
                                                       "archiving. Nothing more was archived.")
                                                   .arg(nativePath(arc)));
        detachArchive();
    }
    if (archiveAttached)
        return;
    checkFile(arc);
    if (!QFileInfo(arc).isWritable())
        throw DbError(err::CannotOpenFile,
                      QString("The archive file '%1' is read-only. Nothing was archived.")
                          .arg(nativePath(arc)));
    exec("ATTACH DATABASE ? AS arc", {QFileInfo(arc).absoluteFilePath()});
    try {
        QSqlDatabase db = connection();
        refoldIndexes(db, "arc");
    } catch (const DbError&) {
        exec("DETACH DATABASE arc");
        throw;
    }
    struct stat st {};
    ::stat(QFile::encodeName(arc).constData(), &st);
    archiveDevice = st.st_dev;
    archiveInode = st.st_ino;
    archiveAttached = true;
}

int Database::appendToArchive(const QString& table, const QString& condition,
                              const QVariantList& params) {
    const TableDef& t = archivedTable(table);
    checkArchive();
    const bool server = openServer.has_value();
    const QString from = (server ? "public." : "main.") + t.name;
    QString sql =
        server ? QString("INSERT INTO %1.%2 (%3) SELECT %4 FROM %5")
                     .arg(archiveSchema, t.name, columnList(t), columnList(t, from + "."), from)
               : QString("INSERT OR IGNORE INTO arc.%1 (%2) SELECT %3 FROM %4")
                     .arg(t.name, columnList(t), columnList(t, from + "."), from);
    if (!condition.isEmpty())
        sql += " WHERE " + condition;
    if (server)
        sql += " ON CONFLICT DO NOTHING";
    return exec(sql, params).numRowsAffected();
}

qint64 Database::moveToArchive(const QString& table, const QString& condition,
                               const QVariantList& params, const std::function<void()>& afterCopy) {
    const TableDef& t = archivedTable(table);
    const bool server = openServer.has_value();
    const QString remove = QString("DELETE FROM %1%2 WHERE (%3) AND %4")
                               .arg(server ? "public." : "main.", t.name,
                                    condition.isEmpty() ? QString("1 = 1") : condition,
                                    heldUnchangedInArchive(t, server));
    qint64 removed = 0;
    const auto move = [&] {
        appendToArchive(table, condition, params);
        if (afterCopy)
            afterCopy();
        removed = exec(remove, params).numRowsAffected();
    };
    // A server's archive is a schema of the same database: one transaction
    // covers both steps. A file's copy is committed to Tour_arc.mdb before
    // anything is deleted, so a crash in between loses nothing.
    if (server)
        transaction(move);
    else
        move();
    return removed;
}

QString Database::tableIn(const QString& table, bool inArchive) {
    const bool server = openServer.has_value();
    if (inArchive)
        return (server ? QString(archiveSchema) : QString("arc")) + "." + archivedTable(table).name;
    return (server ? "public." : "main.") + archivedTable(table).name;
}

Database::LargeCache::LargeCache() {
    if (openServer)
        return; // the server's cache is its own
    checkArchive();
    for (const char* schema : {"main", "arc"}) {
        const QString name = schema;
        saved_.emplace_back(name, scalar(QString("PRAGMA %1.cache_size").arg(name)).toLongLong());
        exec(QString("PRAGMA %1.cache_size = -262144").arg(name));
    }
}

Database::LargeCache::~LargeCache() {
    for (const auto& [schema, size] : saved_) {
        try {
            exec(QString("PRAGMA %1.cache_size = %2").arg(schema).arg(size));
        } catch (const DbError&) {
            // The connection keeps the larger cache; nothing else is affected.
        }
    }
}

void Database::detachArchive() {
    if (!archiveAttached || openServer)
        return;
    exec("DETACH DATABASE arc");
    archiveAttached = false;
}

qint64 Database::reserveCounter(const QString& table) {
    const TableDef* t = Schema::instance().table(table);
    if (!t || !t->counter())
        throw DbError(err::NoSuchTable, QString("The table '%1' has no counter.").arg(table));
    if (openServer) {
        // A sequence hands each number out once, whatever becomes of the
        // transaction that asked for it.
        return scalar("SELECT nextval(pg_get_serial_sequence(?, ?))",
                      {t->name.toLower(), t->counter()->name.toLower()})
            .toLongLong();
    }
    qint64 next = 0;
    transaction([&] {
        const QVariant seq = scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {t->name});
        const QVariant maxKey =
            scalar(QString("SELECT max(%1) FROM %2").arg(t->counter()->name, t->name));
        next = std::max(seq.isNull() ? 0 : seq.toLongLong(),
                        maxKey.isNull() ? 0 : maxKey.toLongLong()) +
               1;
        if (seq.isNull())
            exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {t->name, next});
        else if (exec("UPDATE sqlite_sequence SET seq = ? WHERE name = ?", {next, t->name})
                     .numRowsAffected() != 1)
            throw DbError(err::GeneralFailure,
                          QString("The counter of '%1' could not be reserved.").arg(t->name));
    });
    return next;
}

void Database::catchUpCounters() {
    if (!openServer)
        return;
    for (const TableDef& t : Schema::instance().tables()) {
        if (!t.counter())
            continue;
        const QString seq = scalar("SELECT pg_get_serial_sequence(?, ?)",
                                   {t.name.toLower(), t.counter()->name.toLower()})
                                .toString();
        const qint64 top =
            scalar(QString("SELECT max(%1) FROM %2").arg(t.counter()->name, t.name)).toLongLong();
        const qint64 handedOut =
            scalar("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM " + seq)
                .toLongLong();
        if (top > handedOut)
            exec("SELECT setval(?, ?)", {seq, top});
    }
}

namespace {

// Transaction control: never prepared (the server cannot prepare it).
void control(const QString& sql) {
    QSqlQuery q(Database::connection());
    if (!q.exec(sql))
        throw Database::errorFrom(q, sql);
}

} // namespace

void Database::begin() {
    if (transactionDepth == 0) {
        reconnectIfLost();
        commitCutOff = false;
        control(openServer ? "BEGIN" : "BEGIN IMMEDIATE");
    } else
        control(QString("SAVEPOINT sp%1").arg(transactionDepth));
    ++transactionDepth;
}

void Database::commit() {
    --transactionDepth;
    if (transactionDepth == 0) {
        try {
            control("COMMIT");
        } catch (const DbError&) {
            // Cut off on its way, the COMMIT may have been carried out or not.
            commitCutOff = connectionLost();
            throw;
        }
    } else
        control(QString("RELEASE sp%1").arg(transactionDepth));
}

void Database::rollback() {
    --transactionDepth;
    try {
        if (transactionDepth == 0) {
            control("ROLLBACK");
        } else {
            control(QString("ROLLBACK TO sp%1").arg(transactionDepth));
            control(QString("RELEASE sp%1").arg(transactionDepth));
        }
    } catch (const DbError&) {
        // SQLite may already have rolled back by itself (for example after a
        // full disk); there is nothing left to undo.
    }
}

bool Database::inTransaction() {
    return transactionDepth > 0;
}

bool Database::connectionLost() {
    if (!openServer || !isOpen())
        return false;
    return lostSeen || !QSqlDatabase::database(connectionName, false).isOpen();
}

bool Database::commitOutcomeUnknown() {
    return commitCutOff;
}

void Database::setReconnectNotice(std::function<void()> notice) {
    reconnectNotice = std::move(notice);
}

bool Database::reconnectIfLost() {
    if (transactionDepth > 0 || !connectionLost())
        return false;
    const ServerAddress server = *openServer;
    {
        QSqlDatabase old = QSqlDatabase::database(connectionName, false);
        old.close();
    }
    // A new connection with a driver of its own: the statements that cursors
    // keep prepared belonged to the old one, and they see it is gone.
    QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    try {
        openServerConnection(db, server);
        if (openMode == OpenMode::ReadOnly) {
            QSqlQuery q(db);
            if (!q.exec("SET default_transaction_read_only = on"))
                throw serverError(q.lastError(), server.describe());
        }
    } catch (const DbError&) {
        // Left added but closed: still lost, and tried again next time.
        const QString reason = db.lastError().isValid()
                                   ? db.lastError().databaseText().section('\n', 0, 0).trimmed()
                                   : QString();
        db.close();
        lostSeen = true;
        if (reason.isEmpty())
            throw;
        throw lostConnectionError(server.describe(), reason);
    }
    lostSeen = false;
    commitCutOff = false;
    if (reconnectNotice)
        reconnectNotice();
    return true;
}

DbError Database::errorFrom(const QSqlQuery& q, const QString& context) {
    Q_UNUSED(context); // our own SQL, not worth showing to the user
    return errorOn(q, openPath);
}

DbError Database::errorFromCode(int code, const QString& text, const QString& file) {
    const QString where = file.isEmpty() ? QString("the database") : "'" + nativePath(file) + "'";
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

#include "Database.h"

#include "CaseFolding.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <sys/stat.h>

namespace dalvoria::data {

namespace {

constexpr char connectionName[] = "dalvoria";
constexpr int applicationId = 0x44616C76; // "Dalv"

QString openPath;
int transactionDepth = 0;
bool archiveAttached = false;
// The attached archive file's identity: a file replaced or deleted since it
// was attached must not go on receiving rows through the old handle.
dev_t archiveDevice = 0;
ino_t archiveInode = 0;

bool sameFile(const QString& path, dev_t dev, ino_t ino) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
}

QString nativePath(const QString& p) { return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath()); }

// A short-lived connection of its own, removed when it goes out of scope.
class ScratchConnection {
public:
    ScratchConnection(const QString& path, bool readOnly) {
        name_ = "dalvoria-scratch-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        db_ = QSqlDatabase::addDatabase("QSQLITE", name_);
        db_.setDatabaseName(path);
        if (readOnly)
            db_.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db_.open())
            throw DbError(err::CannotOpenFile,
                          QString("Cannot open '%1': %2").arg(nativePath(path), db_.lastError().text()));
    }
    ~ScratchConnection() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

void execOn(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Database::errorFrom(q, sql);
}

void applyPragmas(QSqlDatabase& db) {
    execOn(db, "PRAGMA journal_mode=DELETE");
    execOn(db, "PRAGMA synchronous=FULL");
    execOn(db, "PRAGMA foreign_keys=OFF");
}

QString notOurs(const QString& path, const QString& why) {
    return QString("'%1' is not a Dalvoria database (%2). The file was left as it is.")
        .arg(nativePath(path), why);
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

QString resolveDataDirectory(const QString& given, const QString& programDir, const QString& perUserDir) {
    if (!given.isEmpty())
        return QDir(given).absolutePath();
    if (QFileInfo::exists(QDir(programDir).filePath(mainFileName)))
        return QDir(programDir).absolutePath();
    return QDir(perUserDir).absolutePath();
}

void Database::checkFile(const QString& path) {
    QFileInfo info(path);
    if (!info.exists())
        throw DbError(err::FileNotFound, QString("Could not find file '%1'.").arg(nativePath(path)));
    if (!info.isFile())
        throw DbError(err::UnrecognizedDatabase, notOurs(path, "it is not a file"));
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(err::CannotOpenFile,
                          QString("Cannot read '%1': %2").arg(nativePath(path), f.errorString()));
        const QByteArray header = f.read(16);
        if (header != QByteArray("SQLite format 3\0", 16))
            throw DbError(err::UnrecognizedDatabase, notOurs(path, "unrecognized database format"));
    }
    ScratchConnection c(path, true);
    QSqlQuery q(c.db());
    if (!q.exec("PRAGMA user_version") || !q.next())
        throw DbError(err::UnrecognizedDatabase, notOurs(path, q.lastError().text()));
    if (q.value(0).toInt() > Schema::version)
        throw DbError(err::UnrecognizedDatabase,
                      QString("'%1' was written by a newer version of Dalvoria (schema %2; this "
                              "program knows schema %3). The file was left as it is.")
                          .arg(nativePath(path))
                          .arg(q.value(0).toInt())
                          .arg(Schema::version));
    for (const TableDef& t : Schema::instance().tables()) {
        QSqlRecord rec = c.db().record(t.name);
        if (rec.isEmpty())
            throw DbError(err::UnrecognizedDatabase, notOurs(path, "table " + t.name + " is missing"));
        for (const auto& f : t.fields)
            if (rec.indexOf(f.name) < 0)
                throw DbError(err::UnrecognizedDatabase,
                              notOurs(path, "field " + t.name + "." + f.name + " is missing"));
    }
}

void Database::open(const QString& path) {
    close();
    checkFile(path);
    QFileInfo info(path);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        throw DbError(err::CannotOpenFile,
                      QString("Cannot open '%1' for changes: the file or its folder is read-only. "
                              "Dalvoria needs to write the database and its journal beside it.")
                          .arg(nativePath(path)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        QString why;
        if (!db.open())
            why = db.lastError().text();
        else
            try {
                applyPragmas(db);
                useCaseFolding(db);
            } catch (const DbError& e) {
                why = e.description();
            }
        if (!why.isEmpty()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DbError(err::CannotOpenFile, QString("Cannot open '%1': %2").arg(nativePath(path), why));
        }
    }
    openPath = info.absoluteFilePath();
    transactionDepth = 0;
    archiveAttached = false;
    try {
        ensureRowCounts();
        ensureIndexes();
    } catch (...) {
        close();
        throw;
    }
}

void Database::ensureIndexes() {
    // A database made by an earlier build lacks the indexes added since.
    transaction([] {
        for (const QString& sql : Schema::instance().createStatements())
            if (sql.startsWith("CREATE INDEX IF NOT EXISTS"))
                exec(sql);
    });
}

void Database::ensureRowCounts() {
    if (!scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {Schema::rowCountTable})
             .isNull())
        return;
    transaction([] {
        for (const QString& sql : Schema::instance().rowCountStatements())
            exec(sql);
    });
}

qint64 Database::rowCount(const QString& table) {
    return scalar(QString("SELECT n FROM %1 WHERE tableName = ?").arg(Schema::rowCountTable), {table}).toLongLong();
}

void Database::createFile(const QString& path, bool withCompany) {
    if (QFileInfo::exists(path))
        throw DbError(err::FileExists, QString("'%1' already exists.").arg(nativePath(path)));
    // Build under a temporary name and rename at the end, so that a crash
    // never leaves a half-made database under the real name.
    const QString tmp = path + ".new";
    QFile::remove(tmp);
    try {
        ScratchConnection c(tmp, false);
        applyPragmas(c.db());
        execOn(c.db(), "BEGIN");
        for (const QString& sql : Schema::instance().createStatements())
            execOn(c.db(), sql);
        if (withCompany)
            execOn(c.db(), "INSERT INTO Company (cSetting, cResDescrip) VALUES ('eeeeeeeeeeeeee', 'Additional:')");
        execOn(c.db(), QString("PRAGMA user_version = %1").arg(Schema::version));
        execOn(c.db(), QString("PRAGMA application_id = %1").arg(applicationId));
        execOn(c.db(), "COMMIT");
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        throw DbError(err::CannotOpenFile, QString("Cannot create '%1'.").arg(nativePath(path)));
    }
}

void Database::createFresh(const QString& dir) {
    QDir d(dir);
    if (!d.exists() && !QDir().mkpath(d.absolutePath()))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot create the folder '%1'.").arg(nativePath(d.absolutePath())));
    const QString main = d.filePath(mainFileName);
    if (QFileInfo::exists(main))
        throw DbError(err::FileExists,
                      QString("'%1' already exists; nothing was changed.").arg(nativePath(main)));
    if (!QFileInfo(d.absolutePath()).isWritable())
        throw DbError(err::CannotOpenFile,
                      QString("Cannot create '%1': the folder is read-only.").arg(nativePath(main)));
    createFile(main, true);
    const QString arc = d.filePath(archiveFileName);
    if (!QFileInfo::exists(arc))
        createFile(arc, false);
}

bool Database::isOpen() { return !openPath.isEmpty() && QSqlDatabase::contains(connectionName); }

void Database::close() {
    if (!QSqlDatabase::contains(connectionName)) {
        openPath.clear();
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    openPath.clear();
    transactionDepth = 0;
    archiveAttached = false;
}

QString Database::path() { return openPath; }

QSqlDatabase Database::connection() {
    if (!isOpen())
        throw DbError(err::CannotOpenFile, "The database is not open.");
    return QSqlDatabase::database(connectionName, false);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorFrom(q, sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw errorFrom(q, sql);
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QString Database::archivePath() {
    return QFileInfo(openPath).absoluteDir().filePath(archiveFileName);
}

int Database::appendToArchive(const QString& table, const QString& condition, const QVariantList& params) {
    const TableDef* t = Schema::instance().table(table);
    if (!t)
        throw DbError(err::NoSuchTable, QString("The table '%1' does not exist.").arg(table));
    const QString arc = archivePath();
    if (!QFileInfo::exists(arc))
        throw DbError(err::FileNotFound,
                      QString("Could not find the archive file '%1'. Nothing was archived.").arg(nativePath(arc)));
    if (archiveAttached && !sameFile(arc, archiveDevice, archiveInode)) {
        if (transactionDepth > 0)
            throw DbError(err::CannotOpenFile,
                          QString("The archive file '%1' was replaced while archiving. Nothing more was archived.")
                              .arg(nativePath(arc)));
        detachArchive();
    }
    if (!archiveAttached) {
        checkFile(arc);
        if (!QFileInfo(arc).isWritable())
            throw DbError(err::CannotOpenFile,
                          QString("The archive file '%1' is read-only. Nothing was archived.").arg(nativePath(arc)));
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
    QString sql = QString("INSERT OR IGNORE INTO arc.%1 (%2) SELECT %3 FROM main.%1")
                      .arg(t->name, columnList(*t), columnList(*t, "main." + t->name + "."));
    if (!condition.isEmpty())
        sql += " WHERE " + condition;
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
}

void Database::detachArchive() {
    if (!archiveAttached)
        return;
    exec("DETACH DATABASE arc");
    archiveAttached = false;
}

qint64 Database::reserveCounter(const QString& table) {
    const TableDef* t = Schema::instance().table(table);
    if (!t || !t->counter())
        throw DbError(err::NoSuchTable, QString("The table '%1' has no counter.").arg(table));
    qint64 next = 0;
    transaction([&] {
        const QVariant seq = scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {t->name});
        const QVariant maxKey = scalar(QString("SELECT max(%1) FROM %2").arg(t->counter()->name, t->name));
        next = std::max(seq.isNull() ? 0 : seq.toLongLong(), maxKey.isNull() ? 0 : maxKey.toLongLong()) + 1;
        if (seq.isNull())
            exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {t->name, next});
        else
            exec("UPDATE sqlite_sequence SET seq = ? WHERE name = ?", {next, t->name});
    });
    return next;
}

void Database::begin() {
    if (transactionDepth == 0)
        exec("BEGIN IMMEDIATE");
    else
        exec(QString("SAVEPOINT sp%1").arg(transactionDepth));
    ++transactionDepth;
}

void Database::commit() {
    --transactionDepth;
    if (transactionDepth == 0)
        exec("COMMIT");
    else
        exec(QString("RELEASE sp%1").arg(transactionDepth));
}

void Database::rollback() {
    --transactionDepth;
    try {
        if (transactionDepth == 0) {
            exec("ROLLBACK");
        } else {
            exec(QString("ROLLBACK TO sp%1").arg(transactionDepth));
            exec(QString("RELEASE sp%1").arg(transactionDepth));
        }
    } catch (const DbError&) {
        // SQLite may already have rolled back by itself (for example after a
        // full disk); there is nothing left to undo.
    }
}

DbError Database::errorFrom(const QSqlQuery& q, const QString& context) {
    const QString text = q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                : q.lastError().databaseText();
    const QString lower = text.toLower();
    int number = err::GeneralFailure;
    if (lower.contains("no such table"))
        number = err::NoSuchTable;
    else if (lower.contains("not null constraint"))
        number = err::RequiredFieldEmpty;
    else if (lower.contains("check constraint") || lower.contains("datatype mismatch"))
        number = err::ValueCannotBeStored;
    else if (lower.contains("syntax error") || lower.contains("no such column") ||
             lower.contains("unrecognized token") || lower.contains("incomplete input"))
        number = err::SyntaxError;
    else if (lower.contains("readonly") || lower.contains("read-only") || lower.contains("unable to open"))
        number = err::CannotOpenFile;
    Q_UNUSED(context);
    return DbError(number, text);
}

} // namespace dalvoria::data

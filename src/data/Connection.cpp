#include "Connection.h"

#include "CaseFolding.h"
#include "ChangeWatch.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "History.h"
#include "Migrations.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <sys/stat.h>

namespace dalvoria::data {

using files::nativePath;

namespace {

bool sameFile(const QString& path, dev_t dev, ino_t ino) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == dev &&
           st.st_ino == ino;
}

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

QString columnList(const TableDef& t, const QString& prefix = {}) {
    QStringList cols;
    if (!t.counter())
        cols << prefix + "rowid";
    for (const auto& f : t.fields)
        cols << prefix + f.name;
    return cols.join(", ");
}

} // namespace

Connection::Connection(const QString& qtName)
    : qtName_(qtName.isEmpty()
                  ? "dalvoria-connection-" + QUuid::createUuid().toString(QUuid::WithoutBraces)
                  : qtName) {}

Connection::~Connection() {
    close();
}

bool Connection::isOpen() const {
    return !path_.isEmpty() && QSqlDatabase::contains(qtName_);
}

bool Connection::isOpenOn(const QString& path) const {
    return isOpen() && QFileInfo(path_).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

QSqlDatabase Connection::database() const {
    if (!isOpen())
        throw DbError(err::CannotOpenFile, "The database is not open.");
    return QSqlDatabase::database(qtName_, false);
}

DbError Connection::errorOn(const QSqlQuery& q, const QString& file) {
    if (server_) {
        const QString where = server_->describe();
        if (q.driver() && q.driver() == QSqlDatabase::database(qtName_, false).driver()) {
            // A connection that libpq found broken refuses every statement
            // before it is sent, with no error of its own.
            const bool closed = !q.driver()->isOpen();
            if (closed || isLostConnection(q.lastError()))
                lostSeen_ = true;
            if (closed && !q.lastError().isValid())
                return lostConnectionError(where, connectionMessage(q.driver()));
        }
        return serverError(q.lastError(), where);
    }
    return Database::errorFromCode(files::resultCodeOf(q.lastError(), q.driver()),
                                   files::engineText(q.lastError()), file);
}

DbError Connection::errorFrom(const QSqlQuery& q, const QString& context) {
    Q_UNUSED(context); // our own SQL, not worth showing to the user
    return errorOn(q, path_);
}

void Connection::dropKept() {
    kept_.clear();
    pendingHistory_.clear();
    savepointMarks_.clear();
}

void Connection::discard() {
    dropKept();
    {
        QSqlDatabase db = QSqlDatabase::database(qtName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(qtName_);
}

void Connection::openOnServer(const QString& path, const ServerAddress& server, OpenMode mode) {
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", qtName_);
        openServerConnection(db, server);
        const int version = files::judgeServer(db, server);
        if (mode == OpenMode::ReadOnly) {
            QSqlQuery q(db);
            if (!q.exec("SET default_transaction_read_only = on"))
                throw serverError(q.lastError(), server.describe());
        } else if (version < knownSchemaVersion()) {
            migrateServer(db, server, version);
        }
    } catch (...) {
        discard();
        throw;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    server_ = server;
    mode_ = mode;
    transactionDepth_ = 0;
    archiveAttached_ = false;
    rowCountsPresent_ = true;
}

void Connection::open(const QString& path, OpenMode mode) {
    close();
    clearMigrationsDone();
    if (const auto server = files::serverFor(path)) {
        openOnServer(path, *server, mode);
        return;
    }
    openFile(path, mode);
}

// The first read rolls back a hot journal; then the file is judged before
// anything of ours is written to it, and an older one is migrated before
// anything else is (the journal mode included), so that a failed migration
// leaves it byte for byte as it was.
void Connection::prepareFile(QSqlDatabase& db, const QString& path, OpenMode mode, bool hot) {
    const int version = files::judge(db, path, hot, *this);
    if (mode == OpenMode::ReadWrite) {
        if (version < knownSchemaVersion())
            migrateFile(db, path, version);
        migrateArchiveBeside(path);
    }
    if (mode == OpenMode::ReadOnly) {
        files::execOn(db, "PRAGMA query_only = 1", *this);
    } else {
        // The write-ahead log: one synchronous write per save instead of
        // about three, and readers never wait for a writer.
        QSqlQuery jm(db);
        if (!jm.exec("PRAGMA journal_mode") || !jm.next())
            throw errorOn(jm, path);
        const bool wal = jm.value(0).toString().compare("wal", Qt::CaseInsensitive) == 0;
        jm.finish();
        if (!wal)
            files::execOn(db, "PRAGMA journal_mode = WAL", *this);
        files::execOn(db, "PRAGMA synchronous = FULL", *this);
    }
    files::execOn(db, "PRAGMA foreign_keys = OFF", *this);
    // Letters of every alphabet fold alike on every connection; indexes
    // built under another folding are rebuilt only where the file may be
    // written.
    registerCaseFolding(db);
    if (mode == OpenMode::ReadWrite)
        refoldIndexes(db);
}

void Connection::openFile(const QString& path, OpenMode mode) {
    files::checkHeader(path);
    QFileInfo info(path);
    const bool writable = files::writableHere(path);
    if (mode == OpenMode::ReadWrite && !writable)
        throw DbError(err::CannotOpenFile,
                      QString("Cannot open '%1' for changes: the file or its folder is read-only. "
                              "Dalvoria needs to write the database and its journal beside it.")
                          .arg(nativePath(path)));
    const bool hot = files::hasHotJournal(path);
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", qtName_);
        files::openConnection(db, path, writable, this);
        prepareFile(db, path, mode, hot);
    } catch (...) {
        discard();
        throw;
    }
    path_ = info.absoluteFilePath();
    mode_ = mode;
    transactionDepth_ = 0;
    archiveAttached_ = false;
    try {
        rowCountsPresent_ =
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

void Connection::migrateArchiveBeside(const QString& path) {
    // Tour_arc.mdb mirrors Tour.mdb's tables and is judged alike, so it is
    // brought up with it; one that may not be written is left until it may
    // (it is read as it is until then).
    const QString arc = QFileInfo(path).absoluteDir().filePath(archiveFileName);
    if (!QFileInfo(arc).isFile() || !files::writableHere(arc))
        return;
    files::checkHeader(arc);
    files::ScratchConnection c(arc, true);
    QSqlQuery q(c.db());
    if (!q.exec("PRAGMA user_version") || !q.next())
        throw errorOn(q, arc);
    const int version = q.value(0).toInt();
    q.finish();
    if (version >= knownSchemaVersion())
        return;
    migrateFile(c.db(), arc, files::judge(c.db(), arc, files::hasHotJournal(arc), *this));
}

void Connection::ensureIndexes() {
    if (server_)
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

void Connection::ensureRowCounts() {
    if (mode_ == OpenMode::ReadOnly || server_)
        return;
    if (!scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?",
                {Schema::rowCountTable})
             .isNull())
        return;
    transaction([this] {
        for (const QString& sql : Schema::instance().rowCountStatements())
            exec(sql);
    });
    rowCountsPresent_ = true;
}

qint64 Connection::rowCount(const QString& table) {
    if (!rowCountsPresent_) {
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

QString Connection::changeStamp() {
    // The server's snapshot names every transaction that has written and
    // not ended, and the next to come: one that commits, or begins to write,
    // changes it. SQLite's data_version tells others' commits to the file,
    // total_changes this connection's own.
    if (server_)
        return scalar("SELECT pg_current_snapshot()::text").toString();
    return scalar("SELECT total_changes() || ':' || (SELECT data_version FROM pragma_data_version)")
        .toString();
}

QString Connection::serverRelease() const {
    if (!server_ || !isOpen())
        return {};
    QSqlQuery q(database());
    if (!q.exec("SHOW server_version") || !q.next())
        return {};
    // "15.18 (Debian 15.18-0+deb12u1)": the release is the first word.
    return "PostgreSQL " + q.value(0).toString().section(' ', 0, 0);
}

void Connection::close() {
    dropKept();
    if (!QSqlDatabase::contains(qtName_)) {
        path_.clear();
        server_.reset();
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(qtName_, false);
        if (db.isOpen() && mode_ == OpenMode::ReadWrite && !path_.isEmpty() && !server_) {
            // Folds the log back into Tour.mdb, so that the file alone is the
            // whole database once the program has ended. Another program
            // still reading keeps the log; that is harmless.
            QSqlQuery q(db);
            q.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(qtName_);
    path_.clear();
    server_.reset();
    mode_ = OpenMode::ReadWrite;
    transactionDepth_ = 0;
    archiveAttached_ = false;
    lostSeen_ = false;
    commitCutOff_ = false;
}

QSqlQuery Connection::exec(const QString& sql, const QVariantList& params) {
    if (transactionDepth_ == 0)
        reconnectIfLost();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(server_ ? serverSql(sql) : sql))
        throw errorFrom(q, sql);
    const QVariantList values = server_ ? serverParams(params) : params;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw errorFrom(q, sql);
    return q;
}

void Connection::execKept(const QString& sql, const QVariantList& params) {
    if (transactionDepth_ == 0)
        reconnectIfLost();
    auto it = kept_.find(sql);
    if (it == kept_.end()) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!q.prepare(server_ ? serverSql(sql) : sql))
            throw errorFrom(q, sql);
        it = kept_.insert(sql, q);
    }
    QSqlQuery& q = *it;
    const QVariantList values = server_ ? serverParams(params) : params;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    const bool ran = q.exec();
    if (!ran) {
        const DbError e = errorFrom(q, sql);
        kept_.erase(it);
        throw e;
    }
    // Reset, still prepared: a statement left running would hold up the COMMIT.
    q.finish();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return next(q) ? q.value(0) : QVariant();
}

bool Connection::next(QSqlQuery& q) {
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw errorFrom(q);
    return false;
}

QString Connection::archivePath() const {
    return QFileInfo(path_).absoluteDir().filePath(archiveFileName);
}

void Connection::checkArchive() {
    if (server_)
        return; // a schema of the same database, made with it
    const QString arc = archivePath();
    if (!QFileInfo::exists(arc))
        throw DbError(err::FileNotFound,
                      QString("Could not find the archive file '%1'. Nothing was archived.")
                          .arg(nativePath(arc)));
    if (archiveAttached_ && !sameFile(arc, archiveDevice_, archiveInode_)) {
        if (transactionDepth_ > 0)
            throw DbError(err::CannotOpenFile, QString("The archive file '%1' was replaced while "
                                                       "archiving. Nothing more was archived.")
                                                   .arg(nativePath(arc)));
        detachArchive();
    }
    if (!archiveAttached_)
        attachArchive(arc);
}

void Connection::attachArchive(const QString& arc) {
    Database::checkFile(arc);
    // A reader (reports, statements) reads the archive as it lies, as it
    // reads Tour.mdb: it neither needs it writable nor rebuilds its indexes.
    const bool reader = mode_ == OpenMode::ReadOnly;
    if (!reader && !QFileInfo(arc).isWritable())
        throw DbError(err::CannotOpenFile,
                      QString("The archive file '%1' is read-only. Nothing was archived.")
                          .arg(nativePath(arc)));
    exec("ATTACH DATABASE ? AS arc", {QFileInfo(arc).absoluteFilePath()});
    try {
        QSqlDatabase db = database();
        if (!reader)
            refoldIndexes(db, "arc");
    } catch (const DbError&) {
        exec("DETACH DATABASE arc");
        throw;
    }
    struct stat st {};
    ::stat(QFile::encodeName(arc).constData(), &st);
    archiveDevice_ = st.st_dev;
    archiveInode_ = st.st_ino;
    archiveAttached_ = true;
}

int Connection::appendToArchive(const QString& table, const QString& condition,
                                const QVariantList& params) {
    const TableDef& t = archivedTable(table);
    checkArchive();
    const bool server = server_.has_value();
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

qint64 Connection::moveToArchive(const QString& table, const QString& condition,
                                 const QVariantList& params,
                                 const std::function<void()>& afterCopy) {
    const TableDef& t = archivedTable(table);
    const bool server = server_.has_value();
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

QString Connection::tableIn(const QString& table, bool inArchive) const {
    const bool server = server_.has_value();
    if (inArchive)
        return (server ? QString(archiveSchema) : QString("arc")) + "." + archivedTable(table).name;
    return (server ? "public." : "main.") + archivedTable(table).name;
}

void Connection::detachArchive() {
    if (!archiveAttached_ || server_)
        return;
    exec("DETACH DATABASE arc");
    archiveAttached_ = false;
}

qint64 Connection::reserveCounter(const QString& table) {
    const TableDef* t = Schema::instance().table(table);
    if (!t || !t->counter())
        throw DbError(err::NoSuchTable, QString("The table '%1' has no counter.").arg(table));
    if (server_) {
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

void Connection::catchUpCounters() {
    if (!server_)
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

// Transaction control: never prepared (the server cannot prepare it).
void Connection::control(const QString& sql) {
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw errorFrom(q, sql);
}

void Connection::begin() {
    if (transactionDepth_ == 0) {
        reconnectIfLost();
        commitCutOff_ = false;
        pendingHistory_.clear();
        savepointMarks_.clear();
        control(server_ ? "BEGIN" : "BEGIN IMMEDIATE");
    } else {
        control(QString("SAVEPOINT sp%1").arg(transactionDepth_));
        savepointMarks_.push_back(pendingHistory_.size());
    }
    ++transactionDepth_;
}

void Connection::commit() {
    if (transactionDepth_ == 1 && !pendingHistory_.empty()) {
        // The entries go in with the change or not at all.
        try {
            history::writePending(*this);
        } catch (...) {
            rollback();
            throw;
        }
    }
    if (transactionDepth_ > 1 && !savepointMarks_.empty())
        savepointMarks_.pop_back();
    --transactionDepth_;
    if (transactionDepth_ == 0) {
        try {
            // Other clerks' windows learn of the save from the server with
            // the data itself: a notification goes out only if this commits.
            if (server_ && mode_ == OpenMode::ReadWrite)
                control(QString("NOTIFY ") + ChangeWatch::channel);
            control("COMMIT");
        } catch (const DbError&) {
            // Cut off on its way, the COMMIT may have been carried out or not.
            commitCutOff_ = connectionLost();
            throw;
        }
        ChangeWatch::committedHere();
    } else
        control(QString("RELEASE sp%1").arg(transactionDepth_));
}

void Connection::rollback() {
    if (transactionDepth_ <= 0)
        return; // rolled back already, by the commit that failed
    if (transactionDepth_ <= 1) {
        pendingHistory_.clear();
        savepointMarks_.clear();
    } else if (!savepointMarks_.empty()) {
        pendingHistory_.resize(savepointMarks_.back());
        savepointMarks_.pop_back();
    }
    --transactionDepth_;
    try {
        if (transactionDepth_ == 0) {
            control("ROLLBACK");
        } else {
            control(QString("ROLLBACK TO sp%1").arg(transactionDepth_));
            control(QString("RELEASE sp%1").arg(transactionDepth_));
        }
    } catch (const DbError&) {
        // SQLite may already have rolled back by itself (for example after a
        // full disk); there is nothing left to undo.
    }
}

bool Connection::connectionLost() const {
    if (!server_ || !isOpen())
        return false;
    return lostSeen_ || !QSqlDatabase::database(qtName_, false).isOpen();
}

bool Connection::reconnectIfLost() {
    if (transactionDepth_ > 0 || !connectionLost())
        return false;
    const ServerAddress server = *server_;
    {
        QSqlDatabase old = QSqlDatabase::database(qtName_, false);
        old.close();
    }
    // A new connection with a driver of its own: the statements that cursors
    // keep prepared belonged to the old one, and they see it is gone.
    dropKept();
    QSqlDatabase::removeDatabase(qtName_);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", qtName_);
    try {
        openServerConnection(db, server);
        if (mode_ == OpenMode::ReadOnly) {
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
        lostSeen_ = true;
        if (reason.isEmpty())
            throw;
        throw lostConnectionError(server.describe(), reason);
    }
    lostSeen_ = false;
    commitCutOff_ = false;
    if (reconnectNotice_)
        reconnectNotice_();
    return true;
}

} // namespace dalvoria::data

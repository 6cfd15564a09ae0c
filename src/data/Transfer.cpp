/*
 * Moves a database by reading the source table by table in key order, inserting the rows into the
 * target and hashing the values as they pass. transferData makes its refusals first, opens the
 * connections and wraps copyAll in the target's transaction. copyAll fills the main tables and
 * their counters, then the archive tables, and has checkCopies read the target back against the
 * hashes. A server keeps both halves on one connection, told apart by a schema prefix; files use
 * two connections and an empty prefix. Files are committed and closed before they get their real
 * names.
 */
#include "Transfer.h"

#include "CaseFolding.h"
#include "Database.h"
#include "FileModes.h"
#include "Migrations.h"
#include "Schema.h"
#include "Server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace dalvoria::data {

namespace {

QString native(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

bool isServer(const QSqlDatabase& db) {
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

// The mask drops SQLite's extended detail and keeps the primary code: 266, a read error, becomes
// 10, while 13 stays 13. The engine is tested first, because a server's codes mean other things.
DbError failure(const QSqlQuery& q, const QString& where) {
    // SQLite's result code 13: the disk is full.
    const bool full = q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite &&
                      (q.lastError().nativeErrorCode().toInt() & 0xff) == 13;
    return DbError(full ? err::DiskFull : err::GeneralFailure,
                   QString("The transfer failed on %1: %2. The target was left as it was.")
                       .arg(where, full ? QString("the disk is full") : q.lastError().text()));
}

// A scratch copy of the target and what SQLite keeps beside it; a journal
// left from an earlier run would otherwise be taken for the new file's.
void removeScratch(const QString& path) {
    // With an empty path the suffixes alone would name files such as "-wal" in the current
    // directory.
    if (path.isEmpty())
        return;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A connection that is closed and removed with the object.
class CopyConnection {
public:
    // Qt lists connections by name, and adding a name again replaces the earlier connection, so
    // the four objects of a transfer get a random name apiece.
    CopyConnection() : name_("dalvoria-transfer-" + QUuid::createUuid().toString(QUuid::Id128)) {}
    ~CopyConnection() {
        // db_ is reset before the name is removed, because Qt wants the last handle on a
        // connection gone by then. Queries on it must have ended too; the helpers below keep
        // theirs as locals.
        if (db_.isValid()) {
            db_.close();
            db_ = QSqlDatabase();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    const QString& name() const { return name_; }
    QSqlDatabase db_;

private:
    QString name_;
};

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params,
              const QString& where) {
    QSqlQuery q(db);
    // Has to be set before the query runs. Rows already read need not be cached then, which counts
    // when a whole table is read.
    q.setForwardOnly(true);
    if (!Database::prepare(q, sql))
        throw failure(q, where);
    Database::bind(q, params);
    if (!q.exec())
        throw failure(q, where);
    return q;
}

// Key first, then the fields in schema order without counters. copyTable, checksumOf and typeAt
// count positions by this order, so a change here must be made there too.
QString columns(const TableDef& t) {
    QStringList c;
    c << t.keyColumn();
    for (const FieldDef& f : t.fields)
        if (f.type != FieldType::Counter)
            c << f.name;
    return c.join(", ");
}

// One value in a form both engines give alike: whole numbers as digits,
// other numbers to the last bit, text as it is.
void addToChecksum(QCryptographicHash& h, const QVariant& v, FieldType type) {
    if (v.isNull()) {
        // NULL gets a mark no value can produce, since the others start with the digits of their
        // length; an empty text gives "0:".
        h.addData(QByteArrayView("\x01N", 2));
        return;
    }
    QByteArray b;
    switch (type) {
    case FieldType::Number:
        // 17 significant digits are enough to tell any two doubles apart.
        b = QByteArray::number(v.toDouble(), 'g', 17);
        break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Text:
        b = v.toString().toUtf8();
        break;
    default:
        // A true from one engine and a 1 from the other both become "1".
        b = QByteArray::number(v.toLongLong());
    }
    // The length in front keeps neighbours apart: "ab" and "c" give 2:ab1:c, while "a" and "bc"
    // give 1:a2:bc.
    h.addData(QByteArray::number(b.size()) + ':' + b);
}

// Maps a position in columns() back to its type. With the fields Counter, Text, Number, column 1
// is the Text and column 2 the Number, as the counter is passed over without being counted.
FieldType typeAt(const TableDef& t, int column) {
    if (column == 0)
        return FieldType::Long; // the key
    int i = 0;
    for (const FieldDef& f : t.fields)
        if (f.type != FieldType::Counter && ++i == column)
            return f.type;
    return FieldType::Text;
}

// The counter's next value as the source would hand it out, minus one.
qint64 counterOf(QSqlDatabase& db, const TableDef& t, const QString& schemaPrefix,
                 const QString& where) {
    if (isServer(db)) {
        if (!schemaPrefix.isEmpty())
            return 0; // the archive's keys come from the main tables
        // PostgreSQL stores unquoted names in lower case, and the column argument of this function
        // is matched exactly as given, hence toLower.
        QSqlQuery q = run(db, "SELECT pg_get_serial_sequence(?, ?)",
                          {t.name.toLower(), t.counter()->name.toLower()}, where);
        q.next();
        const QString seq = q.value(0).toString();
        // A sequence not used yet already shows its first number as last_value, with is_called
        // false, so it counts as 0 here. Its name is joined into the text because a relation
        // cannot be a bound parameter.
        QSqlQuery v =
            run(db, "SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM " + seq, {}, where);
        return v.next() ? v.value(0).toLongLong() : 0;
    }
    QSqlQuery q = run(db, "SELECT seq FROM sqlite_sequence WHERE name = ?", {t.name}, where);
    // SQLite adds this row at a table's first insert, so a table never filled has none and gives
    // 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

void setCounter(QSqlDatabase& db, const TableDef& t, qint64 value, const QString& where) {
    // The higher of the source's counter and the highest stored key wins. Counter 57 with highest
    // key 50 gives 57, so the next record gets 58. An empty table gives NULL, read as 0.
    QSqlQuery top =
        run(db, QString("SELECT max(%1) FROM %2").arg(t.counter()->name, t.name), {}, where);
    if (top.next())
        value = std::max(value, top.value(0).toLongLong());
    top.finish();
    // No number has been used, so the target's counter stays at its start; setval would refuse 0
    // on a sequence that begins at 1.
    if (value <= 0)
        return;
    if (isServer(db)) {
        run(db, "SELECT setval(pg_get_serial_sequence(?, ?), ?)",
            {t.name.toLower(), t.counter()->name.toLower(), value}, where);
        return;
    }
    // The two-argument max raises an existing entry and leaves a higher one alone. A table whose
    // rows were all deleted in the source has a counter but no entry here yet; no row is updated
    // then, and the insert adds it.
    if (run(db, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?", {value, t.name},
            where)
            .numRowsAffected() < 1)
        run(db, "INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {t.name, value}, where);
}

// Copies one table; returns its rows and checksum as read from the source.
TransferredTable copyTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
                           const QString& toTable, const TableDef& t, const QString& label) {
    const QString cols = columns(t);
    // The key takes the place of the counter left out: five fields with a counter make five
    // columns, five without one make six.
    const int n = int(t.fields.size()) + (t.counter() ? 0 : 1);
    QSqlQuery read =
        run(from, QString("SELECT %1 FROM %2 ORDER BY %3").arg(cols, fromTable, t.keyColumn()), {},
            "the source");
    // Many rows to a statement: a server answers each statement once.
    const int batch = isServer(to) ? 200 : 1;
    QStringList one;
    for (int i = 0; i < n; ++i)
        one << "?";
    const QString rowMarks = "(" + one.join(", ") + ")";
    QCryptographicHash h(QCryptographicHash::Sha256);
    TransferredTable out{label, 0, {}};
    QVariantList pending;
    int pendingRows = 0;
    // Sends the gathered rows as one INSERT with a group of marks per row. To a server, 450 rows
    // go as 200, 200 and 50, the last by the call after the loop. With nothing gathered it sends
    // nothing, as for an empty table.
    auto flush = [&] {
        if (pendingRows == 0)
            return;
        QStringList marks;
        for (int i = 0; i < pendingRows; ++i)
            marks << rowMarks;
        run(to, QString("INSERT INTO %1 (%2) VALUES %3").arg(toTable, cols, marks.join(", ")),
            pending, "the target");
        pending.clear();
        pendingRows = 0;
    };
    while (read.next()) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = read.value(i);
            // Hashed as the source gave it, before the target has stored it, so that a value
            // altered by storing shows up in checkCopies.
            addToChecksum(h, v, typeAt(t, i));
            pending << v;
        }
        ++out.rows;
        if (++pendingRows == batch)
            flush();
    }
    // next() returns false at the end and on an error alike. Without this test a read cut short
    // would pass as whole, since the target would match the shortened hash.
    if (read.lastError().isValid())
        throw failure(read, "the source");
    flush();
    out.checksum = QString::fromLatin1(h.result().toHex());
    return out;
}

// Repeats copyTable's reading on the stored rows, with the same columns, key order and value
// forms. The two loops must stay in step, or good copies would be refused.
TransferredTable checksumOf(QSqlDatabase& db, const QString& table, const TableDef& t,
                            const QString& label) {
    QSqlQuery read =
        run(db, QString("SELECT %1 FROM %2 ORDER BY %3").arg(columns(t), table, t.keyColumn()), {},
            "the target");
    const int n = int(t.fields.size()) + (t.counter() ? 0 : 1);
    QCryptographicHash h(QCryptographicHash::Sha256);
    TransferredTable out{label, 0, {}};
    while (read.next()) {
        for (int i = 0; i < n; ++i)
            addToChecksum(h, read.value(i), typeAt(t, i));
        ++out.rows;
    }
    if (read.lastError().isValid())
        throw failure(read, "the target");
    out.checksum = QString::fromLatin1(h.result().toHex());
    return out;
}

// copyAll calls this for both halves before it deletes or writes a row; the first table over its
// limit ends the transfer.
void refuseNonEmpty(QSqlDatabase& db, const QString& prefix, const QString& where) {
    for (const TableDef& t : Schema::instance().tables()) {
        QSqlQuery q = run(db, QString("SELECT count(*) FROM %1%2").arg(prefix, t.name), {}, where);
        const qint64 rows = q.next() ? q.value(0).toLongLong() : 0;
        // A new database holds its one Company record, which the source's
        // replaces.
        if (rows > (t.name == QLatin1String("Company") && prefix.isEmpty() ? 1 : 0))
            throw DbError(err::FileExists,
                          QString("The target (%1) already holds records (table %2%3). A transfer "
                                  "goes only into an empty database; nothing was changed.")
                              .arg(where, prefix, t.name));
    }
}

// A new, empty database file at path for a transfer to copy into.
void openNewFile(CopyConnection& c, const QString& path) {
    removeScratch(path);
    Database::createFile(path, false);
    c.db_ = QSqlDatabase::addDatabase("QSQLITE", c.name());
    c.db_.setDatabaseName(path);
    if (!c.db_.open())
        throw DbError(err::CannotOpenFile, "Cannot open " + native(path));
    // SQLite holds such registrations per connection, so this new one needs its own.
    registerCaseFolding(c.db_);
}

// Every table and archive table read back from the target, inside the
// transaction that wrote them, against what was copied (in the same order).
void checkCopies(QSqlDatabase& main, QSqlDatabase& archive, const QString& archivePrefix,
                 const std::vector<TransferredTable>& copied) {
    // Runs through copied in the order copyAll filled it: main tables, then archive tables, both
    // in schema order. With three tables, the archive's first is copied[3].
    size_t i = 0;
    for (const bool inArchive : {false, true})
        for (const TableDef& t : Schema::instance().tables()) {
            QSqlDatabase& db = inArchive ? archive : main;
            const TransferredTable back =
                checksumOf(db, (inArchive ? archivePrefix : QString()) + t.name, t, copied[i].name);
            if (back.rows != copied[i].rows || back.checksum != copied[i].checksum)
                throw DbError(err::GeneralFailure,
                              QString("The copy of %1 does not match its source (%2 rows "
                                      "read, %3 stored). Nothing was changed.")
                                  .arg(copied[i].name)
                                  .arg(copied[i].rows)
                                  .arg(back.rows));
            ++i;
        }
}

// Canonical paths resolve symbolic links, so a link to the source folder is recognised. A target
// not made yet has an empty canonical path, which differs from that of an existing source.
void refuseSameFolder(const QDir& src, const QDir& dst) {
    if (QFileInfo(src.absolutePath()).canonicalFilePath() ==
        QFileInfo(dst.absolutePath()).canonicalFilePath())
        throw DbError(err::FileExists, "The source and the target are the same folder.");
}

// A target folder must not hold a database yet.
void refuseFilledFolder(const QDir& dst) {
    // Either file alone is enough to refuse.
    for (const char* name : {mainFileName, archiveFileName})
        if (QFileInfo::exists(dst.filePath(name)))
            throw DbError(err::FileExists,
                          QString("'%1' already exists. A transfer goes only into an empty "
                                  "folder or an empty server database; nothing was changed.")
                              .arg(native(dst.filePath(name))));
}

// One side of a transfer: the main database and where its archive tables are
// (the archive file, or the archive schema of the same server database).
struct Side {
    // References to the caller's connections, which must outlive the Side. With a server both name
    // the same connection.
    QSqlDatabase& main;
    QSqlDatabase& archive;
    QString archivePrefix;
};

// Every table, then every archive table, from into the empty target (its
// transactions open), each checked by reading it back.
std::vector<TransferredTable> copyAll(Side from, Side to, const QString& where,
                                      const std::function<void(const QString&)>& progress) {
    refuseNonEmpty(to.main, {}, where);
    refuseNonEmpty(to.archive, to.archivePrefix, where);
    // The new database's own Company record would otherwise stand beside the source's, and the
    // read-back would find a row too many.
    run(to.main, "DELETE FROM Company", {}, "the target");
    std::vector<TransferredTable> copied;
    for (const TableDef& t : Schema::instance().tables()) {
        if (progress)
            progress(t.name);
        copied.push_back(copyTable(from.main, t.name, to.main, t.name, t, t.name));
        // Comes after the rows, because setCounter looks at the highest key stored. The archive
        // loop below sets no counters.
        if (t.counter())
            setCounter(to.main, t, counterOf(from.main, t, {}, "the source"), "the target");
    }
    for (const TableDef& t : Schema::instance().tables()) {
        if (progress)
            progress("archive " + t.name);
        copied.push_back(copyTable(from.archive, from.archivePrefix + t.name, to.archive,
                                   to.archivePrefix + t.name, t, "archive." + t.name));
    }
    checkCopies(to.main, to.archive, to.archivePrefix, copied);
    return copied;
}

// Commits the target's transaction; a file's case-folded indexes are then
// rebuilt (refold).
void commitTarget(QSqlDatabase& db, bool refold) {
    // The transaction was begun with a plain BEGIN rather than through QSqlDatabase, so it is
    // ended the same way.
    QSqlQuery c(db);
    if (!c.exec("COMMIT"))
        throw failure(c, "the target");
    if (refold)
        refoldIndexes(db);
}

// The copied files under their real names, the archive first, so that a
// Tour.mdb never stands there without its archive; on a failure the copies
// still under their scratch names are removed.
void putInPlace(const QString& mainTmp, const QString& arcTmp, const QDir& dst,
                const QString& where) {
    // The main file is not renamed if the archive could not be. QFile::rename does not replace an
    // existing file, so a database that has appeared there meanwhile is not overwritten.
    if (!QFile::rename(arcTmp, dst.filePath(archiveFileName)) ||
        !QFile::rename(mainTmp, dst.filePath(mainFileName))) {
        removeScratch(mainTmp);
        removeScratch(arcTmp);
        throw DbError(err::CannotOpenFile,
                      QString("Cannot put the copied files in place in %1.").arg(where));
    }
}

// An older source lacks the tables added since, so the copy would not be
// whole: it is brought up first with "dalvoria migrate".
void refuseOlderSource(const QDir& src) {
    for (const char* name : {mainFileName, archiveFileName}) {
        const QString file = src.filePath(name);
        // A server source keeps its archive as a schema of the same database, so there is no
        // archive file to check. The names are compared as text, not as pointers.
        if (name == QLatin1String(archiveFileName) && serverOfDataDirectory(src.absolutePath()))
            continue;
        if (const int version = Database::checkFile(file); version < knownSchemaVersion())
            throw DbError(err::CannotOpenFile,
                          QString("'%1' holds schema %2, older than this program's %3. Bring it "
                                  "up first with \"dalvoria migrate --data-dir %4\" (or open it "
                                  "in the program); nothing was transferred.")
                              .arg(QDir::toNativeSeparators(file))
                              .arg(version)
                              .arg(knownSchemaVersion())
                              .arg(QDir::toNativeSeparators(src.absolutePath())));
    }
}

} // namespace

std::vector<TransferredTable> transferData(const QString& fromDir, const QString& toDir,
                                           const std::function<void(const QString&)>& progress) {
    const QDir src(fromDir);
    const QDir dst(toDir);
    // The refusals about folders and schema versions come before a target is opened or a file
    // made.
    refuseSameFolder(src, dst);
    const auto targetServer = serverOfDataDirectory(dst.absolutePath());
    if (!targetServer)
        refuseFilledFolder(dst);

    refuseOlderSource(src);
    CopyConnection from;
    from.db_ = Database::openReader(src.filePath(mainFileName), from.name());
    CopyConnection fromArchive;
    if (!isServer(from.db_))
        fromArchive.db_ = Database::openReader(src.filePath(archiveFileName), fromArchive.name());
    // For a server source this is the main connection again, and fromArchive stays unopened.
    QSqlDatabase& srcArc = isServer(from.db_) ? from.db_ : fromArchive.db_;
    const QString srcArcPrefix = isServer(from.db_) ? QString(archiveSchema) + "." : QString();

    CopyConnection to;
    CopyConnection toArchive;
    QString mainTmp;
    QString arcTmp;
    QString where;
    if (targetServer) {
        Database::checkFile(dst.filePath(mainFileName));
        to.db_ = QSqlDatabase::addDatabase("QPSQL", to.name());
        openServerConnection(to.db_, *targetServer);
        where = targetServer->describe();
    } else {
        if (!dst.exists() && !filemodes::makeFolders(dst.absolutePath()))
            throw DbError(
                err::CannotOpenFile,
                QString("Cannot create the folder '%1'.").arg(native(dst.absolutePath())));
        // The scratch files lie in the target folder itself, so that putting them in place is a
        // rename within one folder and not another copy.
        mainTmp = dst.filePath(QString(mainFileName) + ".transfer");
        arcTmp = dst.filePath(QString(archiveFileName) + ".transfer");
        try {
            openNewFile(to, mainTmp);
            openNewFile(toArchive, arcTmp);
        } catch (...) {
            // The try around the copying has not begun yet, so a failure here clears up for
            // itself: both connections are closed, then whatever was made is removed.
            to.db_.close();
            toArchive.db_.close();
            removeScratch(mainTmp);
            removeScratch(arcTmp);
            throw;
        }
        where = "'" + native(dst.absolutePath()) + "'";
    }
    QSqlDatabase& dstArc = targetServer ? to.db_ : toArchive.db_;
    const QString dstArcPrefix = targetServer ? QString(archiveSchema) + "." : QString();

    std::vector<TransferredTable> copied;
    try {
        // With a server, this one transaction covers main and archive tables, as both are reached
        // through the same connection. Two files need one each.
        QSqlQuery(to.db_).exec("BEGIN");
        if (!targetServer)
            QSqlQuery(toArchive.db_).exec("BEGIN");
        copied = copyAll({from.db_, srcArc, srcArcPrefix}, {to.db_, dstArc, dstArcPrefix}, where,
                         progress);
        // If the main file's commit fails after this one went through, the catch below still
        // deletes both files, which have only their scratch names so far.
        if (!targetServer)
            commitTarget(toArchive.db_, true);
        commitTarget(to.db_, !targetServer);
    } catch (...) {
        // After a COMMIT that went through, as when rebuilding the indexes fails, no transaction
        // is open and ROLLBACK merely reports an error, which is not looked at. The caller gets
        // the first error.
        QSqlQuery(to.db_).exec("ROLLBACK");
        if (!targetServer) {
            QSqlQuery(toArchive.db_).exec("ROLLBACK");
            to.db_.close();
            toArchive.db_.close();
            removeScratch(mainTmp);
            removeScratch(arcTmp);
        }
        throw;
    }
    if (!targetServer) {
        // Closed before the renames, because SQLite names its journal files after the path it
        // opened and must be done with them by then.
        to.db_.close();
        toArchive.db_.close();
        putInPlace(mainTmp, arcTmp, dst, where);
    }
    return copied;
}

} // namespace dalvoria::data

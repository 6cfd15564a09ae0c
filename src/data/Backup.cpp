#include "Backup.h"

#include "CaseFolding.h"
#include "Database.h"
#include "FileModes.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dalvoria::data {

namespace {

QString native(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

const char* const databaseNames[] = {mainFileName, archiveFileName};
// Files SQLite keeps beside a database; they belong to it and move with it.
const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Why SQLite failed, in words a user can act on.
QString sqliteWhy(int rc, sqlite3* db) {
    QString why;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        why = "the disk is full";
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        why = "the file or its folder is read-only";
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        why = "the file is damaged or is not a database";
        break;
    default:
        why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && (rc & 0xff) != SQLITE_FULL)
        why += QString(" (%1)").arg(QString::fromLocal8Bit(std::strerror(sys)));
    return why;
}

// One SQLite connection of our own, closed when it goes out of scope.
class Connection {
public:
    Connection(const QString& path, bool readOnly) {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = sqliteWhy(rc, db_);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw BackupError(QString("Cannot open '%1': %2.").arg(native(path), why));
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 10000);
        try {
            registerCaseFolding(db_);
        } catch (const DbError& e) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw BackupError(QString("Cannot open '%1': %2").arg(native(path), e.description()));
        }
        path_ = path;
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }

    // Runs sql and returns the first column of every row; on failure throws
    // with what about the file failed.
    QStringList rows(const char* sql, const QString& what) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        QStringList out;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw BackupError(
                QString("'%1': %2: %3.").arg(native(path_), what, sqliteWhy(rc, db_)));
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    QString path_;
};

using TableCounts = std::vector<std::pair<QString, qint64>>;

TableCounts countRows(Connection& c) {
    TableCounts out;
    for (const QString& t :
         c.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                "cannot read the list of tables")) {
        QString quoted = t;
        quoted.replace('"', "\"\"");
        const QByteArray sql = ("SELECT count(*) FROM \"" + quoted + "\"").toUtf8();
        out.emplace_back(
            t, c.rows(sql.constData(), "cannot count the rows of " + t).value(0).toLongLong());
    }
    return out;
}

qint64 totalRows(const TableCounts& counts) {
    qint64 n = 0;
    for (const auto& c : counts)
        n += c.second;
    return n;
}

// SQLite's own verdict on the file, empty when it is sound.
QString integrityProblem(Connection& c) {
    const QStringList found = c.rows("PRAGMA integrity_check(10)", "the integrity check failed");
    if (found == QStringList{"ok"})
        return {};
    return found.join("; ");
}

QString sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(QString("Cannot read '%1': %2.").arg(native(path), f.errorString()));
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        throw BackupError(QString("Cannot read '%1': %2.").arg(native(path), f.errorString()));
    return QString::fromLatin1(h.result().toHex());
}

// A rename only lasts once the folder itself is on the disk.
void syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeWithCompanions(const QString& path) {
    QFile::remove(path);
    for (const char* s : companionSuffixes)
        QFile::remove(path + s);
}

bool hasEntries(const QString& dir) {
    return !QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                              QDir::System);
}

void report(const BackupProgress& progress, int fileIndex, int fileCount, int filePercent,
            const QString& step) {
    if (progress)
        progress((fileIndex * 100 + filePercent) / fileCount, step);
}

// Copies source into copyPath (a new file) with the backup interface and
// verifies the copy against the source as it was at that moment: one read
// transaction on the source covers both the copy and the row counts.
CopiedFile copyDatabase(const QString& source, const QString& copyPath,
                        const std::function<void(int)>& filePercent) {
    Connection src(source, true);
    src.rows("BEGIN", "cannot start reading");
    // Reading fixes the snapshot the copy and the counts both see.
    const TableCounts counts = countRows(src);
    // Made here, empty and private, so that SQLite writes into a file only
    // its owner can read.
    if (const int e = filemodes::createPrivateFile(copyPath))
        throw BackupError(QString("Cannot create '%1': %2.")
                              .arg(native(copyPath), QString::fromLocal8Bit(std::strerror(e))));
    {
        Connection dst(copyPath, false);
        sqlite3_backup* b = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
        if (!b)
            throw BackupError(QString("Cannot copy '%1' to '%2': %3.")
                                  .arg(native(source), native(copyPath),
                                       QString::fromUtf8(sqlite3_errmsg(dst.handle()))));
        int rc = SQLITE_OK;
        while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            rc = sqlite3_backup_step(b, 1024);
            const int total = sqlite3_backup_pagecount(b);
            if (total > 0)
                filePercent(int(qint64(total - sqlite3_backup_remaining(b)) * 90 / total));
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        }
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            throw BackupError(QString("Cannot write '%1': %2.")
                                  .arg(native(copyPath), sqliteWhy(rc, dst.handle())));
        // The copy takes the source's journal mode with its pages; a backup
        // is one plain file that needs nothing beside it.
        const QStringList mode =
            dst.rows("PRAGMA journal_mode=DELETE", "cannot set the journal mode");
        if (mode.value(0).compare("delete", Qt::CaseInsensitive) != 0)
            throw BackupError(
                QString("Cannot take '%1' out of the write-ahead log mode.").arg(native(copyPath)));
    }
    filePercent(95);
    Connection copy(copyPath, true);
    if (const QString problem = integrityProblem(copy); !problem.isEmpty())
        throw BackupError(QString("The copy '%1' fails the integrity check (%2); the source may be "
                                  "damaged: run 'dalvoria check' on it.")
                              .arg(native(copyPath), problem));
    const TableCounts copied = countRows(copy);
    if (copied != counts)
        throw BackupError(QString("The copy '%1' does not hold the same rows as '%2'.")
                              .arg(native(copyPath), native(source)));
    for (const char* s : companionSuffixes)
        if (QFileInfo::exists(copyPath + s))
            throw BackupError(QString("The copy '%1' left '%2' beside it.")
                                  .arg(native(copyPath), native(copyPath + s)));
    src.rows("COMMIT", "cannot finish reading");
    CopiedFile out;
    out.tables = int(counts.size());
    out.rows = totalRows(counts);
    return out;
}

// name -> checksum, from SHA256SUMS in dir; empty when there is none.
QMap<QString, QString> readChecksums(const QString& dir, bool* present) {
    QMap<QString, QString> out;
    QFile f(QDir(dir).filePath(checksumFileName));
    *present = f.exists();
    if (!*present)
        return out;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BackupError(
            QString("Cannot read '%1': %2.").arg(native(f.fileName()), f.errorString()));
    static const QRegularExpression line("^([0-9a-fA-F]{64}) [ *](.+)$");
    while (!f.atEnd()) {
        const auto m = line.match(QString::fromUtf8(f.readLine()).trimmed());
        if (m.hasMatch())
            out.insert(m.captured(2), m.captured(1).toLower());
    }
    return out;
}

struct Inspection {
    FileFinding finding;
    QString checksum;
};

Inspection inspect(const QString& dir, const QString& name, const QMap<QString, QString>& sums,
                   bool haveSums) {
    const QString path = QDir(dir).filePath(name);
    Inspection r;
    r.finding.name = name;
    const QString who = native(path);
    if (!QFileInfo(path).isFile()) {
        r.finding.text = QString("%1: missing.").arg(who);
        return r;
    }
    try {
        r.checksum = sha256(path);
        if (haveSums) {
            if (!sums.contains(name)) {
                r.finding.text = QString("%1: not listed in %2; it is not part of this backup.")
                                     .arg(who, checksumFileName);
                return r;
            }
            if (sums.value(name) != r.checksum) {
                r.finding.text = QString("%1: damaged: its contents differ from the checksum "
                                         "recorded in %2 when the backup was made.")
                                     .arg(who, checksumFileName);
                return r;
            }
        }
        TableCounts counts;
        {
            Connection c(path, true);
            if (const QString problem = integrityProblem(c); !problem.isEmpty()) {
                r.finding.text = QString("%1: damaged: %2").arg(who, problem);
                return r;
            }
            counts = countRows(c);
        }
        Database::checkFile(path);
        r.finding.sound = true;
        r.finding.text = QString("%1: sound, %2 tables, %3 rows.")
                             .arg(who)
                             .arg(counts.size())
                             .arg(totalRows(counts));
    } catch (const BackupError& e) {
        r.finding.text = QString("%1: damaged or unreadable: %2").arg(who, e.message());
    } catch (const DbError& e) {
        r.finding.text = QString("%1: %2").arg(who, e.description());
    }
    return r;
}

// Copies a file that nobody writes and makes sure the copy is on the disk.
// The copy has the mode of the file it is to replace (or 600) before any
// byte is in it.
void copyFileSynced(const QString& from, const QString& to, const QString& replaced) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(QString("Cannot read '%1': %2.").arg(native(from), in.errorString()));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw BackupError(QString("Cannot create '%1': %2.").arg(native(to), out.errorString()));
    if (const int e = filemodes::keepModeOf(int(out.handle()), replaced))
        throw BackupError(QString("Cannot create '%1': %2.")
                              .arg(native(to), QString::fromLocal8Bit(std::strerror(e))));
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        errno = 0;
        // A short write sets no error of its own: the words come from errno.
        if (out.write(chunk) != chunk.size())
            throw BackupError(QString("Cannot write '%1': %2.")
                                  .arg(native(to), writeFailureWords(errno, out.errorString())));
    }
    if (in.error() != QFile::NoError)
        throw BackupError(QString("Cannot read '%1': %2.").arg(native(from), in.errorString()));
    errno = 0;
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw BackupError(
            QString("Cannot write '%1': %2.").arg(native(to), writeFailureWords(errno)));
}

// A data directory whose dalvoria.ini names a server keeps its data there:
// the files copied or replaced here would not be the ones the program uses.
void refuseServerDirectory(const QString& dataDir, const QString& instead) {
    if (QFileInfo::exists(QDir(dataDir).filePath(serverSettingsFileName)))
        throw BackupError(QString("The data of '%1' is on a PostgreSQL server: %2")
                              .arg(native(dataDir), instead));
}

// The server's own pages are PostgreSQL's to keep sound; what we can judge
// is that it answers and holds a Dalvoria database.
FileFinding checkServerDatabase(const QString& dir) {
    FileFinding f{serverSettingsFileName, false, {}};
    try {
        const auto server = serverOfDataDirectory(dir);
        Database::checkFile(QDir(dir).filePath(mainFileName));
        f.sound = true;
        f.text = QString("The database on %1 answers and is a Dalvoria database.")
                     .arg(server->describe());
    } catch (const DbError& e) {
        f.text = e.description();
    }
    return f;
}

void renameOrThrow(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw BackupError(
            QString("Cannot rename '%1' to '%2': %3.")
                .arg(native(from), native(to), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

QList<CopiedFile> backupDatabases(const QString& dataDir, const QString& dest,
                                  const BackupProgress& progress) {
    const QDir data(dataDir);
    refuseServerDirectory(dataDir, "back it up with pg_dump, or take a file copy with "
                                   "\"dalvoria transfer\".");
    if (!QFileInfo(data.filePath(mainFileName)).isFile())
        throw BackupError(QString("There is no %1 in '%2': nothing to back up.")
                              .arg(mainFileName, native(dataDir)));
    const QFileInfo destInfo(dest);
    if (destInfo.exists() && !destInfo.isDir())
        throw BackupError(QString("'%1' is a file. Give a new or empty folder for the backup.")
                              .arg(native(dest)));
    if (destInfo.isDir() && hasEntries(dest))
        throw BackupError(
            QString("'%1' is not empty. Give a new or empty folder for the backup, so "
                    "that no other file is taken for part of it.")
                .arg(native(dest)));
    bool madeFolder = false;
    if (!destInfo.exists()) {
        if (!filemodes::makeFolders(destInfo.absoluteFilePath()))
            throw BackupError(QString("Cannot create the folder '%1'.").arg(native(dest)));
        madeFolder = true;
    }
    const QDir to(destInfo.absoluteFilePath());

    QStringList names;
    for (const char* n : databaseNames)
        if (QFileInfo(data.filePath(n)).isFile())
            names << n;

    QList<CopiedFile> copied;
    QStringList written; // everything this backup put in dest, for undoing
    try {
        for (int i = 0; i < names.size(); ++i) {
            const QString tmp = to.filePath(names[i] + ".backup-tmp");
            written << tmp;
            report(progress, i, int(names.size()), 0, "Copying " + names[i]);
            CopiedFile f = copyDatabase(data.filePath(names[i]), tmp, [&](int p) {
                report(progress, i, int(names.size()), p, "Copying " + names[i]);
            });
            f.name = names[i];
            f.checksum = sha256(tmp);
            copied << f;
        }
        for (const QString& n : names) {
            written << to.filePath(n);
            renameOrThrow(to.filePath(n + ".backup-tmp"), to.filePath(n));
        }
        const QString sums = to.filePath(checksumFileName);
        written << sums;
        QByteArray text;
        for (const CopiedFile& f : copied)
            text += f.checksum.toLatin1() + "  " + f.name.toUtf8() + "\n";
        if (const auto failed = writeWholeFile(sums, text))
            throw BackupError(QString("Cannot write '%1': %2.").arg(native(sums), failed->why));
        syncFolder(to.absolutePath());
    } catch (...) {
        for (const QString& w : written)
            removeWithCompanions(w);
        if (madeFolder)
            QDir().rmdir(to.absolutePath());
        throw;
    }
    if (progress)
        progress(100, "Done");
    return copied;
}

QList<FileFinding> checkDatabases(const QString& dir) {
    if (QFileInfo::exists(QDir(dir).filePath(serverSettingsFileName)))
        return {checkServerDatabase(dir)};
    bool haveSums = false;
    const auto sums = readChecksums(dir, &haveSums);
    QList<FileFinding> out;
    for (const char* n : databaseNames)
        out << inspect(dir, n, sums, haveSums).finding;
    return out;
}

namespace {

// path or one of its journal companions exists.
bool existsWithCompanions(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    for (const char* s : companionSuffixes)
        if (QFileInfo::exists(path + s))
            return true;
    return false;
}

// The databases of a backup folder, each checked against its checksum
// before anything is touched: name -> checksum, in restore order.
std::vector<std::pair<QString, QString>> verifiedBackup(const QString& src,
                                                        const BackupProgress& progress) {
    bool haveSums = false;
    const auto sums = readChecksums(src, &haveSums);
    std::vector<std::pair<QString, QString>> out;
    for (const char* n : databaseNames) {
        const bool optional = QString(n) == archiveFileName && !sums.contains(n) &&
                              !QFileInfo::exists(QDir(src).filePath(n));
        if (optional)
            continue;
        report(progress, 0, 2, 0, QString("Checking %1").arg(n));
        const Inspection r = inspect(src, n, sums, haveSums);
        if (!r.finding.sound)
            throw BackupError(r.finding.text + " Nothing was restored.");
        out.emplace_back(n, r.checksum);
    }
    return out;
}

// Each database copied beside its real name in data and checked against
// what was verified; on a failure none of the copies is left.
void copyBeside(const QString& src, const QDir& data,
                const std::vector<std::pair<QString, QString>>& databases,
                const BackupProgress& progress) {
    QStringList temps;
    try {
        for (size_t i = 0; i < databases.size(); ++i) {
            const auto& [name, checksum] = databases[i];
            report(progress, int(i), int(databases.size()), 50, "Copying " + name);
            const QString tmp = data.filePath(name + ".restoring");
            removeWithCompanions(tmp); // left by an interrupted restore
            temps << tmp;
            copyFileSynced(QDir(src).filePath(name), tmp, data.filePath(name));
            if (sha256(tmp) != checksum)
                throw BackupError(
                    QString("'%1' changed while it was being restored. Nothing was restored.")
                        .arg(native(QDir(src).filePath(name))));
        }
    } catch (...) {
        for (const QString& t : temps)
            QFile::remove(t);
        throw;
    }
}

} // namespace

QStringList restoreDatabases(const QString& src, const QString& dataDir, bool replace,
                             const BackupProgress& progress) {
    refuseServerDirectory(dataDir, "restore it with pg_restore, or move a file copy onto the "
                                   "server with \"dalvoria transfer\". Nothing was restored.");
    const QFileInfo srcInfo(src);
    if (!srcInfo.isDir())
        throw BackupError(QString("'%1' is not a folder holding a backup.").arg(native(src)));
    if (QFileInfo(dataDir).exists() &&
        srcInfo.canonicalFilePath() == QFileInfo(dataDir).canonicalFilePath())
        throw BackupError(QString("'%1' is the data directory itself; give the folder of a backup.")
                              .arg(native(src)));
    const auto databases = verifiedBackup(src, progress);
    QStringList names;
    for (const auto& d : databases)
        names << d.first;

    const QDir data(dataDir);
    if (!data.exists() && !filemodes::makeFolders(data.absolutePath()))
        throw BackupError(QString("Cannot create the folder '%1'.").arg(native(dataDir)));
    QStringList present;
    for (const QString& n : names)
        if (existsWithCompanions(data.filePath(n)))
            present << n;
    if (!present.isEmpty() && !replace)
        throw RestoreWouldReplace(
            QString("'%1' already holds %2; nothing was restored. Replacing keeps the "
                    "current file beside as %3%4.")
                .arg(native(dataDir), present.join(" and "), present.first(), beforeRestoreSuffix));
    for (const QString& n : present) {
        const QString kept = data.filePath(n + beforeRestoreSuffix);
        if (existsWithCompanions(kept))
            throw BackupError(QString("'%1' is there from an earlier restore; move it elsewhere "
                                      "first (a restore never deletes a database). Nothing was "
                                      "restored.")
                                  .arg(native(kept)));
    }

    // Copy beside the real names, check the copies against what was verified,
    // and only then swap them in.
    copyBeside(src, data, databases, progress);
    for (const QString& n : names) {
        const QString target = data.filePath(n);
        if (present.contains(n)) {
            const QString kept = target + beforeRestoreSuffix;
            for (const char* s : companionSuffixes)
                if (QFileInfo::exists(target + s))
                    renameOrThrow(target + s, kept + s);
            if (QFileInfo::exists(target))
                renameOrThrow(target, kept);
        }
        renameOrThrow(target + ".restoring", target);
    }
    syncFolder(data.absolutePath());
    if (progress)
        progress(100, "Done");
    return names;
}

} // namespace dalvoria::data

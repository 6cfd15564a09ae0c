#include "Backup.h"

#include "CaseFolding.h"
#include "Database.h"
#include "FileModes.h"
#include "Migrations.h"
#include "SqliteFiles.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dalvoria::data {

namespace {

// Messages show the full path, so they stay clear when the caller passed a relative one.
QString native(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

// The order matters: the main database is copied, checked and restored before the archive, and
// progress counts files in this order.
const char* const databaseNames[] = {mainFileName, archiveFileName};
// Files SQLite keeps beside a database; they belong to it and move with it.
const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Why SQLite failed, in words a user can act on.
QString sqliteWhy(int rc, sqlite3* db) {
    QString why;
    // Extended result codes keep the primary code in the low byte. For example
    // SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff is 8, SQLITE_READONLY, so the whole
    // family shares one sentence.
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
    // The operating system's reason is added in brackets when SQLite recorded one. A full disk is
    // left out because the sentence already says it.
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && (rc & 0xff) != SQLITE_FULL)
        why += QString(" (%1)").arg(QString::fromLocal8Bit(std::strerror(sys)));
    return why;
}

bool busy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// One SQLite connection of our own, closed when it goes out of scope.
class SqliteHandle {
public:
    SqliteHandle(const QString& path, bool readOnly, int busyMs = 10000) {
        useSqliteFiles();
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = sqliteWhy(rc, db_);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw BackupError(QString("Cannot open '%1': %2.").arg(native(path), why));
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyMs);
        try {
            registerCaseFolding(db_);
        } catch (const DbError& e) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw BackupError(QString("Cannot open '%1': %2").arg(native(path), e.description()));
        }
        path_ = path;
    }
    ~SqliteHandle() { sqlite3_close_v2(db_); }
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;

    sqlite3* handle() const { return db_; }

    // Runs sql, collecting the first column of every row into out (when
    // given); returns SQLite's result code, SQLITE_DONE when it all ran.
    int run(const char* sql, QStringList* out = nullptr) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && out)
                *out << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return rc;
    }

    // Runs sql and returns the first column of every row; on failure throws
    // with what about the file failed.
    QStringList rows(const char* sql, const QString& what) {
        QStringList out;
        const int rc = run(sql, &out);
        if (rc != SQLITE_DONE)
            throw BackupError(
                QString("'%1': %2: %3.").arg(native(path_), what, sqliteWhy(rc, db_)));
        return out;
    }

    QString why(int rc) const { return sqliteWhy(rc, db_); }

private:
    sqlite3* db_ = nullptr;
    QString path_;
};

using TableCounts = std::vector<std::pair<QString, qint64>>;

TableCounts countRows(SqliteHandle& c) {
    TableCounts out;
    for (const QString& t :
         // A virtual table (the search index) is counted by its own tables.
         c.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(sql, 1, 21) <> "
                "'CREATE VIRTUAL TABLE ' ORDER BY name",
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
QString integrityProblem(SqliteHandle& c) {
    const QStringList found = c.rows("PRAGMA integrity_check(10)", "the integrity check failed");
    if (found == QStringList{"ok"})
        return {};
    return found.join("; ");
}

QString sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(QString("Cannot read '%1': %2.").arg(native(path), f.errorString()));
    // The file is fed to the hash as a stream, so a large database is not loaded whole. toHex
    // gives lower-case digits, and readChecksums lowers its values to match.
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        throw BackupError(QString("Cannot read '%1': %2.").arg(native(path), f.errorString()));
    return QString::fromLatin1(h.result().toHex());
}

// A rename only lasts once the folder itself is on the disk.
void syncFolder(const QString& dir) {
    // O_DIRECTORY makes the open fail on anything that is not a folder.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Files that are not there are passed over, so undo code may call this for names that were never
// created.
void removeWithCompanions(const QString& path) {
    QFile::remove(path);
    for (const char* s : companionSuffixes)
        QFile::remove(path + s);
}

bool nonEmpty(const QString& path) {
    const QFileInfo f(path);
    return f.exists() && f.size() > 0;
}

// The log or journal beside path that belongs to it (SQLite would apply it
// to whatever database bears the name), empty when there is none. An empty
// journal and the shared-memory file hold no saves.
QString logBeside(const QString& path) {
    for (const char* s : {"-wal", "-journal"})
        if (nonEmpty(path + s))
            return path + s;
    return {};
}

bool writableHere(const QString& path) {
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

// A crash during a save in rollback-journal mode leaves a journal that the
// next opener with write access rolls back.
bool hotJournal(const QString& path) {
    return nonEmpty(path + "-journal");
}

// Where a database is read as the program reads it: with write access where
// the file and its folder allow it, so that SQLite rolls back a save cut
// short and reads the write-ahead log; read-only where they do not.
struct Readable {
    QString path; // what SQLite opens: the file, or a private copy of it
    bool writable = false;
    bool copied = false;
    std::shared_ptr<QTemporaryDir> holder;
};

Readable readable(const QString& path) {
    if (writableHere(path))
        return {path, true, false, {}};
    {
        SqliteHandle probe(path, true);
        if (probe.run("SELECT count(*) FROM sqlite_master") == SQLITE_DONE)
            return {path, false, false, {}};
    }
    // Rolling back a hot journal, or reading a log whose shared-memory file
    // is missing, needs a write that the folder refuses (SQLite's immutable
    // mode would read the file without its log, missing saves). Both are
    // done in a private copy; the file itself is left as it is.
    auto tmp = std::make_shared<QTemporaryDir>();
    if (!tmp->isValid())
        throw BackupError(QString("Cannot read '%1': no room for a temporary copy (%2).")
                              .arg(native(path), tmp->errorString()));
    const QString copy = tmp->filePath(QFileInfo(path).fileName());
    for (const char* s : {"", "-wal", "-journal"}) {
        if (!QFileInfo::exists(path + s))
            continue;
        if (!QFile::copy(path + s, copy + s))
            throw BackupError(
                QString("Cannot read '%1' into a temporary copy.").arg(native(path + s)));
        QFile::setPermissions(copy + s, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return {copy, true, true, tmp};
}

// Hidden and system entries count too: a folder with nothing but a dot file in it is not empty.
bool hasEntries(const QString& dir) {
    return !QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                              QDir::System);
}

void report(const BackupProgress& progress, int fileIndex, int fileCount, int filePercent,
            const QString& step) {
    // Turns one file's percentage into that of the whole run. With two files, the second (index 1)
    // at 50 gives (100 + 50) / 2 = 75.
    if (progress)
        progress((fileIndex * 100 + filePercent) / fileCount, step);
}

// Copies source into copyPath (a new file) with the backup interface and
// verifies the copy against the source as it was at that moment: one read
// transaction on the source covers both the copy and the row counts.
CopiedFile copyDatabase(const QString& source, const QString& copyPath,
                        const std::function<void(int)>& filePercent) {
    const Readable from = readable(source);
    // A file of another program, or of a newer schema, is no backup of ours;
    // restore would refuse it, so it is refused here already.
    try {
        Database::checkFile(from.path);
    } catch (const DbError& e) {
        QString why = e.description();
        why.replace(native(from.path), native(source));
        throw BackupError(why + " Nothing was backed up.");
    }
    SqliteHandle src(from.path, !from.writable);
    src.rows("BEGIN", "cannot start reading");
    // Reading fixes the snapshot the copy and the counts both see.
    const TableCounts counts = countRows(src);
    // Made here, empty and private, so that SQLite writes into a file only
    // its owner can read.
    if (const int e = filemodes::createPrivateFile(copyPath))
        throw BackupError(QString("Cannot create '%1': %2.")
                              .arg(native(copyPath), QString::fromLocal8Bit(std::strerror(e))));
    {
        SqliteHandle dst(copyPath, false);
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
    SqliteHandle copy(copyPath, true);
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
    // present tells a folder without a list from one whose list has no usable lines. In the second
    // case inspect reports each existing file as not listed.
    if (!*present)
        return out;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BackupError(
            QString("Cannot read '%1': %2.").arg(native(f.fileName()), f.errorString()));
    // One line is 64 hex digits, a space, then a space or an asterisk (the text or binary mark of
    // sha256sum) and the name. Lines of another shape are skipped, and if a name comes twice the
    // later line counts.
    static const QRegularExpression line("^([0-9a-fA-F]{64}) [ *](.+)$");
    while (!f.atEnd()) {
        const auto m = line.match(QString::fromUtf8(f.readLine()).trimmed());
        if (m.hasMatch())
            out.insert(m.captured(2), m.captured(1).toLower());
    }
    return out;
}

// Detail lines whose reservation is missing, which no window or report
// shows: a sentence naming how many and the first few, empty when none.
QString orphanLinesProblem(const QString& path) {
    SqliteHandle c(path, true);
    static const char orphans[] =
        " FROM Res2 WHERE NOT EXISTS (SELECT 1 FROM Res WHERE Res.rID = Res2.r2Link)";
    const qint64 n = c.rows(QByteArray("SELECT count(*)").append(orphans).constData(),
                            "cannot read the detail lines")
                         .value(0)
                         .toLongLong();
    if (n == 0)
        return {};
    const QStringList first = c.rows(
        QByteArray("SELECT r2ID").append(orphans).append(" ORDER BY r2ID LIMIT 5").constData(),
        "cannot read the detail lines");
    return QString("%1 detail line%2 (Res2) belong%3 to no reservation (Res): r2ID %4%5. No "
                   "window or report shows them. Find their reservations (by r2Link) in a backup "
                   "and restore it, or, once sure they are not needed, delete these lines with an "
                   "SQLite tool.")
        .arg(n)
        .arg(n == 1 ? "" : "s", n == 1 ? "s" : "", first.join(", "),
             n > first.size() ? " and more" : "");
}

// The checksum travels with the finding so that a restore can later prove it copied the very bytes
// that were inspected.
struct Inspection {
    FileFinding finding;
    QString checksum;
};

// Said of a sound database of an older schema: it is read as it is, and
// brought up when the program or "dalvoria migrate" opens it.
QString olderSchemaNote(int version, bool file = true) {
    if (version >= knownSchemaVersion())
        return {};
    return QString(" (older than this program's %1: \"dalvoria migrate\" or the program brings "
                   "it up%2)")
        .arg(knownSchemaVersion())
        .arg(file ? ", keeping a copy" : "");
}

// How a file is read: a data directory's as the program reads it; a
// backup's as it is, the file alone, exactly what restore would copy.
enum class Reading { AsTheProgram, AsIs };

// What check says of a sound file.
QString soundText(const QString& who, int version, const TableCounts& counts, bool recovered,
                  const Readable& at, Reading reading) {
    QString text = QString("%1: %2sound, schema %3%4, %5 tables, %6 rows.")
                       .arg(who, recovered ? "recovered, " : "")
                       .arg(version)
                       .arg(olderSchemaNote(version))
                       .arg(counts.size())
                       .arg(totalRows(counts));
    if (recovered)
        text += " A save cut short by a crash was rolled back, as the program does when it opens "
                "the file.";
    if (at.copied)
        text += QString(" The file or its folder is read-only, so it was read through a temporary "
                        "copy and left as it is%1.")
                    .arg(recovered ? " (the program puts it right once it may write there)" : "");
    else if (!at.writable && reading == Reading::AsTheProgram)
        text += " The file or its folder is read-only; it was read without changing it.";
    return text;
}

Inspection inspect(const QString& dir, const QString& name, const QMap<QString, QString>& sums,
                   bool haveSums, Reading reading) {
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
        if (reading == Reading::AsIs) {
            if (const QString log = logBeside(path); !log.isEmpty()) {
                r.finding.text = QString("%1: '%2' lies beside it, holding saves that are not in "
                                         "the file; a backup is the file alone. Make one with "
                                         "\"dalvoria backup\".")
                                     .arg(who, native(log));
                return r;
            }
        }
        const Readable at =
            reading == Reading::AsIs ? Readable{path, false, false, {}} : readable(path);
        const bool wasHot = at.writable && hotJournal(at.path);
        TableCounts counts;
        {
            SqliteHandle c(at.path, !at.writable);
            if (const QString problem = integrityProblem(c); !problem.isEmpty()) {
                r.finding.text = QString("%1: damaged: %2").arg(who, problem);
                return r;
            }
            counts = countRows(c);
        }
        const bool recovered = wasHot && !hotJournal(at.path);
        int version = 0;
        try {
            version = Database::checkFile(at.path);
        } catch (const DbError& e) {
            QString why = e.description();
            why.replace(native(at.path), who);
            r.finding.text = QString("%1: %2").arg(who, why);
            return r;
        }
        if (const QString orphans = orphanLinesProblem(at.path); !orphans.isEmpty()) {
            r.finding.text = QString("%1: %2").arg(who, orphans);
            return r;
        }
        r.finding.sound = true;
        r.finding.text = soundText(who, version, counts, recovered, at, reading);
    } catch (const BackupError& e) {
        r.finding.text = QString("%1: damaged or unreadable: %2").arg(who, e.message());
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
    // The presence of the settings file decides; its contents are not read here. instead completes
    // the message with what the user can do.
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
        const int version = Database::checkFile(QDir(dir).filePath(mainFileName));
        f.sound = true;
        f.text = QString("The database on %1 answers and is a Dalvoria database, schema %2%3.")
                     .arg(server->describe())
                     .arg(version)
                     .arg(olderSchemaNote(version, false));
    } catch (const DbError& e) {
        f.text = e.description();
    }
    return f;
}

// rename() silently replaces an existing file at the target, so callers must make sure beforehand
// that the name is free.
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
    if (restoreCutShort(dataDir))
        throw BackupError(QString("A restore into '%1' was cut short; run it again to finish it "
                                  "before backing up. Nothing was backed up.")
                              .arg(native(dataDir)));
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

CopiedFile keepVerifiedCopy(const QString& source, const QString& copyPath) {
    if (QFileInfo::exists(copyPath))
        throw BackupError(QString("'%1' already exists.").arg(native(copyPath)));
    const QString tmp = copyPath + ".backup-tmp";
    removeWithCompanions(tmp);
    try {
        CopiedFile f = copyDatabase(source, tmp, [](int) {});
        f.name = QFileInfo(copyPath).fileName();
        renameOrThrow(tmp, copyPath);
        syncFolder(QFileInfo(copyPath).absolutePath());
        return f;
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
}

namespace {

// The restore's own record of what it is swapping in, beside the files: once
// it is on the disk the restore goes forward, and any later restore finishes
// it from the copies already in place.
struct Planned {
    QString name;     // "Tour.mdb"
    QString checksum; // of NAME.restoring
};

struct Plan {
    QString source; // the backup folder, absolute
    std::vector<Planned> files;
};

QString planPath(const QDir& data) {
    return data.filePath(restoreJournalName);
}

Plan readPlan(const QDir& data) {
    QFile f(planPath(data));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BackupError(
            QString("Cannot read '%1': %2.").arg(native(f.fileName()), f.errorString()));
    Plan p;
    static const QRegularExpression file("^file ([0-9a-f]{64}) (.+)$");
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        if (line.startsWith("from "))
            p.source = line.mid(5);
        else if (const auto m = file.match(line); m.hasMatch())
            p.files.push_back({m.captured(2), m.captured(1)});
    }
    if (p.files.empty())
        throw BackupError(QString("'%1' names no file to restore; it is not a restore's record. "
                                  "Move it elsewhere and restore again.")
                              .arg(native(f.fileName())));
    return p;
}

void writePlan(const QDir& data, const Plan& p) {
    QByteArray text = "from " + p.source.toUtf8() + "\n";
    for (const Planned& f : p.files)
        text += "file " + f.checksum.toLatin1() + " " + f.name.toUtf8() + "\n";
    if (const auto failed = writeWholeFile(planPath(data), text))
        throw BackupError(
            QString("Cannot write '%1': %2.").arg(native(planPath(data)), failed->why));
    syncFolder(data.absolutePath());
}

std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void stepDone(const QString& step) {
    if (stepHook())
        stepHook()(step);
}

QString inUse(const QString& path) {
    return QString("'%1' is open in another program (is Dalvoria still running there?). Close it "
                   "and restore again. Nothing was restored.")
        .arg(native(path));
}

// Takes a database that is to be moved for itself: refuses while another
// process has it open, folds its write-ahead log into it and leaves the log
// mode, so that the file alone is the whole database, and keeps an exclusive
// lock on it until the object goes. No busy wait: a connection in the
// write-ahead-log mode holds a shared lock for as long as it is open, even
// idle, so the switch out of that mode fails at once while one exists; one
// reading or saving in the rollback-journal mode blocks the exclusive lock.
// (A rollback-journal connection between two transactions holds no lock;
// SQLite itself refuses its next save once the file has moved.)
class MovableDatabase {
public:
    explicit MovableDatabase(const QString& path) : c_(path, false, 0) {
        QStringList out;
        // The first read rolls back a save cut short.
        expect(c_.run("SELECT count(*) FROM sqlite_master"), path, "cannot be read");
        expect(c_.run("PRAGMA wal_checkpoint(TRUNCATE)", &out), path, "cannot be checkpointed");
        if (out.value(0) != "0")
            throw BackupError(inUse(path));
        out.clear();
        expect(c_.run("PRAGMA journal_mode=DELETE", &out), path, "cannot leave the log mode");
        if (out.value(0).compare("delete", Qt::CaseInsensitive) != 0)
            throw BackupError(inUse(path));
        expect(c_.run("BEGIN EXCLUSIVE"), path, "cannot be locked");
        locked_ = true;
        if (const QString log = logBeside(path); !log.isEmpty())
            throw BackupError(QString("'%1' is still beside '%2' after folding it in; nothing was "
                                      "restored.")
                                  .arg(native(log), native(path)));
    }
    ~MovableDatabase() {
        if (locked_)
            c_.run("ROLLBACK");
    }
    MovableDatabase(const MovableDatabase&) = delete;
    MovableDatabase& operator=(const MovableDatabase&) = delete;

private:
    void expect(int rc, const QString& path, const char* what) {
        if (rc == SQLITE_DONE)
            return;
        if (busy(rc))
            throw BackupError(inUse(path));
        throw BackupError(
            QString("'%1' %2: %3. Nothing was restored.").arg(native(path), what, c_.why(rc)));
    }
    SqliteHandle c_;
    bool locked_ = false;
};

// A log or journal lying under path's name without path: renaming a database
// in would join it to that database.
void refuseStrayLog(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    if (const QString log = logBeside(path); !log.isEmpty())
        throw BackupError(QString("'%1' lies there without its database '%2'; SQLite would apply "
                                  "it to the file put in its place. Move it elsewhere and restore "
                                  "again. Nothing was restored.")
                              .arg(native(log), native(path)));
}

void refuseKept(const QString& kept) {
    if (QFileInfo::exists(kept))
        throw BackupError(QString("'%1' is there from an earlier restore; move it elsewhere "
                                  "first (a restore never deletes a database). Nothing was "
                                  "restored.")
                              .arg(native(kept)));
    refuseStrayLog(kept);
}

// Carries out a plan on the disk; every step can be repeated after a kill at
// any point: a file whose copy is still beside it has not been swapped yet.
void finishRestore(const QDir& data, const Plan& plan) {
    for (const Planned& f : plan.files) {
        const QString target = data.filePath(f.name);
        const QString copy = target + ".restoring";
        const QString kept = target + beforeRestoreSuffix;
        if (!QFileInfo::exists(copy))
            continue; // swapped already
        if (sha256(copy) != f.checksum)
            throw BackupError(QString("'%1' is not the copy this restore made; nothing more was "
                                      "restored. Move it elsewhere and restore again.")
                                  .arg(native(copy)));
        if (QFileInfo::exists(target)) {
            refuseKept(kept);
            // Locked across both renames: nobody opens the old file in between.
            MovableDatabase held(target);
            renameOrThrow(target, kept);
            syncFolder(data.absolutePath());
            stepDone("kept " + f.name);
            refuseStrayLog(target);
            renameOrThrow(copy, target);
        } else {
            refuseStrayLog(target);
            renameOrThrow(copy, target);
        }
        syncFolder(data.absolutePath());
        stepDone("placed " + f.name);
    }
    QFile::remove(planPath(data));
    syncFolder(data.absolutePath());
}

} // namespace

void setRestoreStepHook(std::function<void(const QString&)> hook) {
    stepHook() = std::move(hook);
}

bool restoreCutShort(const QString& dataDir) {
    return QFileInfo::exists(planPath(QDir(dataDir)));
}

QList<FileFinding> checkDatabases(const QString& dir) {
    if (QFileInfo::exists(QDir(dir).filePath(serverSettingsFileName)))
        return {checkServerDatabase(dir)};
    bool haveSums = false;
    const auto sums = readChecksums(dir, &haveSums);
    QList<FileFinding> out;
    for (const char* n : databaseNames)
        out << inspect(dir, n, sums, haveSums, haveSums ? Reading::AsIs : Reading::AsTheProgram)
                   .finding;
    if (restoreCutShort(dir))
        out << FileFinding{restoreJournalName, false,
                           QString("%1: a restore was cut short; the files may be part old, part "
                                   "restored. Run the same restore again to finish it.")
                               .arg(native(QDir(dir).filePath(restoreJournalName)))};
    return out;
}

namespace {

// The databases of a backup folder, each checked against its checksum
// before anything is touched: name -> checksum, in restore order. They are
// read as they are, without changing the backup.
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
        const Inspection r = inspect(src, n, sums, haveSums, Reading::AsIs);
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

bool sameFolder(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath() &&
           !QFileInfo(a).canonicalFilePath().isEmpty();
}

} // namespace

QStringList restoreDatabases(const QString& src, const QString& dataDir, bool replace,
                             const BackupProgress& progress) {
    refuseServerDirectory(dataDir, "restore it with pg_restore, or move a file copy onto the "
                                   "server with \"dalvoria transfer\". Nothing was restored.");
    const QDir data(dataDir);
    if (restoreCutShort(dataDir)) {
        // A restore killed after its plan was on the disk: finished first,
        // whatever is asked now, so that the files are never left half swapped.
        const Plan plan = readPlan(data);
        report(progress, 0, 1, 0, "Finishing the restore that was cut short");
        finishRestore(data, plan);
        if (sameFolder(plan.source, src)) {
            if (progress)
                progress(100, "Done");
            QStringList names;
            for (const Planned& f : plan.files)
                names << f.name;
            return names;
        }
    }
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

    if (!data.exists() && !filemodes::makeFolders(data.absolutePath()))
        throw BackupError(QString("Cannot create the folder '%1'.").arg(native(dataDir)));
    QStringList present;
    for (const QString& n : names) {
        if (QFileInfo::exists(data.filePath(n)))
            present << n;
        else
            refuseStrayLog(data.filePath(n));
    }
    if (!present.isEmpty() && !replace)
        throw RestoreWouldReplace(
            QString("'%1' already holds %2; nothing was restored. Replacing keeps the "
                    "current file beside as %3%4.")
                .arg(native(dataDir), present.join(" and "), present.first(), beforeRestoreSuffix));
    for (const QString& n : present)
        refuseKept(data.filePath(n + beforeRestoreSuffix));
    // Refused now, before the long copy, while another program has a file
    // open; each is folded into one file. Taken again at the swap itself.
    for (const QString& n : present)
        MovableDatabase{data.filePath(n)};
    stepDone("checked");

    // Copy beside the real names, check the copies against what was verified,
    // record the plan and only then swap them in.
    copyBeside(src, data, databases, progress);
    stepDone("copied");
    Plan plan{srcInfo.absoluteFilePath(), {}};
    for (const auto& [name, checksum] : databases)
        plan.files.push_back({name, checksum});
    writePlan(data, plan);
    stepDone("planned");
    finishRestore(data, plan);
    if (progress)
        progress(100, "Done");
    return names;
}

} // namespace dalvoria::data

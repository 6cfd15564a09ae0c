#pragma once

// Backup, restore and check of a data directory's database files
// (Tour.mdb and Tour_arc.mdb).
//
// A backup is taken through SQLite's online backup interface, so it is a
// consistent copy even while the program is writing (in either journal
// mode). Each copy is written under a temporary name, verified (integrity
// check, and the row count of every table equal to the source's at the
// moment of the copy) and only then renamed. The folder also gets
// SHA256SUMS, the checksums of the copies, so that a later change of a
// single byte is found by restore and check (`sha256sum -c` reads it too).
//
// Failures throw BackupError with a message that names the file or folder;
// whatever was written before the failure is removed again, and the data
// directory itself is never written by a backup or a check.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace dalvoria::data {

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Restoring would replace files and replacing was not allowed.
class RestoreWouldReplace : public BackupError {
public:
    using BackupError::BackupError;
};

inline constexpr char checksumFileName[] = "SHA256SUMS";
inline constexpr char beforeRestoreSuffix[] = ".before-restore";

// Told how far the work has come (0..100) and what is being done.
using BackupProgress = std::function<void(int percent, const QString& step)>;

struct CopiedFile {
    QString name;     // "Tour.mdb"
    int tables = 0;   // tables compared
    qint64 rows = 0;  // rows in all of them
    QString checksum; // SHA-256, hex
};

// Copies the database files of dataDir into dest, a folder that must not
// exist yet or be empty. A missing Tour_arc.mdb is left out (and reported
// by its absence in the result); a missing Tour.mdb is an error.
QList<CopiedFile> backupDatabases(const QString& dataDir, const QString& dest,
                                  const BackupProgress& progress = {});

// One file's finding.
struct FileFinding {
    QString name;
    bool sound = false;
    QString text; // what was found, in a sentence
};

// Checks both files of dir: present, a database of this program, passing
// SQLite's integrity check, and matching SHA256SUMS when dir holds one.
// Reads only.
QList<FileFinding> checkDatabases(const QString& dir);

// Puts the backup in src in place in dataDir. src is verified first, as
// checkDatabases does (a missing archive is allowed). Where dataDir already
// holds one of the files, it refuses (RestoreWouldReplace) unless replace is set; then the old
// file is renamed to NAME.before-restore (with its -wal, -shm or -journal
// beside it), never deleted, and it refuses when such a file is there
// already. The program must not have the data directory open meanwhile.
// Returns the names of the files put in place.
QStringList restoreDatabases(const QString& src, const QString& dataDir, bool replace,
                             const BackupProgress& progress = {});

} // namespace dalvoria::data

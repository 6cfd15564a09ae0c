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
// A restore's record of the files it is swapping in, in the data directory
// while it runs.
inline constexpr char restoreJournalName[] = "Tour.mdb.restore-journal";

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

// Copies the database file source into copyPath (which must not exist) as a
// backup copies it: SQLite's online backup under a temporary name, verified
// (integrity check, every table's row count equal to the source's at that
// moment), one plain file, then renamed. Schema migrations keep their copy
// with it. Throws BackupError naming the file; nothing is left on a failure.
CopiedFile keepVerifiedCopy(const QString& source, const QString& copyPath);

// One file's finding.
struct FileFinding {
    QString name;
    bool sound = false;
    QString text; // what was found, in a sentence
};

// Checks both files of dir: present, a database of this program, passing
// SQLite's integrity check, and matching SHA256SUMS when dir holds one.
// A data directory's files are opened as the program opens them, so that a
// save cut short by a crash is rolled back ("recovered") and the
// write-ahead log is read; where the file or its folder is read-only they
// are read without being changed (through a temporary copy where SQLite
// would have to write). A backup folder's files (it holds SHA256SUMS) are
// read as they are, the file alone. A restore cut short is a finding too.
QList<FileFinding> checkDatabases(const QString& dir);

// Puts the backup in src in place in dataDir. src is verified first, as
// checkDatabases does for a backup folder (a missing archive is allowed).
// Where dataDir already holds one of the files, it refuses
// (RestoreWouldReplace) unless replace is set; then the old file is kept as
// NAME.before-restore, never deleted, and it refuses when such a file is
// there already. It refuses while another process has a file to be
// replaced open. A replaced file is first made one whole file (its log
// folded in) and stays locked while it is renamed; the copies are put beside
// under temporary names, the plan recorded (restoreJournalName), and only
// then swapped in, so that after a kill at any point a new run (of any
// restore) finishes the swap. Returns the names of the files put in place.
QStringList restoreDatabases(const QString& src, const QString& dataDir, bool replace,
                             const BackupProgress& progress = {});

// Whether a restore into dataDir was cut short after its plan was recorded.
bool restoreCutShort(const QString& dataDir);

// For the tests that kill a restore at each step: told the name of each step
// once it is on the disk ("checked", "copied", "planned", "kept Tour.mdb",
// "placed Tour.mdb", "kept Tour_arc.mdb", "placed Tour_arc.mdb").
void setRestoreStepHook(std::function<void(const QString& step)> hook);

} // namespace dalvoria::data

/*
 * Runs a backup or a restore of the open database from a window: it asks for a folder, works under
 * a progress dialog and tells the outcome in a message box. Both functions do nothing when no
 * database is open or the user picks no folder. The restore also asks for consent, closes the
 * database while its files are swapped, and reopens the same path whether the restore worked or
 * not.
 */
#include "BackupEntries.h"

#include "StartUp.h"
#include "data/Backup.h"
#include "data/Database.h"
#include "ui/Messages.h"
#include "ui/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace dalvoria::app {

namespace {

QString fileDialogChooser(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title, QDir::homePath());
}

// A static inside the function is built on first use, and the reference lets installFolderChooser
// swap it in place.
FolderChooser& chooser() {
    static FolderChooser c = fileDialogChooser;
    return c;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

// A progress dialog that the work keeps up to date; it has no Cancel, as
// neither a backup nor a restore should be left half done.
class Progress {
public:
    Progress(QWidget* parent, const QString& title) : dialog_(title, QString(), 0, 100, parent) {
        dialog_.setObjectName("BackupProgress");
        dialog_.setWindowTitle(title);
        dialog_.setWindowModality(Qt::WindowModal);
        // Zero shows the dialog at once; by default Qt holds it back for a few seconds.
        dialog_.setMinimumDuration(0);
        // At 100 the dialog resets, and auto-close would then hide it while work may still be
        // going on.
        dialog_.setAutoClose(false);
        dialog_.setValue(0);
    }
    // The callback holds this, so it must not be called after the Progress is gone.
    data::BackupProgress callback() {
        return [this](int percent, const QString& step) {
            dialog_.setLabelText(step + "...");
            dialog_.setValue(percent);
            QCoreApplication::processEvents();
        };
    }

private:
    QProgressDialog dialog_;
};

const char* backupTitle = "Back Up Data";
const char* restoreTitle = "Restore Data";

} // namespace

// The swap leaves the former chooser in c, so a caller can put it back later by installing the
// returned one.
FolderChooser installFolderChooser(FolderChooser c) {
    std::swap(chooser(), c);
    return c;
}

void backUpFromWindow(QWidget* parent) {
    if (!data::Database::isOpen())
        return;
    const QString dir = QFileInfo(data::Database::path()).absolutePath();
    const QString dest = chooser()(parent, "Back up the data into a new or empty folder");
    if (dest.isEmpty())
        return;
    QString text;
    try {
        // Lives only inside the try block, so the dialog is gone before the message box opens,
        // after a failure too.
        Progress progress(parent, backupTitle);
        const auto files = data::backupDatabases(dir, dest, progress.callback());
        text = QString("The backup in %1 is complete and checked:\n").arg(shown(dest));
        for (const auto& f : files)
            text += QString("\n%1: %2 tables, %3 rows").arg(f.name).arg(f.tables).arg(f.rows);
    } catch (const data::BackupError& e) {
        text = "The backup was not made.\n\n" + e.message();
    }
    ui::Messages::information(text, backupTitle);
}

void restoreFromWindow(QWidget* parent) {
    if (!data::Database::isOpen())
        return;
    // Kept in a variable because the same file is opened again after the close below.
    const QString path = data::Database::path();
    const QString dir = QFileInfo(path).absolutePath();
    const QString src = chooser()(parent, "Restore the data from the folder of a backup");
    if (src.isEmpty())
        return;
    if (!ui::Messages::okCancel(
            QString("Replace the data in %1 with the backup in %2?\n\nThe backup is checked "
                    "first. The current files are kept beside as Tour.mdb%3 and "
                    "Tour_arc.mdb%3.")
                .arg(shown(dir), shown(src), data::beforeRestoreSuffix),
            restoreTitle))
        return;
    // The files are swapped underneath, so the program lets go of them.
    data::Database::close();
    QString text;
    try {
        Progress progress(parent, restoreTitle);
        const QStringList restored = data::restoreDatabases(src, dir, true, progress.callback());
        text = QString("The backup in %1 is restored: %2.").arg(shown(src), restored.join(", "));
    } catch (const data::BackupError& e) {
        text = "Nothing was restored.\n\n" + e.message();
    }
    // Needed after a failed restore as well, since the database was closed above. If opening
    // fails, that error is shown instead of the outcome and the program ends.
    try {
        data::Database::open(path);
    } catch (const data::DbError& e) {
        ui::Messages::information(cannotOpenMessage(path, e.numbered()));
        ui::Program::end(ui::exitcode::cannotStart);
        return;
    }
    ui::Messages::information(text, restoreTitle);
}

} // namespace dalvoria::app

#pragma once

// Back Up Data and Restore Data from the main window (supervisors): the
// same work as "dalvoria backup" and "dalvoria restore --replace" on the
// open data directory, with a progress dialog.

#include <QString>
#include <functional>

class QWidget;

namespace dalvoria::app {

// Asks for a folder; returns an empty string when the user cancels. Tests
// put a chooser of their own in place of the file dialog.
using FolderChooser = std::function<QString(QWidget* parent, const QString& title)>;
FolderChooser installFolderChooser(FolderChooser chooser);

// Copies the open database's files into a new or empty folder.
void backUpFromWindow(QWidget* parent);
// Puts a backup in place of the open database's files and reopens them;
// the replaced files stay beside as NAME.before-restore.
void restoreFromWindow(QWidget* parent);

} // namespace dalvoria::app

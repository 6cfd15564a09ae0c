#pragma once

// The spreadsheet exports of the group and pickup schedules. They go to the
// export folder: the folder "temp" in the data directory (the working
// directory), so the office finds them beside its data whatever the
// platform.

#include <QString>

namespace dalvoria::reports {
class ReportJob;
}

namespace dalvoria::reportwindows {

QString exportFolder();
// exportFolder()/name, in the platform's own notation.
QString exportPath(const QString& fileName);

// Readies path for a fresh export: makes its folder when missing (TrapError
// 75 when it cannot be made) and removes an old file of that name. An old
// file that cannot be replaced (held open by a spreadsheet program, marked
// read-only, or refused by the file system) is left alone: TrapError 70.
void prepareExportFile(const QString& path);

// The export messages, each naming the real path.
struct ExportTexts {
    QString done;      // "Your report has been exported to " + path
    QString noFolder;  // the 20530 message, naming the folder
    QString fileInUse; // the error 70 message, naming the file
};
ExportTexts groupExportTexts(const QString& path);
ExportTexts pickupExportTexts(const QString& path);

// Sends the job's report to path as an Excel 5.0 file: sets the report
// file, the format, the destination and the path, readies the file and
// runs. Shows the result with texts; a TrapError from readying the file
// reaches the caller's trap.
void exportToExcel(reports::ReportJob& job, const QString& reportFile, const QString& path,
                   const ExportTexts& texts);

} // namespace dalvoria::reportwindows

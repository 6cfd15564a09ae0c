#pragma once

// The spreadsheet exports of the group and pickup schedules. They go to the
// folder "temp" in the data directory (the working directory), so the
// office finds them beside its data whatever the platform.

#include <QString>

namespace dalvoria::reports {
class ReportJob;
}

namespace dalvoria::reportwindows {

QString exportFolder();
// exportFolder()/name, in the platform's own notation.
QString exportPath(const QString& fileName);

// Readies path for a fresh export: makes its folder when missing (TrapError
// 75 when it cannot be made). An old file that must not be replaced (held
// open by a spreadsheet program or marked read-only) is left alone:
// TrapError 70. The old file stays in place until a new one is complete.
void prepareExportFile(const QString& path);

// The export messages, naming the real path.
struct ExportTexts {
    QString done;      // "Your report has been exported to " + path
    QString noFolder;  // the 20530 message, naming the folder
    QString fileInUse; // the error 70 message, naming the file
};
ExportTexts groupExportTexts(const QString& path);
ExportTexts pickupExportTexts(const QString& path);

// Sends the job's report to path as an Excel 5.0 file: sets the report
// file, the format and the destination, readies the file and runs into a
// temporary file beside path, which replaces the old file only once it is
// complete; a failed run leaves the old file as it was. Shows the result
// with texts; a TrapError from readying the file, or 3026 from a full disk,
// reaches the caller's trap.
void exportToExcel(reports::ReportJob& job, const QString& reportFile, const QString& path,
                   const ExportTexts& texts);

} // namespace dalvoria::reportwindows

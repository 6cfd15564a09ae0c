#include "ExcelExport.h"

#include "ReportRun.h"
#include "data/DbError.h"
#include "data/FileModes.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dalvoria::reportwindows {

QString exportFolder() {
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath("temp"));
}

QString exportPath(const QString& fileName) {
    return QDir::toNativeSeparators(
        QDir(QDir::fromNativeSeparators(exportFolder())).filePath(fileName));
}

namespace {

// Spreadsheet programs of this platform mark a file they hold open with a
// lock file beside it; writing under them would lose the user's view of it.
bool heldOpen(const QFileInfo& file) {
    const QDir dir = file.absoluteDir();
    return QFileInfo::exists(dir.filePath(".~lock." + file.fileName() + "#")) ||
           QFileInfo::exists(dir.filePath("~$" + file.fileName()));
}

[[noreturn]] void inUse(const QString& path, const QString& why) {
    throw TrapError(failure::FileInUse,
                    QString("Permission denied: '%1' %2").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

void prepareExportFile(const QString& path) {
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString folder = info.absolutePath();
    if (!data::filemodes::makeFolders(folder))
        throw TrapError(failure::PathAccess,
                        QString("Path/File access error: the folder '%1' cannot be made.")
                            .arg(QDir::toNativeSeparators(folder)));
    if (!info.exists() && !info.isSymLink())
        return;
    if (heldOpen(info))
        inUse(path, "is open in another program.");
    if (!(QFile::permissions(info.absoluteFilePath()) & QFileDevice::WriteOwner))
        inUse(path, "is read-only.");
}

ExportTexts groupExportTexts(const QString& path) {
    return {
        "Your report has been exported to " + path,
        "There has been an error. You may need to create the directory '" +
            QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath()) +
            "' before attempting to export.",
        "The file '" + path +
            " is already open. Please close it before attempting to print this report"};
}

ExportTexts pickupExportTexts(const QString& path) {
    ExportTexts t = groupExportTexts(path);
    t.fileInUse = "The export file " + path +
                  " is currently open (mabe in Excel). Please close the file before attempting to "
                  "export this report.";
    return t;
}

void exportToExcel(reports::ReportJob& job, const QString& reportFile, const QString& path,
                   const ExportTexts& texts) {
    job.setReportFile(reportFile);
    job.setFileFormat(reports::ReportJob::FileFormat::Excel5);
    job.setDestination(reports::ReportJob::Destination::File);
    prepareExportFile(path);

    // The run writes the whole file beside the old one and renames it over
    // it only once complete; a new export is its owner's alone, a replaced
    // one keeps its mode.
    job.setFilePath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    const int n = job.run();
    if (n == data::err::DiskFull)
        // The trap's message names the file and the cause.
        throw TrapError(n, job.lastErrorText());
    if (n == reports::rerr::ExportFile) {
        ui::Messages::information(texts.noFolder);
        return;
    }
    if (n != reports::rerr::Success) {
        ui::Messages::information(text::reportError(n));
        return;
    }
    // Letters the old format cannot hold are said, with where they are kept.
    ui::Messages::information(
        job.lastWarning().isEmpty() ? texts.done : texts.done + "\n\n" + job.lastWarning());
}

} // namespace dalvoria::reportwindows

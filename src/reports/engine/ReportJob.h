#pragma once

// One report job per report window: the data file, the report file, named
// formulas, the selection formula, the preview placement and the
// destination, all kept between runs until set again; run() fills the
// report and sends it where it was asked.
//
// run() returns 0 or an error number (ReportError.h): 20526 only for a
// direct print on a machine without a printer, 20530 when an output file
// cannot be created, 3026 when the disk is full; lastErrorText() describes
// the last failure.

#include "ReportDocument.h"
#include "ReportPresenter.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dalvoria::reports {

struct RenderRequest;
struct ReportDefinition;

class ReportJob {
public:
    enum class Destination { Preview, File, Printer };
    enum class FileFormat { Excel5, Pdf, Html, Text, Xlsx, Csv };

    // "Tour.mdb": relative paths are read from the working directory (the
    // data directory). The report file is looked for beside it.
    void setDataFile(const QString& path) { dataFile_ = path; }
    QString dataFile() const { return dataFile_; }
    // A bare name such as "psba.rpt" (or a path to a definition file).
    void setReportFile(const QString& name) { reportFile_ = name; }
    QString reportFile() const { return reportFile_; }

    // "STRINGFIELD=  'From 1/1/2026 To 1/31/2026'": replaces the formula of
    // the same name. Read when the job runs.
    void setFormula(const QString& text);
    void clearFormulas() { formulas_.clear(); }
    QStringList formulas() const { return formulas_; }

    void setSelectionFormula(const QString& formula) { selection_ = formula; }
    QString selectionFormula() const { return selection_; }

    void setWindowLeft(int px) { placement_.left = px; }
    void setWindowTop(int px) { placement_.top = px; }
    void setWindowWidth(int px) { placement_.width = px; }
    void setWindowHeight(int px) { placement_.height = px; }
    PreviewPlacement placement() const { return placement_; }

    void setDestination(Destination d) { destination_ = d; }
    Destination destination() const { return destination_; }
    void setFileFormat(FileFormat f) { fileFormat_ = f; }
    FileFormat fileFormat() const { return fileFormat_; }
    void setFilePath(const QString& path) { filePath_ = path; }
    QString filePath() const { return filePath_; }

    // What the preview's "Save as PDF" proposes to call the file (without
    // ".pdf"); the report file's name when empty.
    void setDocumentName(const QString& name) { documentName_ = name; }

    // The date printed in the page header; today unless set.
    void setPrintDate(const QDate& d) { printDate_ = d; }

    // Told how far a long run has come (records read: total -1; then pages
    // written: total 0 for a PDF file, whose count is known only at its
    // end); returning false cancels it (20545). Kept between runs.
    void setProgress(RenderProgress progress) { progress_ = std::move(progress); }

    int run();
    int lastError() const { return lastError_; }
    QString lastErrorText() const { return lastErrorText_; }
    // What the last successful run wants said beside its result (the Excel
    // 5.0 export's folded letters), or empty.
    QString lastWarning() const { return lastWarning_; }
    // What the last successful run produced (after a PDF file, which is
    // written as its pages are laid out, without its pages' lines).
    std::shared_ptr<const RenderedReport> lastReport() const { return lastReport_; }

private:
    QString dataFile_ = "Tour.mdb";
    QString reportFile_;
    QStringList formulas_;
    QString selection_;
    PreviewPlacement placement_;
    Destination destination_ = Destination::Preview;
    FileFormat fileFormat_ = FileFormat::Excel5;
    QString filePath_;
    QDate printDate_;
    QString documentName_;
    int lastError_ = 0;
    QString lastErrorText_;
    mutable QString lastWarning_;
    std::shared_ptr<const RenderedReport> lastReport_;
    RenderProgress progress_;

    void runOrThrow();
    // The formulas, selection and options the renderer is given.
    RenderRequest request(const ReportDefinition& def) const;
    // Refuses a destination that cannot take the report, before any work.
    void refuseDestination(const QString& dataDirectory) const;
    void deliver(const std::shared_ptr<RenderedReport>& report, const ReportDefinition& def,
                 const QString& dataDirectory);
    void writeFile(RenderedReport& report, const ReportDefinition& def,
                   const QString& dataDirectory) const;
};

// Writes bytes to path, making its folder when missing: to a temporary file
// beside it, renamed over path only when complete, so a failed write leaves
// an old file as it was (a new file is its owner's alone, a replaced one
// keeps its mode). Throws ReportError 3026 when the disk is full, 20530 when
// the folder or the file cannot be made or written otherwise, and when path is (or links to) a
// database file of dataDirectory or of the open database: Tour.mdb, Tour_arc.mdb or their -journal,
// -wal and -shm files.
void writeOutputFile(const QString& path, const QByteArray& bytes,
                     const QString& dataDirectory = {});
// The same, for output written straight to the file as it is made (a PDF of
// thousands of pages is never held whole in memory).
using OutputWriter = std::function<void(QIODevice& device)>;
void writeOutputFile(const QString& path, const OutputWriter& write,
                     const QString& dataDirectory = {});
// Throws ReportError 20530 when path is one of those database files, or a
// file the program reads from the data directory (a report definition
// "*.rpt", the settings file, the help file).
void refuseDatabaseFile(const QString& path, const QString& dataDirectory);
// What every output file meets before a byte is written: a name given, not a
// file the program reads or keeps (refuseDatabaseFile), not a folder, and its
// folder made when missing. Throws ReportError 20530 naming the cause.
void prepareOutputPath(const QString& path, const QString& dataDirectory);

} // namespace dalvoria::reports

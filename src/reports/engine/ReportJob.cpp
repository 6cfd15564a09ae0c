/*
 * Runs a report job from its definition to a preview, a printer or a file, and turns a ReportError
 * or DbError thrown on the way into a number and a text kept in the job. run() wraps runOrThrow(),
 * which loads the definition, turns the job's settings into a request, refuses an unusable
 * destination, fills the report from the database and passes it to deliver(). The database
 * connection lives only for the filling, so output works from the filled report alone. File output
 * first checks that the path does not lead to the database or to another file read from the data
 * folder. A PDF is paginated while it is written; the other outputs get their pages beforehand.
 */
#include "ReportJob.h"

#include "DefinitionReader.h"
#include "FormulaCompiler.h"
#include "FormulaText.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportRenderer.h"
#include "ReportText.h"
#include "SheetExport.h"
#include "XlsWorkbook.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/FileModes.h"
#include "data/Server.h"
#include "data/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <sys/stat.h>

namespace dalvoria::reports {

namespace {

// A relative name is resolved against the current directory, so a message shows the place the file
// would really have gone to.
QString native(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

// The program's own connection when the data file is the open Tour.mdb,
// else a read-only connection of the run's own.
class DataConnection {
public:
    explicit DataConnection(const QString& path) {
        const QString abs = QFileInfo(path).absoluteFilePath();
        // On this path name_ stays empty, which tells close() that the connection is borrowed and
        // must stay open.
        if (data::Database::isOpenOn(abs)) {
            db_ = data::Database::connection();
            return;
        }
        // Qt registers connections by name for the whole process, so a random name keeps one run
        // from replacing another's connection.
        const QString name =
            "dalvoria-report-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        try {
            db_ = data::Database::openReader(abs, name);
        } catch (const data::DbError& e) {
            // Converted here because run() reports a DbError as a failed query; this keeps a file
            // that cannot be opened apart from a query that was refused.
            throw ReportError(rerr::DataFile, "The data file cannot be opened: " + e.description());
        }
        name_ = name;
    }
    ~DataConnection() { close(); }
    QSqlDatabase db() const { return db_; }

private:
    // Empty for the borrowed connection, else the registered name that close() has to remove.
    QString name_;
    QSqlDatabase db_;
    void close() {
        if (name_.isEmpty())
            return;
        db_.close();
        // Our handle must be let go before removeDatabase(), which expects no QSqlDatabase of that
        // name to be in use. The same goes for copies handed out by db().
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }
};

} // namespace

namespace {

// Where a path leads: links followed, even to a file that does not exist yet.
QString resolvedPath(const QString& path) {
    QFileInfo info(path);
    // The limit of 32 hops ends a loop of links. A relative target counts from the folder that
    // holds the link, not from the current directory.
    for (int hops = 0; info.isSymLink() && hops < 32; ++hops)
        info = QFileInfo(QDir(info.absolutePath()).absoluteFilePath(info.symLinkTarget()));
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath() is empty for a missing file, so the folder is resolved and the name put
    // back. If /out links to /data, a new /out/a.pdf becomes /data/a.pdf. When the folder is
    // missing too, the plain absolute path has to do.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// Compares device and inode, which finds hard links that two different resolved paths would hide.
// False when either file cannot be examined, as when it does not exist yet.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

// Throws when path leads to a file the program depends on, and returns quietly otherwise. With no
// data directory given and no database open there is no folder to compare with, and nothing is
// refused.
void refuseDatabaseFile(const QString& path, const QString& dataDirectory) {
    QStringList folders;
    if (!dataDirectory.isEmpty())
        folders << dataDirectory;
    // The open database may lie in another folder than the report's data, so both are guarded. If
    // they are the same folder, the checks merely run twice.
    if (data::Database::isOpen())
        folders << QFileInfo(data::Database::path()).absolutePath();
    const QString target = resolvedPath(path);
    for (const QString& folder : folders)
        for (const char* base : {data::mainFileName, data::archiveFileName})
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
                // The suffixes name SQLite's side files. They may hold changes the main file
                // lacks, so overwriting one can lose data just as well.
                const QString db = QDir(folder).absoluteFilePath(QString::fromLatin1(base) +
                                                                 QLatin1String(suffix));
                // Both tests are needed: the resolved paths match even when neither file exists
                // yet, and sameFile() catches a hard link under another name.
                if (resolvedPath(db) == target || sameFile(db, path))
                    throw ReportError(
                        rerr::ExportFile,
                        QString(
                            "The report cannot be written to '%1': it is the database file '%2' "
                            "(or its journal). Choose another file name.")
                            .arg(native(path), QDir::toNativeSeparators(db)));
            }
    // Nor over a file the program reads from the data directory: a report
    // definition there replaces the built-in one, and the settings and help
    // files are read at start.
    const QFileInfo t(target);
    // Tested on the resolved target, so a link called out.pdf that leads to a .rpt file is caught
    // as well.
    const bool read =
        t.suffix().compare("rpt", Qt::CaseInsensitive) == 0 ||
        t.fileName().compare(data::serverSettingsFileName, Qt::CaseInsensitive) == 0 ||
        t.fileName().compare("Tour.hlp", Qt::CaseInsensitive) == 0;
    if (!read)
        return;
    // Such a name is refused only directly inside one of the folders; the same file name elsewhere
    // is allowed.
    for (const QString& folder : folders)
        if (resolvedPath(QDir(folder).absoluteFilePath(t.fileName())) == target)
            throw ReportError(rerr::ExportFile,
                              QString("The report cannot be written to '%1': the program reads "
                                      "that file from its data folder. Choose another file name.")
                                  .arg(native(path)));
}

// The refusal comes before the folders are made, so a refused name leaves no new folders behind.
void prepareOutputPath(const QString& path, const QString& dataDirectory) {
    if (path.trimmed().isEmpty())
        throw ReportError(rerr::ExportFile, "No file was named for the report's output.");
    refuseDatabaseFile(path, dataDirectory);
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!data::filemodes::makeFolders(folder))
        throw ReportError(rerr::ExportFile,
                          QString("The export file '%1' cannot be created: the folder '%2' does "
                                  "not exist and cannot be made.")
                              .arg(native(path), QDir::toNativeSeparators(folder)));
    if (info.isDir())
        throw ReportError(
            rerr::ExportFile,
            QString("The export file '%1' cannot be created: it is a folder.").arg(native(path)));
}

// An exception from write passes straight through and skips commit(), so a cancelled PDF never
// takes the old file's place. A full disk gets its own error number, both on opening and on
// committing.
void writeOutputFile(const QString& path, const OutputWriter& write, const QString& dataDirectory) {
    prepareOutputPath(path, dataDirectory);
    // Written beside the old file under another name and renamed over it
    // only when complete and on the disk: a failed write leaves the old
    // file as it was and nothing of the new one.
    data::WholeFile f(path);
    if (!f.open())
        throw ReportError(
            f.diskFull() ? data::err::DiskFull : rerr::ExportFile,
            QString("The export file '%1' cannot be created: %2.").arg(native(path), f.failure()));
    write(f);
    if (!f.commit())
        throw ReportError(f.diskFull() ? data::err::DiskFull : rerr::ExportFile,
                          QString("The export file '%1' cannot be written: %2. %3")
                              .arg(native(path), f.failure(),
                                   f.diskFull() ? QString("Nothing was written; free some space "
                                                          "on the disk and try again.")
                                                : QString("Nothing was written.")));
}

void writeOutputFile(const QString& path, const QByteArray& bytes, const QString& dataDirectory) {
    writeOutputFile(
        path, [&](QIODevice& device) { device.write(bytes); }, dataDirectory);
}

namespace {

// Pagination that only counts the pages.
class CountedPages : public PageSink {
public:
    void page(const RenderedReport&, int, std::span<const ReportLine>) override {}
};

} // namespace

// The name is what stands before the first '=', trimmed and compared without case: "Title = 1"
// followed by "TITLE=2" leaves one entry, the second, in the first one's position. Nothing else is
// parsed here; request() does that at run time.
void ReportJob::setFormula(const QString& text) {
    const int eq = int(text.indexOf(u'='));
    const QString name = (eq < 0 ? text : text.left(eq)).trimmed();
    for (int i = 0; i < formulas_.size(); ++i) {
        const int e = int(formulas_[i].indexOf(u'='));
        if ((e < 0 ? formulas_[i] : formulas_[i].left(e))
                .trimmed()
                .compare(name, Qt::CaseInsensitive) == 0) {
            formulas_[i] = text;
            return;
        }
    }
    formulas_ << text;
}

// Returns 0 on success, else the number also kept in lastError_. Exceptions other than the two
// caught types pass through to the caller.
int ReportJob::run() {
    lastWarning_.clear();
    try {
        runOrThrow();
        lastError_ = 0;
        lastErrorText_.clear();
    } catch (const ReportError& e) {
        lastError_ = e.number();
        lastErrorText_ = e.description();
    } catch (const data::DbError& e) {
        // DataConnection has already converted its failure to open, so what arrives here is
        // reported as the query's.
        lastError_ = rerr::Query;
        lastErrorText_ = e.description();
    }
    return lastError_;
}

RenderRequest ReportJob::request(const ReportDefinition& def) const {
    RenderRequest request;
    for (const QString& text : formulas_) {
        const NamedFormula f = parseNamedFormula(text);
        if (!def.formula(f.name))
            throw ReportError(rerr::FormulaNotDefined,
                              QString("The report file '%1' does not define the formula '%2'.")
                                  .arg(def.fileName, f.name));
        // Upper case makes the key independent of how the caller spelled the name, in line with
        // setFormula().
        request.formulas[f.name.toUpper()] = f.value;
    }
    // Compiled against the definition's own tables, before the run opens its data connection.
    request.selection = FormulaCompiler(def.tables()).compile(selection_);
    // Without a valid date the request keeps its own default.
    if (printDate_.isValid())
        request.printDate = printDate_;
    // The preview keeps the records too, for its spreadsheet and CSV exports.
    const bool sheet = fileFormat_ == FileFormat::Excel5 || fileFormat_ == FileFormat::Xlsx ||
                       fileFormat_ == FileFormat::Csv;
    // A CSV file gives spreadsheet true and printed false, a PDF file the reverse, and a preview
    // true for both. A printer run ignores fileFormat_ and gives false and true.
    request.spreadsheet =
        (destination_ == Destination::File && sheet) || destination_ == Destination::Preview;
    // A spreadsheet file holds rows, not printed lines.
    request.printed = !(destination_ == Destination::File && sheet);
    request.progress = progress_;
    return request;
}

// Called before the query so that a long fill is not wasted on output that cannot be delivered.
// The presenter test also matters to deliver(), which uses installed() without testing it again.
void ReportJob::refuseDestination(const QString& dataDirectory) const {
    // A report never writes over the database it reads.
    if (destination_ == Destination::File)
        refuseDatabaseFile(filePath_, dataDirectory);
    // A missing printer costs nothing.
    if (destination_ == Destination::Printer && QPrinterInfo::defaultPrinter().isNull())
        throw ReportError(rerr::NoPrinter, "No default printer is set on this computer.");
    if (destination_ == Destination::Preview && !ReportPresenter::installed())
        throw ReportError(rerr::NoPreview,
                          "This program has no preview window; send the report to a file instead.");
}

void ReportJob::deliver(const std::shared_ptr<RenderedReport>& report, const ReportDefinition& def,
                        const QString& dataDirectory) {
    switch (destination_) {
    case Destination::Preview: {
        // Any result but 0 becomes the error number of the run. The shared pointer lets the
        // preview hold the report beyond this job.
        const int n = ReportPresenter::installed()->preview(report, placement_);
        if (n != 0)
            throw ReportError(n, "The preview window could not be opened.");
        break;
    }
    case Destination::Printer: {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setPageOrientation(report->layout.landscape() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
        printer.setDocName(report->title());
        // Makes the whole sheet the paintable area that print() fills; otherwise the page would be
        // shrunk to fit inside the printer's margins.
        printer.setFullPage(true);
        // First 0 and last -1 mean all pages. A false result means cancelled, and pages drawn by
        // then are not taken back.
        if (!ReportDocument::print(*report, printer, 0, -1, progress_))
            throw ReportError(rerr::Cancelled, "The report was cancelled.");
        break;
    }
    case Destination::File:
        writeFile(*report, def, dataDirectory);
        break;
    }
}

void ReportJob::writeFile(RenderedReport& report, const ReportDefinition& def,
                          const QString& dataDirectory) const {
    // Filled by the formats built whole in memory and written by the last line. Xlsx, Csv and Pdf
    // write for themselves and return early.
    QByteArray bytes;
    switch (fileFormat_) {
    case FileFormat::Excel5: {
        XlsWorkbook book(sheetNameFor(report.title(), QFileInfo(def.fileName).completeBaseName()));
        book.setColumns(report.xlsCaptions, report.xlsWidths);
        // Rows are moved, not copied, as a large report would otherwise be held twice. The emptied
        // rows are then cleared, so the report has no spreadsheet rows left after this export.
        for (auto& row : report.xlsRows)
            book.addRow(std::move(row));
        report.xlsRows.clear();
        bytes = book.file();
        lastWarning_ = excel5FoldWarning(book.foldedLetters());
        break;
    }
    case FileFormat::Xlsx:
    case FileFormat::Csv: {
        // The table only points to the report's rows, so they may be cleared only after the writer
        // has returned.
        const SheetTable table{report.title(), report.xlsCaptions, &report.xlsRows};
        if (fileFormat_ == FileFormat::Xlsx)
            writeXlsx(filePath_, table, dataDirectory);
        else
            writeCsv(filePath_, table, dataDirectory);
        report.xlsRows.clear();
        return;
    }
    case FileFormat::Pdf:
        // Pages are written as they are laid out, none kept.
        writeOutputFile(
            filePath_,
            [&](QIODevice& device) { ReportDocument::streamPdf(report, device, progress_); },
            dataDirectory);
        return;
    case FileFormat::Html:
        bytes = ReportText::html(report).toUtf8();
        break;
    case FileFormat::Text:
        bytes = ReportText::text(report).toUtf8();
        break;
    }
    writeOutputFile(filePath_, bytes, dataDirectory);
}

void ReportJob::runOrThrow() {
    // The cast gives null both for a console application and for none at all, so either case ends
    // in this error instead of a crash in the font code.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ReportError(
            rerr::NoGraphics,
            "Reports are laid out with fonts, which need the program's graphical session.");
    const QString dataPath = QFileInfo(dataFile_).absoluteFilePath();
    const QString dataDirectory = QFileInfo(dataPath).absolutePath();
    // The definition comes first because request() checks the job's formulas and selection against
    // it.
    const ReportDefinition def = DefinitionReader::load(reportFile_, dataDirectory);
    const RenderRequest req = request(def);
    // Before any work.
    refuseDestination(dataDirectory);

    std::shared_ptr<RenderedReport> report;
    {
        // The block closes a connection of the run's own before delivery, so a slow printer or
        // export does not hold the data file open.
        DataConnection connection(dataPath);
        report = ReportRenderer::fill(connection.db(), def, req);
    }
    // Only a PDF file is left without kept pages, as streamPdf() paginates it while writing.
    const bool streamed = destination_ == Destination::File && fileFormat_ == FileFormat::Pdf;
    if (!streamed) {
        ReportRenderer::keepPages(*report);
    } else if (def.usesPageCount()) {
        // A title or heading that prints the page count needs it on the
        // first page: the pages are counted before they are written.
        CountedPages counted;
        // This pass drops the lines and costs a second pagination, so it is made only for
        // definitions that use the count.
        ReportRenderer::paginate(*report, counted);
    }
    report->documentName = documentName_;
    deliver(report, def, dataDirectory);
    // Released only after deliver(), where a streamed PDF is still being paginated. A run that
    // throws does not get this far and leaves lastReport_ as it was.
    report->unpaginated.reset();
    lastReport_ = report;
}

} // namespace dalvoria::reports

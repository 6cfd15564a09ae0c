#include "ReportJob.h"

#include "DefinitionReader.h"
#include "FormulaCompiler.h"
#include "FormulaText.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportRenderer.h"
#include "ReportText.h"
#include "XlsWorkbook.h"
#include "data/Database.h"
#include "data/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace dalvoria::reports {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath()); }

// The program's own connection when the data file is the open Tour.mdb,
// else a read-only connection of the run's own.
class DataConnection {
public:
    explicit DataConnection(const QString& path) {
        const QString abs = QFileInfo(path).absoluteFilePath();
        if (data::Database::isOpen() &&
            QFileInfo(data::Database::path()).canonicalFilePath() == QFileInfo(abs).canonicalFilePath()) {
            db_ = data::Database::connection();
            return;
        }
        try {
            data::Database::checkFile(abs);
        } catch (const data::DbError& e) {
            throw ReportError(rerr::DataFile, "The data file cannot be opened: " + e.description());
        }
        name_ = "dalvoria-report-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        db_ = QSqlDatabase::addDatabase("QSQLITE", name_);
        db_.setDatabaseName(abs);
        db_.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000");
        if (!db_.open()) {
            const QString why = db_.lastError().text();
            close();
            throw ReportError(rerr::DataFile, QString("The data file '%1' cannot be opened: %2").arg(native(abs), why));
        }
    }
    ~DataConnection() { close(); }
    QSqlDatabase db() const { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
    void close() {
        if (name_.isEmpty())
            return;
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }
};

} // namespace

void writeOutputFile(const QString& path, const QByteArray& bytes) {
    if (path.trimmed().isEmpty())
        throw ReportError(rerr::ExportFile, "No file was named for the report's output.");
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw ReportError(rerr::ExportFile,
                          QString("The export file '%1' cannot be created: the folder '%2' does not exist and cannot be made.")
                              .arg(native(path), QDir::toNativeSeparators(folder)));
    QFile f(path);
    const bool existed = f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportError(rerr::ExportFile,
                          QString("The export file '%1' cannot be created: %2").arg(native(path), f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString why = f.errorString();
        f.close();
        if (!existed)
            f.remove();
        throw ReportError(rerr::ExportFile, QString("The export file '%1' cannot be written: %2").arg(native(path), why));
    }
}

void ReportJob::setFormula(const QString& text) {
    const int eq = int(text.indexOf(u'='));
    const QString name = (eq < 0 ? text : text.left(eq)).trimmed();
    for (int i = 0; i < formulas_.size(); ++i) {
        const int e = int(formulas_[i].indexOf(u'='));
        if ((e < 0 ? formulas_[i] : formulas_[i].left(e)).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            formulas_[i] = text;
            return;
        }
    }
    formulas_ << text;
}

int ReportJob::run() {
    try {
        runOrThrow();
        lastError_ = 0;
        lastErrorText_.clear();
    } catch (const ReportError& e) {
        lastError_ = e.number();
        lastErrorText_ = e.description();
    } catch (const data::DbError& e) {
        lastError_ = rerr::Query;
        lastErrorText_ = e.description();
    }
    return lastError_;
}

void ReportJob::runOrThrow() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ReportError(rerr::NoGraphics, "Reports are laid out with fonts, which need the program's graphical session.");
    const QString dataPath = QFileInfo(dataFile_).absoluteFilePath();
    const ReportDefinition def = DefinitionReader::load(reportFile_, QFileInfo(dataPath).absolutePath());

    RenderRequest request;
    for (const QString& text : formulas_) {
        const NamedFormula f = parseNamedFormula(text);
        if (!def.formula(f.name))
            throw ReportError(rerr::FormulaNotDefined,
                              QString("The report file '%1' does not define the formula '%2'.").arg(def.fileName, f.name));
        request.formulas[f.name.toUpper()] = f.value;
    }
    request.selection = FormulaCompiler(def.tables()).compile(selection_);
    if (printDate_.isValid())
        request.printDate = printDate_;
    request.spreadsheet = destination_ == Destination::File && fileFormat_ == FileFormat::Excel5;

    // Before any work, so that a missing printer costs nothing.
    if (destination_ == Destination::Printer && QPrinterInfo::defaultPrinter().isNull())
        throw ReportError(rerr::NoPrinter, "No default printer is set on this computer.");
    if (destination_ == Destination::Preview && !ReportPresenter::installed())
        throw ReportError(rerr::NoPreview, "This program has no preview window; send the report to a file instead.");

    std::shared_ptr<RenderedReport> report;
    {
        DataConnection connection(dataPath);
        report = ReportRenderer::render(connection.db(), def, request);
    }

    switch (destination_) {
    case Destination::Preview: {
        const int n = ReportPresenter::installed()->preview(report, placement_);
        if (n != 0)
            throw ReportError(n, "The preview window could not be opened.");
        break;
    }
    case Destination::Printer: {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setPageOrientation(def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setDocName(report->title());
        printer.setFullPage(true);
        ReportDocument::print(*report, printer);
        break;
    }
    case Destination::File: {
        QByteArray bytes;
        switch (fileFormat_) {
        case FileFormat::Excel5: {
            XlsWorkbook book(QFileInfo(def.fileName).completeBaseName());
            QStringList captions;
            std::vector<int> widths;
            for (const auto& c : def.columns) {
                captions << c.caption;
                widths.push_back(c.width);
            }
            book.setColumns(captions, widths);
            for (auto& row : report->xlsRows)
                book.addRow(std::move(row));
            report->xlsRows.clear();
            bytes = book.file();
            break;
        }
        case FileFormat::Pdf:
            bytes = ReportDocument::pdf(*report);
            break;
        case FileFormat::Html:
            bytes = ReportText::html(*report).toUtf8();
            break;
        case FileFormat::Text:
            bytes = ReportText::text(*report).toUtf8();
            break;
        }
        writeOutputFile(filePath_, bytes);
        break;
    }
    }
    lastReport_ = report;
}

} // namespace dalvoria::reports

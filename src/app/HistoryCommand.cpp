/*
 * Prints the change history kept in the database as text, CSV, PDF or a spreadsheet. run() checks
 * the options, opens the database read-only and picks one of three queries: a reservation, a
 * single record, or a journal narrowed by days, table and employee. The entries become display
 * rows while the database is open; it is then closed, and each output works from the rows alone.
 * The two runHistoryCommand functions wrap run(): one flushes the streams it is given, the other
 * supplies standard output, standard error and an application for PDF layout.
 */
#include "HistoryCommand.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "data/History.h"
#include "data/Migrations.h"
#include "reports/ReportCommand.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/SheetExport.h"
#include "ui/HistoryView.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <memory>

namespace dalvoria::app {

namespace {

namespace history = data::history;

// Printed both after a fault and at the top of --help, so a changed option has to be changed here
// as well as in run().
const char* usage =
    "dalvoria history [--data-dir DIR] [--res N | --table T --id N | --from D --to D "
    "[--table T] [--employee N]] [--csv | --pdf OUT | --xlsx OUT]";

// The storage form is tried first and the US form only if that gives nothing, so 2024-03-05 and
// 3/5/2024 name the same day. Neither fitting gives an empty result.
std::optional<QDate> dateOf(const QString& text) {
    if (const auto d = data::fromStorageDate(text))
        return d;
    return data::parseUsDate(text);
}

// A field is quoted only if it holds a comma, a quote or a line break, and quotes inside are
// doubled: 5" pipe, new becomes "5"" pipe, new". The copy is needed because replace() changes the
// string it is called on.
QString csvField(const QString& s) {
    if (!s.contains(QRegularExpression("[\",\n\r]")))
        return s;
    return "\"" + QString(s).replace("\"", "\"\"") + "\"";
}

// Values from the records go into markup, where a bare < or & would be read as part of a tag or
// entity.
QString html(const QString& s) {
    return s.toHtmlEscaped();
}

// The journal as a PDF: a title, then one row per change.
bool writePdf(const QString& path, const QString& title, const std::vector<ui::HistoryRow>& rows) {
    QString body = "<h3>" + html(title) +
                   "</h3><table border='1' cellspacing='0' "
                   "cellpadding='3' width='100%'><tr><th>When</th><th>Who</th><th>Record</th>"
                   "<th>Change</th></tr>";
    for (const ui::HistoryRow& r : rows)
        body += "<tr><td>" + html(r.when) + "</td><td>" + html(r.who) + "</td><td>" +
                html(r.record) + "</td><td>" + html(r.change) + "</td></tr>";
    body += "</table>";
    QPdfWriter pdf(path);
    // Size, orientation and resolution must all be set before the printable area is measured
    // below. A refused page size is reported by the caller as a file that could not be written.
    if (!pdf.setPageSize(QPageSize(QPageSize::Letter)))
        return false;
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(96); // the text document lays out in screen points
    pdf.setTitle(title);
    QTextDocument doc;
    doc.setDefaultFont(QFont("DejaVu Sans", 8));
    doc.setHtml(body);
    // Gives the document the same page as the writer, so its page breaks fall where the paper
    // ends. Letter on its side at 96 dots per inch is 11 x 96 = 1056 by 8.5 x 96 = 816, less the
    // margins.
    doc.setPageSize(pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    doc.print(&pdf);
    return true;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Prints the change history kept with the data: who changed which record, when (local "
        "time), and each field's value before and after. Without options, every change.");
    p.addOption({"data-dir",
                 "Data directory (default: the program's own directory if it holds Tour.mdb, "
                 "else the per-user data directory).",
                 "DIR"});
    p.addOption({"res", "The changes of reservation N and of its lines, archived or not.", "N"});
    p.addOption({"table", "The changes of one table (Res, Res2, Agency, ...).", "T"});
    p.addOption({"id", "With --table: the changes of the record N of that table.", "N"});
    p.addOption({"from", "The changes made on or after day D (YYYY-MM-DD or m/d/yyyy).", "D"});
    p.addOption({"to", "The changes made up to the end of day D.", "D"});
    p.addOption({"employee", "The changes made by employee number N.", "N"});
    p.addOption({"csv", "Write comma-separated values instead of lines of text."});
    p.addOption({"pdf", "Write the journal into the PDF file OUT.", "OUT"});
    p.addOption({"xlsx", "Write the journal into the spreadsheet file OUT.", "OUT"});
    p.addOption({{"h", "help"}, "Show this help."});
    p.addPositionalArgument("history", "The command.");
    // Returns the usage exit code, so a check can print and leave in one statement.
    const auto fault = [&](const QString& what) {
        err << "dalvoria history: " << what << "\nUsage: " << usage << "\n";
        return 2;
    };
    if (!p.parse(args)) {
        err << "dalvoria history: " << p.errorText() << "\n"
            << "Run 'dalvoria history --help' for its options.\n";
        return 2;
    }
    if (p.isSet("help")) {
        const QString help = p.helpText();
        out << "Usage: " << usage << help.mid(help.indexOf('\n'));
        return 0;
    }
    // The word "history" is itself the one positional argument allowed; value(1) is the first one
    // too many.
    if (p.positionalArguments().size() != 1)
        return fault("unexpected argument " + p.positionalArguments().value(1));
    // None of the three is allowed too, and gives lines of text.
    if (int(p.isSet("csv")) + int(p.isSet("pdf")) + int(p.isSet("xlsx")) > 1)
        return fault("give at most one of --csv, --pdf and --xlsx");
    if (p.isSet("id") && !p.isSet("table"))
        return fault("--id needs --table");
    if (p.isSet("res") && (p.isSet("table") || p.isSet("from") || p.isSet("to")))
        return fault("--res goes alone");
    history::JournalQuery q;
    QString title = "Change journal";
    for (const char* o : {"from", "to"}) {
        if (!p.isSet(o))
            continue;
        // Both ends become midnights. --to 2024-03-05 is turned into the start of 2024-03-06, so
        // the whole of the 5th is covered, while the title still names the 5th.
        const auto d = dateOf(p.value(o));
        if (!d)
            return fault(QString("--%1 '%2' is not a date").arg(o, p.value(o)));
        (QString(o) == "from" ? q.from : q.to) =
            QDateTime(QString(o) == "from" ? *d : d->addDays(1), QTime(0, 0));
        title += QString(o) == "from" ? ", from " + data::toShortDate(*d)
                                      : ", to " + data::toShortDate(*d);
    }
    // Starts as true so that a call without any number passes both tests; each conversion then
    // overwrites it.
    bool ok = true;
    if (p.isSet("employee")) {
        q.employee = p.value("employee").toLongLong(&ok);
        if (!ok)
            return fault("--employee takes an employee's number");
    }
    // The 0 for neither option is not used: the journal query further down does not read id.
    const qint64 id = p.isSet("res")  ? p.value("res").toLongLong(&ok)
                      : p.isSet("id") ? p.value("id").toLongLong(&ok)
                                      : 0;
    if (!ok)
        return fault("--res and --id take a record's number");
    const QString dir = data::resolveDataDirectory(
        p.value("data-dir"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    try {
        const QString main = QDir(dir).filePath(data::mainFileName);
        // History begins with schema 3. An older database is turned away with a hint to migrate,
        // before it is opened.
        if (data::Database::checkFile(main) < 3) {
            err << "dalvoria history: the database is of an older version, which kept no "
                   "history; run 'dalvoria migrate' first.\n";
            return 1;
        }
        data::Database::open(main, data::OpenMode::ReadOnly);
        std::vector<history::Entry> entries;
        if (p.isSet("res")) {
            entries = history::ofReservation(id);
            title = QString("History of reservation %1").arg(id);
        } else if (p.isSet("id")) {
            entries = history::ofRecord(p.value("table"), id);
            title = QString("History of %1 %2").arg(p.value("table")).arg(id);
        } else {
            // Without --table this is an empty string, and the title then names no table. The days
            // and the employee in q matter to this branch only.
            q.table = p.value("table");
            entries = history::journal(q);
            if (!q.table.isEmpty())
                title += ", table " + q.table;
        }
        std::vector<ui::HistoryRow> rows;
        for (const history::Entry& e : entries)
            rows.push_back(ui::historyRow(e));
        data::Database::close();
        if (p.isSet("pdf")) {
            if (!writePdf(p.value("pdf"), title, rows)) {
                err << "dalvoria history: could not write " << p.value("pdf") << "\n";
                return 1;
            }
            out << rows.size() << " changes written to " << p.value("pdf") << "\n";
            return 0;
        }
        if (p.isSet("xlsx")) {
            std::vector<std::vector<reports::XlsValue>> cells;
            for (const ui::HistoryRow& r : rows)
                cells.push_back({reports::sheetValue(r.when), reports::sheetValue(r.who),
                                 reports::sheetValue(r.record), reports::sheetValue(r.change)});
            // The table refers to cells by pointer, so cells has to outlive this call.
            reports::writeXlsx(p.value("xlsx"),
                               {title, {"When", "Who", "Record", "Change"}, &cells});
            out << rows.size() << " changes written to " << p.value("xlsx") << "\n";
            return 0;
        }
        // The heading is written even when there are no rows, so an empty result is still a CSV
        // with its columns.
        if (p.isSet("csv"))
            out << "When,Who,Record,Change\n";
        for (const ui::HistoryRow& r : rows) {
            if (p.isSet("csv"))
                out << csvField(r.when) << "," << csvField(r.who) << "," << csvField(r.record)
                    << "," << csvField(r.change) << "\n";
            else
                out << r.when << "  " << r.who << "  " << r.record << "  " << r.change << "\n";
        }
        return 0;
    } catch (const data::DbError& e) {
        // The error may have come while the database was open, so it is closed here. The handler
        // below has no such call, as the spreadsheet is written after the close above.
        data::Database::close();
        err << "dalvoria history: error " << e.numbered() << "\n";
        return 1;
    } catch (const reports::ReportError& e) {
        err << "dalvoria history: error " << e.number() << ": " << e.description() << "\n";
        return 1;
    }
}

} // namespace

int runHistoryCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // run() returns from many places; flushing here covers them all.
    const int code = run(args, out, err);
    out.flush();
    err.flush();
    return code;
}

int runHistoryCommand(const QStringList& args) {
    // The PDF is laid out with fonts.
    const std::unique_ptr<QGuiApplication> own = reports::headlessApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runHistoryCommand(args, out, err);
}

} // namespace dalvoria::app

/*
 * Turns command-line arguments into one report run that writes a file, and its outcome into an
 * exit code. Help is answered first, before an application object is made; otherwise the arguments
 * are parsed, checked and copied into a ReportJob, the data file is located and the job is run
 * with progress on the error stream. Help text goes to the output stream, everything else to the
 * error stream. Faults in the arguments end with 2 before the database is looked at.
 */
#include "ReportCommand.h"

#include "data/Database.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

namespace dalvoria::reports {

namespace {

// The first seven characters, "usage: ", are cut off by runReportCommand, which puts "Usage: " in
// their place for the help text.
const char* usage =
    "usage: dalvoria report FILE.rpt [--data-dir DIR] [--formula TEXT] [--set NAME=TEXT ...]\n"
    "                       (--pdf OUT | --xlsx OUT | --csv OUT | --xls OUT | --html OUT |\n"
    "                        --text OUT)\n";

const char* help =
    "Runs a report over the data directory's database into a file, without windows.\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR    Data directory.\n"
    "  --formula TEXT    Selection formula.\n"
    "  --set NAME=TEXT   Named formula NAME=TEXT (plain text); may be given more than once.\n"
    "  --pdf OUT         Write the report to OUT as PDF.\n"
    "  --xlsx OUT        Write the report's records to OUT as an XLSX workbook.\n"
    "  --csv OUT         Write the report's records to OUT as CSV (UTF-8).\n"
    "  --xls OUT         Write the report's records to OUT as an Excel 5.0 workbook; letters\n"
    "                    it cannot hold become their nearest Latin letters (--xlsx keeps them).\n"
    "  --html OUT        Write the report to OUT as HTML.\n"
    "  --text OUT        Write the report to OUT as plain text.\n"
    "  -h, --help        Show this help.\n";

// --help is answered before anything needs fonts or a platform plugin.
bool asksForHelp(const QStringList& arguments) {
    // These options consume the next argument, so "--formula -h" is a formula and not a call for
    // help. "--formula=x" does not match the list and skips nothing, since its value is in the
    // same argument. An option that takes a value has to be listed here as well as in run.
    static const QStringList withValue = {"data-dir", "formula", "set",  "pdf", "xlsx",
                                          "csv",      "xls",     "html", "text"};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        // What follows "--" is positional, even if it looks like an option.
        if (a == "--")
            return false;
        if (a == "-h" || a == "--help" || a == "-help")
            return true;
        while (a.startsWith('-'))
            a.remove(0, 1);
        if (withValue.contains(a))
            ++i; // its value, whatever it looks like
    }
    return false;
}

// Drives both the options run declares and the choice setUpJob makes. A new format also needs its
// name in asksForHelp and its line in the two texts above.
constexpr std::pair<const char*, ReportJob::FileFormat> outputs[] = {
    {"pdf", ReportJob::FileFormat::Pdf},   {"xlsx", ReportJob::FileFormat::Xlsx},
    {"csv", ReportJob::FileFormat::Csv},   {"xls", ReportJob::FileFormat::Excel5},
    {"html", ReportJob::FileFormat::Html}, {"text", ReportJob::FileFormat::Text},
};

// The output, the named formulas, the selection and the report file from
// the command's options; false after saying what is wrong with them.
bool setUpJob(const QCommandLineParser& p, ReportJob& job, QTextStream& err) {
    // Each option found overwrites the job's format and path, which does no harm because any count
    // but one is refused: "--pdf a --csv b" counts 2 and the command ends with 2.
    int given = 0;
    job.setDestination(ReportJob::Destination::File);
    for (const auto& [name, format] : outputs)
        if (p.isSet(name)) {
            ++given;
            job.setFileFormat(format);
            job.setFilePath(QFileInfo(p.value(name)).absoluteFilePath());
        }
    if (given != 1) {
        err << "dalvoria report: give exactly one of --pdf, --xlsx, --csv, --xls, --html or "
               "--text\n"
            << usage;
        return false;
    }
    for (const QString& s : p.values("set")) {
        // Only the first "=" splits, so "Title=a=b" sets Title to "a=b". Without an "=" the index
        // is -1, with nothing before it 0; both are refused. The name is trimmed, the text is kept
        // as typed.
        const int eq = int(s.indexOf(u'='));
        if (eq <= 0) {
            err << "dalvoria report: --set takes NAME=TEXT, not \"" << s << "\"\n";
            return false;
        }
        job.setFormula(namedFormulaText(s.left(eq).trimmed(), s.mid(eq + 1)));
    }
    job.setSelectionFormula(p.value("formula"));
    // A report file named with a folder is read from there, relative to
    // where the command was given.
    QString reportFile = p.positionalArguments().first();
    if (reportFile.contains(u'/') || reportFile.contains(u'\\'))
        reportFile = QFileInfo(reportFile).absoluteFilePath();
    job.setReportFile(reportFile);
    return true;
}

// Runs the job, telling its progress once a run has taken a few seconds.
int runTelling(ReportJob& job, QTextStream& err) {
    QElapsedTimer clock;
    clock.start();
    qint64 shown = 0;
    bool said = false;
    job.setProgress([&](int done, int total) {
        const qint64 now = clock.elapsed();
        // Silent for two seconds, then at most one line per half second: calls at 1900, 2100, 2400
        // and 2650 ms print at 2100 and 2650.
        if (now < 2000 || now - shown < 500)
            return true;
        shown = now;
        said = true;
        // A negative total means records are still being read and done counts them; otherwise done
        // is a page number.
        if (total < 0)
            err << "dalvoria report: " << done << " records read\n";
        else if (total == 0) // pages written as they are laid out: no count yet
            err << "dalvoria report: page " << done << "\n";
        else
            err << "dalvoria report: page " << done << " of " << total << "\n";
        err.flush();
        return true;
    });
    const int n = job.run();
    // The closing line appears only if progress was shown, so a quick run prints nothing.
    if (said)
        err << "dalvoria report: done in "
            << QString::number(double(clock.elapsed()) / 1000, 'f', 1) << " s\n";
    if (n != 0) {
        err << "dalvoria report: error " << n << " " << job.lastErrorText() << "\n";
        return 1;
    }
    // A warning is printed, but the command still succeeds with 0.
    if (!job.lastWarning().isEmpty())
        err << "dalvoria report: " << job.lastWarning() << "\n";
    return 0;
}

int run(const QStringList& arguments, QTextStream& err) {
    QCommandLineParser p;
    // Makes "-pdf" mean the same as "--pdf", in step with asksForHelp, which strips leading dashes
    // before it looks a name up.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOption({"data-dir", "Data directory.", "DIR"});
    p.addOption({"formula", "Selection formula.", "TEXT"});
    p.addOption({"set", "Named formula NAME=TEXT (plain text).", "NAME=TEXT"});
    for (const auto& [name, format] : outputs)
        p.addOption({name, "Write the report to this file.", "OUT"});
    // The parser skips the first entry as the program's name, and these arguments start after the
    // verb, so one is put in front.
    if (!p.parse(QStringList{"dalvoria report"} + arguments)) {
        err << "dalvoria report: " << p.errorText() << "\n" << usage;
        return 2;
    }
    if (p.positionalArguments().size() != 1) {
        err << "dalvoria report: name one report file\n" << usage;
        return 2;
    }
    ReportJob job;
    if (!setUpJob(p, job, err))
        return 2;

    const QString dir = data::resolveDataDirectory(
        p.value("data-dir"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // A report only reads: the run opens the data file read-only on its own
    // connection (a read-only Tour.mdb serves), unless this process already
    // has the program's connection to it.
    const QString dbPath = QDir(dir).filePath(data::mainFileName);
    // Checking ahead of the run reports an unusable data file under its own database error number.
    if (!data::Database::isOpenOn(dbPath)) {
        try {
            data::Database::checkFile(dbPath);
        } catch (const data::DbError& e) {
            err << "dalvoria report: error " << e.numbered() << "\n";
            return 1;
        }
    }
    job.setDataFile(dbPath);
    return runTelling(job, err);
}

} // namespace

std::unique_ptr<QGuiApplication> headlessApplication() {
    if (QCoreApplication::instance())
        return {};
    // Has to be set before the application is constructed, because the platform plugin is chosen
    // there. A value already in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static
    // rather than local.
    static int argc = 1;
    static char name[] = "dalvoria";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int runReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (asksForHelp(arguments)) {
        out << "Usage: " << QString(usage).mid(7) << help;
        out.flush();
        return 0;
    }
    // Held until the run is over, since the layout needs its fonts; it is empty when the process
    // already had an application.
    const std::unique_ptr<QGuiApplication> own = headlessApplication();
    const int result = run(arguments, err);
    err.flush();
    return result;
}

int runReportCommand(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runReportCommand(arguments, out, err);
}

} // namespace dalvoria::reports

/*
 * Turns a command line into one of the program's verbs, or into the decision to start the windows.
 * runCommandLine looks at the first argument: a verb it knows gets the whole list and parses it
 * again by its own options, and anything else goes through a general parser for help, version and
 * data directory. The verbs defined here share one course: declare options, let parseCommand
 * settle help and usage faults, work out the directories, call the data layer inside a try block,
 * and turn its exceptions into text on err and exit code 1. A result of -1 means nothing was
 * settled and the caller goes on.
 */
#include "CommandLine.h"

#include "HistoryCommand.h"
#include "InitCommand.h"
#include "Licence.h"
#include "data/Backup.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "data/Transfer.h"
#include "domain/Account.h"
#include "reports/ReportCommand.h"
#include "reports/engine/SheetExport.h"
#include "tools/StatementReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dalvoria::app {

namespace {

// The value name DIR makes the option take a value; without it the parser would treat it as a bare
// switch. No default is set, so value("data-dir") is empty when the option is absent.
const QCommandLineOption dataDirOption() {
    return {"data-dir",
            "Data directory (default: the program's own directory if it holds Tour.mdb, else "
            "the per-user data directory).",
            "DIR"};
}

// Call this only after p has parsed. It hands over three candidates, the option's text, the
// program's folder and the per-user folder, and leaves the choice between them to
// resolveDataDirectory.
QString dataDirectory(const QCommandLineParser& p) {
    return data::resolveDataDirectory(
        p.value("data-dir"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Makes a path absolute for messages, against the current directory: "backup" typed in
// /home/office is shown as /home/office/backup. This works on the text alone, so it serves files
// as well as folders, and the path need not exist.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

// Parses args for one command with a single positional argument (or none
// when positional is empty). Returns -1 to go on, else the exit code.
int parseCommand(QCommandLineParser& p, const QStringList& args, const QString& command,
                 const QString& usage, const QString& positional, QTextStream& out,
                 QTextStream& err) {
    // Help is declared here for every verb that uses parseCommand, so those verbs must not declare
    // it themselves.
    p.addOption({{"h", "help"}, "Show this help."});
    // The verb itself counts as a positional argument. After parsing, "backup DEST" leaves
    // "backup" at index 0 and DEST at index 1, which is where the callers read the folder.
    p.addPositionalArgument(command, "The command.");
    // The text is cut at its first space: "SRC The folder of the backup." gives the name SRC and
    // the description "The folder of the backup."
    if (!positional.isEmpty())
        p.addPositionalArgument(positional.section(' ', 0, 0), positional.section(' ', 1));
    // parse() is used rather than process(), which would print and end the program by itself. This
    // way the text goes to the given streams and the exit code back to the caller.
    if (!p.parse(args)) {
        err << "dalvoria " << command << ": " << p.errorText() << "\n"
            << "Run 'dalvoria " << command << " --help' for its options.\n";
        return 2;
    }
    // Help is answered before the arguments are counted, so "dalvoria backup --help" works without
    // a DEST. An unknown option still wins, since parsing has failed by then.
    if (p.isSet("help")) {
        out << commandHelp(usage, p.helpText());
        return 0;
    }
    // One for the verb, plus one if it takes a folder. With wanted at 2, "backup" alone has 1 and
    // is told to name the DEST folder, while "backup a b" has 3 and value(2) names "b" as the
    // unexpected one.
    const qsizetype wanted = positional.isEmpty() ? 1 : 2;
    if (p.positionalArguments().size() != wanted) {
        err << "dalvoria " << command << ": "
            << (p.positionalArguments().size() < wanted
                    ? "name the " + positional.section(' ', 0, 0) + " folder"
                    : "unexpected argument " + p.positionalArguments().value(wanted))
            << "\nUsage: " << usage << "\n";
        return 2;
    }
    // Exit codes start at 0, so -1 cannot be mistaken for one; callers return whatever is 0 or
    // more.
    return -1;
}

const char* programDescription =
    "Reservations, schedules and reports of a sightseeing tour office.";

// The verbs are listed by hand, because the general parser knows only its options. A new verb
// needs a line here, an entry in commandNames() and a branch in runCommandLine.
QString programHelp(const QCommandLineParser& p) {
    QString text = commandHelp("dalvoria [COMMAND] [OPTIONS]", p.helpText());
    text += "\nCommands:\n"
            "  (none)    Start the program's windows (needs a display).\n"
            "  init      Create the database files of a new office.\n"
            "  report    Run a report into a file, without windows.\n"
            "  backup    Copy the database files into a new or empty folder, also while the "
            "program runs.\n"
            "  restore   Put a backup in place of the data directory's database files.\n"
            "  check     Check the database files for damage.\n"
            "  migrate   Bring the database of an older version up to this program's schema.\n"
            "  transfer  Copy the whole database into an empty data directory of either kind\n"
            "            (file to server, server to file).\n"
            "  history   Show who changed which record, and when: a reservation's history,\n"
            "            a record's, or a journal of days (text, CSV or PDF).\n"
            "  statement Write agencies' account statements for a period into a CSV, XLSX or PDF "
            "file.\n"
            "\nRun 'dalvoria COMMAND --help' for the options of a command.\n";
    return text;
}

} // namespace

QStringList commandNames() {
    return {"init",    "report",   "backup",  "restore",  "check",
            "migrate", "transfer", "history", "statement"};
}

// Keeps the parser's text from its first line break on, with that break ending the new usage line.
// If parserHelp has no line break, nothing of it is kept and the result is the usage line alone.
QString commandHelp(const QString& usage, const QString& parserHelp) {
    const qsizetype firstEnd = parserHelp.indexOf('\n');
    return "Usage: " + usage + (firstEnd < 0 ? QString("\n") : parserHelp.mid(firstEnd));
}

int runCommandLine(const QStringList& args, QTextStream& out, QTextStream& err,
                   QString* dataDirOut) {
    // value(1) gives an empty string when the program was started without arguments, where at(1)
    // would be out of range. A verb is recognised in this place only: in "dalvoria --data-dir X
    // check" the word reaches the general parser below and is answered as unknown.
    const QString command = args.value(1);
    if (command == "init")
        return runInitCommand(args);
    if (command == "backup")
        return runBackupCommand(args, out, err);
    if (command == "restore")
        return runRestoreCommand(args, out, err);
    if (command == "check")
        return runCheckCommand(args, out, err);
    if (command == "transfer")
        return runTransferCommand(args, out, err);
    if (command == "migrate")
        return runMigrateCommand(args, out, err);
    if (command == "history")
        return runHistoryCommand(args, out, err);
    if (command == "statement")
        return runStatementCommand(args, out, err);

    // From here on the first argument is no verb with a branch above. Help is looked at before
    // version, and both before stray words, so "dalvoria --help foo" prints the help and returns
    // 0.
    QCommandLineParser p;
    p.setApplicationDescription(programDescription);
    p.addOption(dataDirOption());
    p.addOption({{"h", "help"}, "Show this help."});
    p.addOption({{"v", "version"}, "Show the program's version."});
    if (!p.parse(args)) {
        err << "dalvoria: " << p.errorText() << "\nRun 'dalvoria --help' for the commands.\n";
        return 2;
    }
    if (p.isSet("help")) {
        out << programHelp(p);
        return 0;
    }
    if (p.isSet("version")) {
        // The warranty text is broken after each full stop that a space follows, which puts its
        // sentences on lines of their own.
        out << "Dalvoria " << QCoreApplication::applicationVersion() << "\n"
            << copyrightLine << "\n"
            << "License GPLv3+: " << licenceName << " <" << licenceUrl << ">.\n"
            << QString(warrantyText).replace(". ", ".\n") << "\n";
        return 0;
    }
    // "report" has no branch above and would end here as unknown, so the caller has to take it out
    // before calling this function.
    if (!p.positionalArguments().isEmpty()) {
        err << "dalvoria: unknown command '" << p.positionalArguments().first()
            << "'. Run 'dalvoria --help' for the commands.\n";
        return 2;
    }
    *dataDirOut = p.value("data-dir");
    // Only this path writes *dataDirOut, so it is meaningful just when the result is -1. It holds
    // the option's text as typed; choosing the directory is left to the caller.
    return -1;
}

int runBackupCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Copies Tour.mdb and Tour_arc.mdb of the data directory into DEST, a new or empty folder, "
        "also while the program is running. Each copy is checked before the backup is called "
        "done; DEST also gets SHA256SUMS, the checksums of the copies.");
    p.addOption(dataDirOption());
    const QString usage = "dalvoria backup [--data-dir DIR] DEST";
    // Help returns 0 and has to stop the command too, hence the test for >= 0 rather than > 0.
    if (const int code = parseCommand(p, args, "backup", usage,
                                      "DEST The new or empty folder for the backup.", out, err);
        code >= 0)
        return code;
    const QString dir = dataDirectory(p);
    // at(1) is in range, because parseCommand goes on only with exactly two positional arguments.
    const QString dest = p.positionalArguments().at(1);
    try {
        // The call returns when the whole backup is over, so the lines per file are printed
        // afterwards and a backup that throws prints none of them.
        const auto files = data::backupDatabases(dir, dest);
        for (const auto& f : files)
            out << f.name << ": " << f.tables << " tables, " << f.rows
                << " rows, copied and verified.\n";
        // The list has one entry per copied file. Fewer than two is read as the archive file being
        // absent, which is told to the user but is no failure: the exit code stays 0.
        if (files.size() < 2)
            out << data::archiveFileName << ": not in " << shown(dir) << ", not backed up.\n";
        out << "Done: the backup in " << shown(dest) << " is complete.\n";
        return 0;
    } catch (const data::BackupError& e) {
        err << "dalvoria backup: " << e.message() << "\n";
        return 1;
    }
}

int runRestoreCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Puts the backup in SRC in place in the data directory, after checking it. A file that "
        "another program has open is refused. A data directory that holds database files is "
        "refused unless --replace is given; the replaced files are then kept beside as "
        "NAME.before-restore. A restore cut short is finished by the next one.");
    p.addOption(dataDirOption());
    p.addOption({"replace", "Replace the data directory's database files (they are kept as "
                            "Tour.mdb.before-restore and Tour_arc.mdb.before-restore)."});
    const QString usage = "dalvoria restore [--data-dir DIR] [--replace] SRC";
    if (const int code =
            parseCommand(p, args, "restore", usage, "SRC The folder of the backup.", out, err);
        code >= 0)
        return code;
    const QString dir = dataDirectory(p);
    const QString src = p.positionalArguments().at(1);
    try {
        // Without --replace the flag is false, and a directory that already holds database files
        // is answered with RestoreWouldReplace, handled below.
        const QStringList restored = data::restoreDatabases(src, dir, p.isSet("replace"));
        for (const QString& n : restored)
            out << n << ": restored from " << shown(src) << ".\n";
        // The returned list holds names only, so the kept files are looked up on disk: for
        // Tour.mdb this is Tour.mdb.before-restore in the data directory. Where there is none, as
        // after a restore into an empty folder, the line is left out.
        for (const QString& n : restored)
            if (QFileInfo::exists(QDir(dir).filePath(n + data::beforeRestoreSuffix)))
                out << "The file replaced is kept as "
                    << shown(QDir(dir).filePath(n + data::beforeRestoreSuffix)) << ".\n";
        out << "Done: " << shown(dir) << " holds the backup.\n";
        return 0;
    } catch (const data::RestoreWouldReplace& e) {
        // This refusal can be lifted with a switch, so it has a handler of its own that names
        // --replace. The exit code is 1, as for other failed restores.
        err << "dalvoria restore: " << e.message() << " Give --replace to replace.\n";
        return 1;
    } catch (const data::BackupError& e) {
        err << "dalvoria restore: " << e.message() << "\n";
        return 1;
    }
}

int runTransferCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Copies every table of the data directory FROM (Tour.mdb and Tour_arc.mdb, or the server "
        "its dalvoria.ini names) into TO, with the counters' next values, in one transaction, "
        "then compares each table's row count and checksum. TO must be empty: a new or empty "
        "folder (the files are made), or a folder made by \"dalvoria init --server\" whose "
        "database holds no records yet.");
    p.addOption({"from", "The data directory to copy.", "DIR"});
    p.addOption({"to", "The empty data directory to copy into.", "DIR"});
    const QString usage = "dalvoria transfer --from DIR --to DIR2";
    // An empty positional text means that only the verb itself is accepted; both folders come as
    // options.
    if (const int code = parseCommand(p, args, "transfer", usage, {}, out, err); code >= 0)
        return code;
    // A missing option and one given an empty value look the same here, and both are usage faults.
    // There is no fallback to the default data directory, so neither side of a copy is ever picked
    // for the user.
    if (p.value("from").isEmpty() || p.value("to").isEmpty()) {
        err << "dalvoria transfer: give both --from and --to.\n";
        return 2;
    }
    try {
        // Nothing is compared in this function: the word "matches" rests on transferData having
        // returned instead of throwing. The 16 characters shown are just the start of each
        // checksum.
        const auto tables = data::transferData(p.value("from"), p.value("to"));
        for (const auto& t : tables)
            out << t.name << ": " << t.rows << " rows, checksum " << t.checksum.left(16)
                << " matches\n";
        out << "Transferred into " << QDir::toNativeSeparators(QDir(p.value("to")).absolutePath())
            << "\n";
        return 0;
    } catch (const data::DbError& e) {
        err << "dalvoria transfer: error " << e.numbered() << "\n";
        return 1;
    }
}

int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Checks Tour.mdb and Tour_arc.mdb of the data directory (or of a backup folder given as "
        "--data-dir): present, a Dalvoria database, passing SQLite's integrity check, and "
        "matching SHA256SUMS where the folder has one; for a data directory on a server, that the "
        "server answers and holds a Dalvoria database. Changes nothing. Exit code 0 only when "
        "all is sound.");
    p.addOption(dataDirOption());
    const QString usage = "dalvoria check [--data-dir DIR]";
    if (const int code = parseCommand(p, args, "check", usage, {}, out, err); code >= 0)
        return code;
    const QString dir = dataDirectory(p);
    try {
        // Findings are printed one by one, sound ones to out and the others to err, and the
        // verdict waits until the loop is over. One damaged file therefore does not hide the state
        // of the other.
        int bad = 0;
        const auto findings = data::checkDatabases(dir);
        for (const auto& f : findings) {
            if (f.sound) {
                out << f.text << "\n";
            } else {
                ++bad;
                err << f.text << "\n";
            }
        }
        // A server data directory has one database to judge, not two files.
        const bool files = findings.size() > 1;
        if (bad == 0) {
            out << (files ? "Both files are sound.\n" : "The database is sound.\n");
            return 0;
        }
        // Two findings with one bad give "one file is not sound", two bad give "both files are not
        // sound", and a single bad finding gives "the database is not sound".
        err << "dalvoria check: "
            << (!files     ? "the database is"
                : bad == 1 ? "one file is"
                           : "both files are")
            << " not sound.\n";
        return 1;
    } catch (const data::BackupError& e) {
        err << "dalvoria check: " << e.message() << "\n";
        return 1;
    }
}

namespace {

// What migrating would do to the database of path (a file, or the server a
// data directory names): its version now and the steps it would get.
void describePending(const QString& path, const QString& name, QTextStream& out) {
    // Reads the version without opening the database through Database::open, which is what carries
    // out the steps. An error thrown here ends up in runMigrateCommand's handler.
    const int version = data::Database::checkFile(path);
    const auto steps = data::pendingMigrations(version);
    if (steps.empty()) {
        out << name << ": schema " << version << ", nothing to do.\n";
        return;
    }
    out << name << ": schema " << version << "; would be brought to schema "
        << data::knownSchemaVersion() << " (";
    // The separator goes before each step but the first. A file at schema 1 with steps 2 and 3
    // pending reads "schema 1; would be brought to schema 3 (2: ...; 3: ...)".
    for (size_t i = 0; i < steps.size(); ++i)
        out << (i > 0 ? "; " : "") << steps[i]->version << ": " << steps[i]->description;
    out << ")";
    // The question is put to the folder that holds path. A server has no file beside which a copy
    // could be kept, so the sentence is left out for it.
    if (!data::serverOfDataDirectory(QFileInfo(path).absolutePath()))
        out << ", keeping a copy as " << shown(data::keptCopyPath(path, version));
    out << ".\n";
}

} // namespace

int runMigrateCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Brings Tour.mdb and Tour_arc.mdb of the data directory (or the server its dalvoria.ini "
        "names) from an older schema version up to this program's, as the program does when it "
        "opens them: all steps in one transaction per file, after a verified copy of each file "
        "is kept beside it (Tour.mdb.v1: named by the version it holds). A failure leaves the "
        "file as it was.");
    p.addOption(dataDirOption());
    p.addOption({"dry-run", "Say what would be done, changing nothing."});
    const QString usage = "dalvoria migrate [--data-dir DIR] [--dry-run]";
    if (const int code = parseCommand(p, args, "migrate", usage, {}, out, err); code >= 0)
        return code;
    const QDir dir(dataDirectory(p));
    // With a server this path still stands for the data directory: checking and opening go through
    // it, whether or not such a file exists. The settings file's presence is what marks the
    // directory as a server's.
    const QString main = dir.filePath(data::mainFileName);
    const bool server = QFileInfo::exists(dir.filePath(data::serverSettingsFileName));
    try {
        // Asked before anything is opened, so a directory without a database gets a plain message
        // and code 1, in a dry run too.
        if (!data::Database::existsIn(dir.path())) {
            err << "dalvoria migrate: there is no database in " << shown(dir.path()) << ".\n";
            return 1;
        }
        if (p.isSet("dry-run")) {
            describePending(main, server ? QString("The database") : QString(data::mainFileName),
                            out);
            // A server is described once, as one database. With files, the archive is optional and
            // described only if present.
            if (!server && QFileInfo::exists(dir.filePath(data::archiveFileName)))
                describePending(dir.filePath(data::archiveFileName), data::archiveFileName, out);
            out << "Nothing was changed (--dry-run).\n";
            return 0;
        }
        // Opening is the step that migrates, so the dry run must have returned before this line.
        // The list of what was done is copied into a local before the database is closed.
        data::Database::open(main);
        const auto done = data::migrationsDone();
        data::Database::close();
        for (const auto& d : done) {
            out << QDir::toNativeSeparators(d.what) << ": brought from schema " << d.from
                << " to schema " << d.to << ".";
            // An empty keptCopy means that no copy was made, and the sentence with its table and
            // row counts is dropped.
            if (!d.keptCopy.isEmpty())
                out << " The file as it was is kept as " << shown(d.keptCopy)
                    << " (verified: " << d.tables << " tables, " << d.rows << " rows).";
            out << "\n";
        }
        if (done.empty())
            out << "Nothing to do: the database is at schema " << data::knownSchemaVersion()
                << ".\n";
        return 0;
    } catch (const data::DbError& e) {
        err << "dalvoria migrate: error " << e.numbered() << "\n";
        return 1;
    }
}

int runStatementCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Writes the account statement of one agency, or of every agency, for the days "
        "from..to: into a CSV or XLSX file (per agency the opening balance, each entry in date "
        "order (billed, commission, collected, payments, commission paid, adjustments), the "
        "closing balance and the ageing of the open amount), or printed into a PDF file and a "
        "folder of one PDF per agency. A PDF of --all leaves out the agencies with nothing in "
        "the period and a zero balance, and says how many.");
    p.addOption(dataDirOption());
    p.addOption({"agency", "The agency's number (AID).", "ID"});
    p.addOption({"all", "Every agency, one after the other."});
    p.addOption({"from", "First day of the period (YYYY-MM-DD).", "DATE"});
    p.addOption({"to", "Last day of the period (YYYY-MM-DD).", "DATE"});
    p.addOption({"csv", "The CSV file to write.", "OUT"});
    p.addOption({"xlsx", "The XLSX file to write.", "OUT"});
    p.addOption({"pdf",
                 "The PDF file to write: every statement asked for, each on pages of its own.",
                 "OUT"});
    p.addOption({"pdf-folder",
                 "The folder to write one PDF per agency into, named by the agency's number and "
                 "name (12-Island-Tours.pdf); with --pdf or alone.",
                 "DIR"});
    const QString usage = "dalvoria statement [--data-dir DIR] --agency ID|--all --from DATE "
                          "--to DATE --csv OUT|--xlsx OUT|[--pdf OUT] [--pdf-folder DIR]";
    if (const int code = parseCommand(p, args, "statement", usage, {}, out, err); code >= 0)
        return code;
    // A missing or malformed date gives an invalid QDate rather than an error, and the combined
    // test below refuses it. So does an impossible day such as 2023-02-30.
    const QDate from = QDate::fromString(p.value("from"), Qt::ISODate);
    const QDate to = QDate::fromString(p.value("to"), Qt::ISODate);
    bool numeric = false;
    const qint64 agency = p.value("agency").toLongLong(&numeric);
    // --pdf and --pdf-folder count as one kind of output, since they may be given together.
    const bool printed = p.isSet("pdf") || p.isSet("pdf-folder");
    // Comparing the two switches for equality refuses both "neither" and "both". The sum must be
    // exactly 1: --csv with --pdf makes 2 and no output option makes 0, both refused, while --pdf
    // with --pdf-folder makes 1. Equal dates pass and mean a period of one day.
    if (p.isSet("all") == p.isSet("agency") || (p.isSet("agency") && !numeric) || !from.isValid() ||
        !to.isValid() || to < from ||
        int(p.isSet("csv")) + int(p.isSet("xlsx")) + int(printed) != 1) {
        err << "dalvoria statement: give --agency ID or --all, --from and --to as YYYY-MM-DD "
               "(from not after to), and one of --csv OUT, --xlsx OUT and --pdf OUT (with or "
               "instead of it --pdf-folder DIR).\nUsage: "
            << usage << "\n";
        return 2;
    }
    const QDir dir(dataDirectory(p));
    namespace acc = domain::account;
    namespace st = tools::statements;
    try {
        // The account functions take no connection as an argument, so the database is opened
        // before the first of them and closed after the last. Read-only mode suffices, as
        // statements only read.
        data::Database::open(dir.filePath(data::mainFileName), data::OpenMode::ReadOnly);
        const QList<qint64> which = p.isSet("all") ? acc::agencies() : QList<qint64>{agency};
        if (printed) {
            // One agency with --pdf alone is written directly. Since printed is true, no
            // --pdf-folder means that --pdf was given. The other cases go through the batch, where
            // pdf or folder is empty if its option was left out.
            if (p.isSet("agency") && !p.isSet("pdf-folder")) {
                st::writePdf(acc::statement(agency, from, to), p.value("pdf"), dir.path());
                data::Database::close();
                out << "1 statement written to " << shown(p.value("pdf")) << ".\n";
                return 0;
            }
            st::BatchRequest req;
            req.from = from;
            req.to = to;
            req.agencies = which;
            req.pdf = p.value("pdf");
            req.folder = p.value("pdf-folder");
            req.dataDirectory = dir.path();
            const st::BatchResult result = st::writeBatch(req);
            data::Database::close();
            out << st::describe(req, result) << "\n";
            return 0;
        }
        // Exactly one output kind was let through and PDF has returned above, so without --csv it
        // must be --xlsx.
        const QString target = p.isSet("csv") ? p.value("csv") : p.value("xlsx");
        std::vector<std::vector<reports::XlsValue>> rows;
        // The statements of all chosen agencies are appended to one list of rows and end up in a
        // single sheet.
        for (const qint64 a : which)
            st::addSheetRows(acc::statement(a, from, to), rows);
        data::Database::close();
        // The table holds a pointer to rows, not a copy, so rows must live until the file is
        // written. The database can be closed earlier, because the rows are complete by then.
        const reports::SheetTable table{"Statements", st::sheetCaptions(), &rows};
        if (p.isSet("csv"))
            reports::writeCsv(target, table, dir.path());
        else
            reports::writeXlsx(target, table, dir.path());
        out << which.size() << (which.size() == 1 ? " statement" : " statements") << " written to "
            << shown(target) << ".\n";
        return 0;
    } catch (const data::NumberedError& e) {
        // Both handlers close the database, as the error may have come at any point between open
        // and close. They differ in the text: an AccountError is printed without a number.
        data::Database::close();
        err << "dalvoria statement: error " << e.number() << ": " << e.description() << "\n";
        return 1;
    } catch (const acc::AccountError& e) {
        data::Database::close();
        err << "dalvoria statement: " << e.message() << "\n";
        return 1;
    }
}

int runStatementCommand(const QStringList& args) {
    // The application object must exist before a PDF is laid out with fonts. Being declared first,
    // it is destroyed last, after the streams and all the work.
    const std::unique_ptr<QGuiApplication> own = reports::headlessApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = runStatementCommand(args, out, err);
    out.flush();
    err.flush();
    return code;
}

} // namespace dalvoria::app

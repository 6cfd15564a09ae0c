/*
 * Runs "dalvoria init" from its arguments to an exit code, asking for everything it needs before
 * anything is created. The arguments become a NewDatabase, which createNewDatabase turns into
 * files or server tables and leaves open, so the database is closed before the result is told.
 * Existing data, the server URL and the supervisor's details are checked in that order, each
 * ending the run with a message on the error stream. The overload on the standard streams only
 * supplies those streams and tells whether input is a terminal.
 */
#include "InitCommand.h"

#include "CommandLine.h"
#include "NewDatabase.h"
#include "data/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace dalvoria::app {

namespace {

// Reads one line from the terminal without showing what is typed.
QString readHidden(QTextStream& in, QTextStream& out, const QString& prompt) {
    out << prompt;
    // The prompt has no line end, so without the flush it could stay in the buffer while the
    // program already waits for input.
    out.flush();
    termios old{};
    // The settings belong to the process's standard input, not to the stream passed in, so both
    // must be the same source. Where this fails, the line is read without touching any settings.
    const bool haveTerminal = tcgetattr(STDIN_FILENO, &old) == 0;
    if (haveTerminal) {
        termios quiet = old;
        // Only ECHO is cleared in a copy; old stays unchanged for restoring, and line editing such
        // as backspace still works.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = in.readLine();
    if (haveTerminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The user's Enter was not echoed either, so the line is ended here; otherwise the next
        // output would follow the prompt.
        out << "\n";
        out.flush();
    }
    return line;
}

void addInitOptions(QCommandLineParser& p) {
    p.setApplicationDescription("Creates the database files of a new Dalvoria office.");
    p.addOption({"data-dir",
                 "Data directory (default: the program's own directory if it holds "
                 "Tour.mdb, else the per-user data directory).",
                 "DIR"});
    p.addOption({"server",
                 "Keep the data in an empty database on a PostgreSQL server instead of "
                 "Tour.mdb: a libpq URL such as postgresql://HOST/DATABASE, without a "
                 "password (libpq reads it from ~/.pgpass or PGPASSWORD).",
                 "URL"});
    p.addOption({"sample", "Fill the new database with sample data to try every window."});
    p.addOption({"supervisor",
                 "Login name of the first supervisor; the password is read from "
                 "standard input.",
                 "LOGIN"});
    p.addOption({"name", "Name of the first supervisor (default: the login name).", "NAME"});
    // Declared as an ordinary option, because parse() does not act on it; runInitCommand looks for
    // it itself.
    p.addOption({{"h", "help"}, "Show this help."});
    p.addPositionalArgument("init", "Create fresh database files.");
}

// The first supervisor's password and its repetition: typed unseen at a
// terminal, else the first two lines of standard input (one line counts
// for both).
std::pair<QString, QString> readPassword(QTextStream& in, QTextStream& out, const QString& login,
                                         bool inputIsTerminal) {
    if (inputIsTerminal) {
        const QString password =
            readHidden(in, out, "Password for " + login.trimmed().toUpper() + ": ");
        return {password, readHidden(in, out, "Type it again: ")};
    }
    const QString password = in.readLine();
    const QString repeated = in.readLine();
    // A null string means the input ended after one line. An empty second line is not null, so it
    // counts as a repetition and fails the comparison unless the password is blank too.
    return {password, repeated.isNull() ? password : repeated};
}

// What was made, and who can log in (withSupervisor: the first supervisor was made).
void tellCreated(QTextStream& out, const NewDatabase& made, bool withSupervisor) {
    const QDir dir(made.directory);
    if (made.server.isEmpty())
        out << "Created " << QDir::toNativeSeparators(dir.filePath(data::mainFileName)) << "\n";
    else
        out << "Created the tables on " << data::ServerAddress::parse(made.server).describe()
            << " and " << QDir::toNativeSeparators(dir.filePath(data::serverSettingsFileName))
            << "\n";
    if (withSupervisor)
        out << "Log in as " << made.supervisorLogin.trimmed().toUpper()
            << " with the password you gave.\n";
    else
        out << "No supervisor was created, so nobody can log in to this database.\n";
}

} // namespace

// Returns 0 when the database was created or help was shown, 1 when data already exists or
// creation failed, and 2 for faulty options or supervisor details.
int runInitCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                   bool inputIsTerminal) {
    QCommandLineParser p;
    addInitOptions(p);
    // parse() reports faults to the caller, where process() would print them and end the program,
    // bypassing the given streams and return codes.
    if (!p.parse(args)) {
        err << "dalvoria init: " << p.errorText() << "\n"
            << "Run 'dalvoria init --help' for its options.\n";
        return 2;
    }
    if (p.isSet("help")) {
        out << commandHelp(
            "dalvoria init [--data-dir DIR] [--server URL] [--sample] [--supervisor LOGIN] "
            "[--name NAME]",
            p.helpText());
        return 0;
    }
    // The command's own name is the first positional argument: "dalvoria init extra" gives "init"
    // and "extra", and the second is reported.
    if (p.positionalArguments().size() > 1) {
        err << "dalvoria init: unexpected argument " << p.positionalArguments().at(1) << "\n";
        return 2;
    }
    const QString dir = data::resolveDataDirectory(
        p.value("data-dir"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString mainFile = QDir(dir).filePath(data::mainFileName);
    // Checked before any password is asked for. The data may be a main file or only the settings
    // file of a server, and the message names the one found.
    if (data::Database::existsIn(dir)) {
        const QString there = QFileInfo::exists(mainFile)
                                  ? mainFile
                                  : QDir(dir).filePath(data::serverSettingsFileName);
        err << "dalvoria init: " << QDir::toNativeSeparators(there)
            << " already exists; nothing was changed.\n";
        return 1;
    }

    NewDatabase spec;
    spec.directory = dir;
    spec.sample = p.isSet("sample");
    spec.server = p.value("server");
    if (p.isSet("server")) {
        try {
            // Parsed only to find a bad URL early, before the password prompt; the result is
            // dropped and the spec keeps the text as given.
            data::ServerAddress::parse(spec.server);
        } catch (const data::DbError& e) {
            err << "dalvoria init: " << e.description() << " Nothing was created.\n";
            return 2;
        }
    }
    spec.supervisorLogin = p.value("supervisor");
    spec.supervisorName = p.value("name");
    // Tests whether the option was given, not its value, so an empty login is refused by
    // checkSupervisor instead of silently making a database without a supervisor.
    if (p.isSet("supervisor")) {
        const auto [password, repeated] =
            readPassword(in, out, spec.supervisorLogin, inputIsTerminal);
        // The repetition must be compared here: NewDatabase carries one password, and
        // createNewDatabase checks that against itself.
        const QString problem =
            checkSupervisor(spec.supervisorLogin, password, repeated, spec.supervisorName);
        if (!problem.isEmpty()) {
            err << "dalvoria init: " << problem << " Nothing was created.\n";
            return 2;
        }
        spec.password = password;
    }
    try {
        createNewDatabase(spec);
    } catch (const data::DbError& e) {
        err << "dalvoria init: error " << e.numbered() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "dalvoria init: " << e.what() << "\n";
        return 1;
    }
    data::Database::close();
    tellCreated(out, spec, p.isSet("supervisor"));
    return 0;
}

} // namespace dalvoria::app

namespace dalvoria::app {

int runInitCommand(const QStringList& args) {
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runInitCommand(args, in, out, err, isatty(STDIN_FILENO) != 0);
}

} // namespace dalvoria::app

#pragma once

// The command line. Everything here runs without a display: the window
// path is decided only after the arguments are read, so --help, --version,
// a usage fault and every command work on a machine with no screen.
//
//   dalvoria [--data-dir DIR]              the program's windows
//   dalvoria init ...                      InitCommand.h
//   dalvoria report ...                    reports/ReportCommand.h
//   dalvoria backup [--data-dir DIR] DEST
//   dalvoria restore [--data-dir DIR] [--replace] SRC
//   dalvoria check [--data-dir DIR]
//   dalvoria migrate [--data-dir DIR] [--dry-run]
//   dalvoria transfer --from DIR --to DIR2
//   dalvoria statement --agency ID|--all --from DATE --to DATE --csv|--xlsx OUT
//
// Messages go to standard output, faults to standard error. Exit codes:
// 0 done, 1 the command failed, 2 a usage fault.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace dalvoria::app {

// Commands that run without windows, in the order --help lists them.
QStringList commandNames();

// Reads the whole command line (args[0] is the program). For a command, or
// for --help, --version or a fault, it does the work and returns the exit
// code. Otherwise it returns -1 and sets dataDirOption to what --data-dir
// gave (empty when nothing): the caller then starts the windows.
// A QCoreApplication must exist; "report" is not run here (see main.cpp).
int runCommandLine(const QStringList& args, QTextStream& out, QTextStream& err,
                   QString* dataDirOption);

// The verbs themselves; args is the whole command line.
int runBackupCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runRestoreCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runTransferCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runMigrateCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runStatementCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// The same with the (offscreen) application its PDF is laid out with.
int runStatementCommand(const QStringList& args);

// A command's --help: "Usage: USAGE" in place of the first line of the
// parser's own help text (which names the program by its full path).
QString commandHelp(const QString& usage, const QString& parserHelp);

} // namespace dalvoria::app

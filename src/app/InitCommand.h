#pragma once

// "dalvoria init [--data-dir DIR] [--sample] [--supervisor LOGIN] [--name NAME]"
//
// Creates Tour.mdb (and Tour_arc.mdb) in the data directory, empty or with
// the sample, for scripts and tests. With --supervisor the first supervisor
// is created with that login; the password is read from standard input:
// typed twice (not shown) when standard input is a terminal, otherwise one
// line, or two lines that must be equal. Login and password are taken in
// upper case, as the login window types them. Without --supervisor the
// database has no employee, so no one can log in until one is added by
// other means: meant for benchmarks and tests.
//
// A data directory that already holds Tour.mdb is refused and left as it is.

#include <QStringList>
#include <QTextStream>

namespace dalvoria::app {

// args: the whole command line ("dalvoria", "init", ...). in is read only
// when a password is needed; isTerminal says whether it is a terminal.
int runInitCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                   bool inputIsTerminal);
// The same on the process's standard streams.
int runInitCommand(const QStringList& args);

} // namespace dalvoria::app

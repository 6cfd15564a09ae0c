#pragma once

// Starting the program on a data directory: the first-start set-up when it
// holds no Tour.mdb, opening the database (a clear message and a clean end
// when it cannot be opened), registering the windows and showing the login.

#include <QString>

namespace dalvoria::app {

// Returns -1 when the login window is showing and the event loop should
// run; otherwise the exit code to end with (set-up cancelled, database not
// opened).
int startProgram(const QString& dataDirectory);

// The message shown when Tour.mdb cannot be opened.
QString cannotOpenMessage(const QString& path, const QString& why);

} // namespace dalvoria::app

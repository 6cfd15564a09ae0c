#pragma once

// Ending the program at once, as Exit, closing the main window, Cancel at the
// login and the third refused login do: every window goes away without
// questions and without saving pending changes (but for a reservation whose
// lines would otherwise be split from it, ReservationEntry::endOfSession),
// and the event loop returns the exit code to main(), which closes the
// database.
//
// Tests have no running event loop; they read ended() and exitCode().

namespace dalvoria::ui {

namespace exitcode {
constexpr int normal = 0;
constexpr int cannotStart = 1;  // the database could not be opened or created
constexpr int loginRefused = 2; // three refused logins
} // namespace exitcode

class Program {
public:
    static void end(int exitCode = exitcode::normal);
    // The end of the session (a logout, a shutdown: SIGTERM) ends the program
    // as the close boxes would: each window is closed, the front child first,
    // so that its close handler saves what it saves, then the program ends
    // with exitcode::normal.
    static void endSession();
    // Makes SIGTERM run endSession() from the event loop.
    static void endSessionOnTerminate();
    static bool ended();
    static int exitCode();
    // Forgets an earlier end (tests).
    static void reset();
};

} // namespace dalvoria::ui

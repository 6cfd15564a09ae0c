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
    static bool ended();
    static int exitCode();
    // Forgets an earlier end (tests).
    static void reset();
};

} // namespace dalvoria::ui

/*
 * Reads the chosen step once per process; an unset, unparsable, zero or negative value leaves the
 * counter untouched, and SIGKILL skips destructors and exit handlers.
 */
#include "KillPoint.h"

#include <QByteArray>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace dalvoria::data {

void killPoint(const char* step) {
    static const int killAt = qEnvironmentVariableIntValue("DALVORIA_KILL_AT_STEP");
    static int reached = 0;
    if (killAt <= 0 || ++reached != killAt)
        return;
    std::fprintf(stderr, "killed at step %d: %s\n", reached, step);
    std::fflush(stderr);
    std::raise(SIGKILL);
}

} // namespace dalvoria::data

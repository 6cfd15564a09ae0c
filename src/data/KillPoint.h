#pragma once

// For the tests that kill the program at every step of a job that moves or
// makes files: where DALVORIA_KILL_AT_STEP=N is set, the process kills
// itself (SIGKILL) at the Nth step it reaches, after naming it on standard
// error. Without the variable a step costs one comparison.

namespace dalvoria::data {

void killPoint(const char* step);

} // namespace dalvoria::data

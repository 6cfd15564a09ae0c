/*
 * Registers both schedule windows: the tour schedule is built anew per call, the group schedule
 * comes from opened().
 */
#include "Windows.h"

#include "fSchedGen.h"
#include "fSchedWin.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::schedule {

void registerWindows() {
    ui::WindowRegistry::add("fSchedGen", [] { return new fSchedGen; });
    ui::WindowRegistry::add("fSchedWin", [] { return fSchedWin::opened(); });
}

} // namespace dalvoria::schedule

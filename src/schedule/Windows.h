#pragma once

// The schedule windows, registered by name: "fSchedGen" and "fSchedWin".

namespace dalvoria::schedule {
void registerWindows();
}

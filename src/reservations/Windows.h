#pragma once

// The reservation windows, registered by name for the window registry:
// "fRes", "fCustom" and "fRes2".

namespace dalvoria::reservations {
void registerWindows();
}

#pragma once

namespace dalvoria::app {

// Registers the windows of every subsystem that is built into the program.
// A subsystem takes part by providing "<subsystem>/Windows.h" with
// dalvoria::<subsystem>::registerWindows(); see RegisterWindows.cpp. The
// typed interfaces between subsystems (ui/Provided.h) are provided here too.
void registerAllWindows();

} // namespace dalvoria::app

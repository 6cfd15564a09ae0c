#pragma once

namespace dalvoria::app {

// Registers the windows of every subsystem that is built into the program.
// A subsystem takes part by providing "<subsystem>/Windows.h" with
// dalvoria::<subsystem>::registerWindows(); see RegisterWindows.cpp.
void registerAllWindows();

} // namespace dalvoria::app

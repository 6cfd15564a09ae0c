#pragma once

// The tools' windows, registered by name for the main window's Tools menu.

namespace dalvoria::tools {

// Registers "fArchive", "fCommList" and "fCommEdit".
void registerWindows();

} // namespace dalvoria::tools

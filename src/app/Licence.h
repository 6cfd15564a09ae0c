#pragma once

// The program's copyright and licence, as --version and the about box show
// them.

namespace dalvoria::app {

inline constexpr const char* copyrightLine = "Copyright (C) 2026-2027 the Dalvoria developers.";
inline constexpr const char* licenceName = "GNU GPL version 3 or later";
inline constexpr const char* licenceUrl = "https://gnu.org/licenses/gpl.html";
inline constexpr const char* warrantyText =
    "This is free software: you are free to change and redistribute it. "
    "There is NO WARRANTY, to the extent permitted by law.";

} // namespace dalvoria::app

#pragma once

namespace dalvoria::reportcharts {

// Registers "fCharts" (Reports > Charts...).
void registerWindows();

} // namespace dalvoria::reportcharts

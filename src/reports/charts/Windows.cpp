/*
 * Ties the name "fCharts" to a factory for a new window.
 */
#include "Windows.h"

#include "fCharts.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::reportcharts {

void registerWindows() {
    ui::WindowRegistry::add("fCharts", [] { return new fCharts; });
}

} // namespace dalvoria::reportcharts

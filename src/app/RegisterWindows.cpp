#include "RegisterWindows.h"

#include "reference/Windows.h"
#include "reports/windows/Windows.h"
#include "reservations/Windows.h"
#include "reservations/search/Windows.h"
#include "schedule/Windows.h"
#include "tools/Windows.h"

namespace dalvoria::app {

// Each subsystem registers its windows by name, so that windows open one
// another without linking against each other. A new subsystem adds its
// Windows.h and one call here.
void registerAllWindows() {
    reservations::registerWindows();
    reservations::search::registerWindows();
    schedule::registerWindows();
    reference::registerWindows();
    reportwindows::registerWindows();
    tools::registerWindows();
}

} // namespace dalvoria::app

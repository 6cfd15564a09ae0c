#include "RegisterWindows.h"

// Each subsystem that exists registers its windows; a subsystem not built
// yet leaves its main-window entries opening nothing. To add one, include its
// Windows.h under the same guard and call its registerWindows() below.
#if __has_include("reservations/Windows.h")
#include "reservations/Windows.h"
#define DALVORIA_HAS_RESERVATIONS 1
#endif
#if __has_include("reservations/search/Windows.h")
#include "reservations/search/Windows.h"
#define DALVORIA_HAS_RESERVATIONS_SEARCH 1
#endif
#if __has_include("schedule/Windows.h")
#include "schedule/Windows.h"
#define DALVORIA_HAS_SCHEDULE 1
#endif
#if __has_include("reference/Windows.h")
#include "reference/Windows.h"
#define DALVORIA_HAS_REFERENCE 1
#endif
#if __has_include("reports/windows/Windows.h")
#include "reports/windows/Windows.h"
#define DALVORIA_HAS_REPORT_WINDOWS 1
#endif
#if __has_include("tools/Windows.h")
#include "tools/Windows.h"
#define DALVORIA_HAS_TOOLS 1
#endif

namespace dalvoria::app {

void registerAllWindows() {
#ifdef DALVORIA_HAS_RESERVATIONS
    reservations::registerWindows();
#endif
#ifdef DALVORIA_HAS_RESERVATIONS_SEARCH
    reservations::search::registerWindows();
#endif
#ifdef DALVORIA_HAS_SCHEDULE
    schedule::registerWindows();
#endif
#ifdef DALVORIA_HAS_REFERENCE
    reference::registerWindows();
#endif
#ifdef DALVORIA_HAS_REPORT_WINDOWS
    reportwindows::registerWindows();
#endif
#ifdef DALVORIA_HAS_TOOLS
    tools::registerWindows();
#endif
}

} // namespace dalvoria::app

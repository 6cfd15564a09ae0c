#include "Windows.h"

#include "DateRangeWindow.h"
#include "ReservationPrintout.h"
#include "fBilling.h"
#include "fList.h"
#include "fPickup.h"
#include "fRVerif.h"
#include "fSched.h"
#include "fSchedG.h"
#include "ui/WindowRegistry.h"

#include <QtGlobal>

// Outside any namespace, as Qt's resource initialiser asks.
static void initLayoutResources() {
    Q_INIT_RESOURCE(layouts);
}

namespace dalvoria::reportwindows {

void initLayouts() {
    static const bool done = (initLayoutResources(), true);
    (void)done;
}

void registerWindows() {
    using ui::WindowRegistry;
    initLayouts();
    for (const DateRangeReport& r : dateRangeReports()) {
        const QString name = r.window;
        WindowRegistry::add(name, [name] { return new DateRangeWindow(*dateRangeReport(name)); });
    }
    WindowRegistry::add("fBilling", [] { return new fBilling; });
    WindowRegistry::add("fSched", [] { return new fSched; });
    WindowRegistry::add("fSchedG", [] { return new fSchedG; });
    WindowRegistry::add("fPickup", [] { return new fPickup; });
    WindowRegistry::add("fRVerif", [] { return new fRVerif; });
    WindowRegistry::add("fList", [] { return new fList; });
    installReservationPrinter();
}

} // namespace dalvoria::reportwindows

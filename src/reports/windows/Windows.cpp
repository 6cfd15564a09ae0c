/*
 * Fills the window registry with a factory for each report window, from the date-range and day
 * tables and from four fixed entries, then installs the reservation printer and the check-in
 * reports.
 */
#include "Windows.h"

#include "CheckInReportWindows.h"
#include "DateRangeWindow.h"
#include "DayReportWindow.h"
#include "ReservationPrintout.h"
#include "fBilling.h"
#include "fList.h"
#include "ui/WindowRegistry.h"

#include <QtGlobal>

// Outside any namespace, as Qt's resource initialiser asks.
static void initLayoutResources() {
    Q_INIT_RESOURCE(layouts);
}

namespace dalvoria::reportwindows {

void initLayouts() {
    // The static makes the resource initialiser run once, however often this is called.
    static const bool done = (initLayoutResources(), true);
    (void)done;
}

void registerWindows() {
    using ui::WindowRegistry;
    initLayouts();
    for (const DateRangeReport& r : dateRangeReports()) {
        // The factory outlives this loop, so it captures a copy of the name and looks its row up
        // in the same table when it runs.
        const QString name = r.window;
        WindowRegistry::add(name, [name] { return new DateRangeWindow(*dateRangeReport(name)); });
    }
    for (const DayReport& r : dayReports()) {
        const QString name = r.window;
        WindowRegistry::add(name, [name] { return new DayReportWindow(*dayReport(name)); });
    }
    WindowRegistry::add("fBilling", [] { return new fBilling; });
    WindowRegistry::add("fList", [] { return new fList; });
    WindowRegistry::add("fNoShows", [] { return new fCheckInReport(CheckInReport::NoShows); });
    WindowRegistry::add("fManifest", [] { return new fCheckInReport(CheckInReport::Manifest); });
    installReservationPrinter();
    installCheckInReports();
}

} // namespace dalvoria::reportwindows

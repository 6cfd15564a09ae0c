#include "RegisterWindows.h"

#include "fMainTour.h"
#include "reference/Windows.h"
#include "reports/charts/Windows.h"
#include "reports/windows/Windows.h"
#include "reservations/Windows.h"
#include "reservations/search/Windows.h"
#include "schedule/Windows.h"
#include "tools/Windows.h"

#include <QApplication>

namespace dalvoria::app {

// Each subsystem registers its windows by name, so that windows open one
// another without linking against each other. A new subsystem adds its
// Windows.h and one call here. The main window offers its services to them
// as ui::MainWindowServices.
void registerAllWindows() {
    reservations::registerWindows();
    reservations::search::registerWindows();
    schedule::registerWindows();
    reference::registerWindows();
    reportwindows::registerWindows();
    reportcharts::registerWindows();
    tools::registerWindows();
    ui::Provided<ui::MainWindowServices>::provide([]() -> ui::MainWindowServices* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<fMainTour*>(w))
                return main;
        return nullptr;
    });
}

} // namespace dalvoria::app

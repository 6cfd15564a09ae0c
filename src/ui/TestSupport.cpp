#include "TestSupport.h"

#include "AppState.h"
#include "Help.h"
#include "Program.h"
#include "Twips.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace dalvoria::ui {

void resetUiState() {
    resetAppState();
    Program::reset();
    Window::forgetLastActive();
    Help::reset();
}

void discardAllWindows() {
    Help::reset();
    // Deleting a window deletes its child windows too, so take one at a time.
    for (;;) {
        // The list is fetched anew on each pass, since the last deletion may have taken other
        // windows in it along.
        const auto tops = QApplication::topLevelWidgets();
        QWidget* victim = nullptr;
        for (QWidget* w : tops)
            if (!w->parentWidget()) {
                victim = w;
                break;
            }
        if (!victim)
            break;
        delete victim;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Window::forgetLastActive();
}

bool showAndActivate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Under a real window manager the frame comes to its place a moment later.
    while (placementSettling(w) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == w;
}

ReservationStandIn::ReservationStandIn(const QDate& tourDate) : tourDate_(tourDate) {
    Provided<ReservationEntry>::provide([this] { return this; });
}

ReservationStandIn::~ReservationStandIn() {
    Provided<ReservationEntry>::withdraw();
}

} // namespace dalvoria::ui

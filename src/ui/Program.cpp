#include "Program.h"

#include "ReservationEntry.h"
#include "Window.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace dalvoria::ui {

namespace {
bool endedFlag = false;
int code = 0;
int terminateFds[2] = {-1, -1};

// Only a write is safe in a signal handler: the event loop does the rest.
void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(terminateFds[1], &byte, 1);
}

// The open windows that have no open child of their own, those that some
// other window opened first (the main window goes last).
QList<Window*> frontWindows(const QList<Window*>& refused) {
    QList<Window*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
            shown << window;
    QList<Window*> children;
    QList<Window*> others;
    for (Window* w : shown) {
        if (w->frontChild() || refused.contains(w))
            continue;
        const bool opened = std::any_of(shown.begin(), shown.end(),
                                        [w](Window* o) { return o->frontChild() == w; });
        (opened ? children : others) << w;
    }
    return children + others;
}
} // namespace

void Program::end(int exitCode) {
    endedFlag = true;
    code = exitCode;
    // A reservation being entered keeps its lines: it is stored with them or
    // dropped with them, never split.
    if (ReservationEntry* entry = ReservationEntry::current())
        entry->endOfSession();
    // Hidden, not closed: a close would run the windows' close handlers,
    // which save pending records; ending the program asks nothing and saves
    // nothing else.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(exitCode);
}

void Program::endSession() {
    QList<Window*> refused;
    while (!endedFlag) {
        const QList<Window*> front = frontWindows(refused);
        if (front.isEmpty())
            break;
        Window* w = front.first();
        if (!w->close())
            refused << w;
    }
    if (!endedFlag)
        end(exitcode::normal);
}

void Program::endSessionOnTerminate() {
    if (terminateFds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, terminateFds) != 0)
        return;
    auto* notifier = new QSocketNotifier(terminateFds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(terminateFds[0], &byte, 1);
        notifier->setEnabled(false);
        endSession();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

bool Program::ended() {
    return endedFlag;
}
int Program::exitCode() {
    return code;
}

void Program::reset() {
    endedFlag = false;
    code = 0;
}

} // namespace dalvoria::ui

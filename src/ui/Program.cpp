#include "Program.h"

#include "ReservationEntry.h"

#include <QApplication>
#include <QWidget>

namespace dalvoria::ui {

namespace {
bool endedFlag = false;
int code = 0;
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

/*
 * Makes the day board the main area's content and registers both schedule windows by name.
 */
#include "Windows.h"

#include "DayBoard.h"
#include "fSchedGen.h"
#include "fSchedWin.h"
#include "ui/MainArea.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::schedule {

namespace {

class BoardArea : public ui::MainArea {
public:
    QWidget* create(QWidget* parent) override { return new DayBoard(parent); }
};

} // namespace

void registerWindows() {
    // Static, so the pointer handed out below outlives this call.
    static BoardArea board;
    ui::Provided<ui::MainArea>::provide([] { return &board; });
    ui::WindowRegistry::add("fSchedGen", [] { return new fSchedGen; });
    ui::WindowRegistry::add("fSchedWin", [] { return fSchedWin::opened(); });
}

} // namespace dalvoria::schedule

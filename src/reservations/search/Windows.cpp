/*
 * Registers a factory under each window's name, so a window can be asked for without including its
 * class.
 */
#include "Windows.h"

#include "fResSearch.h"
#include "fResSearch2.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::reservations::search {

void registerWindows() {
    ui::WindowRegistry::add("fResSearch", [] { return new fResSearch; });
    ui::WindowRegistry::add("fResSearch2", [] { return new fResSearch2; });
}

} // namespace dalvoria::reservations::search

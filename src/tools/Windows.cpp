/*
 * Ties window names to factories in ui::WindowRegistry, so a window can be opened by its name
 * alone. Each factory calls new only when it runs, so registering builds no window and reads no
 * data.
 */
#include "Windows.h"

#include "fAccounts.h"
#include "fArchive.h"
#include "fCheckIn.h"
#include "fClosePeriod.h"
#include "fCommEdit.h"
#include "fCommList.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::tools {

void registerWindows() {
    ui::WindowRegistry::add("fAccounts", [] { return new fAccounts; });
    ui::WindowRegistry::add("fArchive", [] { return new fArchive; });
    ui::WindowRegistry::add("fCheckIn", [] { return new fCheckIn; });
    ui::WindowRegistry::add("fClosePeriod", [] { return new fClosePeriod; });
    ui::WindowRegistry::add("fCommList", [] { return new fCommList; });
    ui::WindowRegistry::add("fCommEdit", [] { return new fCommEdit; });
}

} // namespace dalvoria::tools

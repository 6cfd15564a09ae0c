/*
 * Registers the windows as functions that create them, and offers the reservation window through a
 * function too, so it gives whichever fRes is open when called, or null.
 */
#include "Windows.h"

#include "fCustom.h"
#include "fRes.h"
#include "fRes2.h"
#include "ui/ReservationEntry.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::reservations {

void registerWindows() {
    ui::WindowRegistry::add("fRes", [] { return new fRes; });
    ui::WindowRegistry::add("fCustom", [] { return new fCustom; });
    ui::WindowRegistry::add("fRes2", [] { return new fRes2; });
    provideReservationEntry();
}

void provideReservationEntry() {
    ui::Provided<ui::ReservationEntry>::provide(
        []() -> ui::ReservationEntry* { return fRes::instance(); });
}

} // namespace dalvoria::reservations

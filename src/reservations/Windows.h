#pragma once

// The reservation windows, registered by name for the window registry:
// "fRes", "fCustom" and "fRes2"; and the open reservation window as the
// ui::ReservationEntry of the other subsystems.

namespace dalvoria::reservations {
void registerWindows();
// The open reservation window as the ui::ReservationEntry (registerWindows()
// does this too; tests that make the window themselves call it).
void provideReservationEntry();
} // namespace dalvoria::reservations

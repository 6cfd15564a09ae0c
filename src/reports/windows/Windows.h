#pragma once

// Registers the report windows with the window registry, by name: the
// date-range sales reports (fRA, fRAA, fRC, fRE, fRH, fRTS, fRDA, fRDAA,
// fSource, fCharge, fCancel), fBilling, fSched, fSchedG, fPickup, fRVerif
// and fList. The main window stores AppState.CallerContext first where the
// window reads it: "B", "NP" or "BAC" for fBilling, "Tour" or empty for
// fSched.
//
// Also makes the reservation printer (ReservationPrintout.h) and the report
// layouts built into this library available.

namespace dalvoria::reportwindows {

void registerWindows();

// Makes the layouts of this library readable as ":/reports/<name>" (also
// done by registerWindows() and by every report window).
void initLayouts();

} // namespace dalvoria::reportwindows

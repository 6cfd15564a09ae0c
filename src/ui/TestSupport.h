#pragma once

// Helpers for the widget tests of every subsystem (linked into the program
// too; they do nothing a user could notice).
//
//   TEST_F(MyWindowTest, ...) {          // SetUp: resetUiState()
//       auto* w = new fHotelList;
//       showAndActivate(w);               // the window is active and has focus
//       ...
//   }                                     // TearDown: discardAllWindows()

#include "ReservationEntry.h"

class QWidget;

namespace dalvoria::ui {

// Empties AppState, forgets an earlier Program::end, the last active
// window, the named help file and the help viewer.
void resetUiState();
// Deletes every top-level widget at once (no close handlers run), so that
// focus and windows never leak from one test into the next.
void discardAllWindows();
// Shows the window, makes it the active window and waits until the
// platform says so.
bool showAndActivate(QWidget* w);

// Stands in for the reservation being entered, for a window that reads it
// (the group schedule its tour date); provided while it lives.
class ReservationStandIn : public ReservationEntry {
public:
    explicit ReservationStandIn(const QDate& tourDate);
    ~ReservationStandIn() override;
    QVariant currentAgency() const override { return {}; }
    QDate tourDate() const override { return tourDate_; }
    void refreshAgents() override {}

private:
    QDate tourDate_;
};

} // namespace dalvoria::ui

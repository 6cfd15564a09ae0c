#pragma once

// What other subsystems use of the reservation being entered: the agent
// editor's quick add gives the new agent the chosen agency and hands the
// agent list back afresh; the group schedule totals the tour date's
// passengers. Implemented by the reservation window and provided at
// start-up (Provided.h); nullptr while no reservation window is open.

#include "Provided.h"

#include <QDate>
#include <QVariant>

namespace dalvoria::ui {

class ReservationEntry {
public:
    virtual ~ReservationEntry() = default;

    // The chosen agency's key (AID); invalid or null when none is chosen.
    virtual QVariant currentAgency() const = 0;
    // The tour date of the reservation on screen; a null date when it has
    // none.
    virtual QDate tourDate() const = 0;
    // An agent was just added to the chosen agency: the window takes the
    // focus back into its agent list, which reads the agency's agents
    // afresh.
    virtual void refreshAgents() = 0;
    // The program is ending (Program::end): a pending reservation is stored
    // with its lines where closing the window would store it, without asking
    // anything, and dropped with them otherwise.
    virtual void endOfSession() {}

    static ReservationEntry* current() { return Provided<ReservationEntry>::get(); }
};

} // namespace dalvoria::ui

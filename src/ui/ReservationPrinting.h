#pragma once

// The reservation window's three printouts, run by the reports. The
// reservation window saves a pending new reservation first and then asks
// the installed printer for the printout of the number it shows.
// Provided at start-up by the report windows (Provided.h).

#include "Provided.h"

#include <QString>

namespace dalvoria::ui {

enum class ReservationPrintout { Reservation, Receipt, Confirmation };

class ReservationPrinting {
public:
    virtual ~ReservationPrinting() = default;

    // Runs the printout of the reservation whose number reservationNumber
    // shows (the window's tID text, as typed); text that is no number runs
    // nothing and says so.
    virtual void print(ReservationPrintout which, const QString& reservationNumber) = 0;

    static ReservationPrinting* installed() { return Provided<ReservationPrinting>::get(); }
};

} // namespace dalvoria::ui

#pragma once

// The check-ins' two reports, run by the reports: the no-shows of a day per
// tour, and a group's manifest for its guide. The Check-in window and the
// group schedule ask the installed runner, which shows the report in the
// preview (print, PDF, XLSX, CSV from there). Provided at start-up by the
// report windows (Provided.h).

#include "Provided.h"

#include <QDate>

namespace dalvoria::ui {

class CheckInReports {
public:
    virtual ~CheckInReports() = default;

    // tour 0: every tour of the day.
    virtual void noShows(const QDate& day, qint64 tour) = 0;
    // group 0: every group of the day.
    virtual void manifest(const QDate& day, qint64 group) = 0;

    static CheckInReports* installed() { return Provided<CheckInReports>::get(); }
};

} // namespace dalvoria::ui

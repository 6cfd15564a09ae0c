#pragma once

// The eleven date-range sales reports: one window class (DateRangeWindow)
// configured by one row each.

#include "ReportFormulas.h"

#include <QString>
#include <vector>

namespace dalvoria::reportwindows {

struct DateRangeReport {
    QString window;     // "fRC"
    QString caption;    // "Report: Sales by Category "
    QString reportFile; // "psbc.rpt"
    RangeForm form = RangeForm::NotCancelled;
    bool looksAtRunNumber = false;
    bool agencyPicker = false;            // the two agent windows
    bool enterMovesOn = true;             // fRDAA has no Enter handling
    bool trapsFailures = false;           // fRDAA shows "number description"
    bool enablesMainOnDeactivate = false; // fRE
    bool agentPlacement = false;          // fRAA: only top 200 and width 600
    bool placedOnLoad = false;            // fSource: top 1500, left 90
};

const std::vector<DateRangeReport>& dateRangeReports();
// nullptr when the name is none of the eleven.
const DateRangeReport* dateRangeReport(const QString& window);

} // namespace dalvoria::reportwindows

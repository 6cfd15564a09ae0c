#pragma once

// The four single-date reports (daily schedule, group schedule, pickup
// schedule, sales verification): one window class (DayReportWindow)
// configured by one row each.

#include "ExcelExport.h"
#include "ui/Twips.h"

#include <QString>
#include <optional>
#include <vector>

namespace dalvoria::reportwindows {

// How a Preview builds its selection from the day.
enum class DaySelection {
    TextDate,     // daySelection: the tour date read back from its text
    GroupDay,     // groupDaySelection: one group or all (the group picker)
    Verification, // verificationSelection: by tour date or entry date (cDate)
};

// What a Preview does with a failure of its own.
enum class DayTrap {
    AskAgain,    // no trap: a date that is not one is asked for again
    NumberText,  // "There has been an error: " number, blank, description
    DateOrOther, // 13: the check-date message; others as NumberText
};

// The spreadsheet export of a window ("Export report in Excel 5.0 format").
struct DayExport {
    QString reportFile; // "SchedgX.rpt"
    QString fileName;   // "Group.xls", in the export folder
    ExportTexts (*texts)(const QString& path);
};

struct DayReport {
    QString window;      // "fSchedG"
    QString caption;     // "Report: Daily Tour Schedule by Group"
    QString label;       // "Please enter a date for this report: "
    QString previewText; // "Preveiw" in fSched
    QString cancelText;  // "Close" in fPickup
    QString reportFile;  // "schedg.rpt"
    DaySelection selection = DaySelection::TextDate;
    DayTrap trap = DayTrap::NumberText;
    std::optional<DayExport> excel;
    // fSched: CallerContext "Tour" gives this caption and file instead,
    // read once on the first activation.
    QString tourCaption;
    QString tourReportFile;
    bool looksAtRunNumber = false;
    // fRVerif: coming back after a run (ChildReturned) keeps the inputs and
    // the job; the date is set on activation rather than on load.
    bool keepsInputsOnReturn = false;
    std::optional<ui::TwipsPosition> placedOnLoad;
};

const std::vector<DayReport>& dayReports();
// nullptr when the name is none of the four.
const DayReport* dayReport(const QString& window);

} // namespace dalvoria::reportwindows

/*
 * Holds the table that configures DayReportWindow for each single-date report. A row's fields
 * decide which controls the window builds, how the day is turned into a selection, how failures
 * are told and whether an export is offered. The rows are built on first use and handed out by
 * reference or pointer.
 */
#include "DayReports.h"

#include "WindowRow.h"

namespace dalvoria::reportwindows {

namespace {

std::vector<DayReport> makeReports() {
    std::vector<DayReport> out;
    // The reference is good only until the next add, which may move the rows, so each row is
    // finished in its own block.
    auto add = [&out](const char* window, const char* caption, const char* label,
                      const char* file) -> DayReport& {
        DayReport r;
        r.window = window;
        r.caption = caption;
        r.label = label;
        r.previewText = "Preview";
        r.cancelText = "Cancel";
        r.reportFile = file;
        out.push_back(r);
        return out.back();
    };
    {
        auto& r = add("fSched", "Report: Daily Tour Schedule by Time",
                      "Please enter a date for this report: ", "sched.rpt");
        r.previewText = "Preveiw";
        r.trap = DayTrap::AskAgain;
        r.tourCaption = "Report: Tour Schedule by Tour and Special";
        // A file here makes activated() choose the report on the first activation only; rows
        // without one set their report file each time they are set up.
        r.tourReportFile = "schedt.rpt";
    }
    {
        auto& r = add("fSchedG", "Report: Daily Tour Schedule by Group",
                      "Please enter a date for this report: ", "schedg.rpt");
        r.selection = DaySelection::GroupDay;
        // The texts are given as a function because they name the full path, which is known only
        // when the export runs.
        r.excel = DayExport{"SchedgX.rpt", "Group.xls", &groupExportTexts};
        r.placedOnLoad = ui::TwipsPosition{.top = 1500, .left = 90};
    }
    {
        auto& r = add("fPickup", "Report: Daily Pickup Schedule",
                      "Please enter a date for this report:", "pickup.rpt");
        r.cancelText = "Close";
        r.excel = DayExport{"pickupx.rpt", "pickup.xls", &pickupExportTexts};
        r.placedOnLoad = ui::TwipsPosition{.top = 2550, .left = 1290};
    }
    {
        auto& r = add("fRVerif", "Report: Daily Sales Verification",
                      "Please select a date for this report:", "verif.rpt");
        r.selection = DaySelection::Verification;
        // DayReportWindow tests only for NumberText, so this acts there as AskAgain does: a bad
        // date returns the user to the box and other failures show number and description.
        r.trap = DayTrap::DateOrOther;
        r.looksAtRunNumber = true;
        r.keepsInputsOnReturn = true;
    }
    return out;
}

} // namespace

const std::vector<DayReport>& dayReports() {
    // Built once and then constant, so a window may hold a reference to its row for as long as it
    // lives.
    static const std::vector<DayReport> reports = makeReports();
    return reports;
}

const DayReport* dayReport(const QString& window) {
    return rowOfWindow(dayReports(), window);
}

} // namespace dalvoria::reportwindows

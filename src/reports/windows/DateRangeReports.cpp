/*
 * Builds the fixed table that turns one window class into a set of sales reports. Each row starts
 * from the struct's defaults and changes only the traits in which its window differs, so a plain
 * report needs just a name, a caption and a report file. The table is built on first use, and a
 * lookup by window name returns a pointer into it.
 */
#include "DateRangeReports.h"

#include "WindowRow.h"

namespace dalvoria::reportwindows {

namespace {

std::vector<DateRangeReport> makeReports() {
    std::vector<DateRangeReport> out;
    // The returned reference points into the vector, and a later push_back may move the rows, so
    // each reference is used up before the next add.
    auto add = [&out](const char* window, const char* caption,
                      const char* file) -> DateRangeReport& {
        DateRangeReport r;
        r.window = window;
        r.caption = caption;
        r.reportFile = file;
        out.push_back(r);
        return out.back();
    };
    add("fRA", "Pax Sales by Agency Report", "psba.rpt");
    {
        auto& r = add("fRAA", "Report: Sales by Agent", "psbaa.rpt");
        r.form = RangeForm::AgencyA;
        r.agencyPicker = true;
        r.agentPlacement = true;
    }
    add("fRC", "Report: Sales by Category ", "psbc.rpt");
    add("fRE", "Report: Sales by Employee", "psbe.rpt").enablesMainOnDeactivate = true;
    add("fRH", "Report: Sales by Hotel", "psbh.rpt");
    add("fRTS", "Report: Sales by Tour Special", "sbt.rpt");
    add("fRDA", "Report: Dollar Sales by Agency", "dsba.rpt");
    {
        auto& r = add("fRDAA", "Report: Dollar Sales by Agent", "dsbaa.rpt");
        r.form = RangeForm::AgencyB;
        r.agencyPicker = true;
        r.enterMovesOn = false;
        r.trapsFailures = true;
    }
    add("fSource", "Report: Sales Sources", "source.rpt").placedOnLoad = true;
    {
        auto& r = add("fCharge", "Report: Additional Charges", "acharge.rpt");
        r.form = RangeForm::ChargeForm;
        r.looksAtRunNumber = true;
    }
    {
        auto& r = add("fCancel", "Cancellation Report", "cancel.rpt");
        r.form = RangeForm::CancelledOnly;
        r.looksAtRunNumber = true;
    }
    return out;
}

} // namespace

const std::vector<DateRangeReport>& dateRangeReports() {
    // Not changed once built, so pointers to its rows stay valid and DateRangeWindow can keep a
    // reference to one.
    static const std::vector<DateRangeReport> reports = makeReports();
    return reports;
}

const DateRangeReport* dateRangeReport(const QString& window) {
    return rowOfWindow(dateRangeReports(), window);
}

} // namespace dalvoria::reportwindows

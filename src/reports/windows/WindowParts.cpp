/*
 * Builds the date range boxes, gives today's date as text and sets the preview placement for the
 * report windows.
 */
#include "WindowParts.h"

#include "data/DateText.h"
#include "reports/engine/ReportJob.h"
#include "ui/FormParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

// Both pointers are overwritten with new boxes, so the caller may pass them uninitialised, as
// fBilling does with its members.
void addDateRange(QVBoxLayout* top, QLineEdit*& start, QLineEdit*& end) {
    start = ui::makeBox("tStartDate");
    end = ui::makeBox("tEndDate");
    top->addWidget(ui::labelFor("Please provide a date range for this report:"));
    auto* grid = new QGridLayout;
    ui::addLabelled(grid, 0, "Start Date:", start);
    ui::addLabelled(grid, 1, "End Date:", end);
    top->addLayout(grid);
}

QString todayText() {
    return data::toShortDate(QDate::currentDate());
}

void setStandardPlacement(reports::ReportJob& job) {
    job.setWindowLeft(25);
    job.setWindowTop(150);
    job.setWindowWidth(600);
}

} // namespace dalvoria::reportwindows

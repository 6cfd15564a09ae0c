/*
 * Turns typed dates into calendar dates and run numbers into message boxes. readDate reports bad
 * text by throwing, so the calling handler's trap decides what the user sees; tellRunResult shows
 * its message itself and returns normally.
 */
#include "ReportRun.h"

#include "data/DateText.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"
#include "ui/Messages.h"

namespace dalvoria::reportwindows {

QDate readDate(const QString& text) {
    const auto d = data::parseUsDate(text);
    if (!d)
        throw TrapError(failure::TypeMismatch,
                        QString("Type mismatch: '%1' is not a date (month/day/year).").arg(text));
    return *d;
}

QString text::reportError(int number) {
    return "There has been an error in this report. Error #: " + QString::number(number);
}

void tellRunResult(int number, const reports::ReportJob& job, bool looksAtNumber, TrapText trap) {
    if (number == reports::rerr::Success)
        return;
    if (looksAtNumber) {
        ui::Messages::information(number == reports::rerr::NoPrinter ? text::noPrinter
                                                                     : text::reportError(number));
        return;
    }
    if (number == reports::rerr::NoPrinter)
        return;
    // lastErrorText is read from the job passed in, so it must be the job that has just run.
    // Without a trap, 20520 gives "There has been an error in this report. Error #: 20520", a
    // blank and that text.
    ui::Messages::information(trap ? trap(number, job.lastErrorText())
                                   : text::reportError(number) + " " + job.lastErrorText());
}

} // namespace dalvoria::reportwindows

/*
 * Opens a day report's preview by giving the job its heading and placement before the date is
 * read, so a bad date leaves both already set.
 */
#include "DayReport.h"

#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "reports/engine/ReportJob.h"

namespace dalvoria::reportwindows {

QDate beginDayPreview(reports::ReportJob& job, const QString& dateText) {
    job.setFormula(dayHeading(dateText));
    setStandardPlacement(job);
    return readDate(dateText);
}

QString dayTrapMessage(int number, const QString& description) {
    return "There has been an error: " + QString::number(number) + " " + description;
}

} // namespace dalvoria::reportwindows

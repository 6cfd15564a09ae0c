#pragma once

// What the single-date report windows (fSched, fSchedG, fPickup, fRVerif)
// share: the start of their Preview.

#include <QDate>
#include <QString>

namespace dalvoria::reports {
class ReportJob;
}

namespace dalvoria::reportwindows {

// Sets the heading "For: " + the date text and the standard placement, then
// reads the date text. Throws TrapError 13 when it is not a date.
QDate beginDayPreview(reports::ReportJob& job, const QString& dateText);

// The trap message of the day reports for failures without a text of their own.
QString dayTrapMessage(int number, const QString& description);

} // namespace dalvoria::reportwindows

#pragma once

// What the report windows tell the user about a run, and the failures their
// handlers trap: 13 a text that is not a date, 70 a file in use, 75 a path
// that cannot be reached; the engine's own numbers are in ReportError.h.

#include "data/NumberedError.h"

#include <QDate>
#include <QString>

namespace dalvoria::reports {
class ReportJob;
}

namespace dalvoria::reportwindows {

namespace failure {
constexpr int TypeMismatch = 13;
constexpr int FileInUse = 70;
constexpr int PathAccess = 75;
} // namespace failure

// A failure inside a window's handler, caught by the handler's trap.
class TrapError : public data::NumberedError {
public:
    using NumberedError::NumberedError;
};

// The typed text as a calendar date (month/day/year, two- or four-digit
// year, or the six digits mmddyy). Throws TrapError 13 when it is not one.
QDate readDate(const QString& text);

namespace text {
inline const QString noPrinter = QStringLiteral(
    "You will need to specify a default printer for this computer before you can view the report");
inline const QString checkDate =
    QStringLiteral("Please check your date before attempting to run this report. Make sure it is "
                   "in the following format: 2/15/99. ");
inline const QString selectAgency =
    QStringLiteral("Please select an Agency before attempting to print this report");
// "There has been an error in this report. Error #: 20520"
QString reportError(int number);
} // namespace text

// After a run: windows that look at the number show the default-printer
// message for 20526 and the report error for any other failure. Windows
// that do not look at it still never let a failed report pass for a shown
// one: the failure goes to the window's trap message when it has one, else
// the report error is shown with the engine's description. A missing
// printer, which only a direct print can meet, stays silent for them.
using TrapText = QString (*)(int number, const QString& description);
void tellRunResult(int number, const reports::ReportJob& job, bool looksAtNumber,
                   TrapText trap = nullptr);

} // namespace dalvoria::reportwindows

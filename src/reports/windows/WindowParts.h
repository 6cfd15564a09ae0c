#pragma once

// What the report windows share besides the form pieces (ui/FormParts.h):
// the date range boxes, the preview placement they give the engine, and
// today's date as their boxes show it.

#include <QString>

class QLineEdit;
class QVBoxLayout;

namespace dalvoria::reports {
class ReportJob;
}

namespace dalvoria::reportwindows {

// The boxes tStartDate and tEndDate with their labels under "Please provide
// a date range for this report:", made in this order (the Tab order).
void addDateRange(QVBoxLayout* top, QLineEdit*& start, QLineEdit*& end);

// Today in the short date form, m/d/yyyy.
QString todayText();

// The placement every report window gives its previews: left 25, top 150,
// width 600 pixels.
void setStandardPlacement(reports::ReportJob& job);

} // namespace dalvoria::reportwindows

#pragma once

// The filled report as plain text (one line per printed line, columns at
// their widths in characters) and as one HTML page.

#include "RenderedReport.h"

#include <QString>

namespace dalvoria::reports {

class ReportText {
public:
    static QString text(const RenderedReport& r);
    static QString html(const RenderedReport& r);
};

} // namespace dalvoria::reports

#pragma once

// Where things go on a page: Letter paper with half-inch margins, in the
// document's pixels (96 per inch), the fonts and the fixed line heights, and
// the columns' positions. Pagination and drawing use the same numbers, so
// every page holds exactly the lines it was given.

#include "ReportDefinition.h"

#include <QFont>
#include <QSizeF>
#include <vector>

namespace dalvoria::reports {

struct ReportLayout {
    static constexpr qreal dpi = 96;
    static constexpr qreal margin = 48;
    static constexpr qreal columnGap = 8;

    QSizeF page;         // whole page
    QFont body;
    QFont bold;
    QFont company;
    QFont title;
    qreal bodyLine = 16;
    qreal companyLine = 18;
    qreal titleLine = 26;
    std::vector<qreal> columnLeft; // from the left margin
    std::vector<qreal> columnWidth;

    static ReportLayout forDefinition(const ReportDefinition& d);
    qreal bodyWidth() const { return page.width() - 2 * margin; }
    qreal bodyHeight() const { return page.height() - 2 * margin; }
    qreal lineHeight(int headerStyle) const; // a HeaderLine::Style
};

} // namespace dalvoria::reports

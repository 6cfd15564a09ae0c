#include "ReportLayout.h"

#include "RenderedReport.h"

#include <QFontMetricsF>
#include <cmath>

namespace dalvoria::reports {

namespace {

QFont font(int pixels, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

qreal lineFor(const QFont& f) { return std::ceil(QFontMetricsF(f).height()) + 3; }

} // namespace

ReportLayout ReportLayout::forDefinition(const ReportDefinition& d) {
    ReportLayout l;
    l.page = d.landscape ? QSizeF(11 * dpi, 8.5 * dpi) : QSizeF(8.5 * dpi, 11 * dpi);
    l.body = font(12, false);
    l.bold = font(12, true);
    l.company = font(14, true);
    l.title = font(18, true);
    l.bodyLine = std::max(lineFor(l.body), lineFor(l.bold));
    l.companyLine = lineFor(l.company);
    l.titleLine = lineFor(l.title) + 4;
    int totalChars = 0;
    for (const auto& c : d.columns)
        totalChars += c.width;
    const qreal usable = l.bodyWidth() - columnGap * qreal(std::max<size_t>(d.columns.size(), 1) - 1);
    qreal x = 0;
    for (const auto& c : d.columns) {
        const qreal w = totalChars > 0 ? usable * c.width / totalChars : 0;
        l.columnLeft.push_back(x);
        l.columnWidth.push_back(w);
        x += w + columnGap;
    }
    return l;
}

qreal ReportLayout::lineHeight(int style) const {
    switch (style) {
    case HeaderLine::Company:
        return companyLine;
    case HeaderLine::Title:
        return titleLine;
    default:
        return bodyLine;
    }
}

} // namespace dalvoria::reports

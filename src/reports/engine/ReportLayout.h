#pragma once

// Where things go on a page, from the measured widths of what the report
// prints: each column is as wide as its caption and its widest value
// (numbers, money, dates, times and codes are never cut or wrapped; names
// wrap in their cell past the width the definition declares). A report too
// wide for portrait paper turns landscape; one too wide even for that is
// drawn smaller, all of it alike. Letter paper, half-inch margins, in
// 96-dpi pixels. Pagination and drawing use the same numbers, so every page
// holds exactly the lines it was given.

#include "ReportDefinition.h"
#include "TextFace.h"

#include <QSizeF>
#include <memory>
#include <vector>

namespace dalvoria::reports {

struct RenderedReport;
struct ReportLine;
struct HeaderLine;
struct ReportLayout;

// What a report's lines ask of its columns' widths, gathered one line at a
// time as the lines are made (pagination needs it before its first line).
class ColumnMeasure {
public:
    ColumnMeasure(const ReportDefinition& d, const ReportLayout& fonts);
    void add(const ReportLine& line);

private:
    friend struct ReportLayout;
    const ReportDefinition& d_;
    const ReportLayout& l_;
    std::vector<qreal> value_; // widest value
    std::vector<qreal> word_;  // widest word of wrapped text
    qreal label_ = 0;          // widest footer label (up to 40 characters)
    qreal averageChar_ = 0;
};

struct ReportLayout {
    static constexpr qreal dpi = 96;
    static constexpr qreal margin = 48;
    static constexpr qreal columnGap = 10;
    static constexpr qreal groupIndent = 12;
    // A QR code's module: 3 pixels at 96 dpi (0.8 mm), read at 150 dpi and up.
    static constexpr qreal qrModule = 3;

    QSizeF page;     // the paper, in 96-dpi pixels
    qreal scale = 1; // paper pixels per drawing unit; below 1 when the layout is too wide
    qreal gap = columnGap;
    std::shared_ptr<const TextFace> body, bold, company, title;
    qreal bodyLine = 16;
    qreal companyLine = 18;
    qreal titleLine = 26;
    std::vector<qreal> columnLeft; // from the left margin, in drawing units
    std::vector<qreal> columnWidth;
    int firstTotal = -1;  // the first column with a total, or -1
    qreal footerRoom = 0; // room for a footer's label left of its first total

    // Fonts and paper only (columns empty): enough to measure.
    static ReportLayout forDefinition(const ReportDefinition& d);
    // Places the columns from the captions and the measured values; fonts
    // is forDefinition(r.definition), the layout measure measured with.
    static ReportLayout forReport(const RenderedReport& r, const ReportLayout& fonts,
                                  const ColumnMeasure& measure);

    bool landscape() const { return page.width() > page.height(); }
    QSizeF drawingPage() const { return page / scale; }
    qreal bodyWidth() const { return drawingPage().width() - 2 * margin; }
    qreal bodyHeight() const { return drawingPage().height() - 2 * margin; }
    qreal lineHeight(int headerStyle) const; // one row of a HeaderLine::Style
    const TextFace& headerFace(int headerStyle) const;

    // Rows each printed thing takes.
    int headerRows(const HeaderLine& h) const;
    int lineRows(const ReportLine& l, const ReportDefinition& d) const;
    // A footer whose label does not fit left of its totals prints it on rows
    // of its own above them.
    bool footerLabelAbove(const ReportLine& l) const;
    QString lineLabel(const ReportLine& l) const; // with "(continued)"
};

} // namespace dalvoria::reports

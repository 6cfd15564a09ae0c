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
#include <functional>
#include <memory>
#include <vector>

namespace dalvoria::reports {

struct RenderedReport;
struct ReportLine;
struct HeaderLine;
struct ReportLayout;

// The fields of group lines written with {Tab} ("Agency: Sunrise Travel",
// "Agent: Ashley Clark") placed on one grid: the n-th fields of every line
// start at one place and their values after the widest of their labels, as
// a form's header block reads. Measured in whatever unit width gives
// (pixels for the page, characters for the text output).
struct FieldGrid {
    struct Field {
        QString label; // up to and with the first ": "'s colon; empty for plain text
        QString value;
    };
    static std::vector<Field> fields(const QString& line);

    std::vector<qreal> left;    // where the n-th fields start
    std::vector<qreal> valueAt; // where their values start, from left
    qreal room = 0;             // the width lines have

    // One group line taken into account, a label's width with labelGap.
    void measure(const QString& line, const std::function<qreal(const QString&)>& width,
                 qreal labelGap);
    // The places, once every line is measured; none when no line had a
    // field separator.
    void place(qreal fieldGap, qreal room);
    bool empty() const { return left.empty(); }
    // The place of each of line's fields, or nothing when they do not fit.
    std::vector<std::pair<qreal, qreal>>
    places(const QString& line, const std::function<qreal(const QString&)>& width) const;

private:
    bool separated_ = false;
    // Per field: the widest label; the widest value after a label and the
    // widest text without one, of fields that another follows.
    std::vector<qreal> label_, labelled_, plain_;
};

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
    FieldGrid grid_; // group lines with {Tab} fields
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
    FieldGrid fields;     // group lines with {Tab} fields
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
    // From the left margin to the right end of the last column: rules under
    // the captions and over the totals span the table, not the page.
    qreal tableWidth() const {
        return columnLeft.empty() ? bodyWidth() : columnLeft.back() + columnWidth.back();
    }
    qreal lineHeight(int headerStyle) const; // one row of a HeaderLine::Style
    const TextFace& headerFace(int headerStyle) const;

    // Rows each printed thing takes.
    int headerRows(const HeaderLine& h) const;
    int lineRows(const ReportLine& l, const ReportDefinition& d) const;
    // A footer whose label does not fit left of its totals prints it on rows
    // of its own above them.
    bool footerLabelAbove(const ReportLine& l) const;
    QString lineLabel(const ReportLine& l) const; // with "(continued)"
    // A group line's fields on the grid (each field's left and its value's
    // left); empty when it has none or they do not fit: then it prints its
    // lineLabel.
    std::vector<std::pair<qreal, qreal>> fieldPlaces(const ReportLine& l) const;
    QString gridLabel(const ReportLine& l) const; // the fields' text, with "(continued)"
    // Group headers, and footers of a report without column totals.
    bool onFieldGrid(const ReportLine& l) const;
};

} // namespace dalvoria::reports

#include "ReportLayout.h"

#include "RenderedReport.h"

#include <algorithm>
#include <cmath>

namespace dalvoria::reports {

namespace {

QFont font(int pixels, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    // Without shaping no ligatures are drawn: "fi" stays two letters, so a
    // PDF is searched for "Pacific" and finds it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setKerning(false);
    return f;
}

qreal lineFor(const TextFace& f) {
    return std::ceil(f.height()) + 3;
}

constexpr qreal portraitWidth = 8.5 * ReportLayout::dpi;
constexpr qreal landscapeWidth = 11 * ReportLayout::dpi;
// A wrapped column keeps room for at least this many characters.
constexpr int leastWrapChars = 8;
// Text up to this long is kept on one line by drawing the page a little
// smaller, down to leastScale; longer text wraps.
constexpr int naturalTextChars = 40;
constexpr qreal leastScale = 0.85;
// Words up to this long are never broken inside.
constexpr int longestWordChars = 20;

} // namespace

ReportLayout ReportLayout::forDefinition(const ReportDefinition& d) {
    ReportLayout l;
    l.page =
        d.landscape ? QSizeF(landscapeWidth, portraitWidth) : QSizeF(portraitWidth, landscapeWidth);
    l.body = std::make_shared<TextFace>(font(12, false));
    l.bold = std::make_shared<TextFace>(font(12, true));
    l.company = std::make_shared<TextFace>(font(14, true));
    l.title = std::make_shared<TextFace>(font(18, true));
    l.bodyLine = std::max(lineFor(*l.body), lineFor(*l.bold));
    l.companyLine = lineFor(*l.company);
    l.titleLine = lineFor(*l.title) + 4;
    for (size_t c = 0; c < d.columns.size(); ++c)
        if (d.columns[c].total != TotalKind::None) {
            l.firstTotal = int(c);
            break;
        }
    return l;
}

ReportLayout ReportLayout::forReport(const RenderedReport& r) {
    const ReportDefinition& d = r.definition;
    ReportLayout l = forDefinition(d);
    const size_t n = d.columns.size();
    std::vector<qreal> value(n, 0), caption(n, 0);
    for (size_t c = 0; c < n; ++c)
        caption[c] = l.bold->width(d.columns[c].caption);
    for (const ReportLine& line : r.lines) {
        if (line.kind == ReportLine::Detail) {
            for (size_t c = 0; c < n && c < size_t(line.cells.size()); ++c)
                value[c] = std::max(value[c], l.body->width(line.cells[int(c)]));
        } else if (line.kind == ReportLine::GroupFooter || line.kind == ReportLine::ReportFooter) {
            for (size_t c = 0; c < n && c < size_t(line.cells.size()); ++c)
                if (d.columns[c].total != TotalKind::None)
                    value[c] = std::max(value[c], l.bold->width(line.cells[int(c)]));
        }
    }
    const qreal averageChar = l.body->width(u"abcdefghijklmnopqrstuvwxyz0123456789") / 36;
    // Wrapped text keeps its words whole where a word is not absurdly long.
    std::vector<qreal> word(n, 0);
    const qreal leastWrap = leastWrapChars * averageChar;
    for (const ReportLine& line : r.lines)
        if (line.kind == ReportLine::Detail)
            for (size_t c = 0; c < n && c < size_t(line.cells.size()); ++c)
                if (!d.columns[c].neverWrapped() && line.cells[int(c)].size() > leastWrapChars)
                    word[c] = std::max(word[c], l.body->widestWord(line.cells[int(c)]));
    std::vector<qreal> want(n), least(n);
    for (size_t c = 0; c < n; ++c) {
        const ColumnDef& col = d.columns[c];
        if (col.neverWrapped()) {
            want[c] = least[c] = std::max(caption[c], value[c]);
        } else {
            const qreal wordRoom = std::max(std::min(col.width * averageChar, leastWrap),
                                            std::min(word[c], longestWordChars * averageChar));
            least[c] = std::max(caption[c], std::min(value[c], wordRoom));
            want[c] = std::max(least[c], std::min(value[c], col.width * averageChar));
        }
    }
    // A summary prints only footers: its first columns hold their labels,
    // beside their totals on one line.
    if (l.firstTotal > 0 && !d.showDetail) {
        qreal label = 0;
        for (const ReportLine& line : r.lines)
            if (line.kind == ReportLine::GroupFooter || line.kind == ReportLine::ReportFooter)
                label = std::max(label,
                                 std::min(l.bold->width(line.label.trimmed()), 40 * averageChar));
        qreal room = columnGap * qreal(l.firstTotal - 1);
        for (int c = 0; c < l.firstTotal; ++c)
            room += want[size_t(c)];
        if (room < label)
            want[size_t(l.firstTotal - 1)] += label - room;
    }
    const qreal gaps = columnGap * qreal(n > 0 ? n - 1 : 0);
    qreal sumWant = gaps, sumLeast = gaps;
    for (size_t c = 0; c < n; ++c) {
        sumWant += want[c];
        sumLeast += least[c];
    }
    // Every value on one line (text up to a sensible length).
    std::vector<qreal> natural(n);
    qreal sumNatural = gaps;
    for (size_t c = 0; c < n; ++c) {
        natural[c] = d.columns[c].neverWrapped()
                         ? want[c]
                         : std::max(want[c], std::min(value[c], naturalTextChars * averageChar));
        sumNatural += natural[c];
    }
    const qreal portraitBody = portraitWidth - 2 * margin;
    if (!d.landscape && (sumWant > portraitBody || sumNatural * leastScale > portraitBody))
        l.page = l.page.transposed();
    const qreal paperBody = l.page.width() - 2 * margin;
    std::vector<qreal> width = want;
    if (sumNatural > paperBody && sumNatural * leastScale <= paperBody) {
        // A little smaller rather than a page of wrapped names: every line
        // stays one line.
        width = natural;
        l.scale = l.page.width() / (sumNatural + 2 * margin);
    } else if (sumWant <= paperBody) {
        // Room to spare: wrapped columns first get what they would need not
        // to wrap, then the gaps widen a little.
        qreal extra = paperBody - sumWant;
        qreal deficit = 0;
        for (size_t c = 0; c < n; ++c)
            if (!d.columns[c].neverWrapped())
                deficit += std::max<qreal>(0, std::max(caption[c], value[c]) - want[c]);
        if (deficit > 0) {
            const qreal share = std::min<qreal>(1, extra / deficit);
            for (size_t c = 0; c < n; ++c)
                if (!d.columns[c].neverWrapped()) {
                    const qreal grow =
                        std::max<qreal>(0, std::max(caption[c], value[c]) - want[c]) * share;
                    width[c] += grow;
                    extra -= grow;
                }
        }
        if (n > 1)
            l.gap = columnGap + std::min<qreal>(14, std::max<qreal>(0, extra) / qreal(n - 1));
    } else if (sumLeast <= paperBody) {
        const qreal cut = sumWant - paperBody;
        qreal slack = 0;
        for (size_t c = 0; c < n; ++c)
            slack += want[c] - least[c];
        for (size_t c = 0; c < n; ++c)
            width[c] = want[c] - (slack > 0 ? (want[c] - least[c]) * cut / slack : 0);
    } else {
        width = least;
        l.scale = l.page.width() / (sumLeast + 2 * margin);
    }
    qreal x = 0;
    for (size_t c = 0; c < n; ++c) {
        l.columnLeft.push_back(x);
        l.columnWidth.push_back(width[c]);
        x += width[c] + l.gap;
    }
    l.footerRoom = l.firstTotal > 0 ? l.columnLeft[size_t(l.firstTotal)] - l.gap : 0;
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

const TextFace& ReportLayout::headerFace(int style) const {
    switch (style) {
    case HeaderLine::Company:
        return *company;
    case HeaderLine::Title:
        return *title;
    case HeaderLine::Columns:
        return *bold;
    default:
        return *body;
    }
}

int ReportLayout::headerRows(const HeaderLine& h) const {
    switch (h.style) {
    case HeaderLine::Info:
        return body->width(h.text) + body->width(h.right) + 2 * columnGap <= bodyWidth() ? 1 : 2;
    case HeaderLine::Columns:
        return 1;
    default:
        return int(headerFace(h.style).wrap(h.text.simplified(), bodyWidth()).size());
    }
}

QString ReportLayout::lineLabel(const ReportLine& l) const {
    return l.continued ? l.label.trimmed() + " (continued)" : l.label.trimmed();
}

bool ReportLayout::footerLabelAbove(const ReportLine& l) const {
    if (l.cells.isEmpty() || firstTotal < 0)
        return false;
    const QString label = lineLabel(l);
    return !label.isEmpty() && bold->width(label) > footerRoom;
}

int ReportLayout::lineRows(const ReportLine& l, const ReportDefinition& d) const {
    switch (l.kind) {
    case ReportLine::Detail: {
        int rows = 1;
        for (size_t c = 0; c < columnWidth.size() && c < size_t(l.cells.size()); ++c)
            if (!d.columns[c].neverWrapped() && body->width(l.cells[int(c)]) > columnWidth[c])
                rows = std::max(
                    rows, int(body->wrap(l.cells[int(c)].simplified(), columnWidth[c]).size()));
        return rows;
    }
    case ReportLine::GroupHeader:
        return int(bold->wrap(lineLabel(l), bodyWidth() - l.level * groupIndent).size());
    case ReportLine::GroupFooter:
    case ReportLine::ReportFooter: {
        if (firstTotal < 0)
            return int(bold->wrap(lineLabel(l), bodyWidth()).size());
        if (!footerLabelAbove(l))
            return 1;
        return int(bold->wrap(lineLabel(l), bodyWidth()).size()) + 1;
    }
    case ReportLine::Blank:
        return 1;
    }
    return 1;
}

} // namespace dalvoria::reports

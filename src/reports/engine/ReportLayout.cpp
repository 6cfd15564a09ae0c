#include "ReportLayout.h"

#include "QrCode.h"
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

// Letter paper comes to 816 by 1056 pixels; less the two margins of 48, a portrait body is 720
// wide and a landscape one 960.
constexpr qreal portraitWidth = 8.5 * ReportLayout::dpi;
constexpr qreal landscapeWidth = 11 * ReportLayout::dpi;
// A wrapped column keeps room for at least this many characters.
constexpr int leastWrapChars = 8;
// Text up to this long is kept on one line by drawing the page a little
// smaller, down to leastScale; longer text wraps.
constexpr int naturalTextChars = 40;
// At 0.85, columns needing up to about 847 units still go on portrait paper, and up to about 1129
// on landscape.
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
    // Body and bold rows share one height, because pagination divides the page by bodyLine
    // whatever kind of line is printed.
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

namespace {

// What each column's lines ask of its width, in pixels of the unscaled page.
struct ColumnNeeds {
    std::vector<qreal> whole;   // caption and widest value on one line
    std::vector<qreal> want;    // up to the column's declared width
    std::vector<qreal> least;   // wrapped as far as sensible
    std::vector<qreal> natural; // every value on one line (text up to a sensible length)
    qreal sum(const std::vector<qreal>& widths) const {
        qreal s = ReportLayout::columnGap * qreal(widths.empty() ? 0 : widths.size() - 1);
        for (qreal w : widths)
            s += w;
        return s;
    }
};

} // namespace

ColumnMeasure::ColumnMeasure(const ReportDefinition& d, const ReportLayout& fonts)
    : d_(d), l_(fonts), value_(d.columns.size(), 0), word_(d.columns.size(), 0),
      averageChar_(fonts.body->width(u"abcdefghijklmnopqrstuvwxyz0123456789") / 36) {}

void ColumnMeasure::add(const ReportLine& line) {
    const size_t n = d_.columns.size();
    if (line.kind == ReportLine::Detail) {
        for (size_t c = 0; c < n && c < size_t(line.cells.size()); ++c) {
            value_[c] = std::max(value_[c], l_.body->width(line.cells[int(c)]));
            // Wrapped text keeps its words whole where a word is not absurdly long.
            if (!d_.columns[c].neverWrapped() && line.cells[int(c)].size() > leastWrapChars)
                word_[c] = std::max(word_[c], l_.body->widestWord(line.cells[int(c)]));
        }
    } else if (line.kind == ReportLine::GroupFooter || line.kind == ReportLine::ReportFooter) {
        for (size_t c = 0; c < n && c < size_t(line.cells.size()); ++c)
            if (d_.columns[c].total != TotalKind::None)
                value_[c] = std::max(value_[c], l_.bold->width(line.cells[int(c)]));
        if (l_.firstTotal > 0 && !d_.showDetail)
            label_ =
                std::max(label_, std::min(l_.bold->width(line.label.trimmed()), 40 * averageChar_));
    }
    if (l_.onFieldGrid(line))
        grid_.measure(
            line.label, [this](const QString& s) { return l_.bold->width(s); },
            l_.bold->width(u"  "));
}

namespace {

ColumnNeeds columnNeeds(const ReportDefinition& d, const ReportLayout& l,
                        const std::vector<qreal>& value, const std::vector<qreal>& word,
                        qreal footerLabel, qreal averageChar) {
    const size_t n = d.columns.size();
    std::vector<qreal> caption(n, 0);
    for (size_t c = 0; c < n; ++c)
        caption[c] = l.bold->width(d.columns[c].caption);
    const qreal leastWrap = leastWrapChars * averageChar;
    ColumnNeeds needs{std::vector<qreal>(n), std::vector<qreal>(n), std::vector<qreal>(n),
                      std::vector<qreal>(n)};
    for (size_t c = 0; c < n; ++c) {
        const ColumnDef& col = d.columns[c];
        needs.whole[c] = std::max(caption[c], value[c]);
        if (col.neverWrapped()) {
            needs.want[c] = needs.least[c] = needs.whole[c];
        } else {
            const qreal wordRoom = std::max(std::min(col.width * averageChar, leastWrap),
                                            std::min(word[c], longestWordChars * averageChar));
            needs.least[c] = std::max(caption[c], std::min(value[c], wordRoom));
            needs.want[c] = std::max(needs.least[c], std::min(value[c], col.width * averageChar));
        }
    }
    // A summary prints only footers: its first columns hold their labels,
    // beside their totals on one line.
    if (l.firstTotal > 0 && !d.showDetail) {
        const qreal label = footerLabel;
        qreal room = ReportLayout::columnGap * qreal(l.firstTotal - 1);
        for (int c = 0; c < l.firstTotal; ++c)
            room += needs.want[size_t(c)];
        if (room < label)
            needs.want[size_t(l.firstTotal - 1)] += label - room;
    }
    for (size_t c = 0; c < n; ++c)
        needs.natural[c] =
            d.columns[c].neverWrapped()
                ? needs.want[c]
                : std::max(needs.want[c], std::min(value[c], naturalTextChars * averageChar));
    return needs;
}

// The columns' widths on the page l has, with its scale and gap set.
std::vector<qreal> fitColumns(ReportLayout& l, const ReportDefinition& d,
                              const ColumnNeeds& needs) {
    const size_t n = d.columns.size();
    const qreal sumWant = needs.sum(needs.want);
    const qreal sumLeast = needs.sum(needs.least);
    const qreal sumNatural = needs.sum(needs.natural);
    const qreal paperBody = l.page.width() - 2 * ReportLayout::margin;
    std::vector<qreal> width = needs.want;
    if (sumNatural > paperBody && sumNatural * leastScale <= paperBody) {
        // A little smaller rather than a page of wrapped names: every line
        // stays one line.
        width = needs.natural;
        l.scale = l.page.width() / (sumNatural + 2 * ReportLayout::margin);
    } else if (sumWant <= paperBody) {
        // Room to spare: wrapped columns first get what they would need not
        // to wrap, then the gaps widen a little.
        qreal extra = paperBody - sumWant;
        qreal deficit = 0;
        for (size_t c = 0; c < n; ++c)
            if (!d.columns[c].neverWrapped())
                deficit += std::max<qreal>(0, needs.whole[c] - needs.want[c]);
        if (deficit > 0) {
            const qreal share = std::min<qreal>(1, extra / deficit);
            for (size_t c = 0; c < n; ++c)
                if (!d.columns[c].neverWrapped()) {
                    const qreal grow = std::max<qreal>(0, needs.whole[c] - needs.want[c]) * share;
                    width[c] += grow;
                    extra -= grow;
                }
        }
        if (n > 1) {
            const qreal widen = std::min<qreal>(14, std::max<qreal>(0, extra) / qreal(n - 1));
            l.gap = ReportLayout::columnGap + widen;
            extra -= widen * qreal(n - 1);
        }
        // A form's table spans the page: its last text column takes what is
        // left, so the words stay together and the figures end at the margin.
        if (d.pageWide && extra > 0)
            for (size_t c = n; c-- > 0;)
                if (!d.columns[c].neverWrapped()) {
                    width[c] += extra;
                    break;
                }
    } else if (sumWant + 2 * ReportLayout::margin <= l.page.width() / leastScale) {
        // A little smaller before any text column is squeezed below its
        // width: a name that fits its column stays on one line.
        l.scale = l.page.width() / (sumWant + 2 * ReportLayout::margin);
    } else if (sumLeast + 2 * ReportLayout::margin <= l.page.width() / leastScale) {
        // As small as it may be, and only then the text columns narrower.
        l.scale = leastScale;
        const qreal body = l.page.width() / leastScale - 2 * ReportLayout::margin;
        const qreal cut = sumWant - body;
        qreal slack = 0;
        for (size_t c = 0; c < n; ++c)
            slack += needs.want[c] - needs.least[c];
        for (size_t c = 0; c < n; ++c)
            width[c] =
                needs.want[c] - (slack > 0 ? (needs.want[c] - needs.least[c]) * cut / slack : 0);
    } else {
        width = needs.least;
        l.scale = l.page.width() / (sumLeast + 2 * ReportLayout::margin);
    }
    return width;
}

} // namespace

std::vector<FieldGrid::Field> FieldGrid::fields(const QString& line) {
    std::vector<Field> out;
    for (const QString& part : line.split(fieldSeparator)) {
        const qsizetype colon = part.indexOf(QStringLiteral(": "));
        if (colon < 0)
            out.push_back({QString(), part.simplified()});
        else
            out.push_back({part.left(colon + 1).simplified(), part.mid(colon + 2).trimmed()});
    }
    return out;
}

void FieldGrid::measure(const QString& line, const std::function<qreal(const QString&)>& width,
                        qreal labelGap) {
    separated_ = separated_ || line.contains(fieldSeparator);
    const auto fs = fields(line);
    if (fs.size() > label_.size()) {
        label_.resize(fs.size(), 0);
        labelled_.resize(fs.size(), 0);
        plain_.resize(fs.size(), 0);
    }
    for (size_t k = 0; k < fs.size(); ++k) {
        if (!fs[k].label.isEmpty())
            label_[k] = std::max(label_[k], width(fs[k].label) + labelGap);
        // The last field of a line may run on to the margin.
        if (k + 1 < fs.size()) {
            std::vector<qreal>& widest = fs[k].label.isEmpty() ? plain_ : labelled_;
            widest[k] = std::max(widest[k], width(fs[k].value));
        }
    }
}

void FieldGrid::place(qreal fieldGap, qreal width) {
    left.clear();
    valueAt.clear();
    room = width;
    if (!separated_)
        return;
    qreal x = 0;
    for (size_t k = 0; k < label_.size(); ++k) {
        left.push_back(x);
        valueAt.push_back(label_[k]);
        x += std::max({label_[k] + labelled_[k], plain_[k], label_[k]}) + fieldGap;
    }
}

std::vector<std::pair<qreal, qreal>>
FieldGrid::places(const QString& line, const std::function<qreal(const QString&)>& width) const {
    std::vector<std::pair<qreal, qreal>> out;
    if (empty())
        return out;
    const auto fs = fields(line);
    if (fs.size() > left.size())
        return out;
    for (size_t k = 0; k < fs.size(); ++k) {
        const qreal value = fs[k].label.isEmpty() ? left[k] : left[k] + valueAt[k];
        const qreal end = value + width(fs[k].value);
        // A field ends before the next one starts, the last one on the page.
        if (end > (k + 1 < fs.size() ? left[k + 1] : room))
            return {};
        out.push_back({left[k], value});
    }
    return out;
}

ReportLayout ReportLayout::forReport(const RenderedReport& r, const ReportLayout& fonts,
                                     const ColumnMeasure& m) {
    const ReportDefinition& d = r.definition;
    ReportLayout l = fonts;
    const ColumnNeeds needs = columnNeeds(d, l, m.value_, m.word_, m.label_, m.averageChar_);
    const qreal portraitBody = portraitWidth - 2 * margin;
    if (!d.landscape && (needs.sum(needs.want) > portraitBody ||
                         needs.sum(needs.natural) * leastScale > portraitBody))
        l.page = l.page.transposed();
    qreal x = 0;
    for (qreal width : fitColumns(l, d, needs)) {
        l.columnLeft.push_back(x);
        l.columnWidth.push_back(width);
        x += width + l.gap;
    }
    l.footerRoom = l.firstTotal > 0 ? l.columnLeft[size_t(l.firstTotal)] - l.gap : 0;
    l.fields = m.grid_;
    l.fields.place(3 * columnGap, l.bodyWidth());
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
    case HeaderLine::Info: {
        // A count still to come is taken as wide as seven digits.
        const qreal count = h.countLater ? body->width(u"9999999") : 0;
        return body->width(h.text) + body->width(h.right) + count + 2 * columnGap <= bodyWidth()
                   ? 1
                   : 2;
    }
    case HeaderLine::Columns:
        return 1;
    default:
        return int(headerFace(h.style).wrap(h.text.simplified(), bodyWidth()).size());
    }
}

QString ReportLayout::lineLabel(const ReportLine& l) const {
    // Fields that do not stand on the grid read as one text, apart.
    QString label = l.label.trimmed();
    label.replace(fieldSeparator, QStringLiteral("      "));
    return l.continued ? label + " (continued)" : label;
}

bool ReportLayout::onFieldGrid(const ReportLine& l) const {
    return l.kind == ReportLine::GroupHeader ||
           (firstTotal < 0 &&
            (l.kind == ReportLine::GroupFooter || l.kind == ReportLine::ReportFooter));
}

std::vector<std::pair<qreal, qreal>> ReportLayout::fieldPlaces(const ReportLine& l) const {
    if (fields.empty() || !onFieldGrid(l))
        return {};
    return fields.places(gridLabel(l), [this](const QString& s) { return bold->width(s); });
}

QString ReportLayout::gridLabel(const ReportLine& l) const {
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
        if (!fieldPlaces(l).empty())
            return 1;
        return int(
            bold->wrap(lineLabel(l), bodyWidth() - (d.indentGroups ? l.level * groupIndent : 0))
                .size());
    case ReportLine::GroupFooter:
    case ReportLine::ReportFooter: {
        if (firstTotal < 0 && !fieldPlaces(l).empty())
            return 1;
        if (firstTotal < 0)
            return int(bold->wrap(lineLabel(l), bodyWidth()).size());
        if (!footerLabelAbove(l))
            return 1;
        return int(bold->wrap(lineLabel(l), bodyWidth()).size()) + 1;
    }
    case ReportLine::Blank:
        return 1;
    case ReportLine::Captions:
        return 2; // half a row above, the captions, their rule and half a row below
    case ReportLine::CheckCode: {
        const QrCode qr = encodeQr(l.cells.value(0));
        const qreal side = (qr.size + 2 * QrCode::quiet) * qrModule;
        return std::max(1, int(std::ceil(side / bodyLine)));
    }
    }
    return 1;
}

} // namespace dalvoria::reports

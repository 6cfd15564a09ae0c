/*
 * Turns a filled report into one string, either plain text on a character grid or a single HTML
 * page. For plain text the writer's constructor goes through the lines first to settle column
 * widths, left edges and the field grid; write() then prints page by page at those positions. It
 * therefore needs the lines and page starts in the report itself, as ReportRenderer::keepPages()
 * leaves them. The HTML side pays no heed to page starts: it shows the first page's header, then
 * turns the lines into rows of one table, leaving out headers and captions marked as continued.
 * Neither path changes the report.
 */
#include "ReportText.h"

#include <algorithm>

namespace dalvoria::reports {

namespace {

// Blank characters between neighbouring columns, and at least as many between the two parts of an
// Info line.
constexpr int gap = 2;

// Words of text in lines of at most width characters; a word longer than a
// line is cut across lines. No character is dropped.
QStringList wrapChars(const QString& text, int width) {
    // Runs of blanks, tabs and line breaks become single blanks first, so the split below yields
    // no empty word and no part carries a line break into the grid.
    const QString t = text.simplified();
    QStringList out;
    // An empty text still gives one empty line, so a caller always has a part to print. A width of
    // 0 or less must leave here too: the cutting loop below would take nothing off the word and
    // never end.
    if (t.size() <= width || width <= 0) {
        out << t;
        return out;
    }
    QString line;
    for (QString word : t.split(u' ')) {
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += u' ' + word;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        // The rest of a cut word stays open for the words after it: at width 5, "ab cdefghi k"
        // gives "ab", "cdefg" and "hi k".
        while (word.size() > width) {
            out << word.left(width);
            word = word.mid(width);
        }
        line = word;
    }
    if (!line.isEmpty())
        out << line;
    return out;
}

// Keeps references to the report and its columns, so the report must outlive the writer. One
// writer serves one write(): out_ is not emptied, and a second call would add the pages again.
class TextWriter {
public:
    explicit TextWriter(const RenderedReport& r) : r_(r), cols_(r.definition.columns) {
        // Each column as wide as its caption and its longest value; text
        // columns stop at their declared width and wrap there.
        // Words of wrapped text stay whole up to 20 characters.
        std::vector<int> longest(cols_.size(), 0), word(cols_.size(), 0);
        for (const auto& l : r.lines) {
            // Only lines whose cells print under the columns count. Of the footers just the
            // columns with a total are measured, since cells() prints no others there; captions
            // come in through the column definitions below.
            if (l.kind != ReportLine::Detail && l.kind != ReportLine::GroupFooter &&
                l.kind != ReportLine::ReportFooter)
                continue;
            for (size_t c = 0; c < cols_.size() && c < size_t(l.cells.size()); ++c)
                if (l.kind == ReportLine::Detail || cols_[c].total != TotalKind::None) {
                    const QString v = l.cells[int(c)].simplified();
                    longest[c] = std::max(longest[c], int(v.size()));
                    // Words matter only where a value is over the declared width and so may wrap;
                    // a column whose values all fit is not widened for them.
                    if (!cols_[c].neverWrapped() && v.size() > cols_[c].width)
                        for (const QString& w : v.split(u' '))
                            word[c] = std::max(word[c], int(std::min<qsizetype>(w.size(), 20)));
                }
        }
        int x = 0;
        for (size_t c = 0; c < cols_.size(); ++c) {
            const int caption = int(cols_[c].caption.size());
            // A wrapping column may end up wider than declared to keep a word whole: with caption
            // 4, declared width 12, longest value 30 and longest word 15 it gets max(4, 12, 15) =
            // 15. A column that never wraps takes its longest value in full, or it would run into
            // its neighbour.
            const int w = cols_[c].neverWrapped()
                              ? std::max(caption, longest[c])
                              : std::max({caption, std::min(longest[c], cols_[c].width), word[c]});
            left_.push_back(x);
            // At least 1, even for a column without caption and values, so that wrapChars() gets a
            // width it can cut at.
            width_.push_back(std::max(1, w));
            x += width_.back() + gap;
        }
        for (size_t c = 0; c < cols_.size(); ++c)
            if (cols_[c].total != TotalKind::None) {
                firstTotal_ = int(c);
                break;
            }
        // A summary prints only footers: room left of the first total for
        // their labels (up to 40 characters; longer ones take a line of
        // their own).
        if (firstTotal_ > 0 && !r.definition.showDetail) {
            int label = 0;
            for (const auto& l : r.lines)
                if (l.kind == ReportLine::GroupFooter || l.kind == ReportLine::ReportFooter)
                    label =
                        std::max(label, int(std::min<qsizetype>(l.label.simplified().size(), 40)));
            // One blank stays free between label and total. With the first total at 12 there is
            // room for 11; a label of 20 widens the column before it by 9, and the totals start at
            // 21. The columns from the first total on and x must move by the same amount, or they
            // would overlap.
            const int room = left_[size_t(firstTotal_)] - 1;
            if (room < label) {
                width_[size_t(firstTotal_ - 1)] += label - room;
                for (size_t c = size_t(firstTotal_); c < cols_.size(); ++c)
                    left_[c] += label - room;
                x += label - room;
            }
        }
        // x already includes a gap after the last column, which is taken off again. The minimum of
        // 40 leaves centred header lines some width in a narrow report.
        lineWidth_ = std::max(40, x - gap);
        // The grid has to see the label of each line that goes on it before place() is called,
        // since fieldsLine() later asks for positions shared by them all.
        for (const auto& l : r.lines)
            if (r.layout.onFieldGrid(l))
                grid_.measure(l.label, chars, 1);
        grid_.place(4, std::max(lineWidth_, 120));
    }

    // The end of a page is exclusive: pageEnd(p) is the index after its last line.
    QString write() {
        for (int p = 0; p < r_.pageCount(); ++p) {
            for (const auto& h : r_.pageHeader(p))
                header(h);
            for (int i = r_.pageStarts[size_t(p)]; i < r_.pageEnd(p); ++i)
                line(r_.lines[size_t(i)]);
        }
        return out_;
    }

private:
    const RenderedReport& r_;
    const std::vector<ColumnDef>& cols_;
    // Column c starts at left_[c] and is width_[c] characters wide: widths 10 and 8 start at 0 and
    // 12.
    std::vector<int> left_;
    std::vector<int> width_;
    int lineWidth_ = 0;
    // The first column with a total; -1 when there is none, and 0 when no column stands left of it
    // to hold a footer's label.
    int firstTotal_ = -1;
    FieldGrid grid_;
    QString out_;

    static qreal chars(const QString& s) { return qreal(s.size()); }

    // A group line's fields on the grid; false when it has none or they do
    // not fit.
    bool fieldsLine(const ReportLine& l) {
        // The same text, mark included, goes to places() and fields(), so that places[k] belongs
        // to fs[k]. Nothing is written before the check for an empty result, so on false the
        // caller can still print the plain label.
        const QString text = l.continued ? l.label.trimmed() + " (continued)" : l.label.trimmed();
        const auto places = grid_.places(text, chars);
        if (places.empty())
            return false;
        const auto fs = FieldGrid::fields(text);
        QString s;
        for (size_t k = 0; k < fs.size(); ++k) {
            place(s, int(places[k].first), 0, fs[k].label, false);
            place(s, int(places[k].second), 0, fs[k].value, false);
        }
        putLine(s);
        return true;
    }

    // All output passes through here, so padding left by place() never reaches the end of a line.
    void putLine(QString s) {
        while (s.endsWith(u' '))
            s.chop(1);
        out_ += s + u'\n';
    }

    // wrapChars() keeps the parts within lineWidth_, so the indent cannot be negative: 10
    // characters in a width of 40 start at 15. An empty text prints an empty line.
    void centred(const QString& s) {
        for (const QString& part : wrapChars(s, lineWidth_))
            putLine(QString((lineWidth_ - int(part.size())) / 2, u' ') + part);
    }

    // Places text at x, left aligned, or right aligned to end at x + w.
    static void place(QString& line, int x, int w, const QString& t, bool right) {
        // A right-aligned text too long for its column starts at x and runs over to the right,
        // never into the column before it. At x 12 and width 8, 5 characters start at 15 and 10
        // characters at 12.
        const int at = right ? std::max(x, x + w - int(t.size())) : x;
        if (line.size() < at + t.size())
            line.append(QString(at + t.size() - line.size(), u' '));
        line.replace(at, t.size(), t);
    }

    // One printed line of cells; wrapped text continues on the lines below.
    void cells(const QStringList& values, bool totalsOnly, QString first = {}) {
        std::vector<QStringList> parts(cols_.size());
        size_t rows = 1;
        for (size_t c = 0; c < cols_.size() && c < size_t(values.size()); ++c) {
            // Columns without a total stay empty in a footer, which keeps them from overwriting
            // the label passed in first.
            if (totalsOnly && cols_[c].total == TotalKind::None)
                continue;
            parts[c] = cols_[c].neverWrapped() ? QStringList{values[int(c)].simplified()}
                                               : wrapChars(values[int(c)], width_[c]);
            rows = std::max(rows, size_t(parts[c].size()));
        }
        for (size_t row = 0; row < rows; ++row) {
            QString s = row == 0 ? first : QString();
            for (size_t c = 0; c < parts.size(); ++c)
                if (row < size_t(parts[c].size()))
                    place(s, left_[c], width_[c], parts[c][int(row)], cols_[c].rightAligned());
            putLine(s);
        }
    }

    void header(const HeaderLine& h) {
        switch (h.style) {
        case HeaderLine::Info: {
            QString s = h.text + QString(gap, u' ');
            // The right part ends at the line's edge, or follows after the gap when both are too
            // long. In a width of 40, a left part of 10 and a right part of 8 put the latter at
            // 32; a left part of 36 puts it at 38.
            place(s, 0, std::max(lineWidth_, int(s.size() + h.right.size())), h.right, true);
            putLine(s);
            break;
        }
        case HeaderLine::Columns:
            cells(h.text.split(u'\t'), false);
            break;
        default:
            centred(h.text);
        }
    }

    void line(const ReportLine& l) {
        switch (l.kind) {
        case ReportLine::Detail:
            cells(l.cells, false);
            break;
        case ReportLine::GroupHeader: {
            if (fieldsLine(l))
                break;
            const QString label =
                l.continued ? l.label.simplified() + " (continued)" : l.label.simplified();
            putLine(QString(r_.definition.indentGroups ? l.level * 2 : 0, u' ') + label);
            break;
        }
        case ReportLine::GroupFooter:
        case ReportLine::ReportFooter: {
            const QString label = l.label.simplified();
            const int room = firstTotal_ > 0 ? left_[size_t(firstTotal_)] - 1 : 0;
            // Footers go on the field grid only in a report without totals; otherwise the label
            // has to share the line with the totals or stand above them.
            if (firstTotal_ < 0 && fieldsLine(l))
                break;
            if (firstTotal_ < 0 || l.cells.isEmpty()) {
                putLine(label);
            } else if (label.size() <= room) {
                cells(l.cells, true, label);
            } else {
                if (!label.isEmpty())
                    putLine(label);
                cells(l.cells, true);
            }
            break;
        }
        case ReportLine::Blank:
            putLine({});
            break;
        case ReportLine::CheckCode:
            putLine(QString(l.level * 2, u' ') + l.label);
            break;
        case ReportLine::Captions:
            putLine({});
            cells(l.cells, false);
            break;
        }
    }
};

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// A group line's text; the fields of an aligned block kept apart.
QString label(const ReportLine& l) {
    // Escaping comes first, or the entities put in for the separator would be escaped themselves
    // and show as text.
    return esc(l.label).replace(fieldSeparator, QStringLiteral(" &nbsp; &nbsp; "));
}

// Right alignment is asked first because its class also forbids wrapping; a wrapping text column
// gets no class.
QString cellClass(const ColumnDef& c) {
    return c.rightAligned()   ? QStringLiteral(" class=\"n\"")
           : c.neverWrapped() ? QStringLiteral(" class=\"k\"")
                              : QString();
}

// The document's head with its style sheet, and the body's opening.
QString htmlHead(const RenderedReport& r) {
    QString h;
    h += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + esc(r.title()) +
         "</title>\n";
    // The one-letter classes are those that cellClass(), htmlPageHeader() and htmlLine() write, so
    // a change of name has to be made in both places.
    h +=
        "<style>body{font-family:'DejaVu Sans',sans-serif;font-size:10pt}"
        ".c{text-align:center}h1{font-size:14pt;text-align:center;margin:4px}"
        "table{border-collapse:collapse;width:100%}th{text-align:left;border-bottom:1px solid #000}"
        "td,th{padding:1px "
        "6px;vertical-align:top}.n{text-align:right;white-space:nowrap}.k{white-space:nowrap}"
        "tr.g td{font-weight:bold;padding-top:6px}"
        "tr.f td{font-weight:bold;border-top:1px solid #888}tr.t "
        "td{font-weight:bold;border-top:2px solid #000}"
        "</style></head><body>\n";
    return h;
}

// The first page's header lines, as the page shows them above the table.
QString htmlPageHeader(const RenderedReport& r) {
    QString h;
    for (const auto& line : r.pageHeader(0)) {
        switch (line.style) {
        case HeaderLine::Company:
            h += "<div class=\"c\"><b>" + esc(line.text) + "</b></div>\n";
            break;
        case HeaderLine::CompanyDetail:
        case HeaderLine::Heading:
            if (!line.text.isEmpty())
                h += "<div class=\"c\">" + esc(line.text) + "</div>\n";
            break;
        case HeaderLine::Title:
            h += "<h1>" + esc(line.text) + "</h1>\n";
            break;
        case HeaderLine::Info:
            h += "<p>" + esc(line.text) + "</p>\n";
            break;
        // The captions are not repeated here: they come from the table head in html() or from the
        // Captions lines among its rows.
        case HeaderLine::Columns:
            break;
        }
    }
    return h;
}

// A report line as rows of a table whose totals start at column firstTotal
// (n when there are none).
QString htmlLine(const ReportLine& l, const std::vector<ColumnDef>& cols, int firstTotal,
                 bool indent) {
    const int n = int(cols.size());
    QString h;
    switch (l.kind) {
    case ReportLine::Detail:
        h += "<tr>";
        for (int c = 0; c < n; ++c)
            h += "<td" + cellClass(cols[size_t(c)]) + ">" + esc(l.cells.value(c)) + "</td>";
        h += "</tr>\n";
        break;
    case ReportLine::GroupHeader:
        if (l.continued)
            return h; // one page: nothing continues
        // The label is joined on after arg() has run, so a percent sign with a digit in it stays
        // as it is. An indented header of level 2 gets 6 + 24 = 30 pixels.
        h += QString("<tr class=\"g\"><td colspan=\"%1\" style=\"padding-left:%2px\">")
                 .arg(n)
                 .arg(6 + (indent ? 12 * l.level : 0)) +
             label(l) + "</td></tr>\n";
        break;
    case ReportLine::GroupFooter:
    case ReportLine::ReportFooter: {
        const QString cls = l.kind == ReportLine::ReportFooter ? "t" : "f";
        if (firstTotal == 0 || firstTotal == n) {
            // No room left of the totals: the label has a row of its own.
            h += "<tr class=\"" + cls + "\"><td colspan=\"" + QString::number(n) + "\">" +
                 label(l) + "</td></tr>\n";
            if (firstTotal == n)
                break;
            h += "<tr class=\"f\">";
        } else {
            h += "<tr class=\"" + cls + "\"><td colspan=\"" + QString::number(firstTotal) + "\">" +
                 label(l) + "</td>";
        }
        // Columns right of the first total get a cell even when they have no total, so the row
        // fills the table; value() gives an empty text where the line has fewer cells.
        for (int c = firstTotal; c < n; ++c)
            h += "<td class=\"n\">" + esc(l.cells.value(c)) + "</td>";
        h += "</tr>\n";
        break;
    }
    case ReportLine::Blank:
        break;
    case ReportLine::CheckCode:
        h += QString("<tr class=\"g\"><td colspan=\"%1\">").arg(n) + esc(l.label) + "</td></tr>\n";
        break;
    case ReportLine::Captions:
        if (l.continued)
            return h; // one page: the captions stand once
        h += "<tr>";
        for (int c = 0; c < n; ++c)
            h += "<th" + cellClass(cols[size_t(c)]) + ">" + esc(l.cells.value(c)) + "</th>";
        h += "</tr>\n";
        break;
    }
    return h;
}

} // namespace

QString ReportText::text(const RenderedReport& r) {
    return TextWriter(r).write();
}

QString ReportText::html(const RenderedReport& r) {
    const auto& cols = r.definition.columns;
    const int n = int(cols.size());
    // Here n stands for no total, unlike the -1 in TextWriter: htmlLine() uses the value directly
    // as a colspan and as the start of its loop.
    int firstTotal = n;
    for (int c = 0; c < n; ++c)
        if (cols[size_t(c)].total != TotalKind::None) {
            firstTotal = c;
            break;
        }
    QString h = htmlHead(r) + htmlPageHeader(r);
    h += "<table>\n";
    if (!r.definition.captionsAboveLines) {
        h += "<thead><tr>";
        for (const auto& c : cols)
            h += "<th" + cellClass(c) + ">" + esc(c.caption) + "</th>";
        h += "</tr></thead>\n";
    }
    h += "<tbody>\n";
    for (const auto& l : r.lines)
        h += htmlLine(l, cols, firstTotal, r.definition.indentGroups);
    h += "</tbody></table>\n</body></html>\n";
    return h;
}

} // namespace dalvoria::reports

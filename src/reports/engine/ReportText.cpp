#include "ReportText.h"

#include <algorithm>

namespace dalvoria::reports {

namespace {

constexpr int gap = 2;

QString clip(const QString& s, int width) { return s.size() > width ? s.left(width) : s; }

class TextWriter {
public:
    explicit TextWriter(const RenderedReport& r) : r_(r), cols_(r.definition.columns) {
        int x = 0;
        for (const auto& c : cols_) {
            left_.push_back(x);
            x += c.width + gap;
        }
        width_ = std::max(40, x - gap);
    }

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
    std::vector<int> left_;
    int width_ = 0;
    QString out_;

    void putLine(QString s) {
        while (s.endsWith(u' '))
            s.chop(1);
        out_ += s + u'\n';
    }

    QString centred(const QString& s) const {
        const QString t = clip(s.simplified(), width_);
        return QString((width_ - int(t.size())) / 2, u' ') + t;
    }

    // Places text in [x, x + w), left or right aligned, over what is there.
    static void place(QString& line, int x, int w, const QString& text, bool right) {
        const QString t = clip(text.simplified(), w);
        const int at = right ? x + w - int(t.size()) : x;
        if (line.size() < at + t.size())
            line.append(QString(at + t.size() - line.size(), u' '));
        line.replace(at, t.size(), t);
    }

    QString cells(const QStringList& values) const {
        QString s;
        for (size_t c = 0; c < cols_.size() && c < size_t(values.size()); ++c)
            place(s, left_[c], cols_[c].width, values[int(c)], cols_[c].rightAligned());
        return s;
    }

    void header(const HeaderLine& h) {
        switch (h.style) {
        case HeaderLine::Info: {
            QString s = h.text;
            place(s, 0, width_, h.right, true);
            putLine(s);
            break;
        }
        case HeaderLine::Columns:
            putLine(cells(h.text.split(u'\t')));
            break;
        default:
            putLine(centred(h.text));
        }
    }

    void line(const ReportLine& l) {
        switch (l.kind) {
        case ReportLine::Detail:
            putLine(cells(l.cells));
            break;
        case ReportLine::GroupHeader:
            putLine(QString(l.level * 2, u' ') + clip(l.label.simplified(), width_ - l.level * 2));
            break;
        case ReportLine::GroupFooter:
        case ReportLine::ReportFooter: {
            int labelWidth = width_;
            for (size_t c = 0; c < cols_.size() && !l.cells.isEmpty(); ++c)
                if (cols_[c].total != TotalKind::None) {
                    labelWidth = std::max(0, left_[c] - 1);
                    break;
                }
            QString s = clip(l.label.simplified(), labelWidth);
            for (size_t c = 0; c < cols_.size(); ++c)
                if (cols_[c].total != TotalKind::None)
                    place(s, left_[c], cols_[c].width, l.cells.value(int(c)), true);
            putLine(s);
            break;
        }
        case ReportLine::Blank:
            putLine({});
            break;
        }
    }
};

QString esc(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

QString ReportText::text(const RenderedReport& r) { return TextWriter(r).write(); }

QString ReportText::html(const RenderedReport& r) {
    const auto& cols = r.definition.columns;
    const int n = int(cols.size());
    int firstTotal = n;
    for (int c = 0; c < n; ++c)
        if (cols[size_t(c)].total != TotalKind::None) {
            firstTotal = c;
            break;
        }
    QString h;
    h += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + esc(r.title()) + "</title>\n";
    h += "<style>body{font-family:'DejaVu Sans',sans-serif;font-size:10pt}"
         ".c{text-align:center}h1{font-size:14pt;text-align:center;margin:4px}"
         "table{border-collapse:collapse;width:100%}th{text-align:left;border-bottom:1px solid #000}"
         "td,th{padding:1px 6px}.n{text-align:right}tr.g td{font-weight:bold;padding-top:6px}"
         "tr.f td{font-weight:bold;border-top:1px solid #888}tr.t td{font-weight:bold;border-top:2px solid #000}"
         "</style></head><body>\n";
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
        case HeaderLine::Columns:
            break;
        }
    }
    h += "<table>\n<thead><tr>";
    for (const auto& c : cols)
        h += QString("<th%1>").arg(c.rightAligned() ? " class=\"n\"" : "") + esc(c.caption) + "</th>";
    h += "</tr></thead>\n<tbody>\n";
    for (const auto& l : r.lines) {
        switch (l.kind) {
        case ReportLine::Detail:
            h += "<tr>";
            for (int c = 0; c < n; ++c)
                h += QString("<td%1>").arg(cols[size_t(c)].rightAligned() ? " class=\"n\"" : "") + esc(l.cells.value(c)) + "</td>";
            h += "</tr>\n";
            break;
        case ReportLine::GroupHeader:
            h += QString("<tr class=\"g\"><td colspan=\"%1\" style=\"padding-left:%2px\">").arg(n).arg(6 + 12 * l.level) +
                 esc(l.label) + "</td></tr>\n";
            break;
        case ReportLine::GroupFooter:
        case ReportLine::ReportFooter:
            h += QString("<tr class=\"%1\">").arg(l.kind == ReportLine::ReportFooter ? "t" : "f");
            h += QString("<td colspan=\"%1\">").arg(std::max(1, firstTotal)) + esc(l.label) + "</td>";
            for (int c = std::max(1, firstTotal); c < n; ++c)
                h += "<td class=\"n\">" + esc(l.cells.value(c)) + "</td>";
            h += "</tr>\n";
            break;
        case ReportLine::Blank:
            break;
        }
    }
    h += "</tbody></table>\n</body></html>\n";
    return h;
}

} // namespace dalvoria::reports

/*
 * Draws paginated reports onto a QPainter, a printer or a PDF. One painter walks a page's header
 * and lines, keeping the current height in a single member, and sends text, rules and boxes to an
 * output behind a common interface; the layout supplies fonts, column places and row counts. Two
 * outputs exist: one gathers glyphs until the page ends, the other passes each call straight on to
 * the PDF writer. The PDF paths differ in where the pages come from, kept ones or pagination as it
 * runs, and each must finish the writer after its last page.
 */
#include "ReportDocument.h"

#include "LineSpool.h"
#include "PdfWriter.h"
#include "QrCode.h"
#include "ReportError.h"
#include "ReportRenderer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>
#include <map>

namespace dalvoria::reports {

namespace {

constexpr qreal ruleWidth = 0.8;

// Gathered text reaches the painter at endPage() only, so the painter's transform and pen must
// still be in place then. The map is keyed by the face's address: a face has to stay alive and
// unmoved until its page has ended.
class PainterOutput : public PageOutput {
public:
    explicit PainterOutput(QPainter& p) : p_(p) {}

    void text(const TextFace& f, qreal x, qreal baseline, const QString& s) override {
        Gathered& g = gathered_[&f];
        // When gather() declines, the string is drawn at once, ahead of the page's gathered
        // glyphs.
        if (!f.gather(s, x, baseline, g.glyphs, g.positions))
            f.draw(p_, x, baseline, s);
    }

    void rule(QPointF from, QPointF to, qreal width) override {
        // Saved and restored so that the rule's pen does not stay on for the glyph runs, which are
        // drawn with the painter's current pen.
        p_.save();
        p_.setPen(QPen(Qt::black, width));
        p_.drawLine(from, to);
        p_.restore();
    }

    void box(const QRectF& r) override { p_.fillRect(r, Qt::black); }

    // Each font's glyphs of the page as one run: a printer gets one text
    // object per font and page instead of one per value.
    void endPage() override {
        for (auto& [face, g] : gathered_) {
            if (g.glyphs.isEmpty())
                continue;
            QGlyphRun run;
            run.setRawFont(face->rawFont());
            run.setGlyphIndexes(g.glyphs);
            run.setPositions(g.positions);
            p_.drawGlyphRun(QPointF(0, 0), run);
            // The map entry stays and only its lists are emptied; otherwise the next page would
            // show this page's text again.
            g.glyphs.clear();
            g.positions.clear();
        }
    }

private:
    QPainter& p_;
    struct Gathered {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::map<const TextFace*, Gathered> gathered_;
};

// Passes strings on whole and in drawing order, with nothing held back. It borrows the writer and
// never finishes it, so whoever owns the writer can put several reports into one file.
class PdfOutput : public PageOutput {
public:
    explicit PdfOutput(PdfWriter& w) : w_(w) {}
    void text(const TextFace& f, qreal x, qreal baseline, const QString& s) override {
        w_.text(f, x, baseline, s);
    }
    void rule(QPointF from, QPointF to, qreal width) override { w_.line(from, to, width); }
    void box(const QRectF& r) override { w_.box(r); }
    void pageCountText(const TextFace& f, qreal right, qreal baseline,
                       const QString& before) override {
        w_.textWithPageCount(f, right, baseline, before);
    }
    void endPage() override { w_.endPage(); }

private:
    PdfWriter& w_;
};

class PagePainter {
public:
    // Keeps references to the report and its layout, which must outlive the painter. The total
    // columns are collected in column order, so the first one found is where the grand total's
    // rule begins.
    PagePainter(const RenderedReport& r, PageOutput& out) : r_(r), l_(r.layout), out_(out) {
        const auto& cols = r.definition.columns;
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].total != TotalKind::None)
                totalColumns_.push_back(c);
    }

    // Pages count from 0. The header moves y_ down from the top margin and the lines carry on from
    // there, so the header has to come first.
    void page(int page, std::span<const ReportLine> lines) {
        y_ = ReportLayout::margin;
        for (const auto& h : r_.pageHeader(page))
            header(h);
        for (const ReportLine& l : lines)
            line(l);
        out_.endPage();
    }

private:
    const RenderedReport& r_;
    const ReportLayout& l_;
    PageOutput& out_;
    std::vector<size_t> totalColumns_;
    qreal y_ = 0;

    qreal left() const { return ReportLayout::margin; }

    // The baseline of text in a row of height h whose top is y_.
    qreal baseline(const TextFace& f, qreal h) const {
        // Centres the font's height in the row, then goes down by the ascent. With y_ 100, a row
        // of 16, a font 12 high and an ascent of 9: 100 + 2 + 9 = 111.
        return y_ + (h - f.height()) / 2 + f.ascent();
    }

    // Text in a row of height h whose top is y_, at x.
    void text(const TextFace& f, qreal x, qreal h, const QString& s) {
        out_.text(f, x, baseline(f, h), s);
    }

    // Moves y_ down a row for each wrapped part and leaves it below the last, unlike cell(), which
    // puts y_ back.
    void centred(const TextFace& f, qreal h, const QString& s) {
        for (const QString& part : f.wrap(s.simplified(), l_.bodyWidth())) {
            text(f, left() + (l_.bodyWidth() - f.width(part)) / 2, h, part);
            y_ += h;
        }
    }

    // Draws one value in its column without moving y_ for the caller, so that all cells of a line
    // start at the same top.
    void cell(const TextFace& f, size_t c, const QString& value) {
        const ColumnDef& col = r_.definition.columns[c];
        const qreal x = left() + l_.columnLeft[c];
        const qreal w = l_.columnWidth[c];
        const QString v = value.simplified();
        if (v.isEmpty())
            return;
        // A value that may not wrap is drawn whole even when it is wider than its column.
        // Right-aligned, it then sticks out to the left: 60 wide in a column of 50, it starts 10
        // before the column.
        if (col.neverWrapped() || f.width(v) <= w) {
            text(f, col.rightAligned() ? x + w - f.width(v) : x, l_.bodyLine, v);
            return;
        }
        const qreal top = y_;
        for (const QString& part : f.wrap(v, w)) {
            text(f, x, l_.bodyLine, part);
            y_ += l_.bodyLine;
        }
        y_ = top;
    }

    // The QR code at the group's indent, its text beside it, both centred in
    // the line's rows.
    void checkCode(const ReportLine& l) {
        // A line without cells gives an empty string here. When no code comes back the label is
        // left out too, but line() still moves past the rows reserved for it.
        const QrCode qr = encodeQr(l.cells.value(0));
        if (qr.size == 0)
            return;
        const qreal m = ReportLayout::qrModule;
        const qreal side = (qr.size + 2 * QrCode::quiet) * m;
        // x0 is the first dark column, inside the quiet zone. For a code of 21 modules, side is 29
        // modules: counted from the indent, the code covers 4 to 25, its quiet zone ends at 29,
        // and the label at x0 + side starts at 33.
        const qreal x0 = left() + l.level * ReportLayout::groupIndent + QrCode::quiet * m;
        const qreal y0 = y_ + (l.rows * l_.bodyLine - side) / 2 + QrCode::quiet * m;
        for (int y = 0; y < qr.size; ++y) {
            // A row's dark modules in runs: fewer rectangles, no seams.
            for (int x = 0; x < qr.size;) {
                if (!qr.at(x, y)) {
                    ++x;
                    continue;
                }
                // end stops at the first light module or the row's edge. Dark, dark, dark, light,
                // dark gives two boxes, 3 and 1 modules wide.
                int end = x;
                while (end < qr.size && qr.at(end, y))
                    ++end;
                out_.box(QRectF(x0 + x * m, y0 + y * m, (end - x) * m, m));
                x = end;
            }
        }
        const qreal top = y_;
        // Centres the label's single row among the line's rows: with 5 rows it goes down 2, with 4
        // it goes down 1.5.
        y_ += (l.rows - 1) * l_.bodyLine / 2;
        text(*l_.bold, x0 + side, l_.bodyLine, l.label);
        y_ = top;
    }

    // Each style moves y_ past what it drew; the centred ones do so inside centred().
    void header(const HeaderLine& h) {
        switch (h.style) {
        case HeaderLine::Company:
            centred(*l_.company, l_.companyLine, h.text);
            break;
        case HeaderLine::Title:
            centred(*l_.title, l_.titleLine, h.text);
            break;
        case HeaderLine::CompanyDetail:
        case HeaderLine::Heading:
            centred(*l_.body, l_.bodyLine, h.text);
            break;
        case HeaderLine::Info:
            text(*l_.body, left(), l_.bodyLine, h.text);
            // When the layout gives this line more than one row, the right-hand text goes on a row
            // below the left one instead of beside it.
            if (l_.headerRows(h) > 1)
                y_ += l_.bodyLine;
            // Right alignment needs the width of the whole text, which is unknown without the
            // count, so the output is given the right edge instead of a starting point.
            if (h.countLater)
                out_.pageCountText(*l_.body, left() + l_.bodyWidth(),
                                   baseline(*l_.body, l_.bodyLine), h.right);
            else
                text(*l_.body, left() + l_.bodyWidth() - l_.body->width(h.right), l_.bodyLine,
                     h.right);
            y_ += l_.bodyLine;
            break;
        case HeaderLine::Columns:
            captions(h.text.split(u'\t'));
            // The rule lies one unit below the captions' row; the extra half row keeps the first
            // line clear of it.
            y_ += l_.bodyLine * 1.5;
            break;
        }
    }

    // A group line's fields at their places on the grid.
    void fields(const TextFace& f, const ReportLine& l,
                const std::vector<std::pair<qreal, qreal>>& places) {
        // The label and the value of a field have separate places. Fields beyond the shorter of
        // the two lists are not drawn.
        const auto fs = FieldGrid::fields(l_.gridLabel(l));
        for (size_t k = 0; k < fs.size() && k < places.size(); ++k) {
            if (!fs[k].label.isEmpty())
                text(f, left() + places[k].first, l_.bodyLine, fs[k].label);
            if (!fs[k].value.isEmpty())
                text(f, left() + places[k].second, l_.bodyLine, fs[k].value);
        }
    }

    // The column captions at y_, ruled off beneath.
    void captions(const QStringList& captions) {
        // Captions go through cell(), so they take their column's alignment: the caption of a
        // money column ends at the right like its amounts. y_ is left for the caller to move.
        for (size_t c = 0; c < l_.columnWidth.size() && c < size_t(captions.size()); ++c)
            cell(*l_.bold, c, captions[int(c)]);
        const qreal rule = y_ + l_.bodyLine + 1;
        out_.rule(QPointF(left(), rule), QPointF(left() + l_.tableWidth(), rule), ruleWidth);
    }

    // Every kind leaves y_ where it found it, and the one step at the end moves it by the rows the
    // layout counted. A new kind has to do the same, or the lines below it shift away from the
    // heights pagination reckoned with.
    void line(const ReportLine& l) {
        switch (l.kind) {
        case ReportLine::Detail:
            for (size_t c = 0; c < l_.columnWidth.size() && c < size_t(l.cells.size()); ++c)
                cell(*l_.body, c, l.cells[int(c)]);
            break;
        case ReportLine::GroupHeader: {
            // Places on the field grid take precedence; without them the header is wrapped as
            // ordinary text.
            if (const auto places = l_.fieldPlaces(l); !places.empty()) {
                fields(*l_.bold, l, places);
                break;
            }
            const qreal indent =
                r_.definition.indentGroups ? l.level * ReportLayout::groupIndent : 0;
            const qreal top = y_;
            // The indent comes off the wrapping width as well, so that a deeper group still ends
            // within the body.
            for (const QString& part : l_.bold->wrap(l_.lineLabel(l), l_.bodyWidth() - indent)) {
                text(*l_.bold, left() + indent, l_.bodyLine, part);
                y_ += l_.bodyLine;
            }
            y_ = top;
            break;
        }
        case ReportLine::GroupFooter:
        case ReportLine::ReportFooter: {
            const qreal top = y_;
            const QString label = l_.lineLabel(l);
            // A summary's innermost footers are its body: plain, as detail
            // lines are; totals above them stay bold.
            const bool plain = !r_.definition.showDetail && l.kind == ReportLine::GroupFooter &&
                               l.level + 1 == int(r_.definition.groups.size());
            const TextFace& face = plain ? *l_.body : *l_.bold;
            // Three ways to place the label: on the field grid, wrapped over the full width, or on
            // one row shared with the totals.
            if (const auto places = l_.fieldPlaces(l); l_.firstTotal < 0 && !places.empty()) {
                fields(face, l, places);
            } else if (l_.firstTotal < 0 || l_.footerLabelAbove(l)) {
                for (const QString& part : face.wrap(label, l_.bodyWidth())) {
                    text(face, left(), l_.bodyLine, part);
                    // y_ stays below the label, so the totals are drawn under it: after a label of
                    // two rows they stand on the third.
                    y_ += l_.bodyLine;
                }
            } else {
                text(face, left(), l_.bodyLine, label);
            }
            // The rule over the grand total stands above the whole line, a
            // label on rows of its own included: never between label and figure.
            if (l.kind == ReportLine::ReportFooter && !totalColumns_.empty()) {
                const qreal x0 = left() + l_.columnLeft[totalColumns_.front()];
                out_.rule(QPointF(x0, top + 1), QPointF(left() + l_.tableWidth(), top + 1),
                          ruleWidth);
            }
            // A missing cell reads as an empty string, which cell() skips.
            for (size_t c : totalColumns_)
                cell(face, c, l.cells.value(int(c)));
            y_ = top;
            break;
        }
        case ReportLine::Blank:
            break;
        case ReportLine::CheckCode:
            checkCode(l);
            break;
        case ReportLine::Captions: {
            const qreal top = y_;
            // More room above the captions than under their rule: they
            // belong to the lines below.
            y_ += l_.bodyLine * 0.75;
            // With y_ already 0.75 rows down, the rule falls 1.75 rows and one unit below the
            // line's top, which the line's row count has to cover.
            captions(l.cells);
            y_ = top;
            break;
        }
        }
        // rows comes from the layout, not from what was drawn above.
        y_ += l.rows * l_.bodyLine;
    }
};

} // namespace

// Fits the layout's page into target, scaling each axis on its own: a target of other proportions
// stretches the page. The page must be a kept one.
void ReportDocument::drawPage(const RenderedReport& r, int page, QPainter& painter,
                              const QRectF& target) {
    const QSizeF size = r.layout.drawingPage();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    painter.setPen(Qt::black);
    PainterOutput out(painter);
    // page() ends the page, and so draws the gathered glyphs, before restore() removes the scaling
    // they need.
    PagePainter(r, out).page(page, r.pageLines(page));
    painter.restore();
}

// Prints pages first to last, both included and counted from 0; a last that is negative or too
// large means the final page. Of 5 pages, first 2 and last -1 prints pages 2 to 4 and reports 1 to
// 3 of 3. The report needs at least one page, since std::clamp requires 0 <= last. False means
// that progress stopped it.
bool ReportDocument::print(const RenderedReport& r, QPagedPaintDevice& device, int first, int last,
                           const RenderProgress& progress) {
    if (last < 0 || last >= r.pageCount())
        last = r.pageCount() - 1;
    first = std::clamp(first, 0, last);
    QPainter painter(&device);
    if (!painter.isActive())
        return true;
    const QRectF target(0, 0, device.width(), device.height());
    for (int p = first; p <= last; ++p) {
        // The painter starts on a page of its own, so a new one is asked for only between pages;
        // asking before the first would put out a blank sheet.
        if (p > first)
            device.newPage();
        drawPage(r, p, painter, target);
        if (progress && !progress(p - first + 1, last - first + 1))
            return false;
    }
    return true;
}

// Draws the kept pages one after another. A stop takes effect after a whole page, so no page is
// left half drawn.
bool ReportDocument::drawPages(const RenderedReport& r, PageOutput& out,
                               const RenderProgress& progress) {
    PagePainter painter(r, out);
    const int pages = r.pageCount();
    for (int p = 0; p < pages; ++p) {
        painter.page(p, r.pageLines(p));
        if (progress && !progress(p + 1, pages))
            return false;
    }
    return true;
}

namespace {

// Each page into the PDF as it is handed over; the file's tables (and the
// page count of pages written before it was known) when it ends.
class PdfPages : public PageSink {
public:
    // At 96 dpi a pixel is 0.75 points, so letter paper's 816 pixels become 612 points. With a
    // scale of 0.8 a drawing unit is 0.6 points. Both are read here, so the report must have its
    // layout before this is built.
    PdfPages(const RenderedReport& r, QIODevice& device, const RenderProgress& progress)
        // Letter paper in points; the layout's drawing units are 96-dpi
        // pixels divided by its scale.
        : writer_(device, r.layout.page * (72 / ReportLayout::dpi),
                  72 / ReportLayout::dpi * r.layout.scale, r.title()),
          out_(writer_), painter_(r, out_), progress_(progress) {}

    void page(const RenderedReport& r, int page, std::span<const ReportLine> lines) override {
        // The page is drawn before progress is asked, because lines is valid during this call
        // only. The sink returns nothing, so a cancel leaves by exception, through pagination when
        // that is the caller.
        painter_.page(page, lines);
        // The total is told once it is known.
        if (progress_ && !progress_(page + 1, r.pageCount()))
            throw ReportError(rerr::Cancelled, "The report was cancelled.");
    }
    void finish() { writer_.finish(); }

private:
    // Declared in the order they depend on each other: out_ refers to writer_ and painter_ to
    // out_, and members are built in declaration order. progress_ is only a reference, so the
    // caller's function must outlive this object.
    PdfWriter writer_;
    PdfOutput out_;
    PagePainter painter_;
    const RenderProgress& progress_;
};

} // namespace

// Works from kept pages. A cancel throws past finish(), so the device is then left without the
// fonts and tables that make a complete PDF.
void ReportDocument::writePdf(const RenderedReport& r, QIODevice& device,
                              const RenderProgress& progress) {
    PdfPages pdf(r, device, progress);
    for (int p = 0; p < r.pageCount(); ++p)
        pdf.page(r, p, r.pageLines(p));
    pdf.finish();
}

void ReportDocument::streamPdf(RenderedReport& r, QIODevice& device,
                               const RenderProgress& progress) {
    if (!r.unpaginated) // its pages are kept
        return writePdf(r, device, progress);
    // Built before pagination starts, as it receives the pages while they are being cut. Until the
    // count is known, progress gets 0 as its total.
    PdfPages pdf(r, device, progress);
    ReportRenderer::paginate(r, pdf);
    pdf.finish();
}

QByteArray ReportDocument::pdf(const RenderedReport& r, const RenderProgress& progress) {
    QByteArray bytes;
    bytes.reserve(qsizetype(r.pageCount()) * 4000 +
                  100000); // about what a page takes: no copying as it grows
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writePdf(r, buffer, progress);
    buffer.close();
    return bytes;
}

// Gives all the reports one layout, so that their columns line up from one to the next. The fonts
// and the definition come from the first report, hence the reports should share a definition.
// Their lines must be in memory.
void ReportDocument::layOut(const std::vector<RenderedReport*>& reports) {
    if (reports.empty())
        return;
    const RenderedReport& first = *reports.front();
    const ReportLayout fonts = ReportLayout::forDefinition(first.definition);
    // Every report's lines are measured before any is paginated: column widths decide how cells
    // wrap, and wrapping decides the page breaks.
    ColumnMeasure measure(first.definition, fonts);
    for (const RenderedReport* r : reports)
        for (const ReportLine& l : r->lines)
            measure.add(l);
    const ReportLayout layout = ReportLayout::forReport(first, fonts, measure);
    for (RenderedReport* r : reports) {
        r->layout = layout;
        // Through the one pagination, which takes its lines from a spool.
        auto spool = std::make_shared<LineSpool>();
        for (const ReportLine& l : r->lines)
            spool->add(l);
        // The spool is closed before it is handed over, once all lines are in.
        spool->close();
        r->unpaginated = std::move(spool);
        ReportRenderer::keepPages(*r);
    }
}

// Puts several reports with kept pages into one file. Paper size and unit are taken from the
// first, so the others need the same layout, as layOut() gives them. An empty list writes nothing
// to the device.
void ReportDocument::writePdf(const std::vector<const RenderedReport*>& reports, QIODevice& device,
                              const QString& title, const RenderProgress& progress) {
    if (reports.empty())
        return;
    const ReportLayout& layout = reports.front()->layout;
    PdfWriter writer(device, layout.page * (72 / ReportLayout::dpi),
                     72 / ReportLayout::dpi * layout.scale, title);
    PdfOutput out(writer);
    const int total = int(reports.size());
    for (int i = 0; i < total; ++i) {
        // Called without progress, so it runs to the end; progress here counts reports, not pages.
        drawPages(*reports[size_t(i)], out);
        if (progress && !progress(i + 1, total))
            throw ReportError(rerr::Cancelled, "The report was cancelled.");
    }
    writer.finish();
}

} // namespace dalvoria::reports

#pragma once

// Draws the filled report's pages: with a painter on the screen (the
// preview) or a printer, or into a PDF of our own writing (one shown string
// per value, fonts embedded as subsets). Rows are placed from the layout's
// measured columns, so a page costs what its text costs and nothing is laid
// out twice.

#include "RenderedReport.h"

#include <QByteArray>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>
#include <vector>

namespace dalvoria::reports {

// Told after each page (done of total); returning false cancels.
using RenderProgress = std::function<bool(int done, int total)>;

// What pages are drawn onto, in the layout's drawing units (y downwards):
// a painter, the PDF writer.
class PageOutput {
public:
    virtual ~PageOutput() = default;
    // s with its left end at x and its baseline at baseline, in face.
    virtual void text(const TextFace& face, qreal x, qreal baseline, const QString& s) = 0;
    virtual void rule(QPointF from, QPointF to, qreal width) = 0;
    virtual void box(const QRectF& r) = 0; // filled black
    // before and the page count, ending at right, once the count is known
    // (only outputs of pages written before it is known are given this).
    virtual void pageCountText(const TextFace& face, qreal right, qreal baseline,
                               const QString& before) {
        text(face, right - face.width(before), baseline, before);
    }
    virtual void endPage() {}
};

class ReportDocument {
public:
    // Draws one page scaled into target (in the painter's coordinates).
    static void drawPage(const RenderedReport& r, int page, QPainter& painter,
                         const QRectF& target);
    // Draws pages first..last (all by default; 0-based) onto device (a
    // QPrinter or a QPdfWriter), one device page per report page, filling
    // the device's paintable area. Returns false when progress cancelled
    // (the pages drawn so far stay drawn).
    static bool print(const RenderedReport& r, QPagedPaintDevice& device, int first = 0,
                      int last = -1, const RenderProgress& progress = {});

    // Every kept page onto out, progress told after each; false when it
    // cancelled.
    static bool drawPages(const RenderedReport& r, PageOutput& out,
                          const RenderProgress& progress = {});

    // The whole report as a PDF: fonts embedded as subsets, text that reads
    // back and searches as printed. Throws ReportError 20545 when progress
    // cancelled.
    static QByteArray pdf(const RenderedReport& r, const RenderProgress& progress = {});
    // The same, written to device as the pages are made.
    static void writePdf(const RenderedReport& r, QIODevice& device,
                         const RenderProgress& progress = {});
    // A filled report (ReportRenderer::fill) paginated straight into a PDF:
    // each page written to device as soon as it is laid out, none kept, the
    // page count written last. Progress is told each page of 0 (not known
    // yet); throws ReportError 20545 when it cancels.
    static void streamPdf(RenderedReport& r, QIODevice& device,
                          const RenderProgress& progress = {});

    // Reports the program fills itself (their lines made, not read from a
    // definition): one layout measured over all of them, so that they print
    // alike and can share one PDF, and each cut into pages of its own.
    static void layOut(const std::vector<RenderedReport*>& reports);
    // Reports laid out together (layOut) into one PDF, each on pages of its
    // own (its own page numbers), progress told after each report. Throws
    // ReportError 20545 when progress cancelled.
    static void writePdf(const std::vector<const RenderedReport*>& reports, QIODevice& device,
                         const QString& title, const RenderProgress& progress = {});
};

} // namespace dalvoria::reports

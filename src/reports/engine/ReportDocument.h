#pragma once

// Draws the filled report's pages with a painter: on the screen (the
// preview), on a printer or into a PDF. Rows are placed from the layout's
// measured columns and drawn as glyph runs made once per distinct text, so
// a page costs what its glyphs cost and nothing is laid out twice.

#include "RenderedReport.h"

#include <QByteArray>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>

namespace dalvoria::reports {

// Told after each page (done of total); returning false cancels.
using RenderProgress = std::function<bool(int done, int total)>;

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

    // The whole report as a PDF: fonts embedded as subsets, text that reads
    // back and searches as printed. Throws ReportError 20545 when progress
    // cancelled.
    static QByteArray pdf(const RenderedReport& r, const RenderProgress& progress = {});
    // The same, written to device as the pages are made.
    static void writePdf(const RenderedReport& r, QIODevice& device,
                         const RenderProgress& progress = {});
};

} // namespace dalvoria::reports

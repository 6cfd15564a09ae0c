#pragma once

// The filled report as a paginated QTextDocument (one page of the document
// per report page, each with its header), and the outputs drawn from it:
// PDF and any paged device (a printer).

#include "RenderedReport.h"

#include <QByteArray>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace dalvoria::reports {

class ReportDocument {
public:
    // The whole report, one document page per report page.
    static std::unique_ptr<QTextDocument> build(const RenderedReport& r);
    // One page of the report as a document of its own.
    static std::unique_ptr<QTextDocument> buildPage(const RenderedReport& r, int page);

    // Draws one page scaled into target (device coordinates).
    static void drawPage(const RenderedReport& r, int page, QPainter& painter, const QRectF& target);
    // Draws pages first..last (all by default; 0-based) onto device (a
    // QPrinter or a QPdfWriter), one device page per report page, filling
    // the device's paintable area.
    static void print(const RenderedReport& r, QPagedPaintDevice& device, int first = 0, int last = -1);

    static QByteArray pdf(const RenderedReport& r);
};

} // namespace dalvoria::reports

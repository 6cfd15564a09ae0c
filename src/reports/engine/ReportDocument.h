#pragma once

// The filled report as a paginated QTextDocument (one page of the document
// per report page, each with its header), and the outputs drawn from it:
// PDF and any paged device (a printer).

#include "RenderedReport.h"

#include <QByteArray>
#include <QPagedPaintDevice>
#include <QTextDocument>
#include <memory>

namespace dalvoria::reports {

class ReportDocument {
public:
    static std::unique_ptr<QTextDocument> build(const RenderedReport& r);

    // Draws every page onto device (a QPrinter or a QPdfWriter), one device
    // page per report page.
    static void print(const RenderedReport& r, QTextDocument& doc, QPagedPaintDevice& device);

    static QByteArray pdf(const RenderedReport& r);
    static QByteArray pdf(const RenderedReport& r, QTextDocument& doc);
};

} // namespace dalvoria::reports

#include "ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>

namespace dalvoria::reports {

namespace {

class Builder {
public:
    Builder(const RenderedReport& r, QTextDocument& doc)
        : r_(r), l_(r.layout), cursor_(&doc), bodyMetrics_(l_.body), boldMetrics_(l_.bold) {
        doc.setUndoRedoEnabled(false);
        doc.setDocumentMargin(ReportLayout::margin);
        doc.setPageSize(l_.page);
        doc.setDefaultFont(l_.body);
        bodyFormat_.setFont(l_.body);
        boldFormat_.setFont(l_.bold);
        captionFormat_.setFont(l_.bold);
        captionFormat_.setFontUnderline(true);
        companyFormat_.setFont(l_.company);
        titleFormat_.setFont(l_.title);
        // One tab stop per column: at its left edge, or its right edge for
        // right-aligned columns.
        const auto& cols = r.definition.columns;
        for (size_t c = 0; c < cols.size(); ++c) {
            if (c == 0 && !cols[c].rightAligned())
                continue;
            detailTabs_ << (cols[c].rightAligned()
                                ? QTextOption::Tab(l_.columnLeft[c] + l_.columnWidth[c], QTextOption::RightTab)
                                : QTextOption::Tab(l_.columnLeft[c], QTextOption::LeftTab));
        }
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].total != TotalKind::None)
                totalColumns_.push_back(c);
        for (size_t c : totalColumns_)
            footerTabs_ << QTextOption::Tab(l_.columnLeft[c] + l_.columnWidth[c], QTextOption::RightTab);
        footerLabelWidth_ = totalColumns_.empty() ? l_.bodyWidth()
                                                  : l_.columnLeft[totalColumns_.front()] - ReportLayout::columnGap;
    }

    void build(int first, int last) {
        // One edit block: the layout is told of the new text once, not per line.
        cursor_.beginEditBlock();
        for (int p = first; p <= last; ++p) {
            pageFirst_ = true;
            for (const auto& h : r_.pageHeader(p))
                header(h, p);
            for (int i = r_.pageStarts[size_t(p)]; i < r_.pageEnd(p); ++i)
                line(r_.lines[size_t(i)]);
        }
        cursor_.endEditBlock();
    }

private:
    const RenderedReport& r_;
    const ReportLayout& l_;
    QTextCursor cursor_;
    QFontMetricsF bodyMetrics_;
    QFontMetricsF boldMetrics_;
    QTextCharFormat bodyFormat_, boldFormat_, captionFormat_, companyFormat_, titleFormat_;
    QList<QTextOption::Tab> detailTabs_;
    QList<QTextOption::Tab> footerTabs_;
    std::vector<size_t> totalColumns_;
    qreal footerLabelWidth_ = 0;
    bool pageFirst_ = true;
    bool docFirst_ = true;

    QTextBlockFormat block(qreal height, Qt::Alignment align = Qt::AlignLeft) {
        QTextBlockFormat f;
        f.setLineHeight(height, QTextBlockFormat::FixedHeight);
        f.setAlignment(align);
        f.setTopMargin(0);
        f.setBottomMargin(0);
        if (pageFirst_ && !docFirst_)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        pageFirst_ = false;
        return f;
    }

    void put(const QTextBlockFormat& f, const QString& text, const QTextCharFormat& cf) {
        if (docFirst_) {
            cursor_.setBlockFormat(f);
            cursor_.setBlockCharFormat(cf);
            docFirst_ = false;
        } else {
            cursor_.insertBlock(f, cf);
        }
        if (!text.isEmpty())
            cursor_.insertText(text, cf);
    }

    QString fit(const QString& text, qreal width, const QFontMetricsF& m) const {
        if (text.isEmpty() || m.horizontalAdvance(text) <= width)
            return text;
        return m.elidedText(text, Qt::ElideRight, width);
    }

    QString cells(const QStringList& values, const QFontMetricsF& m) const {
        const auto& cols = r_.definition.columns;
        QString out;
        for (size_t c = 0; c < cols.size() && c < size_t(values.size()); ++c) {
            if (c > 0 || cols[c].rightAligned())
                out += u'\t';
            out += fit(values[int(c)].simplified(), l_.columnWidth[c], m);
        }
        return out;
    }

    void header(const HeaderLine& h, int) {
        switch (h.style) {
        case HeaderLine::Company:
            put(block(l_.companyLine, Qt::AlignHCenter), fit(h.text, l_.bodyWidth(), QFontMetricsF(l_.company)), companyFormat_);
            break;
        case HeaderLine::CompanyDetail:
        case HeaderLine::Heading:
            put(block(l_.bodyLine, Qt::AlignHCenter), fit(h.text, l_.bodyWidth(), bodyMetrics_), bodyFormat_);
            break;
        case HeaderLine::Title:
            put(block(l_.titleLine, Qt::AlignHCenter), fit(h.text, l_.bodyWidth(), QFontMetricsF(l_.title)), titleFormat_);
            break;
        case HeaderLine::Info: {
            QTextBlockFormat f = block(l_.bodyLine);
            f.setTabPositions({QTextOption::Tab(l_.bodyWidth(), QTextOption::RightTab)});
            put(f, h.text + u'\t' + h.right, bodyFormat_);
            break;
        }
        case HeaderLine::Columns: {
            QTextBlockFormat f = block(l_.bodyLine * 1.5);
            f.setTabPositions(detailTabs_);
            put(f, cells(h.text.split(u'\t'), boldMetrics_), captionFormat_);
            break;
        }
        }
    }

    void line(const ReportLine& l) {
        switch (l.kind) {
        case ReportLine::Detail: {
            QTextBlockFormat f = block(l_.bodyLine);
            f.setTabPositions(detailTabs_);
            put(f, cells(l.cells, bodyMetrics_), bodyFormat_);
            break;
        }
        case ReportLine::GroupHeader: {
            QTextBlockFormat f = block(l_.bodyLine);
            f.setLeftMargin(l.level * 12);
            put(f, fit(l.label, l_.bodyWidth() - l.level * 12, boldMetrics_), boldFormat_);
            break;
        }
        case ReportLine::GroupFooter:
        case ReportLine::ReportFooter: {
            QTextBlockFormat f = block(l_.bodyLine);
            f.setTabPositions(footerTabs_);
            QString text = fit(l.label, l.cells.isEmpty() ? l_.bodyWidth() : footerLabelWidth_, boldMetrics_);
            for (size_t c : totalColumns_)
                text += u'\t' + fit(l.cells.value(int(c)), l_.columnWidth[c], boldMetrics_);
            put(f, text, boldFormat_);
            break;
        }
        case ReportLine::Blank:
            put(block(l_.bodyLine), {}, bodyFormat_);
            break;
        }
    }
};

} // namespace

std::unique_ptr<QTextDocument> ReportDocument::build(const RenderedReport& r) {
    auto doc = std::make_unique<QTextDocument>();
    Builder(r, *doc).build(0, r.pageCount() - 1);
    return doc;
}

std::unique_ptr<QTextDocument> ReportDocument::buildPage(const RenderedReport& r, int page) {
    auto doc = std::make_unique<QTextDocument>();
    Builder(r, *doc).build(page, page);
    return doc;
}

void ReportDocument::drawPage(const RenderedReport& r, int page, QPainter& painter, const QRectF& target) {
    const auto doc = buildPage(r, page);
    const QSizeF size = r.layout.page;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    doc->drawContents(&painter, QRectF(QPointF(0, 0), size));
    painter.restore();
}

void ReportDocument::print(const RenderedReport& r, QPagedPaintDevice& device, int first, int last) {
    // Page by page from small documents: drawing one page of a document of
    // thousands costs in proportion to the whole, so a year of detail lines
    // would take minutes.
    if (last < 0 || last >= r.pageCount())
        last = r.pageCount() - 1;
    first = std::clamp(first, 0, last);
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    const QRectF target(0, 0, device.width(), device.height());
    for (int p = first; p <= last; ++p) {
        if (p > first)
            device.newPage();
        drawPage(r, p, painter, target);
    }
}

QByteArray ReportDocument::pdf(const RenderedReport& r) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                         r.definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setResolution(300);
        writer.setCreator("Dalvoria");
        writer.setTitle(r.title());
        print(r, writer);
    }
    return buffer.data();
}

} // namespace dalvoria::reports

#pragma once

// A PDF written page by page straight to its device. Each string is shown
// whole in the font the layout measured it with, the font's own advances as
// its widths, so every string ends exactly where the layout says and a page
// costs a few bytes per value. Fonts are embedded as subsets of the glyphs
// used, with a map back to the characters: the text reads back and
// searches as printed. A character the font lacks is shown in a font that
// has it, found as the painter would find it.

#include <QIODevice>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>

namespace dalvoria::reports {

class TextFace;

class PdfWriter {
public:
    // paper in points; unit: points per drawing unit (coordinates given to
    // text() and line() are drawing units, y downwards from the page's top).
    PdfWriter(QIODevice& out, QSizeF paper, qreal unit, const QString& title);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // text with its left end at x and its baseline at y.
    void text(const TextFace& face, qreal x, qreal baseline, QStringView text);
    void line(QPointF from, QPointF to, qreal width);
    // A filled black rectangle.
    void box(const QRectF& r);
    // before followed by the file's page count, ending at right: a page's
    // second content stream, written by finish() once the count is known.
    void textWithPageCount(const TextFace& face, qreal right, qreal baseline,
                           const QString& before);
    // Ends the page being drawn (a page is begun by drawing on it).
    void endPage();
    // Writes the texts that wait for the page count, the fonts and the
    // file's tables. Nothing more may be drawn.
    void finish();

    int pageCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dalvoria::reports

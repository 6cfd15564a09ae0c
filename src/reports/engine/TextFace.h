#pragma once

// One font of a report, measured and drawn without text layout: every
// character's advance is read once from the font, every printed string is
// turned into glyphs once. A report of a million lines measures its values
// and draws its pages at the cost of table look-ups, and what is measured is
// exactly what is drawn. Characters are drawn one glyph each, without
// ligatures, so the text of a PDF reads back as it was written.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace dalvoria::reports {

class TextFace {
public:
    explicit TextFace(const QFont& font);

    const QFont& font() const { return font_; }
    qreal ascent() const { return ascent_; }
    qreal height() const { return height_; }

    // The width of text as draw() draws it.
    qreal width(QStringView text) const;
    // The widest word of text (words split at blanks).
    qreal widestWord(QStringView text) const;

    // Draws text with its left end at x and its baseline at y.
    void draw(QPainter& p, qreal x, qreal baseline, const QString& text) const;

    // Text cut into lines no wider than width: at blanks where it can, inside
    // a word that is wider than the line by itself. Never drops a character
    // (blanks where a line breaks are the only ones left out).
    QStringList wrap(const QString& text, qreal width) const;

    // Glyphs of text placed from 0, or an empty run when the font lacks a
    // character (such text is drawn through the painter's own layout).
    QGlyphRun run(const QString& text) const;

    // Adds the glyphs of text, its left end at x and baseline at y, to a run
    // being gathered (a page draws each font's glyphs as one run). False,
    // adding nothing, when the font lacks a character of text.
    bool gather(const QString& text, qreal x, qreal baseline, QList<quint32>& glyphs,
                QList<QPointF>& positions) const;
    const QRawFont& rawFont() const { return raw_; }

    // The glyph this font draws c with and its advance (as width() counts
    // it); false when the font lacks c.
    bool glyph(QChar c, quint32& glyph, qreal& advance) const {
        if (!known(c))
            return false;
        glyph = glyph_[c.unicode()];
        advance = advance_[c.unicode()];
        return true;
    }

private:
    QFont font_;
    QRawFont raw_;
    qreal ascent_ = 0;
    qreal height_ = 0;
    mutable std::vector<float>
        advance_; // per UTF-16 unit below 0xD800; < 0: not read yet, NaN: no glyph
    mutable std::vector<quint32> glyph_;
    mutable QHash<QString, QGlyphRun> runs_;

    // False when some character has no glyph of its own in this font.
    bool known(QChar c) const;
    qreal fallbackWidth(QStringView text) const;
};

} // namespace dalvoria::reports

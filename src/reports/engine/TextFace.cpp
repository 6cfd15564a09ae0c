/*
 * Measures, wraps and draws strings in one font from per-character tables of glyph indexes and
 * advances. known() fills a table entry the first time a character is asked for; width(), run()
 * and wrap() then add up those advances, so a measured width agrees with the glyph positions that
 * draw() and gather() use. run() also caches finished glyph runs by string. A string with a
 * character outside the tables or the font leaves this path as a whole: width() measures it with
 * QFontMetricsF and draw() passes it to drawText().
 */
#include "TextFace.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace dalvoria::reports {

namespace {

constexpr int tableSize = 0xD800; // below the surrogates: one unit, one character
// At this many strings run() empties the whole cache, which bounds its memory without tracking
// which strings are in use.
constexpr int maxCachedRuns = 40000;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

} // namespace

TextFace::TextFace(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
    const QFontMetricsF m(font_);
    ascent_ = m.ascent();
    height_ = m.height();
    advance_.assign(tableSize, -1.f);
    glyph_.assign(tableSize, 0);
}

// Reads the glyph and advance of c on the first call and stores them although the method is const,
// so calls on one object from several threads need a lock. glyph_ holds a usable index only after
// this has returned true.
bool TextFace::known(QChar c) const {
    const char16_t u = c.unicode();
    if (u >= tableSize)
        return false;
    float& a = advance_[u];
    if (a < 0) {
        quint32 g = 0;
        int n = 1;
        const QChar ch(u);
        if (!raw_.isValid() || !raw_.glyphIndexesForChars(&ch, 1, &g, &n) || n != 1 || g == 0) {
            // NaN is not below zero, so a missing character is looked up once and then answered
            // from the table.
            a = std::numeric_limits<float>::quiet_NaN();
        } else {
            QPointF adv;
            raw_.advancesForGlyphIndexes(&g, &adv, 1, QRawFont::KernedAdvances);
            a = float(adv.x());
            glyph_[u] = g;
        }
    }
    return !std::isnan(a);
}

qreal TextFace::fallbackWidth(QStringView text) const {
    QFont f = font_;
    return QFontMetricsF(f).horizontalAdvance(text.toString());
}

qreal TextFace::width(QStringView text) const {
    qreal w = 0;
    for (QChar c : text) {
        // One missing character sends the whole string to the fallback, because draw() hands such
        // a string to the painter as a whole too.
        if (!known(c))
            return fallbackWidth(text);
        w += advance_[c.unicode()];
    }
    return w;
}

qreal TextFace::widestWord(QStringView text) const {
    qreal widest = 0;
    qsizetype start = 0;
    // The end of the text counts as a blank, so the last word is measured as well.
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || isBlank(text[i])) {
            if (i > start)
                widest = std::max(widest, width(text.mid(start, i - start)));
            start = i + 1;
        }
    return widest;
}

QGlyphRun TextFace::run(const QString& text) const {
    if (auto it = runs_.constFind(text); it != runs_.constEnd())
        return *it;
    QGlyphRun r;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    bool ok = true;
    for (QChar c : text) {
        if (!known(c)) {
            ok = false;
            break;
        }
        // A blank gets no glyph but still moves x, so the glyph after it stands in the right
        // place.
        if (!isBlank(c)) {
            glyphs << glyph_[c.unicode()];
            positions << QPointF(x, 0);
        }
        x += advance_[c.unicode()];
    }
    // Blank text and text with a missing character both end as an empty run, and both are cached;
    // gather() and draw() look at the text again to tell them apart.
    if (ok && !glyphs.isEmpty()) {
        r.setRawFont(raw_);
        r.setGlyphIndexes(glyphs);
        r.setPositions(positions);
    }
    if (runs_.size() >= maxCachedRuns)
        runs_.clear();
    runs_.insert(text, r);
    return r;
}

bool TextFace::gather(const QString& text, qreal x, qreal baseline, QList<quint32>& glyphs,
                      QList<QPointF>& positions) const {
    const QGlyphRun r = run(text);
    if (r.isEmpty()) {
        for (QChar c : text)
            if (!isBlank(c))
                return false;
        return true;
    }
    const QList<quint32> g = r.glyphIndexes();
    const QList<QPointF> p = r.positions();
    glyphs += g;
    for (const QPointF& at : p)
        positions << QPointF(at.x() + x, baseline);
    return true;
}

void TextFace::draw(QPainter& p, qreal x, qreal baseline, const QString& text) const {
    if (text.isEmpty())
        return;
    const QGlyphRun r = run(text);
    if (!r.isEmpty()) {
        p.drawGlyphRun(QPointF(x, baseline), r);
        return;
    }
    bool blank = true;
    for (QChar c : text)
        blank = blank && isBlank(c);
    if (blank)
        return;
    // A character this font lacks: the painter's layout finds a font that
    // has it.
    p.setFont(font_);
    p.drawText(QPointF(x, baseline), text);
}

QStringList TextFace::wrap(const QString& text, qreal width) const {
    QStringList lines;
    // Text that fits is returned untouched, with its own blanks. Below, each gap between words on
    // a line becomes one space.
    if (this->width(text) <= width) {
        lines << text;
        return lines;
    }
    QString line;
    qreal lineWidth = 0;
    const qreal blank = this->width(u" ");
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        qsizetype j = i;
        while (j < n && !isBlank(text[j]))
            ++j;
        if (j == i)
            break;
        QString word = text.mid(i, j - i);
        qreal w = this->width(word);
        const qreal needed = line.isEmpty() ? w : lineWidth + blank + w;
        if (needed <= width) {
            if (!line.isEmpty()) {
                line += u' ';
                lineWidth += blank;
            }
            line += word;
            lineWidth += w;
        } else {
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
                lineWidth = 0;
            }
            // A word wider than the line by itself is broken where it must.
            while (w > width && word.size() > 1) {
                // At least one character is taken, so the loop advances even when a single
                // character is wider than the line. With width 50 and five characters of 20 each,
                // the pieces are 2, 2 and 1 characters; the last stays open for the next word.
                qsizetype k = 1;
                qreal part = this->width(QStringView(word).left(1));
                while (k < word.size() &&
                       part + this->width(QStringView(word).mid(k, 1)) <= width) {
                    part += this->width(QStringView(word).mid(k, 1));
                    ++k;
                }
                lines << word.left(k);
                word = word.mid(k);
                w = this->width(word);
            }
            line = word;
            lineWidth = w;
        }
        i = j;
    }
    // Blank text that is too wide contains no word; it still gives one empty line, so the result
    // is never an empty list.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace dalvoria::reports

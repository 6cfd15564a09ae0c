/*
 * Builds the quoted text piece by piece, a piece being one character, one surrogate pair, one "?"
 * or one escape, and put counts pieces rather than QChars. quoteUserBytes splits its input into
 * UTF-8 sequences and hands each decoded one to quoteUserText, so both follow the same rules for
 * control characters.
 */
#include "UserText.h"

#include <QStringDecoder>

namespace dalvoria::data {

namespace {

QString escaped(uint code) {
    return QString("\\x%1").arg(code, 2, 16, QChar('0'));
}

// Appends c as shown; false once the limit is reached.
bool put(QString& out, int& shown, int limit, const QString& piece) {
    // The test comes before appending, so text of exactly limit pieces is not marked as cut; only
    // one more piece gives false.
    if (shown >= limit)
        return false;
    out += piece;
    ++shown;
    return true;
}

} // namespace

QString quoteUserText(const QString& text, int limit) {
    QString out;
    int shown = 0;
    bool cut = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString piece;
        // A complete pair is kept whole and counts once, so the cut cannot split it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            piece = text.mid(i, 2);
            ++i;
        } else if (c.isSurrogate() || c == QChar::ReplacementCharacter) {
            piece = "?";
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f ||
                   (c.unicode() >= 0x80 && c.unicode() < 0xa0)) {
            piece = c == '\t' ? QString(" ") : escaped(c.unicode());
        } else {
            piece = c;
        }
        if (!put(out, shown, limit, piece)) {
            cut = true;
            break;
        }
    }
    return cut ? out + "..." : out;
}

QString quoteUserBytes(const QByteArray& bytes, int limit) {
    QString out;
    int shown = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The longest valid UTF-8 sequence starting here (1-4 bytes).
        const uchar b = uchar(bytes[i]);
        // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes; a
        // continuation byte such as 0x80 gives 0 and is escaped.
        const int len = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        QString piece;
        if (len > 0 && i + len <= bytes.size()) {
            auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = toUtf16(bytes.mid(i, len));
            if (!toUtf16.hasError() && !decoded.contains(QChar::ReplacementCharacter)) {
                // One decoded character makes one piece, so the limit of 2 never cuts here; put
                // below does the counting.
                piece = quoteUserText(decoded, 2);
                i += len;
            }
        }
        if (piece.isEmpty()) {
            piece = escaped(b);
            ++i;
        }
        if (!put(out, shown, limit, piece))
            return out + "...";
    }
    return out;
}

} // namespace dalvoria::data

/*
 * Writes a PDF straight to a device while the pages are being drawn, keeping only the current page
 * in memory. text(), line() and box() append drawing operators to two strings; endPage()
 * compresses them and writes the page. Along the way the glyphs used are noted for each font,
 * since fonts are cut down and written only by finish(), together with the page list and the table
 * of object positions. Texts that need the page count wait until then as well. So finish() comes
 * last, and the faces given to textWithPageCount must live until it has run.
 */
#include "PdfWriter.h"

#include "ReportError.h"
#include "TextFace.h"

#include <QDateTime>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <hb-subset.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace dalvoria::reports {

namespace {

// Objects with fixed numbers; pages and fonts follow.
constexpr int catalogObject = 1;
// The same numbers stand as plain text in the page dictionaries ("2 0 R", "3 0 R"), the catalog
// and the trailer, and Impl::offsets starts with room for them. A change here must be made there
// too.
constexpr int pagesObject = 2;
constexpr int resourcesObject = 3;
constexpr int infoObject = 4;

// Fast enough to keep up with a thousand pages a second, and page streams
// of shown strings compress about as well at this level as at the default.
constexpr int compressionLevel = 1;

// Coordinates are written to a hundredth of a drawing unit.
double rounded(double v) {
    return std::round(v * 100) / 100;
}

// PDF has no exponent notation, so the number is written in fixed form and to_chars keeps the
// locale's decimal comma out. Trailing zeros go: 12.50 becomes "12.5". The loop always stops at
// the point at the latest, so 100.00 becomes "100" and not "1".
void appendNumber(std::string& out, double v) {
    char buf[32];
    v = rounded(v);
    if (v == 0)
        v = 0; // no "-0"
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    char* e = end;
    while (e[-1] == '0')
        --e;
    if (e[-1] == '.')
        --e;
    out.append(buf, e);
}

// Writes the low 16 bits as four digits, the width of one character code in the shown strings and
// of one UTF-16 unit in the maps.
void appendHex4(std::string& out, quint32 v) {
    static const char digits[] = "0123456789ABCDEF";
    const char s[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15],
                       digits[v & 15]};
    out.append(s, 4);
}

// Font tables store numbers with the high byte first. A missing or short table reads as 0, which
// callers take as "not there".
quint16 be16(const QByteArray& t, int at) {
    if (at + 2 > t.size())
        return 0;
    return quint16((quint8(t[at]) << 8) | quint8(t[at + 1]));
}

// A PDF name: letters and digits only, so it never needs escaping.
std::string pdfName(const QString& s) {
    std::string n;
    for (QChar c : s)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
            c == u'-')
            n += char(c.unicode());
    return n.empty() ? "Font" : n;
}

// A text string of the file's information: UTF-16 with its byte-order mark.
std::string pdfTextString(const QString& s) {
    // Hex digits need no escaping, whatever the title holds: "A" becomes <FEFF0041>. A character
    // beyond 16 bits goes out as its two surrogates.
    std::string out = "<FEFF";
    for (QChar c : s)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

// One zlib state and one output buffer serve all streams of the file, which saves setting them up
// for each page. The view returned points into that buffer and holds only until the next call.
class Deflater {
public:
    Deflater() {
        z_ = {};
        ok_ = deflateInit(&z_, compressionLevel) == Z_OK;
    }
    ~Deflater() {
        if (ok_)
            deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::string_view operator()(const char* data, size_t size) {
        if (!ok_)
            throw ReportError(rerr::ExportFile, "The PDF could not be compressed.");
        deflateReset(&z_);
        // With room for the worst case a single deflate() call finishes the stream; any result but
        // the end of the stream is therefore an error.
        const size_t bound = deflateBound(&z_, uLong(size));
        if (out_.size() < bound)
            out_.resize(bound);
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = uInt(size);
        z_.next_out = reinterpret_cast<Bytef*>(out_.data());
        z_.avail_out = uInt(out_.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END)
            throw ReportError(rerr::ExportFile, "The PDF could not be compressed.");
        return std::string_view(out_.data(), size_t(z_.total_out));
    }

private:
    z_stream z_;
    bool ok_ = false;
    std::string out_;
};

// One font program as the file embeds it: the glyphs used of it and the
// characters they show.
struct FontFile {
    // The font at the size that was met first. Its tables do not depend on size, and writeFontFile
    // divides its metrics by this size.
    QRawFont raw;
    std::string name;
    std::vector<char32_t> unicode; // per glyph; 0: none known
    std::vector<bool> used;
    // Stays 0 for a program of which no glyph was used; finish() leaves out the fonts that belong
    // to it.
    int descriptor = 0; // object numbers, given when written
    int toUnicode = 0;
};

// A font program at one size: its glyphs' advances as the layout counted
// them.
struct Font {
    int file = 0;
    qreal size = 0;
    // NaN doubles as the mark that use() has not yet seen the glyph at this size, and cidWidths
    // skips it.
    std::vector<float> width; // per glyph, in drawing units; NaN: not used
    std::string resource;     // "F1"
    int object = 0;
};

struct Glyph {
    int font = -1; // -1: drawn as an outline (a font that cannot be embedded)
    quint32 glyph = 0;
    qreal advance = 0;
    QRawFont raw; // for an outline
};

// The size is left out on purpose: all sizes of a font share one embedded program. fontFor() adds
// the size to get its own key.
QString fileKey(const QRawFont& raw) {
    return raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) + u'|' +
           QString::number(int(raw.style()));
}

} // namespace

struct PdfWriter::Impl {
    QIODevice& out;
    QSizeF paper;
    qreal unit;
    QString title;
    // Bytes written so far, which is the position of the next object. All output must go through
    // write(), or the object table at the end would point to wrong places.
    qint64 written = 0;
    bool failed = false;
    // The index is the object number. Entry 0 is the head of the table of free objects, and 1 to 4
    // are the fixed objects above.
    std::vector<qint64> offsets{0, 0, 0, 0, 0}; // per object; 0: not written yet
    std::vector<int> pages;
    Deflater packer;

    std::vector<FontFile> files;
    // Referred to by index, since a new font may move the elements.
    std::vector<Font> fonts;
    QHash<QString, int> fileIndex;        // fileKey -> files
    QHash<QString, int> fontIndex;        // fileKey + size -> fonts
    QHash<const TextFace*, int> faceFont; // a face's own font
    QHash<QPair<const TextFace*, char32_t>, Glyph> fallback;

    // The page being drawn.
    std::string text;  // inside BT ... ET
    std::string paths; // rules and outlines
    bool pageOpen = false;
    int textFont = -1;
    // Texts that wait for the page count, and the stream each page's go in.
    struct Later {
        // Kept as a pointer and used again in finish().
        const TextFace* face;
        qreal right, baseline;
        QString before;
        // Object number, 0 until endPage() gives one to the page's waiting texts.
        int stream;
    };
    std::vector<Later> later;
    size_t laterOnPage = 0;     // later's first of the page being drawn
    qreal lineX = 0, lineY = 0; // the text line's origin

    Impl(QIODevice& o, QSizeF p, qreal u, QString t) : out(o), paper(p), unit(u), title(t) {
        text.reserve(64 * 1024);
        paths.reserve(4 * 1024);
        write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }

    void write(const char* data, size_t size) {
        if (failed)
            return;
        const qint64 n = out.write(data, qint64(size));
        if (n != qint64(size)) {
            // The device keeps its error (a full disk) for the caller;
            // nothing more is written after it.
            failed = true;
            return;
        }
        written += n;
    }
    void write(std::string_view s) { write(s.data(), s.size()); }
    void write(const char* s) { write(s, std::strlen(s)); }

    int newObject() {
        offsets.push_back(0);
        return int(offsets.size()) - 1;
    }
    // Notes the position before the first byte goes out. Objects may be written in any order of
    // their numbers, but one must be ended before the next begins.
    void beginObject(int n) {
        offsets[size_t(n)] = written;
        write(std::to_string(n) + " 0 obj\n");
    }
    void object(int n, const std::string& body) {
        beginObject(n);
        write(body);
        write("\nendobj\n");
    }
    void stream(int n, const std::string& dictionary, const std::string& data) {
        // Packed before the object is begun because the dictionary in front of the data has to
        // state the packed length.
        const std::string_view packed = packer(data.data(), data.size());
        beginObject(n);
        write("<<" + dictionary + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
              ">>\nstream\n");
        write(packed);
        write("\nendstream\nendobj\n");
    }

    int fileFor(const QRawFont& raw) {
        const QString key = fileKey(raw);
        if (auto it = fileIndex.constFind(key); it != fileIndex.constEnd())
            return *it;
        FontFile f;
        f.raw = raw;
        f.name = pdfName(raw.familyName()) + "-" + pdfName(raw.styleName());
        // The number of glyphs stands at byte 4 of the maxp table; it sizes the lists that are
        // indexed by glyph.
        const int glyphs = be16(raw.fontTable("maxp"), 4);
        f.unicode.assign(size_t(glyphs), 0);
        f.used.assign(size_t(glyphs), false);
        files.push_back(std::move(f));
        fileIndex.insert(key, int(files.size()) - 1);
        return int(files.size()) - 1;
    }

    int fontFor(const QRawFont& raw) {
        const QString key = fileKey(raw) + u'|' + QString::number(raw.pixelSize());
        if (auto it = fontIndex.constFind(key); it != fontIndex.constEnd())
            return *it;
        Font f;
        f.file = fileFor(raw);
        f.size = raw.pixelSize();
        // As long as the program's own glyph lists, so one bounds check covers both.
        f.width.assign(files[size_t(f.file)].used.size(), std::numeric_limits<float>::quiet_NaN());
        f.resource = "F" + std::to_string(fonts.size() + 1);
        fonts.push_back(std::move(f));
        fontIndex.insert(key, int(fonts.size()) - 1);
        return int(fonts.size()) - 1;
    }

    // Only TrueType outlines are embedded; a character found only in a font
    // of another kind is drawn as its outline.
    static bool embeddable(const QRawFont& raw) {
        return raw.isValid() && !raw.fontTable("glyf").isEmpty() &&
               !raw.fontTable("loca").isEmpty() && be16(raw.fontTable("maxp"), 4) > 0;
    }

    int faceFontFor(const TextFace& face) {
        if (auto it = faceFont.constFind(&face); it != faceFont.constEnd())
            return *it;
        // A face that cannot be embedded is remembered as -1, so its tables are examined once
        // only.
        const int f = embeddable(face.rawFont()) ? fontFor(face.rawFont()) : -1;
        faceFont.insert(&face, f);
        return f;
    }

    // Where the painter would find a character the face lacks.
    const Glyph& fallbackFor(const TextFace& face, char32_t c) {
        const auto key = qMakePair(&face, c);
        if (auto it = fallback.constFind(key); it != fallback.constEnd())
            return *it;
        Glyph g;
        QTextLayout layout(QString::fromUcs4(&c, 1), face.font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (!runs.isEmpty() && !runs.front().glyphIndexes().isEmpty()) {
            g.raw = runs.front().rawFont();
            g.glyph = runs.front().glyphIndexes().front();
            QPointF advance;
            g.raw.advancesForGlyphIndexes(&g.glyph, &advance, 1);
            g.advance = advance.x();
            if (embeddable(g.raw))
                g.font = fontFor(g.raw);
        } else {
            // No glyph was found anywhere: nothing will be drawn, as raw stays invalid, but the
            // text still moves on by the face's width.
            g.advance = face.width(QString::fromUcs4(&c, 1));
        }
        // A glyph number beyond the font's count has no place in its lists and is drawn as an
        // outline instead.
        if (g.font >= 0 && g.glyph >= fonts[size_t(g.font)].width.size())
            g.font = -1;
        return *fallback.insert(key, g);
    }

    // Records a glyph that a page shows; without it the glyph would be missing from the subset and
    // the widths. The number must be below the font's glyph count. If several characters share a
    // glyph, the first one is what copied text will give. Glyph 0, the sign for a missing
    // character, is mapped to none.
    void use(int font, quint32 glyph, qreal advance, char32_t c) {
        Font& f = fonts[size_t(font)];
        if (std::isnan(f.width[glyph])) {
            f.width[glyph] = float(advance);
            FontFile& file = files[size_t(f.file)];
            file.used[glyph] = true;
            if (file.unicode[glyph] == 0 && glyph != 0)
                file.unicode[glyph] = c;
        }
    }

    // Every drawing call comes through here, so a page begins with its first mark. The font and
    // the text origin are forgotten because each content stream starts without them.
    void openPage() {
        if (pageOpen)
            return;
        pageOpen = true;
        text.clear();
        paths.clear();
        textFont = -1;
        lineX = lineY = 0;
        laterOnPage = later.size();
    }

    // The page drawn so far as its content stream: drawing units with y
    // downwards; the text matrix turns glyphs upright again.
    std::string content() const {
        std::string c;
        c.reserve(text.size() + paths.size() + 100);
        c += "q ";
        // Scales by unit and turns y around from the top edge. With unit 0.5 and a paper height of
        // 842, the point (100, 200) lands at 50 from the left and 842 - 100 = 742 from the bottom.
        appendNumber(c, unit);
        c += " 0 0 ";
        appendNumber(c, -unit);
        c += " 0 ";
        appendNumber(c, paper.height());
        c += " cm\n";
        if (!text.empty()) {
            c += "BT\n1 0 0 -1 0 0 Tm\n";
            c += text;
            c += "ET\n";
        }
        // Written after the text, so rules and boxes lie over it.
        c += paths;
        c += "Q\n";
        return c;
    }

    // A glyph of a font that cannot be embedded: its outline, filled.
    void outline(const Glyph& g, qreal x, qreal baseline) {
        if (!g.raw.isValid())
            return;
        const QPainterPath path = g.raw.pathForGlyph(g.glyph).translated(x, baseline);
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            appendNumber(paths, e.x);
            paths += ' ';
            appendNumber(paths, e.y);
            if (e.type == QPainterPath::CurveToElement) {
                // Qt gives a curve as three elements, the first control point and two data
                // elements after it. All three go before one "c", and the index then skips the
                // two.
                for (int k = 1; k <= 2; ++k) {
                    const QPainterPath::Element c = path.elementAt(i + k);
                    paths += ' ';
                    appendNumber(paths, c.x);
                    paths += ' ';
                    appendNumber(paths, c.y);
                }
                paths += " c\n";
                i += 2;
            } else {
                paths += e.type == QPainterPath::MoveToElement ? " m\n" : " l\n";
            }
        }
        // One fill for the whole glyph, so that inner contours such as the hole of an "o" are seen
        // together with the outer one.
        paths += "f\n";
    }

    // What finish() writes after the last page.
    // A used font program once: its subset, descriptor and character map;
    // returns the subset's base name.
    std::string writeFontFile(FontFile& f);
    // One size of a font with its own widths.
    void writeFont(Font& font, const FontFile& f, const std::string& base);
    void writeTrailer();
};

PdfWriter::PdfWriter(QIODevice& out, QSizeF paper, qreal unit, const QString& title)
    : d(std::make_unique<Impl>(out, paper, unit, title)) {}

PdfWriter::~PdfWriter() = default;

int PdfWriter::pageCount() const {
    return int(d->pages.size());
}

// Shows a string as runs of glyph numbers, one run for each stretch in the same font. A character
// is looked for in the face first, then through fallbackFor(), and is drawn as an outline if its
// font cannot be embedded. Only the first run is placed: the next one follows from the widths
// written in the font, which is why use() stores the advances the layout counted with.
void PdfWriter::text(const TextFace& face, qreal x, qreal baseline, QStringView s) {
    if (s.isEmpty())
        return;
    d->openPage();
    std::string& t = d->text;
    const int own = d->faceFontFor(face);
    int current = -2; // the font of the string being shown; -2: none yet
    bool placed = false;
    qreal at = x; // where the next glyph goes, for outlines
    const auto close = [&] {
        // After an outline current is -1 and no string is open, so there is nothing to close.
        if (current >= 0)
            t += ">Tj\n";
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'\t')
            c = u' ';
        quint32 glyph = 0;
        qreal advance = 0;
        int font = own;
        char32_t code = c.unicode();
        if (own < 0 || !face.glyph(c, glyph, advance)) {
            // Reached when the face has no glyph for the first half: the pair is joined into one
            // character and its second half skipped.
            if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, s[i + 1]);
                ++i;
            }
            const Glyph& g = d->fallbackFor(face, code);
            font = g.font;
            glyph = g.glyph;
            advance = g.advance;
            if (font < 0) {
                close();
                current = -1;
                d->outline(g, at, baseline);
                at += advance;
                // The next string starts after the outline: place it anew.
                placed = false;
                continue;
            }
        }
        // Must happen for every glyph shown, before the fonts are written.
        d->use(font, glyph, advance, code);
        if (font != current) {
            close();
            // The font holds for the rest of the page's text, also over several calls, so it is
            // named only when it changes.
            if (font != d->textFont) {
                t += '/';
                t += d->fonts[size_t(font)].resource;
                t += ' ';
                appendNumber(t, d->fonts[size_t(font)].size);
                t += " Tf\n";
                d->textFont = font;
            }
            if (!placed) {
                // Moves are relative: keep the origin where the rounded
                // moves put it, so rounding never adds up down a page.
                const qreal dx = rounded(at - d->lineX);
                const qreal dy = rounded(baseline - d->lineY);
                appendNumber(t, dx);
                t += ' ';
                // The text matrix has y upwards while the page counts downwards, hence the minus.
                appendNumber(t, -dy);
                t += " Td\n";
                d->lineX += dx;
                d->lineY += dy;
                placed = true;
            }
            t += '<';
            current = font;
        }
        // The code shown is the glyph's own number. This holds because the fonts use an identity
        // encoding and subset() keeps the numbers.
        appendHex4(t, glyph);
        at += advance;
    }
    close();
}

// No colour is ever set, so lines and boxes come out in PDF's initial black.
void PdfWriter::line(QPointF from, QPointF to, qreal width) {
    d->openPage();
    std::string& p = d->paths;
    appendNumber(p, width);
    p += " w ";
    appendNumber(p, from.x());
    p += ' ';
    appendNumber(p, from.y());
    p += " m ";
    appendNumber(p, to.x());
    p += ' ';
    appendNumber(p, to.y());
    p += " l S\n";
}

void PdfWriter::box(const QRectF& r) {
    d->openPage();
    std::string& p = d->paths;
    appendNumber(p, r.x());
    p += ' ';
    appendNumber(p, r.y());
    p += ' ';
    appendNumber(p, r.width());
    p += ' ';
    appendNumber(p, r.height());
    p += " re f\n";
}

// Only notes the text: its left edge depends on how wide the count will be. finish() places it so
// that it ends at right.
void PdfWriter::textWithPageCount(const TextFace& face, qreal right, qreal baseline,
                                  const QString& before) {
    d->openPage();
    d->later.push_back({&face, right, baseline, before, 0});
}

void PdfWriter::endPage() {
    // A page on which nothing was drawn is opened here, so it is still written, blank, and old
    // content is not repeated.
    d->openPage();
    const int contents = d->newObject();
    d->stream(contents, "", d->content());
    // The page's texts that wait for the count get a stream of their own.
    std::string second;
    if (d->later.size() > d->laterOnPage) {
        // The number is given now, because the page must name it, and the stream itself follows in
        // finish(). A reader of the PDF finds it through the object table, so the order does not
        // matter.
        const int stream = d->newObject();
        for (size_t i = d->laterOnPage; i < d->later.size(); ++i)
            d->later[i].stream = stream;
        second = " " + std::to_string(stream) + " 0 R";
    }
    const int page = d->newObject();
    std::string body = "<</Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    appendNumber(body, d->paper.width());
    body += ' ';
    appendNumber(body, d->paper.height());
    body += "] /Resources 3 0 R /Contents ";
    body += second.empty() ? std::to_string(contents) + " 0 R>>"
                           : "[" + std::to_string(contents) + " 0 R" + second + "]>>";
    d->object(page, body);
    d->pages.push_back(page);
    // Makes the next drawing call start with empty strings.
    d->pageOpen = false;
}

namespace {

// The font program cut down to the glyphs used, keeping their numbers (so
// the page streams' glyph numbers need no map).
std::string subset(const FontFile& f) {
    hb_face_t* builder = hb_face_builder_create();
    static const char* const tables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf",
                                         "post", "name", "OS/2", "cvt ", "fpgm", "prep"};
    for (const char* tag : tables) {
        const QByteArray t = f.raw.fontTable(tag);
        if (t.isEmpty())
            continue;
        // Copied, since the table's bytes are gone at the end of this turn of the loop.
        hb_blob_t* blob = hb_blob_create(t.constData(), unsigned(t.size()),
                                         HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
        hb_face_builder_add_table(builder, hb_tag_from_string(tag, 4), blob);
        hb_blob_destroy(blob);
    }
    hb_blob_t* whole = hb_face_reference_blob(builder);
    hb_face_destroy(builder);
    hb_face_t* face = hb_face_create(whole, 0);
    hb_blob_destroy(whole);
    std::string result;
    if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        // Glyph 0 is expected in every TrueType font, used or not.
        hb_set_add(glyphs, 0);
        for (size_t g = 0; g < f.used.size(); ++g)
            if (f.used[g])
                hb_set_add(glyphs, hb_codepoint_t(g));
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING |
                                             HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
        if (hb_face_t* cut = hb_subset_or_fail(face, input)) {
            hb_blob_t* blob = hb_face_reference_blob(cut);
            unsigned length = 0;
            const char* data = hb_blob_get_data(blob, &length);
            result.assign(data, length);
            hb_blob_destroy(blob);
            hb_face_destroy(cut);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    // An empty result stands for a failure in either step above. The export stops, as the pages
    // already name these glyphs.
    if (result.empty())
        throw ReportError(rerr::ExportFile, QString("The font %1 could not be embedded in the PDF.")
                                                .arg(QString::fromStdString(f.name)));
    return result;
}

// Six capitals naming the subset, the same for the same glyphs.
std::string subsetTag(const FontFile& f) {
    quint32 h = 2166136261u;
    for (size_t g = 0; g < f.used.size(); ++g)
        if (f.used[g])
            h = (h ^ quint32(g)) * 16777619u;
    std::string tag;
    // Takes the hash as digits to base 26, the lowest first: a hash of 27 would give "BBAAAA". The
    // glyphs go into it in ascending order, so the order of drawing has no influence.
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + h % 26);
        h /= 26;
    }
    return tag + "+";
}

// The map from glyph number to character that lets a viewer search and copy the text. Glyph 36
// showing "A" becomes <0024> <0041>; a character beyond 16 bits gets two UTF-16 units on the
// right.
std::string toUnicodeMap(const FontFile& f) {
    std::string m = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<size_t> mapped;
    for (size_t g = 0; g < f.unicode.size(); ++g)
        if (f.used[g] && f.unicode[g] != 0)
            mapped.push_back(g);
    // A block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
    for (size_t i = 0; i < mapped.size(); i += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - i);
        m += std::to_string(n) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            m += '<';
            appendHex4(m, quint32(mapped[k]));
            m += "> <";
            const char32_t c = f.unicode[mapped[k]];
            const QString s = QString::fromUcs4(&c, 1);
            for (QChar u : s)
                appendHex4(m, u.unicode());
            m += ">\n";
        }
        m += "endbfchar\n";
    }
    m += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return m;
}

} // namespace

namespace {

// Widths in thousandths of the font's size, runs of neighbours together.
std::string cidWidths(const Font& font) {
    std::string widths;
    for (size_t g = 0; g < font.width.size();) {
        if (std::isnan(font.width[g])) {
            ++g;
            continue;
        }
        widths += std::to_string(g) + " [";
        for (; g < font.width.size() && !std::isnan(font.width[g]); ++g) {
            appendNumber(widths, font.width[g] * 1000 / font.size);
            widths += ' ';
        }
        widths += "] ";
    }
    return widths;
}

} // namespace

// All drawing must be over, waiting texts included, because the subset is final once written. Sets
// descriptor and toUnicode, which writeFont() refers to for every size.
std::string PdfWriter::Impl::writeFontFile(FontFile& f) {
    const std::string program = subset(f);
    const std::string baseName = subsetTag(f) + f.name;
    const int file = newObject();
    // Length1 is the length of the program before compression; stream() adds the packed one.
    stream(file, "/Length1 " + std::to_string(program.size()), program);
    const QByteArray head = f.raw.fontTable("head");
    // The head table holds the design units per em at byte 18 and the bounding box from byte 36.
    // PDF wants thousandths of an em, so a signed -200 of 2048 becomes -98. Without the table 1000
    // is taken, which also avoids a division by zero.
    const qreal em = be16(head, 18) > 0 ? be16(head, 18) : 1000;
    const auto design = [&](int at) {
        return std::to_string(int(std::lround(qint16(be16(head, at)) * 1000 / em)));
    };
    const qreal px = f.raw.pixelSize() > 0 ? f.raw.pixelSize() : 1;
    f.descriptor = newObject();
    object(f.descriptor,
           "<</Type /FontDescriptor /FontName /" + baseName + " /Flags 32 /FontBBox [" +
               design(36) + " " + design(38) + " " + design(40) + " " + design(42) +
               "] /ItalicAngle 0 /Ascent " +
               std::to_string(std::lround(f.raw.ascent() * 1000 / px)) + " /Descent " +
               std::to_string(-std::lround(f.raw.descent() * 1000 / px)) + " /CapHeight " +
               std::to_string(std::lround(f.raw.capHeight() * 1000 / px)) +
               " /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R>>");
    f.toUnicode = newObject();
    stream(f.toUnicode, "", toUnicodeMap(f));
    return baseName;
}

// Writes two objects: the inner font with the widths of this size, and the composite font around
// it, which the pages select. Sizes of one program share its descriptor, character map and name,
// so another size costs only these two.
void PdfWriter::Impl::writeFont(Font& font, const FontFile& f, const std::string& base) {
    const int cid = newObject();
    object(cid, "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + base +
                    " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement "
                    "0>> /FontDescriptor " +
                    std::to_string(f.descriptor) + " 0 R /CIDToGIDMap /Identity /W [" +
                    cidWidths(font) + "]>>");
    font.object = newObject();
    object(font.object, "<</Type /Font /Subtype /Type0 /BaseFont /" + base +
                            " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) +
                            " 0 R] /ToUnicode " + std::to_string(f.toUnicode) + " 0 R>>");
}

// Must be the last thing written: the table lists the position of every object, so all of them
// have to be out by now.
void PdfWriter::Impl::writeTrailer() {
    std::string kids;
    for (int p : pages)
        kids += std::to_string(p) + " 0 R ";
    object(pagesObject,
           "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + ">>");
    object(catalogObject, "<</Type /Catalog /Pages 2 0 R>>");
    object(infoObject,
           "<</Title " + pdfTextString(title) + " /Creator " + pdfTextString("Dalvoria") +
               " /Producer " + pdfTextString("Dalvoria") + " /CreationDate (D:" +
               QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss").toStdString() + "Z)>>");
    // Taken before the table is written, as startxref must point at its first byte.
    const qint64 xref = written;
    std::string table = "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    char entry[24];
    for (size_t i = 1; i < offsets.size(); ++i) {
        // Entries have a fixed length of 20 bytes, the blank before the line break included,
        // because readers jump to an entry by its number.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", (long long)offsets[i]);
        table += entry;
    }
    table += "trailer\n<</Size " + std::to_string(offsets.size()) +
             " /Root 1 0 R /Info 4 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    write(table);
}

void PdfWriter::finish() {
    // Ends a page left open. A report without any page gets one blank page, so the count shown is
    // at least 1.
    if (d->pageOpen || d->pages.empty())
        endPage();
    // The page count is known: each waiting page's texts, as the page
    // would have drawn them.
    const QString count = QString::number(d->pages.size());
    // Texts of one page are neighbours in the list, as they were added page by page, so each turn
    // gathers one stream. This comes before the fonts because the digits drawn here may be glyphs
    // no page has used yet.
    for (size_t i = 0; i < d->later.size();) {
        const int stream = d->later[i].stream;
        // Clears what the last page left in the strings; text() then finds the page open and adds
        // to it.
        d->openPage();
        for (; i < d->later.size() && d->later[i].stream == stream; ++i) {
            const Impl::Later& l = d->later[i];
            const QString s = l.before + count;
            text(*l.face, l.right - l.face->width(s), l.baseline, s);
        }
        // A few dozen bytes: not worth compressing.
        const std::string content = d->content();
        d->beginObject(stream);
        d->write("<</Length " + std::to_string(content.size()) + ">>\nstream\n");
        d->write(content);
        d->write("\nendstream\nendobj\n");
        d->pageOpen = false;
    }
    d->later.clear();
    // Fonts: each program once (a descriptor with the subset and the map to
    // the characters), each size its own widths.
    std::vector<std::string> baseNames(d->files.size());
    for (size_t i = 0; i < d->files.size(); ++i) {
        FontFile& f = d->files[i];
        // A font can be registered without any of its glyphs being shown, for instance when every
        // character came from a substitute.
        if (std::any_of(f.used.begin(), f.used.end(), [](bool u) { return u; }))
            baseNames[i] = d->writeFontFile(f);
    }
    std::string resources = "<</ProcSet [/PDF /Text] /Font <<";
    for (Font& font : d->fonts) {
        const FontFile& f = d->files[size_t(font.file)];
        if (f.descriptor == 0)
            continue;
        d->writeFont(font, f, baseNames[size_t(font.file)]);
        resources += " /" + font.resource + " " + std::to_string(font.object) + " 0 R";
    }
    resources += ">>>>";
    // Every page has named this object since it was written; the fonts it lists are known only
    // now.
    d->object(resourcesObject, resources);
    d->writeTrailer();
}

} // namespace dalvoria::reports

#include "XlsWorkbook.h"

#include "CompoundFile.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace dalvoria::reports {

namespace {

// Record numbers of BIFF5.
constexpr quint16 recBof = 0x0809;
constexpr quint16 recEof = 0x000A;
constexpr quint16 recCodepage = 0x0042;
constexpr quint16 recWindow1 = 0x003D;
constexpr quint16 recFont = 0x0031;
constexpr quint16 recFormat = 0x041E;
constexpr quint16 recXf = 0x00E0;
constexpr quint16 recStyle = 0x0293;
constexpr quint16 recBoundsheet = 0x0085;
constexpr quint16 recIndex = 0x020B;
constexpr quint16 recDimensions = 0x0200;
constexpr quint16 recColinfo = 0x007D;
constexpr quint16 recLabel = 0x0204;
constexpr quint16 recNumber = 0x0203;
constexpr quint16 recBoolerr = 0x0205;
constexpr quint16 recWindow2 = 0x023E;

// Our cell formats: indexes from 164 on are a workbook's own.
constexpr quint16 fmtDate = 164;
constexpr quint16 fmtTime = 165;
constexpr quint16 fmtMoney = 166;

// Cell XFs after the 16 standard ones.
constexpr quint16 xfGeneral = 15;
constexpr quint16 xfDate = 16;
constexpr quint16 xfTime = 17;
constexpr quint16 xfMoney = 18;
constexpr quint16 xfHeader = 19;

// A growing sequence of records, each made of a 16-bit type, a 16-bit body length and the body.
class Records {
public:
    QByteArray bytes;

    void add(quint16 type, const QByteArray& body) {
        put16(type);
        // The length field has 16 bits, so a body must stay below 65,536 bytes. The bodies built
        // here are far shorter because cell texts and captions are cut at 255 characters.
        put16(quint16(body.size()));
        bytes += body;
    }
    void put16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
};

// Builds one record body by chained calls, all values little-endian. The chain returns a reference
// to a temporary, so callers copy out b within the same expression.
class Body {
public:
    QByteArray b;
    Body& u8(quint8 v) {
        b.append(char(v));
        return *this;
    }
    Body& u16(quint16 v) {
        char x[2];
        qToLittleEndian(v, x);
        b.append(x, 2);
        return *this;
    }
    Body& u32(quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
        return *this;
    }
    Body& f64(double v) {
        quint64 bits;
        // The bit pattern is copied into an integer so that the eight bytes can be put in
        // little-endian order on any host.
        std::memcpy(&bits, &v, 8);
        char x[8];
        qToLittleEndian(bits, x);
        b.append(x, 8);
        return *this;
    }
    Body& str8(const QByteArray& s) {
        // The length takes one byte, so s may have at most 255 bytes; sheet names, format strings
        // and the font name are well below that.
        u8(quint8(s.size()));
        b += s;
        return *this;
    }
    Body& str16(const QByteArray& s) {
        u16(quint16(s.size()));
        b += s;
        return *this;
    }
};

QByteArray bof(quint16 kind) {
    // kind says which part of the stream begins here: 0x0005 for the globals, 0x0010 for a sheet.
    return Body().u16(0x0500).u16(kind).u16(0x0DBB).u16(0x07C9).b;
}

QByteArray font(bool bold) {
    return Body()
        .u16(200)              // 10 points in twentieths
        .u16(0)                // no italic, strike-out, outline or shadow
        .u16(0x7FFF)           // the window's text colour
        .u16(bold ? 700 : 400) // weight
        .u16(0)                // no super- or subscript
        .u8(0)                 // no underline
        .u8(0)                 // family: don't care
        .u8(0)                 // character set: ANSI
        .u8(0)
        .str8("Arial")
        .b;
}

QByteArray xf(quint16 fontIndex, quint16 format, bool style, quint8 usedAttributes) {
    // Style XFs have no parent (0xFFF); cell XFs take the Normal style (0).
    const quint16 typeAndParent = style ? quint16(0xFFF5) : quint16(0x0001);
    // The attribute flags sit above two low bits, hence the shift: 0x3D is stored as 0xF4. In the
    // calls below, 0x01 marks an own number format and 0x02 an own font.
    return Body()
        .u16(fontIndex)
        .u16(format)
        .u16(typeAndParent)
        .u8(0x20) // general alignment, bottom
        .u8(quint8(usedAttributes << 2))
        .u32(0x000020C0) // pattern colours: window text on window background, no fill
        .u32(0)          // no borders
        .b;
}

} // namespace

XlsWorkbook::XlsWorkbook(QString sheetName) : sheetName_(std::move(sheetName)) {}

void XlsWorkbook::setColumns(const QStringList& captions, const std::vector<int>& widths) {
    // Captions past the column limit are dropped. widths may be shorter or longer than the
    // captions; sheet() uses a width only where a column has one.
    captions_ = captions.mid(0, maxColumns);
    widths_ = widths;
}

void XlsWorkbook::addRow(std::vector<XlsValue> row) {
    // Rows are cut at 256 values; shorter rows are kept as they are and simply leave cells empty
    // at the right.
    if (int(row.size()) > maxColumns)
        row.resize(maxColumns);
    rows_.push_back(std::move(row));
}

double XlsWorkbook::dateSerial(const QDate& d) {
    // Counting from 1899-12-30 gives 61 for 1900-03-01, which agrees with a date system that
    // counts a 29 February 1900.
    return double(QDate(1899, 12, 30).daysTo(d));
}

namespace {

// The code page 1252 byte of u, or 0 when it has none.
char codePage1252(char32_t u) {
    // The 0x80-0x9F block of code page 1252; 0 where it has no character.
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if ((u >= 0x01 && u < 0x80) || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i)
        if (high[i] && high[i] == u)
            return char(0x80 + i);
    return 0;
}

// The nearest Latin letters of a letter code page 1252 lacks: its base
// letter without accents (ī as i), or a like-looking sign (ʻ as '); "?" when
// there is none.
QByteArray folded1252(char32_t u) {
    static const std::pair<char32_t, const char*> alike[] = {
        {0x02BB, "'"},  {0x02BC, "'"},  {0x02BD, "'"}, {0x02B9, "'"},  {0x2032, "'"},
        {0x02BA, "\""}, {0x2033, "\""}, {0x0141, "L"}, {0x0142, "l"},  {0x0110, "D"},
        {0x0111, "d"},  {0x0126, "H"},  {0x0127, "h"}, {0x0131, "i"},  {0x0138, "k"},
        {0x013F, "L"},  {0x0140, "l"},  {0x0166, "T"}, {0x0167, "t"},  {0x0132, "IJ"},
        {0x0133, "ij"}, {0x014A, "N"},  {0x014B, "n"}, {0x0149, "'n"}, {0x0192, "f"},
        {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"}, {0x2212, "-"},  {0x00A0, " "}};
    for (const auto& [from, to] : alike)
        if (from == u)
            return to;
    const QString decomposed = QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_KD);
    QByteArray out;
    for (const char32_t d : decomposed.toUcs4()) {
        if (QChar::category(d) == QChar::Mark_NonSpacing)
            continue;
        const char c = codePage1252(d);
        if (!c)
            return "?";
        out.append(c);
    }
    return out.isEmpty() ? QByteArray("?") : out;
}

} // namespace

QByteArray XlsWorkbook::toCodePage1252(const QString& text, int* folded) {
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t u : text.toUcs4()) {
        if (const char c = codePage1252(u); c || u == 0) {
            out.append(c);
            continue;
        }
        out.append(folded1252(u));
        if (folded)
            ++*folded;
    }
    return out;
}

namespace {

// One cell's record; an empty cell, or a date or time that is not valid, has none.
void addCell(Records& r, quint16 row, quint16 col, const XlsValue& v, int* folded) {
    switch (v.kind) {
    case XlsValue::Empty:
        break;
    case XlsValue::Text:
        r.add(recLabel, Body()
                            .u16(row)
                            .u16(col)
                            .u16(xfGeneral)
                            .str16(XlsWorkbook::toCodePage1252(
                                       v.text.left(XlsWorkbook::maxTextLength), folded)
                                       .left(XlsWorkbook::maxTextLength))
                            .b);
        break;
    case XlsValue::Number:
        r.add(recNumber, Body().u16(row).u16(col).u16(xfGeneral).f64(v.number).b);
        break;
    case XlsValue::Money:
        r.add(recNumber, Body().u16(row).u16(col).u16(xfMoney).f64(v.number).b);
        break;
    case XlsValue::Date:
        if (v.date.isValid())
            r.add(recNumber,
                  Body().u16(row).u16(col).u16(xfDate).f64(XlsWorkbook::dateSerial(v.date)).b);
        break;
    case XlsValue::Time:
        if (v.time.isValid())
            r.add(recNumber, Body()
                                 .u16(row)
                                 .u16(col)
                                 .u16(xfTime)
                                 .f64(v.time.msecsSinceStartOfDay() / 86400000.0)
                                 .b);
        break;
    case XlsValue::Boolean:
        r.add(recBoolerr, Body().u16(row).u16(col).u16(xfGeneral).u8(v.boolean ? 1 : 0).u8(0).b);
        break;
    }
}

// The workbook's globals up to the BOUNDSHEET records: code page, window,
// fonts, formats, XFs and the Normal style.
Records globals() {
    Records g;
    g.add(recBof, bof(0x0005));
    g.add(recCodepage, Body().u16(1252).b);
    g.add(
        recWindow1,
        Body().u16(360).u16(270).u16(14940).u16(9150).u16(0x0038).u16(0).u16(0).u16(1).u16(600).b);
    // Four fonts: indexes 0-3 (a workbook has no font 4); font 1 is bold.
    g.add(recFont, font(false));
    g.add(recFont, font(true));
    g.add(recFont, font(false));
    g.add(recFont, font(false));
    g.add(recFormat, Body().u16(fmtDate).str8("m/d/yyyy").b);
    g.add(recFormat, Body().u16(fmtTime).str8("h:mm AM/PM").b);
    // Shows 1234.5 as $1,234.50 and -5 as ($5.00). The dollar sign is fixed here and does not
    // follow the display locale.
    g.add(recFormat, Body().u16(fmtMoney).str8("\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)").b);
    // The 16 standard XFs: Normal, 14 further style XFs, the default cell XF.
    g.add(recXf, xf(0, 0, true, 0));
    for (int i = 1; i <= 14; ++i)
        g.add(recXf, xf(i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0, true, 0x3D));
    // XF 15, the default for cells. The four after it must come in the order date, time, money,
    // header to match their constants.
    g.add(recXf, xf(0, 0, false, 0));
    g.add(recXf, xf(0, fmtDate, false, 0x01));
    g.add(recXf, xf(0, fmtTime, false, 0x01));
    g.add(recXf, xf(0, fmtMoney, false, 0x01));
    g.add(recXf, xf(1, 0, false, 0x02));
    g.add(recStyle, Body().u16(0x8000).u8(0).u8(0xFF).b); // built-in Normal on XF 0
    return g;
}

} // namespace

QByteArray XlsWorkbook::sheet(int index, size_t first, size_t last) const {
    const int columns = std::max<int>(int(captions_.size()), 1);
    const int rowsHere = 1 + int(last - first);
    Records r;
    r.add(recBof, bof(0x0010));
    r.add(recIndex, Body().u32(0).u16(0).u16(quint16(rowsHere)).u32(0).b);
    for (int c = 0; c < columns; ++c) {
        int chars = c < int(widths_.size()) ? widths_[size_t(c)] : 0;
        if (c < captions_.size())
            chars = std::max<int>(chars, int(captions_[c].size()) + 1);
        chars = std::clamp(chars, 10, 100);
        r.add(recColinfo, Body()
                              .u16(quint16(c))
                              .u16(quint16(c))
                              .u16(quint16(chars * 256))
                              .u16(xfGeneral)
                              .u16(0)
                              .u8(0)
                              .b);
    }
    r.add(recDimensions,
          Body().u16(0).u16(quint16(rowsHere)).u16(0).u16(quint16(columns)).u16(0).b);
    for (int c = 0; c < captions_.size(); ++c)
        r.add(
            recLabel,
            Body()
                .u16(0)
                .u16(quint16(c))
                .u16(xfHeader)
                .str16(
                    toCodePage1252(captions_[c].left(maxTextLength), &folded_).left(maxTextLength))
                .b);
    for (size_t i = first; i < last; ++i) {
        const auto& values = rows_[i];
        for (size_t c = 0; c < values.size(); ++c)
            addCell(r, quint16(1 + (i - first)), quint16(c), values[c], &folded_);
    }
    // Gridlines, headers, zeros, default grid colour, outline symbols;
    // the first sheet is the selected and active one.
    const quint16 window2 = index == 0 ? 0x06B6 : 0x00B6;
    r.add(recWindow2, Body().u16(window2).u16(0).u16(0).u32(0).b);
    r.add(recEof, {});
    return r.bytes;
}

QByteArray XlsWorkbook::sheetName(int index, int sheets) const {
    QString name = sheetName_.left(31);
    // A base of 25 characters, a space and up to five digits stay within the 31 characters a sheet
    // name may have.
    if (sheets > 1)
        name = sheetName_.left(25) + " " + QString::number(index + 1);
    return toCodePage1252(name);
}

QByteArray XlsWorkbook::bookStream() const {
    folded_ = 0;
    const int dataRowsPerSheet = rowsPerSheet - 1;
    const int sheets =
        std::max<int>(1, (int(rows_.size()) + dataRowsPerSheet - 1) / dataRowsPerSheet);

    // Each sheet as its own records; BOUNDSHEET needs their offsets.
    std::vector<QByteArray> sheetBytes;
    for (int s = 0; s < sheets; ++s) {
        const size_t first = size_t(s) * size_t(dataRowsPerSheet);
        sheetBytes.push_back(
            sheet(s, first, std::min(rows_.size(), first + size_t(dataRowsPerSheet))));
    }

    Records g = globals();
    // BOUNDSHEET records carry the sheets' offsets in the stream, which
    // depend on their own length: compute them first.
    int boundsheetBytes = 0;
    for (int s = 0; s < sheets; ++s)
        boundsheetBytes += 4 + 4 + 1 + 1 + 1 + int(sheetName(s, sheets).size());
    quint32 offset = quint32(g.bytes.size() + boundsheetBytes + 4); // + the globals' EOF
    for (int s = 0; s < sheets; ++s) {
        g.add(recBoundsheet, Body().u32(offset).u8(0).u8(0).str8(sheetName(s, sheets)).b);
        offset += quint32(sheetBytes[size_t(s)].size());
    }
    g.add(recEof, {});

    QByteArray out = g.bytes;
    for (const auto& s : sheetBytes)
        out += s;
    if (out.size() < CompoundFile::miniStreamCutoff)
        out.append(QByteArray(CompoundFile::miniStreamCutoff - out.size(), '\0'));
    return out;
}

QByteArray XlsWorkbook::file() const {
    // BIFF5 readers look for the workbook under the stream name "Book", so the name is part of the
    // format.
    return CompoundFile::write("Book", bookStream());
}

} // namespace dalvoria::reports

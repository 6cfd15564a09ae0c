#pragma once

// An Excel 5.0 workbook (BIFF5) written by us: a header row of captions and
// one row per record, numbers as numbers, money as numbers in a currency
// format, dates and times as date serials in date and time formats, yes/no
// as booleans. Texts are stored in code page 1252, at most 255 characters.
// Rows beyond one sheet's 16,384 continue on further sheets, each with the
// header row again.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

namespace dalvoria::reports {

struct XlsValue {
    enum Kind { Empty, Text, Number, Money, Date, Time, Boolean };
    Kind kind = Empty;
    QString text;
    double number = 0; // Number and Money (in currency units)
    QDate date;
    QTime time;
    bool boolean = false;

    static XlsValue ofText(const QString& t) {
        XlsValue v;
        v.kind = Text;
        v.text = t;
        return v;
    }
    static XlsValue ofNumber(double d) {
        XlsValue v;
        v.kind = Number;
        v.number = d;
        return v;
    }
    static XlsValue ofMoney(double d) {
        XlsValue v;
        v.kind = Money;
        v.number = d;
        return v;
    }
    static XlsValue ofDate(const QDate& d) {
        XlsValue v;
        v.kind = Date;
        v.date = d;
        return v;
    }
    static XlsValue ofTime(const QTime& t) {
        XlsValue v;
        v.kind = Time;
        v.time = t;
        return v;
    }
    static XlsValue ofBoolean(bool b) {
        XlsValue v;
        v.kind = Boolean;
        v.boolean = b;
        return v;
    }
};

class XlsWorkbook {
public:
    static constexpr int rowsPerSheet = 16384;
    static constexpr int maxColumns = 256;
    static constexpr int maxTextLength = 255;

    explicit XlsWorkbook(QString sheetName = "Sheet1");

    // Captions of the header row; also the number of columns (at most 256).
    void setColumns(const QStringList& captions, const std::vector<int>& widthsInCharacters = {});
    void addRow(std::vector<XlsValue> row);
    int rowCount() const { return int(rows_.size()); }

    // The "Book" stream: globals and sheets, padded to at least 4,096 bytes.
    QByteArray bookStream() const;
    // The whole .xls file: the stream inside a compound document.
    QByteArray file() const;

    // Days since 1899-12-30, the serial the spreadsheet's 1900 date system uses.
    static double dateSerial(const QDate& d);
    // Text in code page 1252; a letter it lacks becomes its nearest Latin
    // letters (ī as i, ʻ as '), or '?' when it has none, counted in folded.
    static QByteArray toCodePage1252(const QString& text, int* folded = nullptr);
    // The letters folded so far by file() and bookStream().
    int foldedLetters() const { return folded_; }

private:
    // Sheet index (0 first) with the rows from first up to last.
    QByteArray sheet(int index, size_t first, size_t last) const;
    QByteArray sheetName(int index, int sheets) const;

    QString sheetName_;
    QStringList captions_;
    std::vector<int> widths_;
    std::vector<std::vector<XlsValue>> rows_;
    mutable int folded_ = 0;
};

} // namespace dalvoria::reports

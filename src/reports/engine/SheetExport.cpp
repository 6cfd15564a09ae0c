/*
 * Turns a table of typed cells into an XLSX or CSV file, and also makes cells from typed values,
 * sheet names and the warning for the Excel 5.0 export. A cell's kind decides both its CSV text
 * and its XLSX cell, while column widths are measured from the text the sheet will show. Both
 * writers hand writeOutputFile a callback that fills the target. CSV goes straight through it, but
 * a workbook is first built and closed as a temporary file in the same folder, then copied.
 * Failures while building the workbook are thrown as ReportError, so cleanup there relies on
 * destructors.
 */
#include "SheetExport.h"

#include "ReportError.h"
#include "ReportJob.h"
#include "ValueFormat.h"
#include "data/DbError.h"
#include "data/FileModes.h"
#include "data/Money.h"
#include "data/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <xlsxwriter.h>

namespace dalvoria::reports {

namespace {

// Absolute and with the platform's separators, so that a message names the file the way the user
// would look it up.
QString native(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

// A negative amount goes in parentheses without a minus sign: -1234.5 gives "($1,234.50)".
QString moneyText(double d) {
    // Grouped as the sheet's currency format shows it, for the widths.
    const QString grouped =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(std::abs(d), 'f', 2);
    return d < 0 ? "($" + grouped + ")" : "$" + grouped;
}

// How wide the sheet shows a value, in characters.
int shownWidth(const XlsValue& v) {
    switch (v.kind) {
    case XlsValue::Empty:
        return 0;
    case XlsValue::Text: {
        int widest = 0;
        // A text with line breaks is written wrapped, so its longest single line sets the width,
        // not its whole length.
        for (const QString& line : v.text.split(u'\n'))
            widest = std::max(widest, int(line.size()));
        return widest;
    }
    case XlsValue::Number:
        // Fifteen significant digits, as in the CSV, so that binary rounding noise does not widen
        // the column.
        return int(csvText(v).size());
    case XlsValue::Money:
        // One more for the blank that "_)" in the sheet's money format leaves after a positive
        // amount.
        return int(moneyText(v.number).size()) + 1;
    case XlsValue::Date:
        // The longest m/d/yyyy has two-digit months and days, ten characters in all.
        return 10;
    case XlsValue::Time:
        // "12:30 PM" is the longest form, eight characters.
        return 8;
    case XlsValue::Boolean:
        // The sheet shows TRUE or FALSE, not the "Yes" and "No" of the CSV, so five characters are
        // enough.
        return 5;
    }
    return 0;
}

// The longest text a cell holds.
constexpr qsizetype maxCellText = 32767;

// Never returns, so callers need no return after it. diskFull only chooses the error code; the
// reason in words comes from the caller.
[[noreturn]] void cannotWrite(const QString& path, const QString& why, bool diskFull = false) {
    throw ReportError(diskFull ? data::err::DiskFull : rerr::ExportFile,
                      QString("The export file '%1' cannot be written: %2. Nothing was written.")
                          .arg(native(path), why));
}

// Each call's result checked: a failure names the export and libxlsxwriter's words.
void check(lxw_error e, const QString& path) {
    if (e == LXW_NO_ERROR)
        return;
    // libxlsxwriter's codes do not tell a full disk apart, so errno is consulted, with a used-up
    // quota counted as full. It is read before any other call can change it.
    const bool full = errno == ENOSPC || errno == EDQUOT;
    cannotWrite(path, full ? QString("the disk is full") : QString::fromUtf8(lxw_strerror(e)),
                full);
}

// The temporary file libxlsxwriter writes, beside the target, removed
// whatever happens.
struct TemporaryFile {
    QString path;
    ~TemporaryFile() {
        // The path stays empty until the file has been created, so a failed creation removes
        // nothing.
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

// Removing characters can leave two blanks together, hence the second simplified(): "Tours /
// Guests" becomes "Tours Guests". Cutting at 31 can leave a blank at the end, hence trimmed().
// Apostrophes may stand inside a sheet name but not at its ends. The fallback is only shortened,
// so callers must pass one that is already a valid name.
QString sheetNameFor(const QString& title, const QString& fallback) {
    QString name;
    for (QChar c : title.simplified())
        if (!QStringView(u"[]:*?/\\").contains(c))
            name += c;
    name = name.simplified().left(31).trimmed();
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name.isEmpty() ? fallback.left(31) : name;
}

// The captions fix the number of columns; cells beyond them are not measured. A null rows pointer
// leaves the captions alone to decide.
std::vector<int> contentWidths(const SheetTable& table) {
    std::vector<int> widths;
    for (const QString& c : table.captions)
        widths.push_back(int(c.size()));
    if (table.rows)
        for (const auto& row : *table.rows)
            for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
                widths[c] = std::max(widths[c], shownWidth(row[c]));
    // Two characters of room, then the limits: a widest value of 3 gives 6, one of 10 gives 12,
    // and one of 200 gives 80.
    for (int& w : widths)
        w = std::clamp(w + 2, 6, 80);
    return widths;
}

// Uses the C locale throughout, so the user's regional settings cannot put a decimal comma or
// digit grouping into the file. An invalid date or time becomes an empty field.
QString csvText(const XlsValue& v) {
    switch (v.kind) {
    case XlsValue::Empty:
        return {};
    case XlsValue::Text:
        return v.text;
    case XlsValue::Number:
        // Fifteen digits hide binary noise, so 0.1 + 0.2 is written as 0.3. From 1e15 on, the
        // number takes the exponent form.
        return QLocale::c().toString(v.number, 'g', 15);
    case XlsValue::Money:
        return QLocale::c().toString(v.number, 'f', 2);
    case XlsValue::Date:
        return v.date.isValid() ? v.date.toString(Qt::ISODate) : QString();
    case XlsValue::Time:
        return v.time.isValid() ? v.time.toString("HH:mm:ss") : QString();
    case XlsValue::Boolean:
        return v.boolean ? "Yes" : "No";
    }
    return {};
}

// Inner quotes are doubled and the whole is then wrapped in quotes: 5" pipe, blue becomes "5""
// pipe, blue". Blanks at the ends are quoted because some readers would trim them.
QString csvField(const QString& text) {
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString t = text;
    t.replace(u'"', QLatin1String("\"\""));
    return u'"' + t + u'"';
}

void writeCsv(const QString& path, const SheetTable& table, const QString& dataDirectory) {
    writeOutputFile(
        path,
        [&](QIODevice& device) {
            // The byte order mark lets spreadsheet programs that guess the
            // code page read the file as UTF-8.
            device.write("\xEF\xBB\xBF");
            QStringList fields;
            for (const QString& c : table.captions)
                fields << csvField(c);
            device.write((fields.join(u',') + "\r\n").toUtf8());
            // A table without rows still yields a file with its header line.
            if (!table.rows)
                return;
            for (const auto& row : *table.rows) {
                fields.clear();
                for (const XlsValue& v : row)
                    fields << csvField(csvText(v));
                // Lines end in CR LF as RFC 4180 has it, whatever the platform.
                device.write((fields.join(u',') + "\r\n").toUtf8());
            }
        },
        dataDirectory);
}

void writeXlsx(const QString& path, const SheetTable& table, const QString& dataDirectory) {
    // Comes before the temporary file is made, so that a refused path leaves nothing behind in the
    // folder.
    prepareOutputPath(path, dataDirectory);
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // libxlsxwriter writes a file of its own: a private temporary one beside
    // the target, which the checked write path then puts in place whole.
    TemporaryFile temp;
    // The random part keeps two exports to the same target from sharing a temporary file, and the
    // leading dot hides it on Unix.
    const QString tempPath = QDir(folder).filePath(
        "." + info.fileName() + "." + QUuid::createUuid().toString(QUuid::Id128) + ".tmp");
    if (const int code = data::filemodes::createPrivateFile(tempPath)) {
        throw ReportError(code == ENOSPC ? data::err::DiskFull : rerr::ExportFile,
                          QString("The export file '%1' cannot be created: %2.")
                              .arg(native(path), data::writeFailureWords(code)));
    }
    // Set only now that the file exists and is ours; from here on each way out of the function
    // removes it.
    temp.path = tempPath;

    const QByteArray tempName = QFile::encodeName(tempPath);
    const QByteArray folderName = QFile::encodeName(folder);
    // A null rows pointer counts as no rows, which keeps the loop below from dereferencing it.
    const size_t rows = table.rows ? table.rows->size() : 0;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as written: memory stays flat
    options.tmpdir = const_cast<char*>(folderName.constData());
    // Only a file that may pass 4 GB needs the 64-bit zip records, which
    // some readers warn about.
    options.use_zip64 = rows * size_t(std::max<qsizetype>(1, table.captions.size())) > 20'000'000
                            ? LXW_TRUE
                            : LXW_FALSE;
    // Cleared so that an old ENOSPC from some earlier call is not taken for this one's failure.
    errno = 0;
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        cannotWrite(path, data::writeFailureWords(errno), errno == ENOSPC);
    // workbook_close frees the book whatever it returns.
    struct Closer {
        // Closes the book when an exception leaves the function early. It is declared after temp
        // and so destroyed before it: the book lets go of its file before that file is removed.
        lxw_workbook* book;
        ~Closer() {
            if (book)
                workbook_close(book);
        }
    } closer{book};

    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    lxw_format* money = workbook_add_format(book);
    // Negative amounts stand in parentheses, and "_)" leaves the width of one after positive
    // amounts so that the decimal points line up.
    format_set_num_format(money, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "m/d/yyyy");
    lxw_format* time = workbook_add_format(book);
    format_set_num_format(time, "h:mm AM/PM");
    lxw_format* wrapped = workbook_add_format(book);
    format_set_text_wrap(wrapped);
    if (!header || !money || !date || !time || !wrapped)
        cannotWrite(path, "the workbook's formats could not be made");

    const std::vector<int> widths = contentWidths(table);
    const QString base = sheetNameFor(table.title, "Sheet1");
    // Rounds up, with one sheet at least: no rows give 1 sheet, 1,048,575 rows still 1, and
    // 1,048,576 rows give 2, the second holding a single row.
    const size_t sheets = std::max<size_t>(1, (rows + xlsxRowsPerSheet - 1) / xlsxRowsPerSheet);
    for (size_t s = 0; s < sheets; ++s) {
        QString name = base;
        if (s > 0) {
            const QString more = QString(" (%1)").arg(s + 1);
            // The base is shortened to make room for the number, because sheet names must differ
            // and stay within 31: " (2)" takes 4, leaving 27 for the title.
            name = base.left(31 - more.size()) + more;
        }
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
        if (!sheet)
            cannotWrite(path, "the sheet '" + name + "' could not be made");
        for (int c = 0; c < int(widths.size()); ++c)
            check(
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)], nullptr),
                path);
        // Keeps the caption row in view while the rows scroll.
        worksheet_freeze_panes(sheet, 1, 0);
        for (int c = 0; c < table.captions.size(); ++c)
            check(worksheet_write_string(sheet, 0, lxw_col_t(c),
                                         table.captions[c].toUtf8().constData(), header),
                  path);
        const size_t first = s * xlsxRowsPerSheet;
        const size_t last = std::min(rows, first + xlsxRowsPerSheet);
        // Rows must be written from top to bottom: in constant memory mode a row is flushed to
        // disk once a later one begins and cannot be added to afterwards.
        for (size_t i = first; i < last; ++i) {
            const auto& row = (*table.rows)[i];
            // Row 0 holds the captions, so each sheet's records start at 1 and end at the latest
            // at 1,048,575, the last row index XLSX has.
            const lxw_row_t r = lxw_row_t(i - first + 1);
            for (size_t c = 0; c < row.size(); ++c) {
                const XlsValue& v = row[c];
                const lxw_col_t col = lxw_col_t(c);
                switch (v.kind) {
                case XlsValue::Empty:
                    break;
                case XlsValue::Text:
                    // The text is cut because libxlsxwriter refuses a longer one, and check would
                    // then fail the whole export. Line breaks show only in a cell with the
                    // wrapping format.
                    if (!v.text.isEmpty())
                        check(worksheet_write_string(sheet, r, col,
                                                     v.text.left(maxCellText).toUtf8().constData(),
                                                     v.text.contains(u'\n') ? wrapped : nullptr),
                              path);
                    break;
                case XlsValue::Number:
                    check(worksheet_write_number(sheet, r, col, v.number, nullptr), path);
                    break;
                case XlsValue::Money:
                    check(worksheet_write_number(sheet, r, col, v.number, money), path);
                    break;
                case XlsValue::Date:
                    if (v.date.isValid()) {
                        lxw_datetime d{
                            v.date.year(), uint8_t(v.date.month()), uint8_t(v.date.day()), 0, 0, 0};
                        check(worksheet_write_datetime(sheet, r, col, &d, date), path);
                    }
                    break;
                case XlsValue::Time:
                    if (v.time.isValid()) {
                        // With a zero date only the fraction of a day is stored: 1:30 PM becomes
                        // 0.5625.
                        lxw_datetime t{0,
                                       0,
                                       0,
                                       uint8_t(v.time.hour()),
                                       uint8_t(v.time.minute()),
                                       double(v.time.second())};
                        check(worksheet_write_datetime(sheet, r, col, &t, time), path);
                    }
                    break;
                case XlsValue::Boolean:
                    check(worksheet_write_boolean(sheet, r, col, v.boolean ? 1 : 0, nullptr), path);
                    break;
                }
            }
        }
    }
    // Closing assembles the zip file, so a full disk may first show here; errno has to be fresh
    // for check to tell.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    // Must come before check, which may throw: the book is already freed, and Closer would close
    // it a second time.
    closer.book = nullptr;
    check(closed, path);

    writeOutputFile(
        path,
        [&](QIODevice& device) {
            QFile in(tempPath);
            if (!in.open(QIODevice::ReadOnly))
                cannotWrite(path, in.errorString());
            QByteArray chunk;
            // Copies in pieces of 1 MiB so that memory stays flat. An empty read means either the
            // end or an error, which is why the error is checked after the loop.
            while (!(chunk = in.read(1 << 20)).isEmpty())
                if (device.write(chunk) != chunk.size())
                    return;
            if (in.error() != QFileDevice::NoError)
                cannotWrite(path, in.errorString());
        },
        dataDirectory);
}

XlsValue sheetValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    // Money is a registered type whose id is known only at run time, so it cannot be a case of the
    // switch. It is rounded to cents, so the cell holds no hidden fractions.
    if (v.userType() == qMetaTypeId<data::Money>())
        return XlsValue::ofMoney(v.value<data::Money>().roundedToCents().toDouble());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return XlsValue::ofBoolean(v.toBool());
    case QMetaType::QDate:
        return XlsValue::ofDate(v.toDate());
    case QMetaType::QTime:
        return XlsValue::ofTime(v.toTime());
    // All numbers become doubles, which hold whole numbers exactly up to 2^53.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return XlsValue::ofNumber(v.toDouble());
    default:
        return XlsValue::ofText(v.toString());
    }
}

// The ending is compared without regard to case, so "LIST.CSV" is a CSV too; any other name gets
// XLSX content.
void writeSheetFile(const QString& path, const SheetTable& table) {
    if (path.endsWith(".csv", Qt::CaseInsensitive))
        writeCsv(path, table);
    else
        writeXlsx(path, table);
}

QString excel5FoldWarning(int folded) {
    if (folded <= 0)
        return {};
    // Each arg() fills the lowest marker left, wherever it occurs, so the order of the calls
    // matters and one plural ending serves both places of %2. For 1 it reads "1 letter" and "it is
    // written", for 3 "3 letters" and "they are written".
    return QString("Excel 5.0 cannot hold %1 letter%2 of this report: %3 written as the nearest "
                   "Latin letter%2 (\u012B as i, \u02BB as '). The XLSX export keeps every letter.")
        .arg(folded)
        .arg(folded == 1 ? "" : "s")
        .arg(folded == 1 ? "it is" : "they are");
}

} // namespace dalvoria::reports

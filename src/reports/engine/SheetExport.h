#pragma once

// The modern spreadsheet and CSV exports of a table of typed cells (a
// report's records with its groups as columns, or a list window's rows):
// XLSX through libxlsxwriter, and RFC 4180 CSV in UTF-8. Both keep every
// letter, take any number of rows and are written whole or not at all
// through the program's one checked write path (data/WholeFile.h).

#include "XlsWorkbook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dalvoria::reports {

struct SheetTable {
    QString title; // names the sheet
    QStringList captions;
    const std::vector<std::vector<XlsValue>>* rows = nullptr;
};

// A sheet name from a title: without the characters a sheet name may not
// hold, at most 31 long; fallback when nothing is left.
QString sheetNameFor(const QString& title, const QString& fallback);

// Column widths in characters, from the captions and the widest value as
// the sheet shows it (at least 6, at most 80).
std::vector<int> contentWidths(const SheetTable& table);

// The cell as CSV text: numbers plainly with a point, money with two
// decimals, dates as yyyy-mm-dd and times as hh:mm:ss (read as dates and
// times by spreadsheet programs), yes/no as "Yes"/"No".
QString csvText(const XlsValue& v);
// One CSV field, quoted when it holds a comma, a quote, a line break or
// leading or trailing blanks.
QString csvField(const QString& text);

// XLSX rows per sheet after the header row; further rows continue on further
// sheets with the header again.
inline constexpr int xlsxRowsPerSheet = 1048575;

// Throw ReportError 20530 (3026 for a full disk) when the file cannot be
// written, and refuse the files of dataDirectory that writeOutputFile refuses.
void writeXlsx(const QString& path, const SheetTable& table, const QString& dataDirectory = {});
void writeCsv(const QString& path, const SheetTable& table, const QString& dataDirectory = {});

// A typed value (data::Money, a number, QDate, QTime, bool, text, null) as
// a cell.
XlsValue sheetValue(const QVariant& v);
// writeCsv for a name ending in ".csv", else writeXlsx.
void writeSheetFile(const QString& path, const SheetTable& table);

// Excel 5.0 cannot hold every letter: told when some were folded to their
// nearest Latin letters (or, for those with none, written as "?").
QString excel5FoldWarning(int folded);

} // namespace dalvoria::reports

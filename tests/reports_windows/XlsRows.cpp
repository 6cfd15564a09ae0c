/*
 * Runs a small Python script in a separate process to read a spreadsheet and turns its JSON output
 * into lists of strings. The rows of all sheets follow each other in one list, with nothing to
 * mark where a sheet begins.
 */
#include "XlsRows.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace dalvoria::test {

namespace {
// Dates lose their seconds, as in "2020-01-15 09:30"; the number 57.0 becomes "57" and 12.5 stays
// "12.5".
const char* script = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
rows = []
for sh in book.sheets():
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_DATE:
                t = xlrd.xldate_as_tuple(cell.value, book.datemode)
                row.append("%d-%02d-%02d %02d:%02d" % t[:5])
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(str(int(cell.value)) if cell.value == int(cell.value) else repr(cell.value))
            else:
                row.append(str(cell.value))
        rows.append(row)
json.dump(rows, sys.stdout)
)PY";
} // namespace

QList<QStringList> readXlsRows(const QString& path) {
    QProcess p;
    // Debian's interpreter: python3-xlrd installs for it.
    p.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
            {"-c", script, path});
    // Also false when the interpreter could not be started, so this message covers both that and a
    // run longer than a minute.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return {};
    }
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "xlrd refused " << path.toStdString() << ":\n"
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> out;
    for (const auto& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const auto& c : row.toArray())
            cells << c.toString();
        out << cells;
    }
    return out;
}

} // namespace dalvoria::test

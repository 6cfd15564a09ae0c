/*
 * Runs an embedded Python script over a workbook and turns its JSON output into a Qt object.
 * readXlsWithXlrd starts the interpreter that python() picks, hands it the script and the path,
 * waits for the exit and parses standard output. A timeout or a nonzero exit code records a test
 * failure and returns early with an empty object.
 */
#include "XlsReader.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace dalvoria::test {

namespace {

// formatting_info has to stay on: the number branch looks up each cell's format string through
// xf_list, which xlrd fills only then.
const char* script = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"biff": book.biff_version, "codepage": book.codepage, "sheets": []}
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_DATE:
                row.append({"t": "date", "v": list(xlrd.xldate_as_tuple(cell.value, book.datemode))})
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                row.append({"t": "number", "v": cell.value, "f": fmt})
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                row.append({"t": "text", "v": cell.value})
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                row.append({"t": "bool", "v": bool(cell.value)})
            elif cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append({"t": "empty"})
            else:
                row.append({"t": "other", "v": str(cell.value)})
        rows.append(row)
    out["sheets"].append({"name": sh.name, "rows": rows})
json.dump(out, sys.stdout)
)PY";

QString python() {
    // Debian's interpreter: python3-xlrd installs for it, not for others on the path.
    if (QFileInfo::exists("/usr/bin/python3"))
        return "/usr/bin/python3";
    return "python3";
}

} // namespace

QJsonObject readXlsWithXlrd(const QString& path) {
    QProcess p;
    p.start(python(), {"-c", script, path});
    // Also false when the interpreter could not be started, so that case ends here as well.
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << "python3 did not finish";
        return {};
    }
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "xlrd refused " << path.toStdString() << ":\n" << err.toStdString();
        return {};
    }
    // Warnings with exit code 0 fail the test, yet the parsed cells are still returned.
    EXPECT_TRUE(err.trimmed().isEmpty()) << "xlrd warned: " << err.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace dalvoria::test

// The XLSX and CSV exports of every report, read back by independent
// readers (openpyxl for the workbook, Python's csv module for the CSV,
// LibreOffice converting the workbook to CSV), and the Excel 5.0 fold.
#include "reports/engine/SheetExport.h"

#include "ReportFixture.h"
#include "TempDataDir.h"
#include "XlsReader.h"
#include "data/Database.h"
#include "data/SampleData.h"
#include "reports/ReportCommand.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dalvoria;
using namespace dalvoria::reports;

namespace {

// The name holds three letters outside code page 1252 (U+02BB, U+0101 and U+0141) and a comma, so
// one value tests both the encoding and the quoting of the CSV.
const QString guest = QString::fromUtf8("Kama\u02BB\u0101ina, \u0141ukasz");
const QString hotel = QString::fromUtf8("Waik\u012Bk\u012B Beach Hotel");

// Every workbook and CSV named, as JSON: per file its sheets (title, frozen
// cell, rows of [type, value, number format]) or its CSV rows.
const char* readerScript = R"PY(
import csv, datetime, json, sys, openpyxl
out = {}
for path in sys.argv[1:]:
    if path.endswith(".csv"):
        with open(path, newline="", encoding="utf-8-sig") as f:
            out[path] = {"rows": list(csv.reader(f, strict=True))}
        continue
    book = openpyxl.load_workbook(path, read_only=False)
    sheets = []
    for ws in book.worksheets:
        rows = []
        for row in ws.iter_rows():
            cells = []
            for c in row:
                v = c.value
                if isinstance(v, datetime.datetime):
                    t = "date"; v = v.isoformat()
                elif isinstance(v, datetime.time):
                    t = "time"; v = v.isoformat()
                elif isinstance(v, bool):
                    t = "bool"
                elif isinstance(v, (int, float)):
                    t = "number"; v = float(v)
                elif v is None:
                    t = "empty"; v = ""
                else:
                    t = "text"
                cells.append([t, v, c.number_format])
            rows.append(cells)
        widths = {k: d.width for k, d in ws.column_dimensions.items()}
        sheets.append({"title": ws.title, "freeze": ws.freeze_panes or "", "rows": rows,
                       "widths": widths})
    out[path] = {"sheets": sheets}
json.dump(out, sys.stdout)
)PY";

QString python() {
    // Debian's interpreter: python3-openpyxl installs for it.
    return QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// The result is keyed by the paths exactly as passed in, so callers must look files up with the
// same strings. A reader that fails or runs past five minutes records a test failure and gives an
// empty object, which makes the later lookups come back empty too.
QJsonObject readBack(const QStringList& files) {
    QProcess p;
    p.start(python(), QStringList{"-c", readerScript} + files);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        ADD_FAILURE() << "the reader failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// LibreOffice's CSV (UTF-8) of each workbook, in outDir, by one run.
bool convertWithLibreOffice(const QStringList& workbooks, const QString& outDir,
                            const QString& profile) {
    QProcess p;
    // A profile folder of its own keeps this run apart from the user's settings and from a
    // LibreOffice that is already open.
    p.start("soffice",
            QStringList{"-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", outDir} +
                workbooks);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        ADD_FAILURE() << "soffice failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// "$1,234.50", "($1.00)", "12": the number a footer shows.
double footerNumber(QString t) {
    // The sign is read before the brackets and the minus are stripped. "($1.00)" becomes "1.00"
    // and then -1, and "$1,234.50" becomes 1234.5. An empty text gives 0.
    const bool negative = t.contains(u'(') || t.startsWith(u'-');
    t.remove(QRegularExpression("[^0-9.]"));
    return negative ? -t.toDouble() : t.toDouble();
}

class SheetExports : public ::testing::Test {
protected:
    test::TempDataDir dir;

    void SetUp() override {
        // The sample is centred on the same day that run() gives to the reports that read a DAY,
        // so those reports have tours to list.
        data::SampleOptions o;
        o.reservations = 120;
        o.around = QDate(2026, 3, 10);
        o.spreadDays = 3;
        data::writeSampleData(o);
        // Letters beyond code page 1252 in a guest's and a hotel's name.
        QSqlQuery q(data::Database::connection());
        // The name goes to the lowest-numbered reservation that is not cancelled.
        q.prepare("UPDATE Res SET rName = ? WHERE rID = (SELECT MIN(rID) FROM Res WHERE "
                  "rDeleted = 0)");
        q.addBindValue(guest);
        ASSERT_TRUE(q.exec());
        // The hotel is looked up through that same reservation, so the renamed hotel is one that
        // the renamed guest stays at.
        q.prepare("UPDATE Hotel SET hName = ? WHERE hID = (SELECT rHotel FROM Res WHERE rID = "
                  "(SELECT MIN(rID) FROM Res WHERE rDeleted = 0))");
        q.addBindValue(hotel);
        ASSERT_TRUE(q.exec());
    }

    // Runs one report into one file and hands back what the job rendered. A failed run is recorded
    // with EXPECT and does not stop the test, so a caller must check the returned pointer before
    // using it.
    std::shared_ptr<const RenderedReport> run(const QString& report, ReportJob::FileFormat f,
                                              const QString& out, QString* warning = nullptr) {
        ReportJob job;
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile(report);
        // This comes after the data file and the report file are set, since it reads both from the
        // job to find the definition.
        test::setDayIfAsked(job, "3/10/2026");
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(f);
        job.setFilePath(out);
        const int n = job.run();
        EXPECT_EQ(n, 0) << report.toStdString() << ": " << job.lastErrorText().toStdString();
        if (warning)
            *warning = job.lastWarning();
        return job.lastReport();
    }
};

// Exports each built-in report three ways, then has Python read the workbooks and CSVs in one run
// and LibreOffice convert the workbooks in another. Only after that are the reports checked one by
// one, against the rendered report and against each other's files.
TEST_F(SheetExports, everyReportToXlsxAndCsvReadsBackWithItsTotalsAndItsLetters) {
    QTemporaryDir out;
    QStringList files;
    std::map<QString, std::shared_ptr<const RenderedReport>> reports;
    std::map<QString, bool> showsTheGuest;
    for (const QString& name : DefinitionReader::builtInNames()) {
        const QString base = QFileInfo(name).completeBaseName();
        reports[base] = run(name, ReportJob::FileFormat::Xlsx, out.filePath(base + ".xlsx"));
        run(name, ReportJob::FileFormat::Csv, out.filePath(base + ".csv"));
        run(name, ReportJob::FileFormat::Text, out.filePath(base + ".txt"));
        QFile text(out.filePath(base + ".txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // The text export decides what to expect: if the guest's name is in it, the workbook and
        // the CSV must hold the name too, and otherwise they must not.
        showsTheGuest[base] = QString::fromUtf8(text.readAll()).contains(guest);
        files << out.filePath(base + ".xlsx") << out.filePath(base + ".csv");
    }
    // Without a lower bound, a short or empty list of reports would let the loops below pass
    // without checking anything.
    ASSERT_GE(reports.size(), size_t(25));
    const QJsonObject back = readBack(files);
    QStringList workbooks = files.filter(".xlsx");
    QTemporaryDir office;
    ASSERT_TRUE(convertWithLibreOffice(workbooks, office.filePath("csv"), office.filePath("p")));

    int guestsSeen = 0;
    int sumsChecked = 0;
    for (const auto& [base, report] : reports) {
        SCOPED_TRACE(base.toStdString());
        ASSERT_TRUE(report);
        const QJsonObject book = back[out.filePath(base + ".xlsx")].toObject();
        const QJsonArray sheets = book["sheets"].toArray();
        ASSERT_EQ(sheets.size(), 1);
        const QJsonObject sheet = sheets[0].toObject();
        EXPECT_EQ(sheet["title"].toString(), sheetNameFor(report->title(), base));
        EXPECT_EQ(sheet["freeze"].toString(), "A2");
        const QJsonArray rows = sheet["rows"].toArray();
        ASSERT_GE(rows.size(), 1);
        // One header row: the report's groups, then its columns.
        QStringList header;
        for (const auto& c : rows[0].toArray())
            header << c.toArray()[1].toString();
        EXPECT_EQ(header, report->xlsCaptions);
        EXPECT_FALSE(sheet["widths"].toObject().isEmpty());

        // Every sum in the report's grand total foots with its column.
        const ReportDefinition& def = report->definition;
        // A sheet row starts with the group values, so a column's cell sits after them. With 7
        // captions and 5 columns the offset is 2, and column 0 is cell 2.
        const qsizetype offset = report->xlsCaptions.size() - qsizetype(def.columns.size());
        // The last ReportFooter line found is taken as the grand total. A report without one
        // leaves this null, and the loop below then does nothing.
        const ReportLine* grand = nullptr;
        for (const ReportLine& l : report->lines)
            if (l.kind == ReportLine::ReportFooter)
                grand = &l;
        for (size_t c = 0; grand && c < def.columns.size(); ++c) {
            const ColumnDef& col = def.columns[c];
            // Adding up the cells matches the footer only for a plain sum over detail rows, so
            // other totals, columns with oncePer and reports without detail are passed over.
            if (col.total != TotalKind::Sum || col.oncePer || !def.showDetail)
                continue;
            double sum = 0;
            bool typedRight = true;
            // Row 0 is the header, so the adding starts at row 1.
            for (qsizetype r = 1; r < rows.size(); ++r) {
                const QJsonArray cell = rows[r].toArray()[offset + qsizetype(c)].toArray();
                // Numbers are added, and empty cells count as nothing. Any other type, such as an
                // amount written as text, fails the column, as does a currency cell whose number
                // format has no dollar sign.
                if (cell[0].toString() == "number") {
                    sum += cell[1].toDouble();
                    if (col.format == ColumnFormat::Currency)
                        typedRight = typedRight && cell[2].toString().contains("$");
                } else if (cell[0].toString() != "empty") {
                    typedRight = false;
                }
            }
            EXPECT_TRUE(typedRight) << col.caption.toStdString();
            // The footer is read from its printed text while the cells come back as doubles, so
            // the comparison leaves room for binary rounding.
            EXPECT_NEAR(sum, footerNumber(grand->cells[qsizetype(c)]), 0.001)
                << col.caption.toStdString();
            ++sumsChecked;
        }
        // Dates and times are dates and times.
        for (size_t c = 0; c < def.columns.size() && rows.size() > 1; ++c) {
            const ColumnFormat f = def.columns[c].format;
            if (f != ColumnFormat::Date && f != ColumnFormat::Time)
                continue;
            const QJsonArray cell = rows[1].toArray()[offset + qsizetype(c)].toArray();
            if (cell[0].toString() != "empty") {
                EXPECT_EQ(cell[0].toString(), f == ColumnFormat::Date ? "date" : "time")
                    << def.columns[c].caption.toStdString();
            }
        }

        // The CSV holds the same cells; LibreOffice reads the workbook alike.
        const QJsonArray csv = back[out.filePath(base + ".csv")].toObject()["rows"].toArray();
        ASSERT_EQ(csv.size(), rows.size());
        QFile office_csv(office.filePath("csv/" + base + ".csv"));
        ASSERT_TRUE(office_csv.open(QIODevice::ReadOnly));
        const QString officeText = QString::fromUtf8(office_csv.readAll());
        // The last line may end without a newline, and a line break inside a quoted cell adds one,
        // so 10 rows need at least 9 newlines and may have more.
        EXPECT_EQ(officeText.count(u'\n') >= rows.size() - 1, true);
        bool xlsxHasGuest = false, csvHasGuest = false;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonArray x = rows[r].toArray();
            const QJsonArray v = csv[r].toArray();
            // Rows must be equally long before the cells are compared by index.
            ASSERT_EQ(v.size(), x.size());
            for (qsizetype c = 0; c < x.size(); ++c) {
                const QJsonArray cell = x[c].toArray();
                const QString type = cell[0].toString();
                // Text must match exactly, while numbers are parsed and compared with a tolerance,
                // since the two files may write the same value with different digits. Times and
                // empty cells are not compared here.
                if (type == "text") {
                    EXPECT_EQ(v[c].toString(), cell[1].toString());
                    xlsxHasGuest = xlsxHasGuest || cell[1].toString() == guest;
                    csvHasGuest = csvHasGuest || v[c].toString() == guest;
                } else if (type == "number") {
                    EXPECT_NEAR(v[c].toString().toDouble(), cell[1].toDouble(), 0.0001);
                } else if (type == "date") {
                    // The reader gives a date cell as an ISO date and time, such as
                    // 2026-03-10T00:00:00. Its first ten characters, 2026-03-10, are what the CSV
                    // must hold.
                    EXPECT_EQ(v[c].toString(), cell[1].toString().left(10));
                }
            }
        }
        // These compare in both directions, so a name that was lost fails and so does one that
        // turns up where the text export lacks it. LibreOffice's text is searched as a whole,
        // where the name stays in one piece even inside quotes.
        EXPECT_EQ(xlsxHasGuest, showsTheGuest[base]);
        EXPECT_EQ(csvHasGuest, showsTheGuest[base]);
        EXPECT_EQ(officeText.contains(guest), showsTheGuest[base]);
        guestsSeen += showsTheGuest[base] ? 1 : 0;
        if (base == "hList") {
            EXPECT_TRUE(officeText.contains(hotel));
        }
    }
    EXPECT_GT(guestsSeen, 5);   // the fixture's guest is in the reports that list guests
    EXPECT_GT(sumsChecked, 20); // money and pax sums of the sales and billing reports
}

// Follows the warning along two paths, the job's lastWarning and the command line's error stream,
// and checks that the file itself holds the folded name.
TEST_F(SheetExports, excel5FoldsLettersItCannotHoldAndSaysTheXlsxKeepsThem) {
    QTemporaryDir out;
    QString warning;
    run("hList.rpt", ReportJob::FileFormat::Excel5, out.filePath("h.xls"), &warning);
    EXPECT_TRUE(warning.contains("nearest Latin")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("XLSX export keeps")) << warning.toStdString();
    const QJsonObject book = test::readXlsWithXlrd(out.filePath("h.xls"));
    // Each U+012B in the hotel's name has become a plain i in the stored cell.
    EXPECT_TRUE(QJsonDocument(book).toJson().contains("Waikiki Beach Hotel"));

    // The command line says it too; an XLSX run says nothing.
    QString o, e;
    QTextStream os(&o), es(&e);
    EXPECT_EQ(runReportCommand(
                  {"hList.rpt", "--data-dir", dir.path(), "--xls", out.filePath("c.xls")}, os, es),
              0);
    EXPECT_TRUE(e.contains("XLSX export keeps")) << e.toStdString();
    // The error text is emptied between the runs, or the warning of the first would still be found
    // after the second.
    e.clear();
    EXPECT_EQ(
        runReportCommand({"hList.rpt", "--data-dir", dir.path(), "--xlsx", out.filePath("c.xlsx")},
                         os, es),
        0);
    EXPECT_FALSE(e.contains("XLSX export keeps")) << e.toStdString();
}

TEST(Excel5Fold, lettersBecomeTheirNearestLatinLetters) {
    // The folded count covers the letters that had to change, not those outside ASCII. In the
    // guest's name three change, giving "Kama'aina, Lukasz" and 3, while the accented e and the
    // euro sign have bytes in code page 1252 and count 0. The literal "\x80" "5" is split because
    // a hex escape would otherwise take the 5 as one more digit.
    const struct {
        const char* in;
        QByteArray out;
        int folded;
    } cases[] = {
        {"Waik\u012Bk\u012B", "Waikiki", 2},
        {"Kama\u02BB\u0101ina, \u0141ukasz", "Kama'aina, Lukasz", 3},
        {"Caf\u00E9 \u20AC5",
         "Caf\xE9 \x80"
         "5",
         0},                       // what the code page holds stays as it is
        {"\u6771\u4EAC", "??", 2}, // no Latin letter to fold to
        {"Dvo\u0159\u00E1k \u0150z", "Dvor\xE1k Oz", 2},
    };
    for (const auto& c : cases) {
        // Starts at 0 for each case, so no count carries over from the case before.
        int folded = 0;
        EXPECT_EQ(XlsWorkbook::toCodePage1252(QString::fromUtf8(c.in), &folded), c.out) << c.in;
        EXPECT_EQ(folded, c.folded) << c.in;
    }
}

TEST(SheetFiles, csvQuotesAsRfc4180AndTheXlsxIsPrivateAndWholeOrNothing) {
    // A comma, a quote or a line break puts the field in quotes, and a quote inside is doubled. A
    // plain field stays bare.
    EXPECT_EQ(csvField("plain"), "plain");
    EXPECT_EQ(csvField("Wright, John"), "\"Wright, John\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");

    QTemporaryDir d;
    // The table holds a pointer to these rows, so they must outlive both writeXlsx calls below.
    const std::vector<std::vector<XlsValue>> rows = {
        {XlsValue::ofText(guest), XlsValue::ofMoney(12.5), XlsValue::ofDate(QDate(2026, 3, 1))}};
    // Excel does not allow a colon or square brackets in a sheet name, so this title has to come
    // back as "Sales March".
    const SheetTable table{"Sales: [March]", {"Guest", "Total", "Date"}, &rows};
    const QString path = d.filePath("s.xlsx");
    writeXlsx(path, table);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden files are listed as well, so a leftover temporary file whose name starts with a dot
    // would show.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.xlsx"});
    const QJsonObject back = readBack({path});
    const QJsonObject sheet = back[path].toObject()["sheets"].toArray()[0].toObject();
    EXPECT_EQ(sheet["title"].toString(), "Sales March");

    // A target that cannot be written (a folder of that name) throws and
    // leaves no temporary file behind.
    ASSERT_TRUE(QDir(d.path()).mkdir("t.xlsx"));
    EXPECT_THROW(writeXlsx(d.filePath("t.xlsx"), table), ReportError);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.xlsx"});
}

} // namespace

// Filling reports from the database through a report job: the text, PDF,
// HTML and Excel outputs, pages, and the job's errors.
#include "ReportFixture.h"
#include "TestData.h"
#include "TestServer.h"
#include "XlsReader.h"
#include "data/Database.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QFile>
#include <QJsonArray>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

// Runs report jobs on a small set of January reservations and compares the text, PDF, HTML and
// Excel results with known values, once for each database engine. The fixture writes this
// definition into the data directory and prepares a job that is complete except for format and
// path, which runTo adds before it runs the job. Tests change single settings on that job or build
// fresh jobs for the error cases. For previews a recording presenter is installed in place of a
// window, and it must be taken out again because the installed presenter is shared by all jobs.
const char* everyFeature = R"(# Every feature of the format, on the January rows.
title: Every Feature
formula: STRINGFIELD
formula: AGENCY = 'All'
heading: {@STRINGFIELD}
heading: Agency: {@AGENCY}
from: Res2
join: Res on Res2.r2Link = Res.rID
left join: Agency on Res.rAgency = Agency.AID
sort: Res.rTourDate, Res.rID desc
group: Agency.AName
group header: Agency {Agency.AName}
group footer: Total for {Agency.AName}
column: Tour Date | Res.rTourDate | date | 10
column: Res # | Res.rID | number | 5 | count
column: Guest | Res.rName | text | 12
column: Time | Res2.r2Time | time | 8
column: Pax | Res2.r2Pax | number | 4 | sum
column: Total | Res2.r2Total | currency | 10 | sum
column: Cancelled | Res.rDeleted | yesno | 9
report footer: Total of {@AGENCY}
)";

// Of the eight reservations in the small set this leaves four: numbers 2, 3, 5 and 7.
const QString january = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2020,1,1) and "
                        "{Res.rTourDate} <= Date (2020,1,31)";

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison in the caller.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// On Tour.mdb and on a database on the test server alike.
class ReportOnJanuary : public ::testing::TestWithParam<dalvoria::test::Engine> {
protected:
    // The test parameter picks the engine; the job is pointed at Tour.mdb in this directory in
    // both cases.
    dalvoria::test::EngineDataDir dir{GetParam()};
    // Keeps its settings from one run to the next, so a test has to override only what it is
    // about.
    ReportJob job;

    void SetUp() override {
        givenJanuaryReservations();
        givenCompany("Dalvoria Sightseeing", "1 Harbor Road", "555-0100");
        // Written into the data directory, because the job below names the definition by its bare
        // file name.
        ASSERT_TRUE(writeFile(dir.file("every.rpt"), everyFeature));
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile("every.rpt");
        // Fixed, so that the "Printed:" line of the expected text does not depend on the day of
        // the run.
        job.setPrintDate(QDate(2020, 2, 3));
        job.setFormula(namedFormulaText("STRINGFIELD", "From 1/1/2020 To 1/31/2020"));
        job.setSelectionFormula(january);
        job.setDestination(ReportJob::Destination::File);
    }

    // Returns the path even when the run fails: a function with a return value cannot use the
    // fatal ASSERT macros, so the failure is recorded and the caller goes on.
    QString runTo(ReportJob::FileFormat format, const QString& name) {
        job.setFileFormat(format);
        job.setFilePath(dir.file(name));
        EXPECT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        return dir.file(name);
    }
};

TEST_P(ReportOnJanuary, textShowsHeaderGroupsDetailsAndTotals) {
    // The expected text has the groups in order of agency name, and within each the sort by date.
    // The totals add up by hand: 45.50 + 135.00 = 180.50 and 90.00 + 45.00 = 135.00, together
    // 315.50, with 4 + 3 = 7 pax.
    const QString text = readText(runTo(ReportJob::FileFormat::Text, "out.txt"));
    // Each column as wide as its caption and its widest value.
    const QString expected = "                  Dalvoria Sightseeing\n"
                             "                      1 Harbor Road\n"
                             "                     Phone: 555-0100\n"
                             "                      Every Feature\n"
                             "               From 1/1/2020 To 1/31/2020\n"
                             "                       Agency: All\n"
                             "Printed: 2/3/2020                             Page 1 of 1\n"
                             "Tour Date  Res #  Guest  Time     Pax    Total  Cancelled\n"
                             "Agency O'Hara Tours\n"
                             "1/15/2020      3  Cole   1:30 PM    1   $45.50  No\n"
                             "1/31/2020      5  Eady   9:00 AM    3  $135.00  No\n"
                             "Total for O'Hara Tours\n"
                             "               2                    4  $180.50\n"
                             "\n"
                             "Agency Sunset Travel\n"
                             "1/1/2020       2  Baker  9:00 AM    2   $90.00  No\n"
                             "1/15/2020      7  Gray   9:00 AM    1   $45.00  No\n"
                             "Total for Sunset Travel\n"
                             "               2                    3  $135.00\n"
                             "\n"
                             "Total of All\n"
                             "               4                    7  $315.50\n";
    // Compared as std::string so that a mismatch is printed as readable lines.
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST_P(ReportOnJanuary, pdfTextShowsTheHeadingAndTheTotals) {
    job.setReportFile("psba.rpt");
    // The apostrophe would end a quoted formula string early, so this also checks that
    // namedFormulaText carries it through unharmed.
    job.setFormula(namedFormulaText("STRINGFIELD", "From O'Hara's 1/1/2020 To 1/31/2020"));
    const QString pdf = runTo(ReportJob::FileFormat::Pdf, "psba.pdf");
    QProcess p;
    // The -layout option keeps the words of a line together, and the final "-" sends the text to
    // standard output. The test needs pdftotext on the path.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* shown :
         {"Dalvoria Sightseeing", "Pax Sales by Agency", "From O'Hara's 1/1/2020 To 1/31/2020",
          "Page 1 of 1", "O'Hara Tours", "Sunset Travel", "$180.50", "$135.00",
          "Total of all agencies", "$315.50"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
}

TEST_P(ReportOnJanuary, htmlHoldsTheReportWithItsTextEscaped) {
    // The heading holds markup characters, which must come out as visible text and not as a bold
    // element.
    job.setFormula(namedFormulaText("STRINGFIELD", "From <b>1/1</b> & on"));
    const QString html = readText(runTo(ReportJob::FileFormat::Html, "out.html"));
    for (const char* shown :
         {"<h1>Every Feature</h1>", "From &lt;b&gt;1/1&lt;/b&gt; &amp; on", "Agency O'Hara Tours",
          "<td class=\"n\">$45.50</td>", "Total of All", "$315.50"})
        EXPECT_TRUE(html.contains(shown)) << shown;
    EXPECT_FALSE(html.contains("<b>1/1</b>"));
}

TEST_P(ReportOnJanuary, excelHasAHeaderRowAndOneRowPerDetailLine) {
    const QJsonObject book = readXlsWithXlrd(runTo(ReportJob::FileFormat::Excel5, "every.xls"));
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book["biff"].toInt(), 50);
    const QJsonArray rows = book["sheets"].toArray()[0].toObject()["rows"].toArray();
    // One header row and four detail rows; the group and total lines of the text output have no
    // rows here.
    ASSERT_EQ(rows.size(), 5);
    // The agency, shown only in the group lines, is a column of its own,
    // the first: columns of the layout count from 0 after it.
    auto value = [&](int r, int c) { return rows[r].toArray()[c + 1].toObject().value("v"); };
    // Takes the same shifted column as value, so -1 reaches the agency in the sheet's first
    // column.
    auto type = [&](int r, int c) {
        return rows[r].toArray()[c + 1].toObject().value("t").toString();
    };
    const QStringList header = {"Agency Name", "Tour Date", "Res #", "Guest",
                                "Time",        "Pax",       "Total", "Cancelled"};
    // Here c counts sheet columns, while value counts layout columns, hence c - 1: header[0] is
    // read at -1, header[1] at 0.
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(value(0, c - 1).toString(), header[c]);
    // Dates and times are lists of year, month, day, hour, minute and second. A bare time has
    // zeros for its date, so 1:30 PM is 0, 0, 0, 13, 30, 0.
    struct Row {
        QJsonArray date;
        int id;
        const char* guest;
        QJsonArray time;
        int pax;
        double total;
    } expected[] = {
        {{2020, 1, 15, 0, 0, 0}, 3, "Cole", {0, 0, 0, 13, 30, 0}, 1, 45.5},
        {{2020, 1, 31, 0, 0, 0}, 5, "Eady", {0, 0, 0, 9, 0, 0}, 3, 135},
        {{2020, 1, 1, 0, 0, 0}, 2, "Baker", {0, 0, 0, 9, 0, 0}, 2, 90},
        {{2020, 1, 15, 0, 0, 0}, 7, "Gray", {0, 0, 0, 9, 0, 0}, 1, 45},
    };
    // The agency is repeated on every row, so each row can be read without the group line it stood
    // under.
    const char* agencies[] = {"O'Hara Tours", "O'Hara Tours", "Sunset Travel", "Sunset Travel"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int r = i + 1;
        EXPECT_EQ(value(r, -1).toString(), agencies[i]);
        EXPECT_EQ(type(r, 0), "date");
        EXPECT_EQ(value(r, 0), expected[i].date);
        EXPECT_EQ(type(r, 1), "number");
        EXPECT_EQ(value(r, 1).toDouble(), expected[i].id);
        EXPECT_EQ(value(r, 2).toString(), expected[i].guest);
        EXPECT_EQ(value(r, 3), expected[i].time);
        EXPECT_EQ(value(r, 4).toDouble(), expected[i].pax);
        // The amount must be a plain number that a sheet can add up, not text such as "$45.50".
        EXPECT_EQ(type(r, 5), "number");
        EXPECT_EQ(value(r, 5).toDouble(), expected[i].total);
        EXPECT_EQ(type(r, 6), "bool");
        EXPECT_EQ(value(r, 6).toBool(), false);
    }
}

TEST_P(ReportOnJanuary, manyLinesFillPagesEachWithItsHeader) {
    dalvoria::data::Database::transaction([] {
        // The numbers run from 100 to 249, clear of the small set. Every third reservation gets a
        // 2 where the others get a 1, so the new rows are spread unevenly, 50 to 100.
        for (int i = 0; i < 150; ++i) {
            givenReservation({100 + i, "2020-01-02", "2020-01-10", i % 3 == 0 ? 2 : 1, false,
                              QString("Guest %1").arg(i), 0});
            givenLine({100 + i, 100 + i, 1, 1, 1, 2, 450000, "10:00:00"});
        }
    });
    runTo(ReportJob::FileFormat::Text, "many.txt");
    // The report kept from the run above, so its page count can be held against the text file and
    // a PDF made from the same layout.
    const auto report = job.lastReport();
    ASSERT_TRUE(report);
    const int pages = report->pageCount();
    ASSERT_GE(pages, 3);
    const QByteArray pdf = ReportDocument::pdf(*report);
    // Counts page objects only: the character after "/Page" must not be an s, which leaves out the
    // "/Pages" node of the page tree.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")), pages);
    const QString text = readText(dir.file("many.txt"));
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QString("Page %1 of %2").arg(p).arg(pages))) << p;
    // Exactly one per page: more would mean a repeated header, fewer a page without one.
    EXPECT_EQ(text.count("Dalvoria Sightseeing"), pages);
    EXPECT_EQ(text.count("Every Feature"), pages);
    for (int p = 0; p < pages; ++p) {
        // pageEnd is one past the page's last line. A group header must not be that last line,
        // since it would be cut off from its details.
        const int last = report->pageEnd(p) - 1;
        EXPECT_NE(report->lines[size_t(last)].kind, ReportLine::GroupHeader) << "page " << p;
    }
    // 154 lines: the four of the small set and 150 more of 2 pax at $45.00.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(lines.size() - 2), "Total of All");
    // 4 + 150 = 154 lines, 7 + 150 * 2 = 307 pax and 315.50 + 150 * 90.00 = 13,815.50.
    EXPECT_EQ(lines.last().toStdString(), "             154                       307  $13,815.50");
}

// Stands in for the preview window: it keeps the report and placement it is handed and counts the
// calls, so a test can inspect them after the run.
class RecordingPresenter : public ReportPresenter {
public:
    std::shared_ptr<const RenderedReport> report;
    PreviewPlacement placement;
    int shown = 0;
    // The 0 returned here means success, and the run in the test below reports 0 as well.
    int preview(std::shared_ptr<const RenderedReport> r, const PreviewPlacement& p) override {
        report = std::move(r);
        placement = p;
        ++shown;
        return 0;
    }
};

TEST_P(ReportOnJanuary, previewGoesToTheInstalledWindowWithItsPlacement) {
    job.setDestination(ReportJob::Destination::Preview);
    // With no presenter installed, a preview run must fail with its own error number and not pass
    // silently.
    ReportPresenter::install(nullptr);
    EXPECT_EQ(job.run(), rerr::NoPreview);
    RecordingPresenter presenter;
    ReportPresenter::install(&presenter);
    job.setWindowLeft(25);
    job.setWindowTop(150);
    job.setWindowWidth(600);
    EXPECT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    // Taken out before the ASSERT below, which may leave the test early; the presenter is a local
    // object and must not stay installed after it is gone.
    ReportPresenter::install(nullptr);
    ASSERT_EQ(presenter.shown, 1);
    EXPECT_EQ(presenter.placement.left, 25);
    EXPECT_EQ(presenter.placement.top, 150);
    EXPECT_EQ(presenter.placement.width, 600);
    // No height was set, and it must arrive as unset and not as 0, so that the window can choose
    // its default.
    EXPECT_FALSE(presenter.placement.height.has_value());
    EXPECT_EQ(presenter.report->title(), "Every Feature");
    EXPECT_EQ(presenter.report->recordCount, 4);
}

TEST_P(ReportOnJanuary, settingsStayBetweenRunsAndAFormulaIsReplacedByName) {
    runTo(ReportJob::FileFormat::Text, "first.txt");
    // The name is in lower case and still has to replace STRINGFIELD, because formula names are
    // matched without regard to case.
    job.setFormula("stringfield=  'Second'");
    job.setSelectionFormula("{Res.rID} = 5");
    // Run directly and not through runTo, to show that format and path are still those of the
    // first run; first.txt is overwritten.
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    EXPECT_EQ(job.formulas().size(), 1);
    const QString text = readText(dir.file("first.txt"));
    EXPECT_TRUE(text.contains("Second"));
    EXPECT_FALSE(text.contains("From 1/1/2020"));
    EXPECT_TRUE(text.contains("Eady"));
    // The new selection replaces the January one. Cole, reservation 3, was in the first output and
    // must be gone.
    EXPECT_FALSE(text.contains("Cole"));
    EXPECT_EQ(job.lastReport()->recordCount, 1);
    EXPECT_EQ(job.reportFile(), "every.rpt");
}

TEST_P(ReportOnJanuary, eachFailureGivesItsNumberAndADescription) {
    QFile blocker(dir.file("afile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile bad(dir.file("broken.rpt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("from: Res\ncolumn: X | Res.rNope\n");
    bad.close();
    // Each case spoils one setting of an otherwise valid job and gives the number and a part of
    // the text to expect. In the bad selection, "{Res.rID} = 1" takes 13 characters, so the
    // semicolon is character 14, counted from 1.
    struct Case {
        const char* what;
        std::function<void(ReportJob&)> set;
        int number;
        const char* says;
    } cases[] = {
        {"folder under a file", [&](ReportJob& j) { j.setFilePath(dir.file("afile/sub/out.txt")); },
         rerr::ExportFile, "cannot be made"},
        {"file is a folder", [&](ReportJob& j) { j.setFilePath(dir.path()); }, rerr::ExportFile,
         "cannot be created"},
        {"no file named", [&](ReportJob& j) { j.setFilePath({}); }, rerr::ExportFile, "No file"},
        {"bad selection",
         [&](ReportJob& j) { j.setSelectionFormula("{Res.rID} = 1; DROP TABLE Res"); },
         rerr::FormulaSyntax, "character 14"},
        {"table outside the report",
         [&](ReportJob& j) { j.setSelectionFormula("{Groups.gID} = 1"); },
         rerr::FormulaUnknownField, "Groups"},
        {"undefined formula", [&](ReportJob& j) { j.setFormula("NOPE=  'x'"); },
         rerr::FormulaNotDefined, "'NOPE'"},
        {"malformed named formula", [&](ReportJob& j) { j.setFormula("STRINGFIELD=  x"); },
         rerr::FormulaSyntax, "STRINGFIELD"},
        {"missing report file", [&](ReportJob& j) { j.setReportFile("nosuch.rpt"); },
         rerr::DefinitionMissing, "nosuch.rpt"},
        {"malformed report file", [&](ReportJob& j) { j.setReportFile("broken.rpt"); },
         rerr::DefinitionMalformed, "broken.rpt' has a fault on line 2"},
        {"missing data file", [&](ReportJob& j) { j.setDataFile(dir.file("Gone.mdb")); },
         rerr::DataFile, "Gone.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new job for each case, so that one spoiled setting or error does not carry over into
        // the next.
        ReportJob j;
        j.setDataFile(dir.file("Tour.mdb"));
        j.setReportFile("every.rpt");
        j.setDestination(ReportJob::Destination::File);
        j.setFileFormat(ReportJob::FileFormat::Text);
        j.setFilePath(dir.file("out.txt"));
        c.set(j);
        EXPECT_EQ(j.run(), c.number);
        EXPECT_EQ(j.lastError(), c.number);
        EXPECT_TRUE(j.lastErrorText().contains(c.says)) << j.lastErrorText().toStdString();
    }
    // All eight reservations are still there, so the DROP TABLE text in the bad selection was
    // never carried out as SQL.
    EXPECT_EQ(dalvoria::data::Database::scalar("SELECT count(*) FROM Res").toInt(), 8);
}

TEST_P(ReportOnJanuary, directPrintWithoutAPrinterIs20526AndPreviewStillWorks) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    job.setDestination(ReportJob::Destination::Printer);
    EXPECT_EQ(job.run(), rerr::NoPrinter);
    RecordingPresenter presenter;
    ReportPresenter::install(&presenter);
    job.setDestination(ReportJob::Destination::Preview);
    EXPECT_EQ(job.run(), 0);
    ReportPresenter::install(nullptr);
    // The same job goes on to a file after the failed print, so an error must not leave it
    // unusable.
    job.setDestination(ReportJob::Destination::File);
    runTo(ReportJob::FileFormat::Pdf, "ok.pdf");
}

// Runs every test of the fixture once per engine; the last argument puts the engine's name into
// the test name, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Engines, ReportOnJanuary,
                         ::testing::Values(dalvoria::test::Engine::File,
                                           dalvoria::test::Engine::Server),
                         [](const auto& info) { return dalvoria::test::engineName(info.param); });

} // namespace

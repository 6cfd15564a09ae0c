// Reports on a realistic day: text columns keep what fits their width on
// one line, groups without a key say so in the report's words, a group's
// total stays with its last lines, and no file the program reads is taken
// for output.
#include "ReportFixture.h"
#include "SmallDisk.h"
#include "TempDataDir.h"
#include "data/Database.h"
#include "data/SampleData.h"
#include "reports/ReportCommand.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace dalvoria;
using namespace dalvoria::reports;

namespace {

// Both formulas select the uncancelled reservations of 10 March 2026. The first compares the field
// as a date; the second cuts it up as text, counting from 1: of "2026-03-10", characters 1 to 4
// are 2026, 6 to 7 are 03 and 9 to 10 are 10.
const QString theDay = "{Res.rDeleted} = False and {Res.rTourDate} = Date ( 2026,3,10)";
const QString theDayAsText =
    "({Res.rDeleted} = False ) and Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber "
    "({Res.rTourDate}[6 to 7] ), ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( 2026,3,10)";

class OnASampleDay : public ::testing::Test {
protected:
    test::TempDataDir dir;

    void SetUp() override {
        // The reservations crowd round the day the formulas choose, so a report of that day has
        // enough lines for the checks below, one of which wants more than 20 details, and the
        // built-in reports run without a selection fill more than 200 pages together.
        data::SampleOptions o;
        o.reservations = 900;
        o.around = QDate(2026, 3, 10);
        o.spreadDays = 2;
        data::writeSampleData(o);
    }

    void exec(const QString& sql) {
        QSqlQuery q(data::Database::connection());
        // A failed ASSERT leaves exec alone: the failure is recorded, but the calling test goes
        // on.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    std::shared_ptr<const RenderedReport> run(const QString& report, const QString& selection,
                                              int expect = 0, const QString& out = {}) {
        // A new job for each call, so no formula or file name carries over. expect is the code
        // job.run() must return, and an empty out means out.txt.
        ReportJob job;
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile(report);
        test::setDayIfAsked(job, "3/10/2026");
        job.setSelectionFormula(selection);
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(ReportJob::FileFormat::Text);
        job.setFilePath(out.isEmpty() ? dir.file("out.txt") : out);
        EXPECT_EQ(job.run(), expect)
            << report.toStdString() << " " << job.lastErrorText().toStdString();
        return job.lastReport();
    }
};

TEST_F(OnASampleDay, aTextThatFitsItsColumnsWidthStaysOnOneLine) {
    for (const char* report : {"verif.rpt", "SchedgX.rpt", "pickupx.rpt"}) {
        SCOPED_TRACE(report);
        const auto r = run(report, QString(report) == "verif.rpt" ? theDay : theDayAsText);
        ASSERT_TRUE(r);
        int details = 0;
        for (const ReportLine& l : r->lines) {
            if (l.kind != ReportLine::Detail)
                continue;
            ++details;
            for (size_t c = 0; c < r->definition.columns.size(); ++c) {
                const ColumnDef& col = r->definition.columns[c];
                const QString& cell = l.cells[qsizetype(c)];
                // A text with more characters than the column's width may wrap, so it is passed
                // over. The rest is measured in the body font against the column's laid-out width,
                // since a count of characters does not tell how wide the letters print.
                if (col.neverWrapped() || cell.size() > col.width)
                    continue;
                EXPECT_LE(r->layout.body->width(cell), r->layout.columnWidth[c])
                    << col.caption.toStdString() << ": " << cell.toStdString();
            }
        }
        // Without enough detail lines the loop above would prove nothing.
        EXPECT_GT(details, 20);
    }
}

TEST_F(OnASampleDay, aGroupWithoutAKeyIsNamedInTheReportsWords) {
    // A line with no time and no group, a reservation with no agent.
    exec("UPDATE Res2 SET r2Time = NULL, r2Group = NULL WHERE r2ID = (SELECT MIN(r2ID) FROM Res2 "
         "JOIN Res ON Res.rID = Res2.r2Link WHERE Res.rDeleted = 0 AND Res.rTourDate = "
         "'2026-03-10')");
    exec("UPDATE Res SET rAgencyEmployee = NULL WHERE rDeleted = 0");
    const struct {
        const char* report;
        QString selection;
        QStringList labels;
    } cases[] = {
        {"sched.rpt", theDayAsText, {"Departure (no time)", "Passengers at (no time)"}},
        {"schedg.rpt", theDayAsText, {"Group: (no group)", "Total for group (no group)"}},
        {"dsbaa.rpt", theDay, {"Agent: (no agent)", "Total for (no agent)"}},
        {"psbaa.rpt", theDay, {"(no agent)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const auto r = run(c.report, c.selection);
        ASSERT_TRUE(r);
        QStringList labels;
        for (const ReportLine& l : r->lines)
            if (l.kind == ReportLine::GroupHeader || l.kind == ReportLine::GroupFooter)
                labels << l.label.trimmed();
        for (const QString& want : c.labels)
            EXPECT_TRUE(labels.contains(want)) << want.toStdString();
        // The labels were trimmed, so one that ends in ":" or " for" has lost its key; the two
        // spaces in "(maximum  pax)" are what an absent number leaves.
        for (const QString& l : labels)
            EXPECT_FALSE(l.isEmpty() || l.endsWith(':') || l.endsWith(" for") ||
                         l.contains("(maximum  pax)"))
                << l.toStdString();
    }
}

TEST_F(OnASampleDay, aGroupsTotalNeverOpensAPageAlone) {
    int pages = 0;
    for (const QString& report : DefinitionReader::builtInNames()) {
        SCOPED_TRACE(report.toStdString());
        const auto r = run(report, {});
        ASSERT_TRUE(r);
        pages += r->pageCount();
        // Page 0 has no page before it and is left out. Headers repeated from the page before are
        // stepped over, so first is the first line that is new on the page; a page holding nothing
        // but repeated headers fails the ASSERT.
        for (int p = 1; p < r->pageCount(); ++p) {
            int i = r->pageStarts[size_t(p)];
            while (i < r->pageEnd(p) && r->lines[size_t(i)].continued)
                ++i;
            ASSERT_LT(i, r->pageEnd(p));
            const ReportLine& first = r->lines[size_t(i)];
            EXPECT_NE(first.kind, ReportLine::GroupFooter) << "page " << p + 1;
            EXPECT_NE(first.kind, ReportLine::ReportFooter) << "page " << p + 1;
        }
    }
    // The floor shows that the sample data filled enough pages for the rule to be tried.
    EXPECT_GT(pages, 200);
}

TEST_F(OnASampleDay, aLongHeadingIsWrappedAndTheBodyAlwaysPrints) {
    QString heading;
    for (int i = 0; heading.size() < 7500; ++i)
        heading += QString("word%1 ").arg(i);
    std::array<int, 2> pages{};
    // The first pass sets the page count for a short heading, the second uses at least 7,500
    // characters. The last check allows the long one twice as many pages plus one, which a heading
    // that crowded out the body would exceed.
    for (int longOne = 0; longOne < 2; ++longOne) {
        ReportJob job;
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile("dsba.rpt");
        job.setSelectionFormula(theDay);
        job.setFormula(namedFormulaText("STRINGFIELD", longOne ? heading : QString("For: 3/10")));
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(ReportJob::FileFormat::Text);
        job.setFilePath(dir.file("long.txt"));
        ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        const auto r = job.lastReport();
        pages[size_t(longOne)] = r->pageCount();
        // Every page but the last is full of the body, the heading as far as it fits.
        for (int p = 0; p + 1 < r->pageCount(); ++p) {
            int body = 0;
            // Headers repeated from the page before do not count as body.
            for (int i = r->pageStarts[size_t(p)]; i < r->pageEnd(p); ++i)
                body += r->lines[size_t(i)].continued ? 0 : 1;
            EXPECT_GT(body, 5) << "page " << p + 1;
        }
        if (longOne) {
            bool wrapped = false;
            // The heading is too long even when wrapped, so it must take more than one row and end
            // in U+2026.
            for (const HeaderLine& h : r->pageHeader(0))
                if (h.style == HeaderLine::Heading && h.text.startsWith("word0 word1"))
                    wrapped = r->layout.headerRows(h) > 1 && h.text.endsWith(u'\u2026');
            EXPECT_TRUE(wrapped);
        }
    }
    EXPECT_LE(pages[1], pages[0] * 2 + 1);
}

TEST_F(OnASampleDay, noFileTheProgramReadsFromItsFolderIsTakenForOutput) {
    for (const QString& name :
         {QString("psba.rpt"), QString("MY.RPT"), QString("dalvoria.ini"), QString("TOUR.HLP")}) {
        SCOPED_TRACE(name.toStdString());
        // The run must fail with ExportFile and leave nothing behind: even an empty file of that
        // name fails the next check.
        run("aList.rpt", {}, rerr::ExportFile, dir.file(name));
        EXPECT_FALSE(QFile::exists(dir.file(name)));
    }
    // Elsewhere such a name is just a name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    run("aList.rpt", {}, 0, dir.file("out/psba.rpt"));
    EXPECT_TRUE(QFile::exists(dir.file("out/psba.rpt")));
}

TEST_F(OnASampleDay, printoutsPrintTheirHeaderBlockFlushLeftWithItsPartsApart) {
    QSqlQuery q(data::Database::connection());
    ASSERT_TRUE(
        q.exec("SELECT MIN(rID) FROM Res WHERE rDeleted = 0 AND rPickup > 0 AND rHotel > 0"));
    ASSERT_TRUE(q.next());
    const QString one = "{Res.rID} = " + q.value(0).toString();
    for (const char* report : {"res.rpt", "receipt.rpt", "res_conf.rpt"}) {
        SCOPED_TRACE(report);
        run(report, one, 0, dir.file("printout.txt"));
        QFile f(dir.file("printout.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int block = 0;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            // The pattern allows leading blanks so that an indented line is found and then fails
            // the check below, instead of being passed over.
            if (!QRegularExpression(R"(^\s*(Agency|Guest|Hotel|Pickup|Booked through):)")
                     .match(line)
                     .hasMatch())
                continue;
            ++block;
            EXPECT_FALSE(line.startsWith(u' ')) << line.toStdString();
        }
        EXPECT_GE(block, 2);
    }
    // The pickup's name and description are two things, not one phrase.
    const auto r = run("res_conf.rpt", one, 0, dir.file("printout.txt"));
    ASSERT_TRUE(r);
    bool pickup = false;
    for (const ReportLine& l : r->lines)
        if (l.label.startsWith("Pickup: ")) {
            pickup = true;
            // Exactly three spaces must part two words, as in "Pickup: Lobby   Front door".
            EXPECT_TRUE(QRegularExpression(R"(^Pickup: \S.*\S {3}\S)").match(l.label).hasMatch())
                << l.label.toStdString();
        }
    EXPECT_TRUE(pickup);
}

TEST(ExportLayouts, theSpreadsheetOfAScheduleCarriesEveryColumnItsReportShows) {
    for (const auto& [printed, exported] :
         {std::pair{"pickup.rpt", "pickupx.rpt"}, std::pair{"schedg.rpt", "SchedgX.rpt"}}) {
        SCOPED_TRACE(exported);
        QStringList sheet;
        for (const ColumnDef& c : DefinitionReader::load(exported, {}).columns)
            sheet << c.caption;
        // Captions are compared in one direction: the exported layout may have columns that the
        // printed one lacks.
        for (const ColumnDef& c : DefinitionReader::load(printed, {}).columns)
            EXPECT_TRUE(sheet.contains(c.caption)) << c.caption.toStdString();
    }
}

TEST_F(OnASampleDay, aReportRunsFromAReadOnlyFolder) {
    // Locals are destroyed in reverse order, so disk goes before the folder it is mounted on.
    QTemporaryDir where;
    test::SmallDisk disk;
    if (!disk.mount(where.path(), "size=32m"))
        GTEST_SKIP() << "needs root to mount a read-only file system";
    // SQLite may still hold recent rows in its write-ahead log; the checkpoint moves them into the
    // main file, so that copying the .mdb files alone takes everything.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    for (const char* name : {"Tour.mdb", "Tour_arc.mdb"})
        ASSERT_TRUE(QFile::copy(dir.file(name), QDir(where.path()).filePath(name)));
    // The disk turns read-only after the copy, as the files could not be put there otherwise.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(where.path()).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    // The report's text goes to dir, as the mounted folder can no longer be written to.
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(runReportCommand({"dsba.rpt", "--data-dir", where.path(), "--formula", theDay,
                                "--text", dir.file("ro.txt")},
                               o, e),
              0)
        << err.toStdString();
    QFile text(dir.file("ro.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("Total of all agencies"));
    // The two copies are still the folder's whole content: no journal, log or temporary file was
    // added.
    EXPECT_EQ(QDir(where.path()).entryList(QDir::Files), (QStringList{"Tour.mdb", "Tour_arc.mdb"}));
}

} // namespace

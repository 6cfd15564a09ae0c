// A PDF file is written page by page as pagination lays the pages out: none
// is kept in memory, the page count is written when the file ends, and
// every page reads as the same report's kept pages print it.
#include "SmallDisk.h"
#include "TempDataDir.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/SampleData.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/LineSpool.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria;
using namespace dalvoria::reports;

namespace {

const QString theDay = "3/10/2026"; // the sample's tours lie around it

class StreamedPdf : public ::testing::Test {
protected:
    test::TempDataDir dir;

    void SetUp() override {
        data::SampleOptions o;
        // Enough reservations for dsba.rpt to run to the five pages or more that the tests below
        // ask for.
        o.reservations = 600;
        o.around = QDate(2026, 3, 10);
        data::writeSampleData(o);
    }

    // The caller sets formulas and progress on the job beforehand, and this fills in the rest and
    // returns the job's error number, 0 for success. The print date is fixed to the one kept()
    // uses, because a differing date would make the compared pages differ.
    int runToPdf(ReportJob& job, const QString& report, const QString& out) {
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile(report);
        job.setPrintDate(QDate(2026, 3, 11));
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(ReportJob::FileFormat::Pdf);
        job.setFilePath(out);
        return job.run();
    }

    // The report with every page kept, as the preview and a printer get it.
    std::shared_ptr<RenderedReport> kept(const QString& report) {
        const ReportDefinition def = DefinitionReader::load(report, dir.path());
        RenderRequest request;
        // The defaults go in first under upper-case names, and the day is written over its default
        // afterwards. In the other order the default would replace the day.
        for (const auto& f : def.formulas)
            request.formulas[f.name.toUpper()] = f.defaultValue;
        if (def.formula("DAY"))
            request.formulas["DAY"] = theDay;
        request.printDate = QDate(2026, 3, 11);
        return ReportRenderer::render(data::Database::connection(), def, request);
    }
};

// pdftotext's pages (it ends each with a form feed), with what it said on
// standard error after the last.
QStringList pdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    // A failure comes back as the only page, so the comparison in the test fails and shows the
    // message.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {"pdftotext failed: " + QString::fromUtf8(p.readAllStandardError())};
    // Two pages arrive as "a\fb\f" and split into "a", "b" and an empty piece, which is dropped.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    pages.removeLast(); // after the last form feed
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // A complaint is added as an extra page, so a file that pdftotext reads with warnings no
    // longer has the expected number of pages.
    if (!err.isEmpty())
        pages << "pdftotext: " + err;
    return pages;
}

} // namespace

// Makes each report twice, once through a job that writes the file and once from kept pages
// through ReportDocument::pdf, and compares the text that pdftotext finds on each page.
TEST_F(StreamedPdf, everyReportReadsPageForPageAsItsKeptPagesPrint) {
    const QStringList reports = QDir(":/reports").entryList({"*.rpt"}, QDir::Files, QDir::Name);
    ASSERT_GT(reports.size(), 20);
    for (const QString& report : reports) {
        SCOPED_TRACE(report.toStdString());
        ReportJob job;
        // The reports of a day's check-ins are asked for their day.
        if (DefinitionReader::load(report, dir.path()).formula("DAY"))
            job.setFormula(namedFormulaText("DAY", theDay));
        ASSERT_EQ(runToPdf(job, report, dir.file("streamed.pdf")), 0)
            << job.lastErrorText().toStdString();
        const auto r = kept(report);
        QFile f(dir.file("kept.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ReportDocument::pdf(*r));
        // Closing writes out what the file object still buffers, before pdftotext opens the file
        // by name.
        f.close();
        const QStringList streamed = pdfPages(dir.file("streamed.pdf"));
        const QStringList expected = pdfPages(dir.file("kept.pdf"));
        EXPECT_EQ(streamed.size(), r->pageCount());
        EXPECT_EQ(job.lastReport()->pageCount(), r->pageCount());
        // Stops here if the page numbers differ, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(streamed.size(), expected.size());
        for (qsizetype p = 0; p < streamed.size(); ++p)
            EXPECT_EQ(streamed[p].toStdString(), expected[p].toStdString()) << "page " << p + 1;
        // One arg call fills both places, so a report of 12 pages must end with "Page 12 of 12".
        EXPECT_TRUE(streamed.last().contains(QString("Page %1 of %1").arg(r->pageCount())));
    }
}

TEST_F(StreamedPdf, pagesGoToTheFileAsTheyAreLaidOutAndNoneStays) {
    // Each page is in the file by the time it is told done, and the count
    // is not known before the end.
    const ReportDefinition def = DefinitionReader::load("dsba.rpt", dir.path());
    // fill is used here in place of the render call in kept(), and the pages are laid out while
    // streamPdf writes them.
    const auto r = ReportRenderer::fill(data::Database::connection(), def, RenderRequest{});
    QByteArray bytes;
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    std::vector<int> pagesInFile;
    // The callback runs once per page, with a total of 0 as long as the count is unknown. It looks
    // into the buffer in the middle of the writing, and returning true lets the writing go on.
    ReportDocument::streamPdf(*r, file, [&](int done, int total) {
        EXPECT_EQ(total, 0) << "page " << done;
        EXPECT_TRUE(r->lines.empty()) << "page " << done << ": lines kept";
        // The space after "/Page" keeps the page tree's "/Type /Pages" out of the count.
        pagesInFile.push_back(int(bytes.count("/Type /Page ")));
        return true;
    });
    // With a single page, writing as it goes and writing at the end would look the same.
    ASSERT_GE(r->pageCount(), 5);
    ASSERT_EQ(int(pagesInFile.size()), r->pageCount());
    for (size_t p = 0; p < pagesInFile.size(); ++p)
        EXPECT_EQ(pagesInFile[p], int(p) + 1)
            << "pages in the file when page " << p + 1 << " was laid out";
    EXPECT_TRUE(bytes.endsWith("%%EOF\n"));
}

TEST_F(StreamedPdf, aJobToAPdfFileKeepsNoPageAfterIt) {
    ReportJob job;
    ASSERT_EQ(runToPdf(job, "dsba.rpt", dir.file("dsba.pdf")), 0)
        << job.lastErrorText().toStdString();
    // The page count must survive in the report even though its lines are gone.
    ASSERT_GE(job.lastReport()->pageCount(), 5);
    EXPECT_TRUE(job.lastReport()->lines.empty())
        << job.lastReport()->lines.size() << " lines kept after the file was written";
}

TEST_F(StreamedPdf, cancelledPartWayItLeavesNoFile) {
    ReportJob job;
    // Returns false once done reaches 3, so the job is stopped after pages have already been laid
    // out. Calls with a negative total are let through.
    job.setProgress([](int done, int total) { return total < 0 || done < 3; });
    EXPECT_EQ(runToPdf(job, "dsba.rpt", dir.file("cancelled.pdf")), rerr::Cancelled);
    // The second pattern, together with Hidden, also finds a temporary file named after the target
    // with a leading dot.
    EXPECT_EQ(QDir(dir.path()).entryList({"cancelled*", ".cancelled*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// Puts a changed copy of dsba.rpt in the data folder under the same name, so the test depends on
// that copy being taken before the built-in one. The count then has to be known before the first
// page is written, not just at the end of the file.
TEST_F(StreamedPdf, aHeadingThatPrintsThePageCountHasItOnTheFirstPage) {
    QFile in(":/reports/dsba.rpt");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(dir.file("dsba.rpt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // If the heading were not found, the copy would be unchanged and the check on the first page
    // would fail.
    out.write(in.readAll().replace("heading: {@STRINGFIELD}",
                                   "heading: {@STRINGFIELD}\nheading: {Pages} pages in all"));
    out.close();
    ReportJob job;
    ASSERT_EQ(runToPdf(job, "dsba.rpt", dir.file("counted.pdf")), 0)
        << job.lastErrorText().toStdString();
    const int pages = job.lastReport()->pageCount();
    // More than one page is needed, so that the first page is not also the last.
    ASSERT_GT(pages, 1);
    const QStringList text = pdfPages(dir.file("counted.pdf"));
    ASSERT_EQ(text.size(), pages);
    EXPECT_TRUE(text.front().contains(QString("%1 pages in all").arg(pages)))
        << text.front().toStdString();
}

namespace {

// Enough lines to pass what the spool keeps in memory.
ReportLine spoolLine(int i) {
    ReportLine l;
    l.kind = ReportLine::Kind(i % 6);
    l.level = i % 3;
    l.continued = i % 7 == 0;
    l.label = i % 5 == 0 ? QString() : QString("Kamaʻāina, Łukasz %1 (continued)").arg(i);
    l.cells << QString::number(i) << QString() << QString(i % 300, u'x') << "Waikīkī 夏威夷";
    return l;
}

QStringList spoolFiles() {
    // QDir::temp follows TMPDIR. The tests compare this list before and after, so files already
    // there do no harm.
    return QDir::temp().entryList({"dalvoria-lines-*"}, QDir::Files);
}

} // namespace

TEST(LineSpoolTest, linesComeBackAsTheyWentInFromMemoryAndFromItsFile) {
    // An empty spool, one small enough to stay in memory, and one that passes what memory holds.
    for (const int count : {0, 3, 60000}) {
        SCOPED_TRACE(count);
        const QStringList before = spoolFiles();
        {
            LineSpool spool;
            for (int i = 0; i < count; ++i)
                spool.add(spoolLine(i));
            spool.close();
            // Many lines wait in a file that has no name to leave behind.
            EXPECT_EQ(spoolFiles(), before);
            // A second reader must begin again at the first line, so reading does not use the
            // spool up.
            for (int pass = 0; pass < 2; ++pass) {
                LineSpool::Reader reader(spool);
                ReportLine l;
                int n = 0;
                for (; reader.next(l); ++n) {
                    const ReportLine e = spoolLine(n);
                    ASSERT_EQ(l.kind, e.kind) << n;
                    ASSERT_EQ(l.level, e.level) << n;
                    ASSERT_EQ(l.continued, e.continued) << n;
                    ASSERT_EQ(l.label, e.label) << n;
                    ASSERT_EQ(l.cells, e.cells) << n;
                }
                // Catches a reader that stops early, which the checks inside the loop would not
                // notice.
                EXPECT_EQ(n, count);
            }
        }
        EXPECT_EQ(spoolFiles(), before);
    }
}

TEST(LineSpoolTest, aFullTemporaryDiskIsTold) {
    // Declared before the disk, so the folder is destroyed after it.
    QTemporaryDir where;
    test::SmallDisk disk;
    if (!disk.mount(where.path(), "size=1m"))
        GTEST_SKIP() << "needs root to mount a small file system";
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(where.path()));
    try {
        LineSpool spool;
        // The third cell averages about 150 characters, so 60000 lines carry some 9 million, far
        // more than the 1 MB disk holds. The error may come from add or from close, and both are
        // inside the try.
        for (int i = 0; i < 60000; ++i)
            spool.add(spoolLine(i));
        spool.close();
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), data::err::DiskFull) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("the disk is full")) << e.description().toStdString();
    }
    // A null value means TMPDIR was not set, so it is removed again and not left behind as an
    // empty variable. This runs after the catch, so later tests get their own temporary folder
    // back.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

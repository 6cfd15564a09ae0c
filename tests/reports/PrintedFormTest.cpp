// Printed pages as a reader meets them, on sample data: a printout's header
// block aligned with its column captions above the lines they head and its
// table across the page; a count on the line of its label; rules as wide
// as their table, the grand total's above its label. Positions come from
// pdftotext's word boxes, and rules from the engine's laid-out page.
#include "TempDataDir.h"
#include "data/Database.h"
#include "data/SampleData.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportJob.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace dalvoria;
using namespace dalvoria::reports;

namespace {

struct Word {
    QString text;
    double xMin, yMin, xMax;
};

// The words of a PDF's first page with their boxes, line by line, left to right.
std::vector<Word> wordsOf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Word> words;
    const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto m = re.globalMatch(out); m.hasNext();) {
        const auto w = m.next();
        words.push_back({w.captured(4), w.captured(1).toDouble(), w.captured(2).toDouble(),
                         w.captured(3).toDouble()});
    }
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::abs(a.yMin - b.yMin) >= 2 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    return words;
}

bool sameLine(const Word& a, const Word& b) {
    return std::abs(a.yMin - b.yMin) < 2;
}

// What the engine draws: every text with its place, every rule.
class RecordedPage : public PageOutput {
public:
    struct Text {
        qreal x, baseline;
        QString s;
    };
    std::vector<Text> texts;
    std::vector<std::pair<QPointF, QPointF>> rules;
    void text(const TextFace&, qreal x, qreal baseline, const QString& s) override {
        texts.push_back({x, baseline, s});
    }
    void rule(QPointF from, QPointF to, qreal) override { rules.push_back({from, to}); }
    void box(const QRectF&) override {}
    const Text* find(const QString& s) const {
        for (const auto& t : texts)
            if (t.s == s)
                return &t;
        return nullptr;
    }
};

class OnSampleData : public ::testing::Test {
protected:
    test::TempDataDir dir;

    void SetUp() override {
        data::SampleOptions o;
        o.reservations = 300;
        o.around = QDate(2026, 3, 10);
        o.spreadDays = 30;
        data::writeSampleData(o);
    }

    int scalar(const QString& sql) { return data::Database::scalar(sql).toInt(); }

    std::shared_ptr<const RenderedReport> run(const QString& report, const QString& selection,
                                              ReportJob::FileFormat format, const QString& out) {
        ReportJob job;
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile(report);
        job.setSelectionFormula(selection);
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(format);
        job.setFilePath(dir.file(out));
        EXPECT_EQ(job.run(), 0) << report.toStdString() << " " << job.lastErrorText().toStdString();
        return job.lastReport();
    }

    QStringList textLines(const QString& report, const QString& selection = {}) {
        run(report, selection, ReportJob::FileFormat::Text, "out.txt");
        QFile f(dir.file("out.txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split(u'\n');
    }
};

TEST_F(OnSampleData, printoutsHeadTheirLinesUnderAnAlignedHeaderBlockAcrossThePage) {
    const int id = scalar("SELECT MIN(rID) FROM Res WHERE rDeleted = 0 AND rPickup > 0 AND "
                          "rHotel > 0 AND rNumber <> ''");
    ASSERT_GT(id, 0);
    constexpr double pageWidth = 612, margin = 36; // Letter, half an inch, in points
    for (const char* report : {"res.rpt", "receipt.rpt", "res_conf.rpt"}) {
        SCOPED_TRACE(report);
        run(report, "{Res.rID} = " + QString::number(id), ReportJob::FileFormat::Pdf, "p.pdf");
        const std::vector<Word> words = wordsOf(dir.file("p.pdf"));
        const auto at = [&](const QString& text) -> const Word* {
            for (const Word& w : words)
                if (w.text == text)
                    return &w;
            return nullptr;
        };
        const Word* guest = at("Guest:");
        const Word* amount = at("Amount");
        const Word* charges = at("Additional");
        ASSERT_TRUE(guest && amount && charges);
        // The captions stand between the header block and the lines' footers.
        EXPECT_GT(amount->yMin, guest->yMin + 4);
        EXPECT_LT(amount->yMin, charges->yMin);
        // The header block's values start at one place, whatever their labels:
        // on each line that starts at the margin with a label ("Guest:",
        // "Booked through:"), the word after the label.
        std::vector<double> valueAt;
        for (size_t i = 0; i < words.size(); ++i) {
            if ((i > 0 && sameLine(words[i - 1], words[i])) ||
                std::abs(words[i].xMin - margin) > 1 || words[i].text == "Printed:")
                continue;
            for (size_t k = i; k < i + 3 && k + 1 < words.size() && sameLine(words[k], words[i]);
                 ++k)
                if (words[k].text.endsWith(u':')) {
                    if (sameLine(words[k + 1], words[i]))
                        valueAt.push_back(words[k + 1].xMin);
                    break;
                }
        }
        ASSERT_GE(valueAt.size(), 4u);
        for (double x : valueAt)
            EXPECT_NEAR(x, valueAt.front(), 0.5);
        // The table spans the page: its captions reach the right margin.
        double right = 0;
        for (const Word& w : words)
            if (sameLine(w, *amount))
                right = std::max(right, w.xMax);
        EXPECT_GT(right, 0.75 * pageWidth);
        EXPECT_LE(right, pageWidth - margin + 0.5);
    }
}

TEST_F(OnSampleData, aPrintoutsLinesGoingOnOverAPageGetTheirCaptionsAgain) {
    const int id = scalar("SELECT MIN(rID) FROM Res WHERE rDeleted = 0");
    data::Database::exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 70) INSERT INTO Res2 (r2Link, r2Descrip, r2Pax) "
                                 "SELECT %1, 'Extra line ' || i, 1 FROM n")
                             .arg(id));
    const auto r = run("receipt.rpt", "{Res.rID} = " + QString::number(id),
                       ReportJob::FileFormat::Text, "r.txt");
    ASSERT_TRUE(r);
    ASSERT_GE(r->pageCount(), 2);
    for (int p = 0; p < r->pageCount(); ++p) {
        SCOPED_TRACE(p);
        int captions = 0;
        bool linesUnderCaptions = true;
        for (int i = r->pageStarts[size_t(p)]; i < r->pageEnd(p); ++i) {
            const ReportLine& l = r->lines[size_t(i)];
            captions += l.kind == ReportLine::Captions;
            if (l.kind == ReportLine::Detail && captions == 0)
                linesUnderCaptions = false;
        }
        EXPECT_EQ(captions, 1);
        EXPECT_TRUE(linesUnderCaptions);
    }
    for (const auto& h : r->pageHeader(0))
        EXPECT_NE(h.style, HeaderLine::Columns); // nor in the page header above the block
}

TEST_F(OnSampleData, aCountStandsOnTheLineOfItsLabelNotUnderAColumn) {
    struct Case {
        const char* report;
        QString selection;
        QString label; // the count follows it on its line
        int count;
    } cases[] = {
        {"aList.rpt", {}, "Number of agencies: ", scalar("SELECT COUNT(*) FROM Agency")},
        {"cList.rpt", {}, "Number of categories: ", scalar("SELECT COUNT(*) FROM Category")},
        {"eList.rpt", {}, "Number of employees: ", scalar("SELECT COUNT(*) FROM Employee")},
        {"hList.rpt", {}, "Number of hotels: ", scalar("SELECT COUNT(*) FROM Hotel")},
        {"tList.rpt",
         {},
         "Specials of all tours: ",
         scalar("SELECT COUNT(*) FROM Special JOIN Tour ON Special.sTour = Tour.tID")},
        {"acharge.rpt", "{Res.rDeleted} = False", "Total of all additional charges, reservations: ",
         scalar("SELECT COUNT(*) FROM Res WHERE rDeleted = 0 AND rAcharge <> 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ASSERT_GT(c.count, 0);
        const QStringList lines = textLines(c.report, c.selection);
        bool found = false;
        for (const QString& line : lines) {
            found = found || line.startsWith(c.label + QString::number(c.count));
            // No figure stands alone on a line of its own, as a count did.
            EXPECT_FALSE(QRegularExpression(R"(^\s*\d+\s*$)").match(line).hasMatch())
                << line.toStdString();
        }
        EXPECT_TRUE(found) << lines.join(u'\n').toStdString();
    }
    // Additional charges: no footer prints a figure under "Res #".
    const auto r =
        run("acharge.rpt", "{Res.rDeleted} = False", ReportJob::FileFormat::Text, "acharge.txt");
    ASSERT_TRUE(r);
    int footers = 0;
    for (const ReportLine& l : r->lines)
        if (l.kind == ReportLine::GroupFooter || l.kind == ReportLine::ReportFooter) {
            ++footers;
            EXPECT_TRUE(l.cells.value(1).isEmpty()) << l.label.toStdString();
            EXPECT_TRUE(l.label.contains(QRegularExpression(", reservations: \\d+$")))
                << l.label.toStdString();
        }
    EXPECT_GE(footers, 2);
}

TEST_F(OnSampleData, rulesSpanTheirTableAndTheGrandTotalsRuleStandsAboveItsLabel) {
    // A list whose count stands in its first column: the grand total's label
    // has a line of its own above the figure.
    QFile f(dir.file("count.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("title: Agencies\nfrom: Agency\n"
            "column: Agency | Agency.AName | text | 24 | count\n"
            "column: Phone | Agency.aPhone | code | 13\n"
            "report footer: Number of agencies\n");
    f.close();
    const QString range = "{Res.rDeleted} = False";
    for (const char* report : {"psba.rpt", "psbe.rpt", "source.rpt", "count.rpt"}) {
        SCOPED_TRACE(report);
        const auto r = run(report, QString(report) == "count.rpt" ? QString() : range,
                           ReportJob::FileFormat::Text, "r.txt");
        ASSERT_TRUE(r);
        RecordedPage page;
        ReportDocument::drawPages(*r, page);
        const ReportLayout& l = r->layout;
        const qreal table = l.columnLeft.back() + l.columnWidth.back();
        const qreal tableRight = ReportLayout::margin + table;
        EXPECT_LT(table, l.bodyWidth() * 0.9); // a narrow table
        ASSERT_GE(page.rules.size(), 2u);      // under the captions, over the total
        for (const auto& [from, to] : page.rules) {
            EXPECT_NEAR(to.x(), tableRight, 0.5);
            EXPECT_GE(from.x(), ReportLayout::margin - 0.5);
        }
        const auto* label =
            page.find(r->lines.back().label.trimmed()); // the grand total's label, as it is drawn
        ASSERT_TRUE(label) << r->lines.back().label.toStdString();
        const qreal grandRule = page.rules.back().first.y();
        EXPECT_LT(grandRule, label->baseline - l.body->ascent() + 2);
    }
}

} // namespace

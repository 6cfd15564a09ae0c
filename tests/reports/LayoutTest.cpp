// Reports on paper: every built-in layout on the longest values its fields
// allow, with nothing cut in PDF, text or HTML; totals that foot; groups by
// record; pages that keep their context.
#include "ReportFixture.h"
#include "XlsReader.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportJob.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <array>
#include <gtest/gtest.h>

using namespace dalvoria;
using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

// Distinct words filling exactly n characters: "rName01 rName02 ...".
QString longText(const QString& seed, int n) {
    // Words are added until the text reaches n or passes it, then the surplus is cut, so the last
    // word may be partial: seed "rName" and n 12 build "rName01 rName02" and return "rName01
    // rNam". The running number makes a lost word show, which a repeated letter would not.
    QString s;
    for (int i = 1; s.size() < n; ++i)
        s += (s.isEmpty() ? "" : " ") + seed + QString("%1").arg(i, 2, 10, QChar(u'0'));
    return s.left(n);
}

// Money is stored in ten-thousandths of a dollar, so 99,999,999,900 / 10,000 gives the amount
// beside it; the literals further down follow the same scale, 450000 being $45.
constexpr qint64 bigMoney = 99'999'999'900; // $9,999,999.99
constexpr int bigPax = 99'999;

// One row in every table (three reservations, the third cancelled, each
// with two lines), every text as long as its field allows (50 where it is
// unbounded), money $9,999,999.99, whole numbers 99,999.
void givenLongestValues() {
    const auto& schema = data::Schema::instance();
    // Row 1 takes the bare field name as its seed and later rows add their number, so rName starts
    // "rName01" in row 1 and "rName201" in row 2. The whole-value check in the layout test
    // rebuilds row 1's text from the field name alone and depends on this.
    auto valueFor = [](const data::FieldDef& f, int row) -> QVariant {
        switch (f.type) {
        case data::FieldType::Text:
            return longText(f.name + (row > 1 ? QString::number(row) : QString()),
                            f.width > 0 ? f.width : 50);
        case data::FieldType::Currency:
            return bigMoney;
        case data::FieldType::Whole:
            return bigPax;
        case data::FieldType::Number:
            return 99999.99;
        case data::FieldType::Date:
            return QString("2026-12-28");
        case data::FieldType::Time:
            return QString("23:59:00");
        case data::FieldType::YesNo:
            return 0;
        // Links hold 1, the number the counters give a table's first row, so joined tables find a
        // partner.
        case data::FieldType::Long:
            return 1;
        case data::FieldType::Counter:
            return row;
        }
        return {};
    };
    data::Database::transaction([&] {
        for (const auto& t : schema.tables()) {
            // Company is updated rather than inserted into, so this relies on a row already being
            // there; only its text fields are lengthened, and cSetting keeps its value.
            if (t.name == "Company") {
                for (const auto& f : t.fields)
                    if (f.type == data::FieldType::Text && f.name != "cSetting")
                        data::Database::exec(QString("UPDATE Company SET %1 = ?").arg(f.name),
                                             {valueFor(f, 1)});
                continue;
            }
            if (t.secret)
                continue; // no report reads it
            const int rows = t.name == "Res" ? 3 : t.name == "Res2" ? 6 : 1;
            for (int row = 1; row <= rows; ++row) {
                QStringList names, marks;
                QVariantList values;
                for (const auto& f : t.fields) {
                    names << f.name;
                    marks << "?";
                    QVariant v = valueFor(f, row);
                    if (f.name == "rDeleted")
                        v = row == 3 ? 1 : 0;
                    // Integer division pairs the lines: rows 1 and 2 link to reservation 1, rows 3
                    // and 4 to 2, rows 5 and 6 to 3. The row counts above, 3 and 6, have to stay
                    // in step with it.
                    if (f.name == "r2Link")
                        v = (row + 1) / 2;
                    if (f.name == "eWord")
                        v = QString();
                    values << v;
                }
                data::Database::exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(t.name, names.join(", "), marks.join(", ")),
                                     values);
            }
        }
    });
}

QString readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty text, so it is the caller's search for a value
    // that fails.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A poppler tool's output; what it says on stderr (warnings about the
// file) comes after a marker no report prints.
struct Poppler {
    QString out, err;
};
Poppler poppler(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished is false when the program did not start as well as when it ran past 60
    // seconds. Both cases, and a nonzero exit code, give empty output and a filled err, so callers
    // need to look at err alone.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {{}, program + " failed: " + QString::fromUtf8(p.readAllStandardError())};
    return {QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString pdfText(const QString& pdf, bool layout = true) {
    // With -layout pdftotext keeps the columns side by side as on paper; without it the text comes
    // in reading order, where the lines of a wrapped cell are less likely to be mixed with its
    // neighbours'.
    const Poppler p =
        poppler("pdftotext", layout ? QStringList{"-layout", pdf, "-"} : QStringList{pdf, "-"});
    return p.err.isEmpty() ? p.out : p.out + "\npoppler: " + p.err;
}

// The fonts pdffonts lists, one line each; empty when it lists none.
QStringList pdfFonts(const QString& pdf) {
    // The tool's table begins with a row of titles and a row of dashes, both dropped by mid(2).
    // Anything on stderr is added as a line of its own, which cannot match the pattern in
    // expectEmbeddedSubsets and so fails there.
    const Poppler p = poppler("pdffonts", {pdf});
    QStringList lines = p.out.split(u'\n', Qt::SkipEmptyParts).mid(2); // past the heading
    if (!p.err.isEmpty())
        lines << "poppler: " + p.err;
    return lines;
}

// Every font embedded as a subset with its map back to the characters:
// pdffonts' "emb", "sub" and "uni" columns all "yes".
void expectEmbeddedSubsets(const QStringList& fonts) {
    EXPECT_FALSE(fonts.isEmpty());
    // The pattern wants a subset tag, six capitals and a plus, before the font name, then three
    // "yes" in a row and the two numbers of the object ID: "ABCDEF+Sans TrueType WinAnsi yes yes
    // yes 12 0" matches, while a "no" in one of the three places does not.
    for (const QString& f : fonts)
        EXPECT_TRUE(QRegularExpression(R"(^[A-Z]{6}\+\S+ .*\byes\s+yes\s+yes\s+\d+\s+\d+\s*$)")
                        .match(f)
                        .hasMatch())
            << f.toStdString();
}

class LongestValues : public ::testing::Test {
protected:
    // Constructed before SetUp runs, so the database that givenLongestValues fills is there by
    // then; run() opens it as Tour.mdb.
    TempDataDir dir;
    void SetUp() override { givenLongestValues(); }

    std::shared_ptr<const RenderedReport> run(ReportJob& job, const QString& report,
                                              ReportJob::FileFormat format, const QString& out) {
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile(report);
        // The day matches the fixture's dates, 2026-12-28, so a report that asks for a day finds
        // the rows. The fixed print date, one day later, keeps the output independent of the
        // clock.
        test::setDayIfAsked(job, "12/28/2026");
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(format);
        job.setFilePath(dir.file(out));
        job.setPrintDate(QDate(2026, 12, 29));
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A
        // failed run is recorded here, and callers that use the report test the pointer first.
        EXPECT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        return job.lastReport();
    }
};

// What each output must show whole: every value and total the report
// printed (fixed columns exactly as printed; text that may wrap, word by
// word), and every long fixture value that the layout's columns show.
TEST_F(LongestValues, noLayoutCutsAValueInPdfTextOrHtml) {
    const QStringList layouts = DefinitionReader::builtInNames();
    ASSERT_GE(layouts.size(), 29);
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        ReportJob job;
        const QString base = QFileInfo(layout).completeBaseName();
        // The text run supplies the report model for the checks below; the HTML and PDF runs reuse
        // the same job and are wanted for their files alone.
        const auto report = run(job, layout, ReportJob::FileFormat::Text, base + ".txt");
        ASSERT_TRUE(report);
        ASSERT_GT(report->recordCount, 0);
        run(job, layout, ReportJob::FileFormat::Html, base + ".html");
        run(job, layout, ReportJob::FileFormat::Pdf, base + ".pdf");
        const QString text = readFile(dir.file(base + ".txt"));
        const QString html = readFile(dir.file(base + ".html"));
        // The PDF is read twice, with the layout kept and in plain order, since a value may come
        // out in one piece in one reading and be broken in the other.
        const QString pdf = pdfText(dir.file(base + ".pdf"));
        const QString pdfPlain = pdfText(dir.file(base + ".pdf"), false);

        // whole holds values that must appear unbroken; words holds the single words of text that
        // may wrap, where a line break can fall between two of them: a cell "AName01 AName02" is
        // looked for as two words.
        QStringList whole, words;
        const auto& cols = report->definition.columns;
        for (const auto& l : report->lines) {
            if (l.kind != ReportLine::Detail && l.kind != ReportLine::GroupFooter &&
                l.kind != ReportLine::ReportFooter)
                continue;
            for (size_t c = 0; c < cols.size() && c < size_t(l.cells.size()); ++c) {
                const QString v = l.cells[int(c)].simplified();
                // simplified() has already turned blank cells into empty ones. Footer cells count
                // only in columns that carry a total; the others are skipped.
                if (v.isEmpty() ||
                    (l.kind != ReportLine::Detail && cols[c].total == TotalKind::None))
                    continue;
                if (cols[c].neverWrapped())
                    whole << v;
                else
                    words << v.split(u' ');
            }
        }
        // The renderer itself printed the fixture's values whole.
        for (const auto& c : cols) {
            if (c.expr.op != ColumnExpr::Field)
                continue;
            if (c.field.type == data::FieldType::Text) {
                // Row 1's fixture text is made again from the field name and its width, with the
                // same fallback of 50 as in givenLongestValues; the two must change together.
                const auto* f = data::Schema::instance().table(c.field.table)->field(c.field.field);
                const QString full = longText(c.field.field, f->width > 0 ? f->width : 50);
                bool found = false;
                // contains compares a complete cell, so a shortened value does not count as found.
                // A report that shows no detail has no such cell and is let off below.
                for (const auto& l : report->lines)
                    found = found || (l.kind == ReportLine::Detail && l.cells.contains(full));
                EXPECT_TRUE(found || !report->definition.showDetail) << c.field.sql().toStdString();
            }
        }
        whole.removeDuplicates();
        words.removeDuplicates();
        for (const QString& v : whole) {
            EXPECT_TRUE(text.contains(v)) << "text lacks " << v.toStdString();
            // HTML is searched for the escaped form, as a value with & or < is not written
            // literally there.
            EXPECT_TRUE(html.contains(v.toHtmlEscaped())) << "html lacks " << v.toStdString();
            EXPECT_TRUE(pdf.contains(v) || pdfPlain.contains(v)) << "pdf lacks " << v.toStdString();
        }
        for (const QString& w : words) {
            EXPECT_TRUE(text.contains(w)) << "text lacks " << w.toStdString();
            EXPECT_TRUE(html.contains(w.toHtmlEscaped())) << "html lacks " << w.toStdString();
            // Single words are looked for in the plain reading alone; the fixed values above may
            // be found in either.
            EXPECT_TRUE(pdfPlain.contains(w)) << "pdf lacks " << w.toStdString();
        }
        for (const QString& out : {text, html, pdf})
            EXPECT_FALSE(out.contains(QChar(0x2026)) || out.contains("...")) << "an ellipsis";
        EXPECT_FALSE(pdf.contains("poppler:")) << pdf.toStdString();
        expectEmbeddedSubsets(pdfFonts(dir.file(base + ".pdf")));
    }
}

TEST_F(LongestValues, aLayoutTooWideForPortraitTurnsLandscapeOrShrinks) {
    ReportJob job;
    const auto report = run(job, "verif.rpt", ReportJob::FileFormat::Pdf, "verif.pdf");
    ASSERT_TRUE(report);
    const auto& l = report->layout;
    EXPECT_TRUE(l.landscape());
    EXPECT_LT(l.scale, 1.0); // thirteen columns of the widest values do not fit even landscape
    // The right edge is taken over all columns rather than from the last one, so their order does
    // not matter; the 0.01 allows for floating-point rounding.
    qreal right = 0;
    for (size_t c = 0; c < l.columnWidth.size(); ++c)
        right = std::max(right, l.columnLeft[c] + l.columnWidth[c]);
    EXPECT_LE(right, l.bodyWidth() + 0.01);
}

// Reports on a few chosen rows.
class ReportOnRows : public ::testing::Test {
protected:
    TempDataDir dir;
    // One job serves a whole test, so its settings carry over from run to run; a test that changes
    // the format or the file has to set them again, as runText does.
    ReportJob job;

    void SetUp() override {
        givenCompany("Dalvoria Sightseeing", "1 Harbor Road", "555-0100");
        job.setDataFile(dir.file("Tour.mdb"));
        job.setDestination(ReportJob::Destination::File);
        job.setPrintDate(QDate(2026, 12, 29));
    }

    static void agency(int id, const QString& name, const QString& address) {
        data::Database::exec("INSERT INTO Agency (AID, AName, aAddress) VALUES (?, ?, ?)",
                             {id, name, address});
    }
    // A reservation with one line per entry of lines: {pax, total, commission, collect} raw.
    static void reservation(int id, int agency, const QString& name,
                            std::initializer_list<std::array<qint64, 4>> lines, int pickupPax = 0,
                            int special = 1) {
        // Reservations made here are all for 2026-03-02 at pickup 1. A pickupPax of 0 is stored as
        // NULL, meaning none was typed, which is how the pickup test gets its second case.
        data::Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rName, rDeleted, "
                             "rPickup, rPickupPax) "
                             "VALUES (?, '2026-03-01', '2026-03-02', ?, ?, 0, 1, ?)",
                             {id, agency, name, pickupPax > 0 ? QVariant(pickupPax) : QVariant()});
        int n = 0;
        for (const auto& l : lines) {
            ++n;
            // The price per person is the line total over its pax, 900000 / 2 = 450000, and 0 when
            // there are no pax, which avoids a division by zero. Times start at 09:00 and rise by
            // an hour a line, so the lines of a reservation differ; a sixteenth would reach 24:00.
            data::Database::exec(
                "INSERT INTO Res2 (r2Link, r2Tour, r2Special, r2Pax, r2Price, r2Total, r2Comm, "
                "r2AmtCollect, r2Time, r2Descrip) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, 'Island "
                "Loop')",
                {id, special, l[0], l[0] > 0 ? l[1] / l[0] : 0, l[1], l[2], l[3],
                 QString("%1:00:00").arg(8 + n, 2, 10, QChar(u'0'))});
        }
    }
    // Agencies 1 and 2, each with one reservation: Ames, one guest for $45, at
    // the first; Bell, two guests for $90, at the second.
    static void aReservationAtEachOf(const QString& first, const QString& firstAddress,
                                     const QString& second, const QString& secondAddress) {
        agency(1, first, firstAddress);
        agency(2, second, secondAddress);
        reservation(1, 1, "Ames", {{1, 450000, 45000, 0}});
        reservation(2, 2, "Bell", {{2, 900000, 90000, 0}});
    }

    QString runText(const QString& report, const QString& out = "out.txt") {
        job.setReportFile(report);
        job.setFileFormat(ReportJob::FileFormat::Text);
        job.setFilePath(dir.file(out));
        EXPECT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        return readFile(dir.file(out));
    }

    // The figures of the text line that starts with label (after blanks).
    static QStringList figures(const QString& text, const QString& label) {
        // The first line that begins with the label is used, and when the label stands alone its
        // figures are taken from the next line. "Harbor Travel  3  3  $30.03" gives {"3", "3",
        // "$30.03"}; a label not found gives an empty list, which fails the caller's comparison.
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].trimmed().startsWith(label)) {
                QString rest = lines[i].trimmed().mid(label.size());
                if (rest.trimmed().isEmpty() && i + 1 < lines.size())
                    rest = lines[i + 1];
                return rest.simplified().split(u' ', Qt::SkipEmptyParts);
            }
        return {};
    }
};

TEST_F(ReportOnRows, totalsAreTheSumsOfTheFiguresPrintedAboveThem) {
    data::Database::exec("INSERT INTO Tour (tID, tName) VALUES (1, 'Island Loop')");
    data::Database::exec(
        "INSERT INTO Special (sID, sTour, sName, sNetPrice) VALUES (1, 1, 'Adult', 123456)");
    agency(1, "Harbor Travel", "1 Quay");
    // Commissions of $1.2345 print as $1.23 each: three of them foot to $3.69,
    // not to the $3.70 of their exact sum; totals of $10.005 print $10.01.
    reservation(1, 1, "Ames",
                {{1, 100050, 12345, 0}, {1, 100050, 12345, 0}, {1, 100050, 12345, 0}});
    struct Case {
        const char* report;
        const char* label;
        QStringList expected;
    } cases[] = {
        {"dsba.rpt", "Total for Harbor Travel", {"3", "$30.03", "$3.69"}},
        {"billing.rpt", "Total for Harbor Travel", {"3", "$30.03", "$3.69"}},
        {"psba.rpt", "Harbor Travel", {"3", "3", "$30.03"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const QString text = runText(c.report);
        // The bool makes the expected count 3 or 0: psba.rpt is a summary and prints no commission
        // for its lines.
        EXPECT_EQ(text.count("$1.23"), 3 * (QString(c.report) != "psba.rpt")) << text.toStdString();
        EXPECT_EQ(figures(text, c.label), c.expected) << text.toStdString();
    }
}

TEST_F(ReportOnRows, netPriceBreakdownShowsNetAmountsAndNetTotals) {
    data::Database::exec("INSERT INTO Tour (tID, tName) VALUES (1, 'Island Loop')");
    // Net price $12.3456 prints as $12.35: three passengers owe $37.05.
    data::Database::exec(
        "INSERT INTO Special (sID, sTour, sName, sNetPrice) VALUES (1, 1, 'Adult', 123456)");
    data::Database::exec(
        "INSERT INTO Special (sID, sTour, sName, sNetPrice) VALUES (2, 1, 'Child', 50000)");
    agency(1, "Harbor Travel", "1 Quay");
    reservation(1, 1, "Ames", {{3, 600000, 60000, 0}});
    reservation(2, 1, "Bell", {{2, 200000, 20000, 0}}, 0, 2);
    // The net price is rounded before it is multiplied: 3 x $12.35 = $37.05, where 3 x 12.3456
    // would print $37.04. Bell's two children add 2 x $5.00, which makes $47.05 in all.
    const QString text = runText("billingN.rpt");
    EXPECT_TRUE(text.contains("$37.05")) << text.toStdString();
    EXPECT_TRUE(text.contains("$10.00")) << text.toStdString();
    // Pax, net amount, amount, commission.
    EXPECT_EQ(figures(text, "Total for Harbor Travel"),
              (QStringList{"5", "$47.05", "$80.00", "$8.00"}))
        << text.toStdString();
    EXPECT_EQ(figures(text, "Total of all agencies"),
              (QStringList{"5", "$47.05", "$80.00", "$8.00"}));
}

TEST_F(ReportOnRows, collectStatementShowsTheBalanceDue) {
    agency(1, "Harbor Travel", "1 Quay");
    // $100 billed, $10 commission, $30 collected by the guide: $60 due.
    reservation(1, 1, "Ames", {{2, 1000000, 100000, 300000}});
    reservation(2, 1, "Bell", {{1, 500000, 50000, 0}});
    // Bell owes $50 - $5 = $45, so with the $60 of Ames the balance foots to $105.
    const QString text = runText("billingA2.rpt");
    EXPECT_TRUE(text.contains("Balance Due"));
    EXPECT_TRUE(text.contains("$60.00")) << text.toStdString();
    // Pax, amount, collect, commission, balance due.
    EXPECT_EQ(figures(text, "Total for Harbor Travel"),
              (QStringList{"3", "$150.00", "$30.00", "$15.00", "$105.00"}))
        << text.toStdString();
}

TEST_F(ReportOnRows, twoAgenciesOfOneNameAreTwoGroups) {
    aReservationAtEachOf("Sunset Travel", "1 Beach Road", "Sunset Travel", "99 Hill Street");
    const QString text = runText("billing.rpt");
    EXPECT_EQ(text.count("Total for Sunset Travel"), 2) << text.toStdString();
    const int beach = int(text.indexOf("1 Beach Road")), hill = int(text.indexOf("99 Hill Street"));
    const int ames = int(text.indexOf("Ames")), bell = int(text.indexOf("Bell"));
    // indexOf gives -1 for absent text, and a -1 for the first address would satisfy the order
    // test below, so presence is settled first. The order then shows each guest under the address
    // of the right agency.
    ASSERT_TRUE(beach >= 0 && hill >= 0 && ames >= 0 && bell >= 0) << text.toStdString();
    EXPECT_TRUE(beach < ames && ames < hill && hill < bell) << text.toStdString();
    const QString summary = runText("psba.rpt", "psba.txt");
    EXPECT_EQ(summary.count("Sunset Travel"), 2) << summary.toStdString();
}

TEST_F(ReportOnRows, aSummaryOfMoreGroupsThanAPageHoldsFillsPagesToItsTotal) {
    // A summary's footers are its lines: with more groups than a page holds,
    // of one level (psba's agencies) or inside another (sbt's specials of
    // one tour), every group and the totals print within the pages.
    data::Database::transaction([] {
        givenTour(1, "Island Loop");
        // Each of the 90 agencies gets its own special and one reservation using it, so both
        // reports have 90 groups. The numbers are padded to three digits because a plain "Name 1"
        // would also be found in "Name 10".
        for (int a = 1; a <= 90; ++a) {
            const QString name = QString("Name %1").arg(a, 3, 10, QChar(u'0'));
            agency(a, name, "1 Quay");
            givenSpecial(a, 1, name);
            reservation(a, a, QString("Guest %1").arg(a), {{1, 450000, 45000, 0}}, 0, a);
        }
    });
    for (const char* report : {"psba.rpt", "sbt.rpt"}) {
        SCOPED_TRACE(report);
        job.setReportFile(report);
        job.setFileFormat(ReportJob::FileFormat::Pdf);
        job.setFilePath(dir.file("summary.pdf"));
        ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        const QString pdf = pdfText(dir.file("summary.pdf"), false);
        // pdftotext ends a page with a form feed, so two of them mean at least two pages.
        EXPECT_GE(pdf.count(u'\f'), 2) << "pages";
        for (int a = 1; a <= 90; ++a)
            EXPECT_TRUE(pdf.contains(QString("Name %1").arg(a, 3, 10, QChar(u'0')))) << a;
        EXPECT_TRUE(pdf.contains(QString(report) == "psba.rpt" ? "Total of all agencies"
                                                               : "Total of all tours"))
            << pdf.right(500).toStdString();
    }
}

TEST_F(ReportOnRows, aGroupSpanningPagesRepeatsItsHeaderMarkedContinued) {
    agency(1, "Harbor Travel", "1 Quay");
    agency(2, "Sunset Travel", "1 Beach Road");
    data::Database::transaction([] {
        // Guests 0 to 99 belong to agency 1 and guests 100 to 119 to agency 2, so one group has to
        // run over several pages before the second starts.
        for (int i = 0; i < 120; ++i)
            reservation(1 + i, i < 100 ? 1 : 2, QString("Guest %1").arg(i),
                        {{1, 450000, 45000, 0}});
    });
    job.setReportFile("billing.rpt");
    // The text keeps its pages (a PDF file's are written and let go).
    job.setFileFormat(ReportJob::FileFormat::Text);
    job.setFilePath(dir.file("billing.txt"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    const auto r = job.lastReport();
    ASSERT_GE(r->pageCount(), 3);
    int continued = 0;
    for (int p = 0; p < r->pageCount(); ++p) {
        SCOPED_TRACE(p);
        const ReportLine& first = r->lines[size_t(r->pageStarts[size_t(p)])];
        const ReportLine& last = r->lines[size_t(r->pageEnd(p) - 1)];
        EXPECT_EQ(first.kind, ReportLine::GroupHeader); // every page says whose lines it holds
        EXPECT_NE(last.kind, ReportLine::GroupHeader); // and no header waits alone at a page's foot
        if (first.continued) {
            ++continued;
            EXPECT_TRUE(first.label.startsWith("Harbor Travel")) << first.label.toStdString();
        }
    }
    EXPECT_GE(continued, 2); // a hundred lines of one agency run over at least three pages
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(dir.file("billing.pdf"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    const QString pdf = pdfText(dir.file("billing.pdf"), false);
    // The count taken from the text run's lines is the measure for both files: PDF and text must
    // repeat the header equally often.
    EXPECT_EQ(pdf.count("(continued)"), continued) << pdf.left(3000).toStdString();
    const QString text = runText("billing.rpt");
    EXPECT_EQ(text.count("Harbor Travel 1 Quay (continued)"), continued)
        << text.left(3000).toStdString();
}

TEST_F(ReportOnRows, pickupCountsPeoplePickedUpOncePerReservation) {
    data::Database::exec("INSERT INTO Pickup (pID, pName) VALUES (1, 'Lobby')");
    agency(1, "Harbor Travel", "1 Quay");
    // Two guests on four tours: two people picked up, not eight.
    reservation(1, 1, "Ames", {{2, 1, 0, 0}, {2, 1, 0, 0}, {2, 1, 0, 0}, {2, 1, 0, 0}}, 2);
    // No pickup pax typed: the largest line counts, once.
    reservation(2, 1, "Bell", {{1, 1, 0, 0}, {3, 1, 0, 0}});
    // Ames counts 2 as typed and Bell 3, the larger of 1 and 3, which makes 5; adding up the lines
    // would give 8 + 4 = 12.
    const QString text = runText("pickup.rpt");
    EXPECT_EQ(figures(text, "Total at Lobby").value(0), "5") << text.toStdString();
    EXPECT_EQ(figures(text, "Passengers to pick up").value(0), "5") << text.toStdString();
}

TEST_F(ReportOnRows, summariesAreSingleSpaced) {
    aReservationAtEachOf("Harbor Travel", "1 Quay", "Sunset Travel", "1 Beach Road");
    const QString text = runText("psba.rpt");
    // [^\n]* stops at the line's end, so a blank line between the two agencies breaks the match.
    EXPECT_TRUE(QRegularExpression("Harbor Travel[^\n]*\nSunset Travel").match(text).hasMatch())
        << text.toStdString();
}

TEST_F(ReportOnRows, spreadsheetsAreNamedForTheirContentAndCarryTheGroupFields) {
    agency(1, "Harbor Travel", "1 Quay");
    agency(2, "Sunset Travel", "1 Beach Road");
    reservation(1, 1, "Ames", {{1, 450000, 45000, 0}, {1, 450000, 45000, 0}});
    reservation(2, 2, "Bell", {{2, 900000, 90000, 0}});
    job.setFileFormat(ReportJob::FileFormat::Excel5);

    job.setReportFile("billing.rpt");
    job.setFilePath(dir.file("billing.xls"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    QJsonObject book = readXlsWithXlrd(dir.file("billing.xls"));
    QJsonObject sheet = book["sheets"].toArray()[0].toObject();
    EXPECT_EQ(sheet["name"].toString(), "Billing Breakdown by Agency");
    QJsonArray rows = sheet["rows"].toArray();
    // A heading row and three line rows, with no rows for group headers or totals.
    ASSERT_EQ(rows.size(), 4);
    // rows is captured by reference, so the same helper reads the second sheet once rows is
    // assigned again.
    auto cell = [&](int r, int c) { return rows[r].toArray()[c].toObject().value("v"); };
    EXPECT_EQ(cell(0, 0).toString(), "Agency Name");
    EXPECT_EQ(cell(0, 1).toString(), "Agency Address");
    EXPECT_EQ(cell(1, 0).toString(), "Harbor Travel");
    EXPECT_EQ(cell(3, 0).toString(), "Sunset Travel");
    EXPECT_EQ(cell(3, 1).toString(), "1 Beach Road");

    // A summary exports what it prints: a row per agency with its counts,
    // no line ids.
    job.setReportFile("psba.rpt");
    job.setFilePath(dir.file("psba.xls"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    book = readXlsWithXlrd(dir.file("psba.xls"));
    sheet = book["sheets"].toArray()[0].toObject();
    EXPECT_EQ(sheet["name"].toString(), "Pax Sales by Agency");
    rows = sheet["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(cell(0, 0).toString(), "Agency");
    EXPECT_EQ(cell(1, 0).toString(), "Harbor Travel");
    EXPECT_EQ(cell(1, 1).toDouble(), 2); // lines
    EXPECT_EQ(cell(1, 2).toDouble(), 2); // pax
    // Money arrives as a number in dollars, 90, rather than as the stored 900000.
    EXPECT_EQ(cell(1, 3).toDouble(), 90);
    EXPECT_EQ(cell(2, 0).toString(), "Sunset Travel");
    EXPECT_EQ(cell(2, 1).toDouble(), 1);
}

TEST_F(ReportOnRows, pdfTextIsSearchableWithoutLigatures) {
    agency(1, "Pacific Fiji Office", "1 Quay");
    reservation(1, 1, "Effie Griffin", {{1, 450000, 45000, 0}});
    job.setReportFile("billing.rpt");
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(dir.file("b.pdf"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    const QString text = pdfText(dir.file("b.pdf"), false);
    // These words have letter runs such as fi and ffi, which many fonts draw as one ligature
    // glyph; a search for the plain letters could then miss them.
    for (const char* word : {"Pacific", "Fiji", "Effie", "Griffin", "Office"})
        EXPECT_TRUE(text.contains(word)) << word << "\n" << text.toStdString();
    QFile f(dir.file("b.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("/FontFile2")); // the font travels with the file
}

// Characters the report's font lacks are shown in a font that has them (a
// CJK name), characters past the first 65,536 too, and all read back.
TEST_F(ReportOnRows, pdfShowsCharactersTheFontLacksAndTheyReadBack) {
    // \U0001D5A0 and \U0001F600 lie beyond 16 bits, so a QString holds each as two code units; a
    // PDF that mapped one unit at a time would not give them back.
    const QString name = QString::fromUtf8("東京 Pacific \U0001D5A0gency \U0001F600");
    agency(1, name, "1 Quay");
    reservation(1, 1, QString::fromUtf8("Zoë Ωmega"), {{1, 450000, 45000, 0}});
    job.setReportFile("billing.rpt");
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(dir.file("b.pdf"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    const QString text = pdfText(dir.file("b.pdf"), false);
    EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Zoë Ωmega"))) << text.toStdString();
    const QStringList fonts = pdfFonts(dir.file("b.pdf"));
    expectEmbeddedSubsets(fonts);
    // The check names one fallback font, so the machine that runs the test must have it installed.
    EXPECT_TRUE(fonts.join(u'\n').contains("DroidSansFallback")) << fonts.join(u'\n').toStdString();
    // Drawing the pages makes a renderer use the embedded fonts; its err must stay empty, and the
    // images themselves are not looked at.
    const Poppler png = poppler("pdftoppm", {"-r", "40", "-png", dir.file("b.pdf"), dir.file("b")});
    EXPECT_TRUE(png.err.isEmpty()) << png.err.toStdString();
}

// Each string ends where the layout measured it: amounts of different
// widths in a right-aligned column end at one edge.
TEST_F(ReportOnRows, pdfRightAlignedFiguresEndAtOneEdge) {
    agency(1, "Harbor Travel", "1 Quay");
    reservation(1, 1, "Ann Lee", {{1, 450000, 45000, 0}, {12, 123456700, 1111100, 0}});
    reservation(2, 1, "Bo Kim", {{3, 11100, 1100, 0}});
    job.setReportFile("billing.rpt");
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(dir.file("b.pdf"));
    ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
    const Poppler boxes = poppler("pdftotext", {"-bbox", dir.file("b.pdf"), "-"});
    ASSERT_TRUE(boxes.err.isEmpty()) << boxes.err.toStdString();
    QMap<QString, double> right; // word -> its right end
    const QRegularExpression word(
        R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto m = word.globalMatch(boxes.out); m.hasNext();) {
        const auto w = m.next();
        // insert replaces an earlier entry, so a word printed more than once keeps the position
        // met last.
        right.insert(w.captured(2), w.captured(1).toDouble());
    }
    // The line totals ($45.00, $12,345.67, $1.11) stand in one column.
    ASSERT_TRUE(right.contains("$45.00") && right.contains("$12,345.67") && right.contains("$1.11"))
        << boxes.out.toStdString();
    EXPECT_NEAR(right["$45.00"], right["$12,345.67"], 0.05);
    EXPECT_NEAR(right["$1.11"], right["$12,345.67"], 0.05);
}

} // namespace

// The charts: each chart's series against independent SQL over a small
// office's two years, the period, and the exports.

#include "Input.h"
#include "TempDataDir.h"
#include "TestData.h"
#include "data/Database.h"
#include "reports/charts/ChartBuild.h"
#include "reports/charts/fCharts.h"
#include "ui/MaskedDateEdit.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPrinter>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace dalvoria::reportcharts {
namespace {

using data::Database;
using data::Money;
using namespace test;

// Fills a small database with bookings and checks that the charts built from it show the figures
// that hand-written SQL finds in the same tables. SetUp writes tours, agencies and bookings. The
// tests then call buildChart, pull the numbers out of the bar and line series with setsOf and
// values, and compare them with what column reads from the database. The last test drives the
// chart window itself: it types a period, switches charts, and checks the exported and printed
// files by their opening bytes. Windows made there are discarded in TearDown.
class ChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        // Open Day gets no person limit here, and the load factor test counts only tours with a
        // limit above 0. The order matters too: bookings pick their tour by index, n % 3.
        const qint64 tours[] = {givenTour("City Tour", {{"tPersonLimit", 10}}),
                                givenTour("Island Circle", {{"tPersonLimit", 20}}),
                                givenTour("Open Day", {})};
        std::vector<qint64> agencies;
        // The number is padded to two digits (00 to 11), so sorting agencies by name, as the top
        // agencies query does on equal sales, gives their numeric order.
        for (int i = 0; i < 12; ++i)
            agencies.push_back(givenAgency(QString("Agency %1").arg(i, 2, 10, QChar('0'))));
        // Two years of bookings, spread over tours, agencies, weekdays and
        // months; every seventh cancelled.
        int n = 0;
        // Steps of 5 days reach each weekday once in seven bookings, so the weekday follows n % 7.
        // The first date is a Friday, so the cancelled bookings (n % 7 == 0) are exactly the
        // Friday ones, and the expected Friday load is 0. Changing the step or the divisor changes
        // that.
        for (QDate d(2025, 1, 3); d <= QDate(2026, 12, 28); d = d.addDays(5), ++n) {
            const qint64 res = givenRecord("Res", {{"rDate", d.addDays(-10)},
                                                   {"rTourDate", d},
                                                   {"rAgency", agencies[size_t(n % 12)]},
                                                   {"rName", "GUEST"},
                                                   {"rDeleted", n % 7 == 0}});
            const qint64 tour = tours[n % 3];
            const int pax = 1 + n % 9;
            // Adding n to the total keeps bookings with the same pax apart. For n = 10, pax is 2,
            // the total 40 * 2 + 10 = 90 and the commission 8. The queries divide the money
            // columns by 10000.0 to get back to such units.
            givenRecord("Res2", {{"r2Link", res},
                                 {"r2Tour", tour},
                                 {"r2Special", givenSpecial(tour, "Standard", 40)},
                                 {"r2Pax", pax},
                                 {"r2Total", QVariant::fromValue(Money::fromUnits(40 * pax + n))},
                                 {"r2Comm", QVariant::fromValue(Money::fromUnits(4 * pax))}});
        }
    }
    void TearDown() override { ui::discardAllWindows(); }

    static std::vector<double> values(QBarSet* set) {
        std::vector<double> out;
        for (int i = 0; i < set->count(); ++i)
            out.push_back(set->at(i));
        return out;
    }
    // Runs the SQL and returns column number at of each row, in row order. A NULL reads as 0.
    static std::vector<double> column(const QString& sql, int at = 0) {
        std::vector<double> out;
        QSqlQuery q = Database::exec(sql);
        while (q.next())
            out.push_back(q.value(at).toDouble());
        return out;
    }
    static QStringList names(const QString& sql) {
        QStringList out;
        QSqlQuery q = Database::exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Returns the sets of the first bar series, vertical or horizontal, passing over line series,
    // or an empty list if there is none. The sets belong to the chart, so the pointers are good
    // only while the chart lives.
    static QList<QBarSet*> setsOf(QChart* chart) {
        for (QAbstractSeries* s : chart->series())
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
                return bars->barSets();
        return {};
    }

    TempDataDir data_;
    ui::ScopedScriptedMessages msgs;
    // Both ends count as inside the period: the load factor SQL uses BETWEEN with the same two
    // days.
    const Period year2026{QDate(2026, 1, 1), QDate(2026, 12, 31)};
};

// Ends in a space so that further AND conditions can follow directly. Tests that need another
// table split this text at WHERE or replace its FROM part word for word, so a change of wording
// here must be made there too.
const char* const kept = "FROM Res JOIN Res2 ON r2Link = rID WHERE rDeleted = 0 ";

// The SQL counts by tour date and leaves cancelled bookings out. January 2026, for example, keeps
// n = 73 to 76 and 78: 21 pax, and 40 * 21 + 376 = 1216 in sales. The %Y and %m in the query
// survive arg(), which replaces only numbered markers.
TEST_F(ChartsTest, salesAndPaxByMonthAreThoseOfTheSqlForThisYearAndTheYearBefore) {
    std::unique_ptr<QChart> chart(buildChart(ChartKind::SalesByMonth, year2026));
    for (int year : {2026, 2025}) {
        SCOPED_TRACE(year);
        // Every month, those without bookings too.
        const QString months =
            QString("WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < 12) "
                    "SELECT (SELECT total(r2Total) %1 AND strftime('%Y', rTourDate) = '%2' AND "
                    "CAST(strftime('%m', rTourDate) AS INTEGER) = m.n) / 10000.0, "
                    "(SELECT total(r2Pax) %1 AND strftime('%Y', rTourDate) = '%2' AND "
                    "CAST(strftime('%m', rTourDate) AS INTEGER) = m.n) FROM m ORDER BY n")
                .arg(kept)
                .arg(year);
        QBarSet* sales = nullptr;
        for (QBarSet* s : setsOf(chart.get()))
            if (s->label() == QString("Sales %1").arg(year))
                sales = s;
        // Stops here when no set carries the label, since the pointer is used next.
        ASSERT_TRUE(sales);
        EXPECT_EQ(values(sales), column(months, 0));
        QLineSeries* pax = nullptr;
        for (QAbstractSeries* s : chart->series())
            if (s->name() == QString("Pax %1").arg(year))
                pax = qobject_cast<QLineSeries*>(s);
        ASSERT_TRUE(pax);
        std::vector<double> shown;
        // Only the heights are compared; the order of the points stands for the months.
        for (const QPointF& p : pax->points())
            shown.push_back(p.y());
        EXPECT_EQ(shown, column(months, 1));
    }
}

// Each query needs a JOIN between the FROM part and the conditions, so inSpring is cut at WHERE:
// section 0 is the text before it, section 1 the text after.
TEST_F(ChartsTest, paxByTourAndTopAgenciesAreThoseOfTheSqlForThePeriod) {
    const Period spring{QDate(2026, 3, 1), QDate(2026, 5, 31)};
    const QString inSpring = QString(kept) + "AND rTourDate BETWEEN '2026-03-01' AND '2026-05-31' ";
    {
        std::unique_ptr<QChart> chart(buildChart(ChartKind::PaxByTour, spring));
        const QString sql = "SELECT tName, sum(r2Pax) AS p " + inSpring.section("WHERE", 0, 0) +
                            "JOIN Tour ON r2Tour = tID WHERE" + inSpring.section("WHERE", 1) +
                            "GROUP BY tID ORDER BY p ASC, tName DESC";
        // The values run from the smallest up, which puts the largest bar on top. For spring they
        // are City Tour 24, Open Day 27 and Island Circle 28.
        const auto sets = setsOf(chart.get());
        ASSERT_EQ(sets.size(), 1);
        EXPECT_EQ(values(sets[0]), column(sql, 1)) << "the most passengers on top";
    }
    {
        std::unique_ptr<QChart> chart(buildChart(ChartKind::TopAgencies, spring));
        const QString sql = "SELECT aName, total(r2Total) / 10000.0 AS s, "
                            "total(r2Comm) / 10000.0 " +
                            inSpring.section("WHERE", 0, 0) + "JOIN Agency ON rAgency = AID WHERE" +
                            inSpring.section("WHERE", 1) +
                            "GROUP BY AID ORDER BY s DESC, aName LIMIT 10";
        const auto sets = setsOf(chart.get());
        // The first set is sales and the second commission, both in the order of falling sales.
        ASSERT_EQ(sets.size(), 2);
        EXPECT_EQ(values(sets[0]), column(sql, 1));
        EXPECT_EQ(values(sets[1]), column(sql, 2));
        EXPECT_EQ(topAgencies(spring).size(), 10u) << "twelve sold: the top ten shown";
    }
}

// There is one bar set per weekday and one value per tour in each. The load is weighted over
// departures, not an average of percentages: with a limit of 10, two departures carrying 1 and 7
// pax give 100 * 8 / 20 = 40.
TEST_F(ChartsTest, theLoadFactorIsBookedOverTheSeatsOfTheDeparturesPerTourAndWeekday) {
    std::unique_ptr<QChart> chart(buildChart(ChartKind::LoadFactor, year2026));
    const auto sets = setsOf(chart.get());
    ASSERT_EQ(sets.size(), 7);
    // Per tour with a limit (by name) and weekday, Monday first; 0 where
    // the tour did not run.
    const QString sql =
        QString("WITH d AS (SELECT tName, tPersonLimit AS lim, rTourDate, sum(r2Pax) AS pax %1"
                "AND rTourDate BETWEEN '2026-01-01' AND '2026-12-31' GROUP BY r2Tour, rTourDate), "
                "t AS (SELECT DISTINCT tName FROM d), w(n) AS (VALUES (1),(2),(3),(4),(5),(6),(0)) "
                "SELECT t.tName, w.n, coalesce((SELECT 100.0 * sum(pax) / sum(lim) FROM d WHERE "
                "d.tName = t.tName AND CAST(strftime('%w', rTourDate) AS INTEGER) = w.n), 0) "
                "FROM t, w ORDER BY t.tName")
            .arg(QString(kept).replace("FROM Res JOIN Res2 ON r2Link = rID",
                                       "FROM Res JOIN Res2 ON r2Link = rID JOIN Tour ON r2Tour = "
                                       "tID AND tPersonLimit > 0"));
    const std::vector<double> expected = column(sql, 2);
    const QStringList tours = names("SELECT DISTINCT tName FROM Tour WHERE tPersonLimit > 0 "
                                    "ORDER BY tName");
    // Keeps the index below in range. The names come from Tour and the rows from bookings, so it
    // also requires each tour with a limit to have run in the period.
    ASSERT_EQ(expected.size(), size_t(7 * tours.size()));
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        const std::vector<double> shown = values(sets[day]);
        ASSERT_EQ(shown.size(), size_t(tours.size()));
        // The expected list holds seven weekday rows per tour: tour 1 on Wednesday (day 2) is row
        // 1 * 7 + 2 = 9.
        for (qsizetype t = 0; t < tours.size(); ++t)
            EXPECT_NEAR(shown[size_t(t)], expected[size_t(t * 7 + day)], 1e-9)
                << tours[t].toStdString();
    }
}

TEST_F(ChartsTest, theWindowShowsATypedPeriodAndExportsEachChartToPngSvgAndPdf) {
    auto* w = new fCharts;
    ASSERT_TRUE(ui::showAndActivate(w));
    typeDate(w->tFrom, "030126");
    typeDate(w->tTo, "053126");
    click(w->bShow);
    EXPECT_EQ(w->period().from, QDate(2026, 3, 1));
    EXPECT_EQ(w->period().to, QDate(2026, 5, 31));
    // February 28 lies before the start of March 1, so the window must refuse it with a message
    // and keep the last accepted period.
    typeDate(w->tTo, "022826");
    click(w->bShow);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please enter a valid date, using the following format: 6/15/99 "})
        << "an end before the start";
    EXPECT_EQ(w->period().to, QDate(2026, 5, 31));

    // Each format is recognised by the bytes its files begin with, so a file of the wrong kind
    // under the right ending fails.
    const struct {
        ChartFormat format;
        const char* ending;
        QByteArray opening;
    } formats[] = {{ChartFormat::Png, "png", "\x89PNG"},
                   {ChartFormat::Svg, "svg", "<?xml"},
                   {ChartFormat::Pdf, "pdf", "%PDF"}};
    for (ChartKind kind : allCharts) {
        w->showChart(kind);
        EXPECT_EQ(w->tCharts->tabText(w->tCharts->currentIndex()), chartTitle(kind));
        for (const auto& f : formats) {
            const QString path = data_.file(QString("chart%1.%2").arg(int(kind)).arg(f.ending));
            ASSERT_TRUE(w->exportShown(f.format, path));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_TRUE(bytes.startsWith(f.opening)) << path.toStdString();
            EXPECT_GT(bytes.size(), 1000) << path.toStdString();
        }
    }
    // Printed: the chart shown on the chosen printer (here one that writes a PDF).
    QPrinter printer;
    // With PDF output and a file name set, no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(data_.file("printed.pdf"));
    w->printShown(printer);
    QFile printed(data_.file("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

    // A folder that is not there: the words, nothing written.
    msgs->clear();
    EXPECT_FALSE(w->exportShown(ChartFormat::Png, data_.file("no/such/folder/x.png")));
    // The messages were cleared above, so the earlier date message is not counted.
    EXPECT_EQ(msgs->texts().size(), 1);
}

} // namespace
} // namespace dalvoria::reportcharts

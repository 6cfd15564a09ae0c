// Each chart of Reports > Charts... built for the busiest year of the
// 1,000,000-reservation sample (figures read, series and axes made), beside
// its bare SQL (the statements run and their rows read).
//
//   bench_charts [--data-dir DIR] [Google Benchmark flags]

#include "BenchData.h"
#include "BenchMain.h"
#include "data/Database.h"
#include "reports/charts/ChartBuild.h"
#include "reports/charts/ChartFigures.h"

#include <QApplication>
#include <QChart>
#include <QDir>
#include <QLocale>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace dalvoria;
using namespace dalvoria::reportcharts;

namespace {

// Set once by main(), before the benchmarks run, to a whole calendar year; both benchmarks read
// it.
Period year;

// The chart is built and deleted inside the loop, so its teardown counts in the time as well.
void BM_Chart(benchmark::State& state) {
    const ChartKind kind = allCharts[state.range(0)];
    for (auto _ : state) {
        std::unique_ptr<QChart> chart(buildChart(kind, year));
        benchmark::DoNotOptimize(chart->series().size());
    }
    state.SetLabel(chartTitle(kind).toStdString());
}
// DenseRange includes both ends: the arguments are 0, 1, 2 and 3, each an index into allCharts.
// Both registrations have to be widened to measure an index past 3.
BENCHMARK(BM_Chart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Chart_BareSql(benchmark::State& state) {
    const ChartKind kind = allCharts[state.range(0)];
    for (auto _ : state) {
        switch (kind) {
        case ChartKind::SalesByMonth:
            // Two years are read here: for a busiest year of 2025, the figures of 2025 and of
            // 2024.
            benchmark::DoNotOptimize(byMonth(year.to.year()).pax[0]);
            benchmark::DoNotOptimize(byMonth(year.to.year() - 1).pax[0]);
            break;
        case ChartKind::PaxByTour:
            benchmark::DoNotOptimize(paxByTour(year).size());
            break;
        case ChartKind::TopAgencies:
            benchmark::DoNotOptimize(topAgencies(year).size());
            break;
        case ChartKind::LoadFactor:
            benchmark::DoNotOptimize(loadFactor(year).size());
            break;
        }
    }
    state.SetLabel(chartTitle(kind).toStdString());
}
BENCHMARK(BM_Chart_BareSql)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_charts [--data-dir DIR] [--size N] [benchmark flags]\n"))
        return 0;
    // Qt picks its platform when QApplication is constructed, so this has to come first. It
    // replaces a platform already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // QApplication takes argc by reference and removes the options it knows, so readArgs() sees
    // only what is left.
    QApplication app(argc, argv);
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString dataRoot = args.root;
    // Checked before the sample is made, so a mistyped flag does not cost a long generation first.
    if (!bench::benchmarksReady(args))
        return 2;
    try {
        QDir().mkpath(dataRoot);
        const QString big = bench::ensureSampleDatabase(dataRoot, args.size);
        data::Database::open(QDir(big).filePath(data::mainFileName));
        // The year with the most reservations.
        QSqlQuery q = data::Database::exec(
            "SELECT substr(rTourDate, 1, 4) FROM Res GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
        // The year comes as text, the first four characters of the date, and toInt() turns "2024"
        // into 2024. Deleted reservations count too, as the statement has no filter.
        q.next();
        const int y = q.value(0).toInt();
        year = {QDate(y, 1, 1), QDate(y, 12, 31)};
        std::fprintf(stderr, "busiest year %d\n", y);
        benchmark::RunSpecifiedBenchmarks();
        data::Database::close();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

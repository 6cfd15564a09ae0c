// The check-in desk on a million reservations (ten years of tours):
//  - a scan typed into the check-in window, Enter, to the answer shown: a
//    voucher checked in (its undo outside the timing) and one already in;
//  - the no-shows of the busiest day, with every other reservation of it
//    checked in: the figures, the printed report (noshow.rpt to a PDF, as
//    the Check-in window's button and `dalvoria report` run it) beside the
//    bare SQL it rests on, and the day's group manifests as a PDF.
//
//   bench_checkin [--data-dir DIR] [Google Benchmark flags]
//
// The database is generated into DIR (default: benchdata/ of the build) on
// the first run and reused after; the check-ins the run adds are removed at
// its end.

#include "BenchData.h"
#include "BenchMain.h"
#include "data/CheckIns.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportJob.h"
#include "tools/fCheckIn.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace dalvoria;
using data::Database;
namespace ci = data::checkins;

namespace {

QDate busiestDay;
std::vector<qint64> dayReservations; // live reservations of that day

void findBusiestDay() {
    busiestDay = data::fromStorageDate(
                     Database::scalar("SELECT rTourDate FROM Res WHERE rDeleted = 0 GROUP BY "
                                      "rTourDate ORDER BY count(*) DESC, rTourDate LIMIT 1")
                         .toString())
                     .value();
    QSqlQuery q =
        Database::exec("SELECT rID FROM Res WHERE rTourDate = ? AND rDeleted = 0 ORDER BY rID",
                       {data::toStorageDate(busiestDay)});
    while (Database::next(q))
        dayReservations.push_back(q.value(0).toLongLong());
}

void scan(tools::fCheckIn& w, const QString& text) {
    w.tScan->setText(text);
    QTest::keyClick(w.tScan, Qt::Key_Return);
}

void BM_ScanChecksIn(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    tools::fCheckIn w;
    w.tDate->setText(data::toMmDdYy(busiestDay));
    const QString voucher = ci::qrText(dayReservations.front());
    for (auto _ : state) {
        scan(w, voucher);
        if (w.lAnswer->text() != "checked in")
            state.SkipWithError(qPrintable(w.lAnswer->text()));
        state.PauseTiming();
        ci::undo(w.lastResult().rows);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanChecksIn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanAlreadyCheckedIn(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    tools::fCheckIn w;
    w.tDate->setText(data::toMmDdYy(busiestDay));
    const QString voucher = ci::qrText(dayReservations[1]); // checked in by the set-up
    for (auto _ : state) {
        scan(w, voucher);
        if (!w.lAnswer->text().startsWith("already checked in"))
            state.SkipWithError(qPrintable(w.lAnswer->text()));
    }
}
BENCHMARK(BM_ScanAlreadyCheckedIn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NoShowsOfTheBusiestDay(benchmark::State& state) {
    size_t guests = 0;
    for (auto _ : state) {
        const auto days = ci::noShows(busiestDay);
        guests = 0;
        for (const auto& d : days)
            guests += d.noShows.size();
        benchmark::DoNotOptimize(guests);
    }
    state.counters["reservations"] = double(dayReservations.size());
    state.counters["no-show reservations"] = double(guests);
}
BENCHMARK(BM_NoShowsOfTheBusiestDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The report of the day as a PDF through the report engine, on the
// program's connection (the open file), as the windows run it.
void runToPdf(benchmark::State& state, const char* report, const char* idFormula) {
    QTemporaryDir out;
    reports::ReportJob job;
    job.setDataFile(Database::path());
    job.setReportFile(report);
    job.setFormula(reports::namedFormulaText("DAY", data::toShortDate(busiestDay)));
    job.setFormula(reports::namedFormulaText(idFormula, {}));
    job.setDestination(reports::ReportJob::Destination::File);
    job.setFileFormat(reports::ReportJob::FileFormat::Pdf);
    job.setFilePath(out.filePath("report.pdf"));
    for (auto _ : state)
        if (job.run() != 0)
            state.SkipWithError(qPrintable(job.lastErrorText()));
    if (const auto r = job.lastReport()) {
        state.counters["records"] = r->recordCount;
        state.counters["pages"] = r->pageCount();
    }
}

void BM_NoShowReportOfTheBusiestDayAsPdf(benchmark::State& state) {
    runToPdf(state, "noshow.rpt", "TOUR");
}
BENCHMARK(BM_NoShowReportOfTheBusiestDayAsPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare SQL the report rests on: the no-shows' statement, every row read.
void BM_NoShowReportOfTheBusiestDaySql(benchmark::State& state) {
    const QString sql =
        "SELECT Res2.r2Tour, Tour.tName, Res.rID, Res.rName, Res.rNumber, Res.rAgency, "
        "Agency.AName, sum(Res2.r2Pax), sum((SELECT coalesce(sum(ciPax), 0) FROM CheckIn WHERE "
        "ciLine = Res2.r2ID)) FROM Res JOIN Res2 ON Res2.r2Link = Res.rID LEFT JOIN Tour ON "
        "Tour.tID = Res2.r2Tour LEFT JOIN Agency ON Agency.AID = Res.rAgency WHERE "
        "Res.rTourDate = ? AND Res.rDeleted = 0 GROUP BY Res2.r2Tour, Tour.tName, Res.rID, "
        "Res.rName, Res.rNumber, Res.rAgency, Agency.AName ORDER BY Tour.tName, Res2.r2Tour, "
        "Res.rName, Res.rID";
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q(Database::connection());
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(data::toStorageDate(busiestDay));
        q.exec();
        rows = 0;
        while (q.next())
            ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_NoShowReportOfTheBusiestDaySql)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManifestsOfTheBusiestDayAsPdf(benchmark::State& state) {
    runToPdf(state, "manifest.rpt", "GROUP");
}
BENCHMARK(BM_ManifestsOfTheBusiestDayAsPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every other reservation of the day checked in, as the desks would.
void checkInEveryOther() {
    Database::transaction([] {
        for (size_t i = 1; i < dayReservations.size(); i += 2)
            Database::exec("INSERT INTO CheckIn (ciLine, ciRes, ciPax, ciWhen, ciBy, ciDesk) "
                           "SELECT r2ID, r2Link, r2Pax, '2027-01-02T08:12:00Z', 'BENCH', 'BENCH' "
                           "FROM Res2 WHERE r2Link = ?",
                           {dayReservations[i]});
    });
}

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_checkin [--data-dir DIR] [--size N] [benchmark flags]\n"))
        return 0;
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString root = args.root;
    std::vector<char*>& rest = args.rest;
    bench::useOffscreenPlatform();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    try {
        const QString dir = bench::ensureSampleDatabase(root, args.size);
        Database::open(QDir(dir).filePath(data::mainFileName));
        Database::exec("DELETE FROM CheckIn");
        findBusiestDay();
        checkInEveryOther();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_checkin: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::exec("DELETE FROM CheckIn");
    Database::close();
    return 0;
}

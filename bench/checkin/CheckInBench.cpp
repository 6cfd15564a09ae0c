// The check-in desk on a million reservations (ten years of tours):
//  - a scan typed into the check-in window, Enter, to the answer shown: a
//    voucher checked in (its undo outside the timing) and one already in;
//  - the no-shows of the busiest day, with every other reservation of it
//    checked in.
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
#include "tools/fCheckIn.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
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

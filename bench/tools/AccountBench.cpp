// The agency account on a million reservations, each beside the bare SQL it
// rests on: one agency's month (its opening balance and the month's
// entries), every agency's month, and every agency's balance as of a day,
// from the sums kept for the closed months and from the whole ledger. Every
// month that has ended by the day is closed first (once; it writes to the
// data directory, so run it on a copy of the sample).
//
//   bench_account [--data-dir DIR] [--open-months] [Google Benchmark flags]
//
// With --open-months no month is closed (on a copy where none was): the
// balances come from the sums of the ended months kept in MonthSum.

#include "BenchData.h"
#include "BenchMain.h"
#include "data/Database.h"
#include "domain/Account.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace dalvoria;
using data::Database;
namespace acc = domain::account;

namespace {

// A month of the sample's ten years (2020-2030), and an agency of its 400.
const QDate monthStart(2025, 6, 1);
const QDate monthEnd(2025, 6, 30);
constexpr qint64 agency = 17;

qint64 runAndRead(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Database::exec(sql, params);
    qint64 rows = 0;
    while (Database::next(q))
        ++rows;
    return rows;
}

// What a statement needs: the balance before the month and its entries.
void statementOf(const std::vector<acc::Entry>& entries, benchmark::State& state) {
    const acc::Money opening = acc::balance(entries, monthStart.addDays(-1));
    qint64 inMonth = 0;
    for (const acc::Entry& e : entries)
        inMonth += e.date >= monthStart && e.date <= monthEnd;
    benchmark::DoNotOptimize(opening);
    state.counters["entries"] = double(inMonth);
}

void BM_OneAgencyMonth_Account(benchmark::State& state) {
    for (auto _ : state)
        statementOf(acc::ledger(agency, monthEnd), state);
}
BENCHMARK(BM_OneAgencyMonth_Account)->Unit(benchmark::kMillisecond)->UseRealTime();

const char lineSql[] =
    "SELECT Res.rAgency, Res.rID, Res2.r2ID, Res.rTourDate, Res2.r2Total, Res2.r2Comm, "
    "Res2.r2AmtCollect, Res2.r2CommPaid, Res2.r2DatePaid, Agency.aBilltax FROM Res2 JOIN Res "
    "ON Res2.r2Link = Res.rID LEFT JOIN Agency ON Res.rAgency = Agency.AID WHERE "
    "COALESCE(Res.rDeleted, 0) = 0";

void BM_OneAgencyMonth_BareSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runAndRead(QString(lineSql) + " AND Res.rAgency = ? AND "
                                                               "Res.rTourDate <= ?",
                                            {agency, monthEnd.toString(Qt::ISODate)}));
}
BENCHMARK(BM_OneAgencyMonth_BareSql)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryAgencyMonth_Account(benchmark::State& state) {
    for (auto _ : state)
        statementOf(acc::ledger(std::nullopt, monthEnd), state);
}
BENCHMARK(BM_EveryAgencyMonth_Account)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryAgencyMonth_BareSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runAndRead(QString(lineSql) + " AND Res.rTourDate <= ?",
                                            {monthEnd.toString(Qt::ISODate)}));
}
BENCHMARK(BM_EveryAgencyMonth_BareSql)->Unit(benchmark::kMillisecond)->UseRealTime();

const QDate asOf(2027, 1, 2);

void BM_EveryBalance_Account(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(acc::balances(asOf));
}
BENCHMARK(BM_EveryBalance_Account)->Unit(benchmark::kMillisecond)->UseRealTime();

// With no sums kept yet: the first balance, which makes and keeps the sums
// of every ended month (one transaction a year) as it reads them.
void BM_EveryBalance_KeepingSums(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Database::exec("DELETE FROM MonthSum");
        state.ResumeTiming();
        benchmark::DoNotOptimize(acc::balances(asOf));
    }
}
BENCHMARK(BM_EveryBalance_KeepingSums)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// After a save that changed June 2025: that month's sums made again, the
// others read.
void BM_EveryBalance_OneMonthDropped(benchmark::State& state) {
    acc::balances(asOf);
    for (auto _ : state) {
        state.PauseTiming();
        Database::exec("DELETE FROM MonthSum WHERE msMonth = ?",
                       {monthStart.toString(Qt::ISODate)});
        state.ResumeTiming();
        benchmark::DoNotOptimize(acc::balances(asOf));
    }
}
BENCHMARK(BM_EveryBalance_OneMonthDropped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryBalance_WholeLedger(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(acc::balancesByRule(asOf));
}
BENCHMARK(BM_EveryBalance_WholeLedger)->Unit(benchmark::kMillisecond)->UseRealTime();

qint64 benchSupervisor = 0;

// What a supervisor waits for: June 2025 reopened and closed again (its
// sums made afresh from its entries), as one iteration.
void BM_ReopenAndCloseMonth_Account(benchmark::State& state) {
    for (auto _ : state) {
        acc::reopenPeriod(monthStart, benchSupervisor, "bench");
        acc::closePeriod(monthStart, benchSupervisor, asOf);
    }
}
BENCHMARK(BM_ReopenAndCloseMonth_Account)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every month from the first tour's to the last that has ended by asOf
// closed, by a supervisor of the sample; the months closed before are kept.
void closeEndedMonths() {
    qint64 supervisor =
        Database::scalar("SELECT eID FROM Employee WHERE eLevel <> 0 ORDER BY eID LIMIT 1")
            .toLongLong();
    if (supervisor == 0) {
        supervisor = Database::reserveCounter("Employee");
        Database::exec("INSERT INTO Employee (eID, eName, eLevel) VALUES (?, 'Bench', 1)",
                       {supervisor});
    }
    benchSupervisor = supervisor;
    const QDate first = QDate::fromString(
        Database::scalar("SELECT min(rTourDate) FROM Res").toString().left(10), Qt::ISODate);
    int closed = 0;
    for (QDate m(first.year(), first.month(), 1); m.addMonths(1) <= asOf; m = m.addMonths(1)) {
        if (Database::scalar("SELECT 1 FROM ClosedPeriod WHERE pcMonth = ? AND pcReopenedWhen IS "
                             "NULL",
                             {m.toString(Qt::ISODate)})
                .isValid())
            continue;
        acc::closePeriod(m, supervisor, asOf);
        ++closed;
    }
    if (closed > 0)
        std::fprintf(stderr, "bench_account: closed %d months\n", closed);
}

// The same sums by SQL alone, grouped by agency (the rounding of each line
// as (raw + 50) / 100 is exact only for amounts that are not negative).
void BM_EveryBalance_BareSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runAndRead(
            "SELECT Res.rAgency, SUM((Res2.r2Total + 50) / 100 - (Res2.r2Comm + 50) / 100 - "
            "(COALESCE(Res2.r2AmtCollect, 0) + 50) / 100) FROM Res2 JOIN Res ON Res2.r2Link = "
            "Res.rID WHERE COALESCE(Res.rDeleted, 0) = 0 AND Res.rTourDate <= '2027-01-02' "
            "GROUP BY Res.rAgency"));
}
BENCHMARK(BM_EveryBalance_BareSql)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_account [--data-dir DIR] [--size N] [--open-months] "
                         "[benchmark flags]\n"))
        return 0;
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString root = args.root;
    std::vector<char*>& rest = args.rest;
    // --open-months: no month closed, the balances from the kept sums alone.
    bool openMonths = false;
    for (auto it = rest.begin(); it != rest.end();)
        if (std::strcmp(*it, "--open-months") == 0) {
            openMonths = true;
            it = rest.erase(it);
        } else {
            ++it;
        }
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    try {
        const QString dir = bench::ensureSampleDatabase(root, args.size);
        Database::open(QDir(dir).filePath(data::mainFileName));
        if (!openMonths)
            closeEndedMonths();
    } catch (const acc::AccountError& e) {
        std::fprintf(stderr, "bench_account: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_account: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close();
    return 0;
}

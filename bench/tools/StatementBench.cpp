// The agency statement printed as a PDF on a million reservations, each
// beside the bare SQL it rests on: one agency's month into a PDF file, and
// every agency's month into one PDF (and into one PDF and a folder of one
// file per agency).
//
//   bench_statement [--data-dir DIR] [Google Benchmark flags]

#include "BenchData.h"
#include "BenchMain.h"
#include "data/Database.h"
#include "domain/Account.h"
#include "tools/StatementReport.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace dalvoria;
using data::Database;
namespace acc = domain::account;
namespace st = tools::statements;

namespace {

constexpr qint64 sampleSize = 1'000'000;
// The month and agency the account's benchmark reads.
const QDate monthStart(2025, 6, 1);
const QDate monthEnd(2025, 6, 30);
constexpr qint64 agency = 17;

QTemporaryDir* outputs = nullptr;

qint64 runAndRead(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Database::exec(sql, params);
    qint64 rows = 0;
    while (Database::next(q))
        ++rows;
    return rows;
}

// What the rule reads: the lines with their reservations, the payments and
// the adjustments, up to the month's end.
qint64 bareSql(const QString& where, const QVariantList& params) {
    qint64 rows = runAndRead(
        "SELECT Res.rAgency, Res.rID, Res2.r2ID, Res.rTourDate, Res2.r2Total, Res2.r2Comm, "
        "Res2.r2AmtCollect, Res2.r2CommPaid, Res2.r2DatePaid, Res.rNumber, Res.rName, "
        "Agency.aBilltax FROM Res2 JOIN Res ON Res2.r2Link = Res.rID LEFT JOIN Agency ON "
        "Res.rAgency = Agency.AID WHERE COALESCE(Res.rDeleted, 0) = 0 AND Res.rTourDate <= ?" +
            where,
        params);
    rows += runAndRead("SELECT apAgency, apDate, apAmount, apReference FROM AgencyPayment");
    rows += runAndRead("SELECT aaAgency, aaDate, aaAmount, aaReason FROM AgencyAdjustment");
    return rows;
}

void BM_OneAgencyMonthPdf_Statement(benchmark::State& state) {
    const QString pdf = QDir(outputs->path()).filePath("one.pdf");
    for (auto _ : state)
        st::writePdf(acc::statement(agency, monthStart, monthEnd), pdf);
    state.counters["bytes"] = double(QFileInfo(pdf).size());
}
BENCHMARK(BM_OneAgencyMonthPdf_Statement)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneAgencyMonthPdf_BareSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bareSql(" AND Res.rAgency = ?", {monthEnd.toString(Qt::ISODate), agency}));
}
BENCHMARK(BM_OneAgencyMonthPdf_BareSql)->Unit(benchmark::kMillisecond)->UseRealTime();

void batch(benchmark::State& state, bool folder) {
    st::BatchRequest req;
    req.from = monthStart;
    req.to = monthEnd;
    req.pdf = QDir(outputs->path()).filePath("all.pdf");
    if (folder)
        req.folder = QDir(outputs->path()).filePath("each");
    st::BatchResult result;
    for (auto _ : state)
        result = st::writeBatch(req);
    state.counters["statements"] = result.statements;
    state.counters["skipped"] = result.skipped;
    state.counters["MB"] = double(QFileInfo(req.pdf).size()) / 1e6;
}

void BM_EveryAgencyMonthPdf_Batch(benchmark::State& state) {
    batch(state, false);
}
BENCHMARK(BM_EveryAgencyMonthPdf_Batch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryAgencyMonthPdfAndFolder_Batch(benchmark::State& state) {
    batch(state, true);
}
BENCHMARK(BM_EveryAgencyMonthPdfAndFolder_Batch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The figures alone: every statement read, nothing laid out.
void BM_EveryAgencyMonth_Statements(benchmark::State& state) {
    const QList<qint64> every = acc::agencies();
    for (auto _ : state)
        benchmark::DoNotOptimize(acc::statements(every, monthStart, monthEnd));
}
BENCHMARK(BM_EveryAgencyMonth_Statements)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryAgencyMonthPdf_BareSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSql({}, {monthEnd.toString(Qt::ISODate)}));
}
BENCHMARK(BM_EveryAgencyMonthPdf_BareSql)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv, "usage: bench_statement [--data-dir DIR] [benchmark flags]\n"))
        return 0;
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    std::vector<char*>& rest = args.rest;
    // The PDF is laid out with fonts: an application, on no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QTemporaryDir out;
    outputs = &out;
    try {
        const QString dir = bench::ensureSampleDatabase(args.root, sampleSize);
        Database::open(QDir(dir).filePath(data::mainFileName));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_statement: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close();
    return 0;
}

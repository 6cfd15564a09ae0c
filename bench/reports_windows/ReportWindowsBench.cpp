// The report windows' reports on a million reservations (ten years of
// tours): each over one month (March 2024, about 8,300 reservations and
// 14,000 lines) with the very formulas its window builds, filled and
// written as a PDF; the daily reports over one day; each beside the bare
// SQL its query rests on.
//
//   bench_reports_windows [--data-dir DIR] [--no-server] [Google Benchmark flags]
//
// DIR holds res1000000/Tour.mdb (generated on the first run when missing;
// bench_data and bench_reports share it). Each runs a second time, as
// NAME/server/CASE, on the copy on the benchmarks' PostgreSQL cluster (made
// once in DIR), unless --no-server is given.

#include "BenchData.h"
#include "BenchMain.h"
#include "EngineTwins.h"
#include "data/Database.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaCompiler.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/windows/ReportFormulas.h"
#include "reports/windows/Windows.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace dalvoria;
using namespace dalvoria::reports;
using namespace dalvoria::reportwindows;

namespace {

const QDate monthStart(2024, 3, 1), monthEnd(2024, 3, 31), day(2024, 3, 15);

struct Case {
    const char* file;
    QString selection;
    QStringList formulas;
};

// One case per report, with its window's formulas: a month for the sales
// and billing reports, one day for the schedules and the verification, one
// reservation for the printouts, everything for the listings.
std::vector<Case> cases() {
    const QString month = rangeSelection(RangeForm::NotCancelled, monthStart, monthEnd);
    const QStringList heading{rangeHeading("3/1/2024", "3/31/2024")};
    const QStringList dayHeadingList{dayHeading("3/15/2024")};
    const QStringList agency = heading + QStringList{agencyFormula("Agency 12")};
    return {
        {"psba.rpt", month, heading},
        {"psbaa.rpt", rangeSelection(RangeForm::AgencyA, monthStart, monthEnd, 12), agency},
        {"psbc.rpt", month, heading},
        {"psbe.rpt", month, heading},
        {"psbh.rpt", month, heading},
        {"sbt.rpt", month, heading},
        {"dsba.rpt", month, heading},
        {"dsbaa.rpt", rangeSelection(RangeForm::AgencyB, monthStart, monthEnd, 12), agency},
        {"source.rpt", month, heading},
        {"acharge.rpt", rangeSelection(RangeForm::ChargeForm, monthStart, monthEnd), heading},
        {"cancel.rpt", rangeSelection(RangeForm::CancelledOnly, monthStart, monthEnd), heading},
        {"billing.rpt", billingSelection(monthStart, monthEnd, {}), heading},
        {"billingN.rpt", billingSelection(monthStart, monthEnd, {}), heading},
        {"billingA2.rpt", billingSelection(monthStart, monthEnd, {}), heading},
        {"billing.rpt", billingSelection(monthStart, monthEnd, 12), heading},
        {"sched.rpt", daySelection(day), dayHeadingList},
        {"schedt.rpt", daySelection(day), dayHeadingList},
        {"schedg.rpt", groupDaySelection(day, {}), dayHeadingList},
        {"pickup.rpt", daySelection(day), dayHeadingList},
        {"verif.rpt", verificationSelection(day, true), dayHeadingList},
        {"verif.rpt", verificationSelection(day, false), dayHeadingList},
        {"res.rpt", reservationSelection("500000"), {}},
        {"receipt.rpt", reservationSelection("500000"), {}},
        {"res_conf.rpt", reservationSelection("500000"), {}},
        {"aList.rpt", {}, {}},
        {"cList.rpt", {}, {}},
        {"eList.rpt", {}, {}},
        {"hList.rpt", {}, {}},
        {"tList.rpt", {}, {}},
    };
}

const Case& caseAt(int i) {
    static const std::vector<Case> all = cases();
    return all[size_t(i)];
}

// The report's query stepped through with nothing done per row.
void BM_SqlOnly(benchmark::State& state) {
    const Case& c = caseAt(int(state.range(0)));
    state.SetLabel(c.file);
    const ReportDefinition def = DefinitionReader::load(c.file, {});
    const CompiledFormula sel = FormulaCompiler(def.tables()).compile(c.selection);
    const QString sql = ReportRenderer::querySql(def, sel);
    const QVariantList params = def.whereCompiled.params + sel.params;
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(data::Database::connection());
        q.setForwardOnly(true);
        data::Database::prepare(q, sql);
        data::Database::bind(q, params);
        q.exec();
        rows = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int col = 0; col < columns; ++col)
                benchmark::DoNotOptimize(q.value(col));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

// Filling the report (query, groups, totals, pages): what the preview waits
// for before it shows its first page.
void BM_Render(benchmark::State& state) {
    const Case& c = caseAt(int(state.range(0)));
    state.SetLabel(c.file);
    const ReportDefinition def = DefinitionReader::load(c.file, {});
    RenderRequest request;
    request.selection = FormulaCompiler(def.tables()).compile(c.selection);
    for (const QString& f : c.formulas) {
        const NamedFormula n = parseNamedFormula(f);
        request.formulas[n.name.toUpper()] = n.value;
    }
    for (auto _ : state) {
        auto r = ReportRenderer::render(data::Database::connection(), def, request);
        benchmark::DoNotOptimize(r);
        state.counters["pages"] = r->pageCount();
    }
}

// The run as the window makes it, sent to a PDF file instead of the preview.
void BM_Pdf(benchmark::State& state) {
    const Case& c = caseAt(int(state.range(0)));
    state.SetLabel(c.file);
    ReportJob job;
    job.setDataFile(bench::engineDatabasePath());
    job.setReportFile(c.file);
    for (const QString& f : c.formulas)
        job.setFormula(f);
    job.setSelectionFormula(c.selection);
    job.setDestination(ReportJob::Destination::File);
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(QDir::temp().filePath(QString("bench_reports_windows_%1.pdf").arg(c.file)));
    for (auto _ : state) {
        if (job.run() != 0) {
            state.SkipWithError(qPrintable(job.lastErrorText()));
            break;
        }
    }
    if (job.lastReport()) {
        state.counters["rows"] = job.lastReport()->recordCount;
        state.counters["pages"] = job.lastReport()->pageCount();
    }
}

// The daily pickup schedule filled for the preview window (what the user
// waits for before the preview opens), and exported as the spreadsheet.
void BM_PickupDay(benchmark::State& state, bool excel) {
    ReportJob job;
    job.setDataFile(bench::engineDatabasePath());
    job.setFormula(dayHeading("3/15/2024"));
    job.setSelectionFormula(daySelection(day));
    if (excel) {
        job.setReportFile("pickupx.rpt");
        job.setDestination(ReportJob::Destination::File);
        job.setFileFormat(ReportJob::FileFormat::Excel5);
        job.setFilePath(QDir::temp().filePath("bench_reports_windows_pickup.xls"));
        for (auto _ : state)
            if (job.run() != 0) {
                state.SkipWithError(qPrintable(job.lastErrorText()));
                break;
            }
        return;
    }
    const ReportDefinition def = DefinitionReader::load("pickup.rpt", {});
    RenderRequest request;
    request.selection = FormulaCompiler(def.tables()).compile(daySelection(day));
    request.formulas["STRINGFIELD"] = "For: 3/15/2024";
    for (auto _ : state) {
        auto r = ReportRenderer::render(data::Database::connection(), def, request);
        benchmark::DoNotOptimize(r);
        state.counters["rows"] = r->recordCount;
    }
}

void registerAll(bool withServer) {
    const int n = int(cases().size());
    for (const bool server : {false, true}) {
        if (server && !withServer)
            break;
        const auto add = [server](const char* name, auto fn) {
            return server ? bench::registerOnServer(name, fn)
                          : benchmark::RegisterBenchmark(name, fn);
        };
        add("SqlOnly", BM_SqlOnly)
            ->DenseRange(0, n - 1)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        add("Render", BM_Render)
            ->DenseRange(0, n - 1)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        add("Pdf", BM_Pdf)->DenseRange(0, n - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
        add("PickupDayRender", [](benchmark::State& s) { BM_PickupDay(s, false); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        add("PickupDayExcel", [](benchmark::State& s) { BM_PickupDay(s, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_reports_windows [--data-dir DIR] [--size N] [--no-server] "
                         "[benchmark flags]\n"))
        return 0;
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString root = args.root;
    bool withServer = args.withServer;
    std::vector<char*>& rest = args.rest;
    bench::useOffscreenPlatform();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    initLayouts();
    std::unique_ptr<bench::BenchServer> server;
    try {
        const QString dataDir = bench::ensureSampleDatabase(root, args.size);
        if (withServer) {
            server = std::make_unique<bench::BenchServer>(root);
            bench::setEngineCopies(dataDir, server->copyOf(dataDir));
        } else {
            bench::setEngineCopies(dataDir, {});
        }
        bench::useEngineDatabase();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_reports_windows: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    registerAll(withServer);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::Database::close();
    return 0;
}

// The report engine on a million reservations (ten years of tours):
// compiling the windows' selection formulas, and a year of sales by agency
// (about 100,000 reservations) filled and written as a PDF, each beside the
// bare SQL it rests on.
//
//   bench_reports [--data-dir DIR] [Google Benchmark flags]
//
// The database is generated into DIR (default: benchdata/ of the build) on
// the first run and reused after; bench_data shares it.

#include "BenchData.h"

#include "data/Database.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaCompiler.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace dalvoria;
using namespace dalvoria::reports;

namespace {

constexpr qint64 reservations = 1'000'000;
QString dataDir;

// The sample's tours lie from mid-2020 to mid-2030: 2024 is a full year.
const QString yearFormula =
    "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2024,1,1) and {Res.rTourDate} <= Date (2024,12,31)";

const QString formulas[] = {
    yearFormula,
    "({Res.rDeleted} = False ) and {Agency.AiD} = 12 and  {Res.rTourDate} >= Date ( 2024,1,1) and {Res.rTourDate} <= Date (2024,12,31)",
    "({Res.rDeleted} = False ) and {Groups.gID} = 3 and Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber "
    "({Res.rTourDate}[6 to 7] ), ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( 2024,3,15)",
};

void BM_CompileFormula(benchmark::State& state) {
    const QString& f = formulas[state.range(0)];
    for (auto _ : state) {
        CompiledFormula c = FormulaCompiler().compile(f);
        benchmark::DoNotOptimize(c.sql);
    }
}
BENCHMARK(BM_CompileFormula)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The query the sales-by-agency report runs, stepped through with nothing
// done per row: the floor under the report.
void BM_SalesByAgencyYearSqlOnly(benchmark::State& state, const char* report) {
    const ReportDefinition def = DefinitionReader::load(report, {});
    const CompiledFormula sel = FormulaCompiler(def.tables()).compile(yearFormula);
    const QString sql = ReportRenderer::querySql(def, sel);
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(data::Database::connection());
        q.setForwardOnly(true);
        q.prepare(sql);
        for (int i = 0; i < sel.params.size(); ++i)
            q.bindValue(i, sel.params[i]);
        q.exec();
        rows = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["lines"] = double(rows);
}
BENCHMARK_CAPTURE(BM_SalesByAgencyYearSqlOnly, psba, "psba.rpt")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SalesByAgencyYearSqlOnly, dsba, "dsba.rpt")->Unit(benchmark::kMillisecond)->Iterations(1);

// Filling the report: the query, grouping, totals and pages.
void BM_SalesByAgencyYearRender(benchmark::State& state, const char* report) {
    const ReportDefinition def = DefinitionReader::load(report, {});
    RenderRequest request;
    request.selection = FormulaCompiler(def.tables()).compile(yearFormula);
    request.formulas["STRINGFIELD"] = "From 1/1/2024 To 12/31/2024";
    int pages = 0;
    for (auto _ : state) {
        auto r = ReportRenderer::render(data::Database::connection(), def, request);
        pages = r->pageCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["pages"] = pages;
}
BENCHMARK_CAPTURE(BM_SalesByAgencyYearRender, psba, "psba.rpt")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SalesByAgencyYearRender, dsba, "dsba.rpt")->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole run as a window makes it: a report job to a PDF file.
void BM_SalesByAgencyYearPdf(benchmark::State& state, const char* report) {
    ReportJob job;
    job.setDataFile(QDir(dataDir).filePath(data::mainFileName));
    job.setReportFile(report);
    job.setFormula(namedFormulaText("STRINGFIELD", "From 1/1/2024 To 12/31/2024"));
    job.setSelectionFormula(yearFormula);
    job.setDestination(ReportJob::Destination::File);
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(QDir::temp().filePath(QString("bench_reports_%1.pdf").arg(report)));
    for (auto _ : state) {
        if (job.run() != 0) {
            state.SkipWithError(qPrintable(job.lastErrorText()));
            break;
        }
    }
    if (job.lastReport())
        state.counters["pages"] = job.lastReport()->pageCount();
}
BENCHMARK_CAPTURE(BM_SalesByAgencyYearPdf, psba, "psba.rpt")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SalesByAgencyYearPdf, dsba, "dsba.rpt")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QString root = DALVORIA_BENCH_DATA_DIR;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc)
            root = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    try {
        dataDir = bench::ensureSampleDatabase(root, reservations);
        data::Database::open(QDir(dataDir).filePath(data::mainFileName));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::Database::close();
    return 0;
}

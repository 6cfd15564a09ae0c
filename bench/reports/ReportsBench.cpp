// The report engine on a million reservations (ten years of tours):
// compiling the windows' selection formulas, a month of billing and a year
// of sales by agency filled and written as a PDF, each beside the bare SQL
// it rests on, and the PDF writer's pages per second.
//
//   bench_reports [--data-dir DIR] [Google Benchmark flags]
//
// The database is DIR/res1000000/Tour.mdb, generated there (default DIR:
// benchdata/ of the build) on the first run and reused after; bench_data
// shares it. The benchmarks only read it, through read-only connections.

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
const QString yearFormula = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2024,1,1) and "
                            "{Res.rTourDate} <= Date (2024,12,31)";
const QString monthFormula = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2024,3,1) "
                             "and {Res.rTourDate} <= Date (2024,3,31)";

// A read-only connection to the sample of its own: nothing here writes.
QSqlDatabase readOnly() {
    const QString name = "bench-reports";
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(QDir(dataDir).filePath(data::mainFileName));
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    db.open();
    return db;
}

const QString formulas[] = {
    yearFormula,
    "({Res.rDeleted} = False ) and {Agency.AiD} = 12 and  {Res.rTourDate} >= Date ( 2024,1,1) and "
    "{Res.rTourDate} <= Date (2024,12,31)",
    "({Res.rDeleted} = False ) and {Groups.gID} = 3 and Date(ToNumber({Res.rTourDate}[1 to 4]), "
    "ToNumber "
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

// A report's query, stepped through with nothing done per row: the floor
// under the report.
void BM_ReportSqlOnly(benchmark::State& state, const char* report, const QString* formula) {
    const ReportDefinition def = DefinitionReader::load(report, {});
    const CompiledFormula sel = FormulaCompiler(def.tables()).compile(*formula);
    const QString sql = ReportRenderer::querySql(def, sel);
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(readOnly());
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

// Filling the report: the query, groups, totals, measured layout and pages.
void BM_ReportRender(benchmark::State& state, const char* report, const QString* formula) {
    const ReportDefinition def = DefinitionReader::load(report, {});
    RenderRequest request;
    request.selection = FormulaCompiler(def.tables()).compile(*formula);
    request.formulas["STRINGFIELD"] = "From 1/1/2024 To 12/31/2024";
    int pages = 0;
    for (auto _ : state) {
        auto r = ReportRenderer::render(readOnly(), def, request);
        pages = r->pageCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["pages"] = pages;
}

// The whole run as a window makes it: a report job to a PDF file.
void BM_ReportPdf(benchmark::State& state, const char* report, const QString* formula) {
    ReportJob job;
    job.setDataFile(QDir(dataDir).filePath(data::mainFileName));
    job.setReportFile(report);
    job.setFormula(namedFormulaText("STRINGFIELD", formula == &monthFormula
                                                       ? "From 3/1/2024 To 3/31/2024"
                                                       : "From 1/1/2024 To 12/31/2024"));
    job.setSelectionFormula(*formula);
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

#define REPORT_BENCHMARKS(name, report, formula, iterations)                                       \
    BENCHMARK_CAPTURE(BM_ReportSqlOnly, name, report, &formula)                                    \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(iterations);                                                                  \
    BENCHMARK_CAPTURE(BM_ReportRender, name, report, &formula)                                     \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(iterations);                                                                  \
    BENCHMARK_CAPTURE(BM_ReportPdf, name, report, &formula)                                        \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(iterations)

REPORT_BENCHMARKS(billing_month, "billing.rpt", monthFormula, 3);
REPORT_BENCHMARKS(psba_year, "psba.rpt", yearFormula, 3);
REPORT_BENCHMARKS(dsba_year, "dsba.rpt", yearFormula, 1);

// The PDF writer alone, on the year of dollar sales already filled.
void BM_PdfPagesPerSecond(benchmark::State& state) {
    const ReportDefinition def = DefinitionReader::load("dsba.rpt", {});
    RenderRequest request;
    request.selection = FormulaCompiler(def.tables()).compile(yearFormula);
    const auto r = ReportRenderer::render(readOnly(), def, request);
    for (auto _ : state) {
        QByteArray pdf = ReportDocument::pdf(*r);
        benchmark::DoNotOptimize(pdf);
        state.counters["MB"] = double(pdf.size()) / 1e6;
    }
    state.counters["pages"] = r->pageCount();
    state.counters["pages/s"] = benchmark::Counter(
        double(r->pageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PdfPagesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
        data::Database::checkFile(QDir(dataDir).filePath(data::mainFileName));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

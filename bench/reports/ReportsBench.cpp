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
#include "BenchMain.h"
#include "Minimum.h"
#include "data/Database.h"
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/FormulaCompiler.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/TextFace.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#ifdef DALVORIA_BENCH_CAIRO
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#endif

using namespace dalvoria;
using namespace dalvoria::reports;

namespace {

// Empty until main sets it. Benchmarks are registered before main starts, so dataDir may be read
// only inside a running benchmark, never while registering one.
QString dataDir;

// The sample's tours lie from mid-2020 to mid-2030: 2024 is a full year.
const QString yearFormula = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2024,1,1) and "
                            "{Res.rTourDate} <= Date (2024,12,31)";
const QString monthFormula = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( 2024,3,1) "
                             "and {Res.rTourDate} <= Date (2024,3,31)";

// A read-only connection to the sample of its own: nothing here writes.
QSqlDatabase readOnly() {
    // The name keeps one connection for the whole run: the first call opens it, and later calls,
    // even inside timed loops, only look it up.
    const QString name = "bench-reports";
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(QDir(dataDir).filePath(data::mainFileName));
    // Connect options count only when set before open().
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    db.open();
    return db;
}

// BM_CompileFormula picks an entry by index. The last one rebuilds the date from text with
// subscripts that count from 1: "2024-03-15" gives 2024 from 1 to 4, 3 from 6 to 7 and 15 from 9
// to 10.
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
        // A new compiler for each pass, so its construction is part of the time. It gets no table
        // list, unlike the report benchmarks, which pass def.tables().
        CompiledFormula c = FormulaCompiler().compile(f);
        benchmark::DoNotOptimize(c.sql);
    }
}
// Both ends of the range are included, so 0 to 2 covers the three formulas. A new entry in the
// array is not timed until the upper bound is raised.
BENCHMARK(BM_CompileFormula)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A report's query, stepped through with nothing done per row: the floor
// under the report.
void BM_ReportSqlOnly(benchmark::State& state, const char* report, const QString* formula) {
    // Loading the definition and compiling the selection stay outside the loop; preparing, binding
    // and fetching are timed.
    const ReportDefinition def = DefinitionReader::load(report, {});
    const CompiledFormula sel = FormulaCompiler(def.tables()).compile(*formula);
    const QString sql = ReportRenderer::querySql(def, sel);
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(readOnly());
        // Must be set before the query runs. It lets Qt drop rows already passed instead of
        // caching the whole result.
        q.setForwardOnly(true);
        q.prepare(sql);
        // Values bind by position: the first entry of sel.params fills the first placeholder in
        // the SQL.
        for (int i = 0; i < sel.params.size(); ++i)
            q.bindValue(i, sel.params[i]);
        q.exec();
        // Reset on each pass, so the counter shows the lines of one run and not the sum of three.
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

// The least the report's data needs: its query prepared once and stepped
// through SQLite's C API, every value of every row read.
void BM_ReportSqlOnly_Minimum(benchmark::State& state, const char* report, const QString* formula) {
    namespace minimum = bench::minimum;
    const ReportDefinition def = DefinitionReader::load(report, {});
    const CompiledFormula sel = FormulaCompiler(def.tables()).compile(*formula);
    std::vector<minimum::Value> params;
    for (const QVariant& p : sel.params)
        params.push_back(minimum::valueOf(p));
    minimum::Connection c(readOnly());
    minimum::Statement query(c, ReportRenderer::querySql(def, sel));
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = query.run(params);
    state.counters["lines"] = double(rows);
}

// Filling the report: the query, groups, totals, measured layout and pages.
void BM_ReportRender(benchmark::State& state, const char* report, const QString* formula) {
    const ReportDefinition def = DefinitionReader::load(report, {});
    RenderRequest request;
    request.selection = FormulaCompiler(def.tables()).compile(*formula);
    // The request takes the bare value under the formula's name, while BM_ReportPdf hands its job
    // name and value joined by namedFormulaText.
    request.formulas["STRINGFIELD"] = "From 1/1/2024 To 12/31/2024";
    int pages = 0;
    for (auto _ : state) {
        // The report is released at the end of each pass, so freeing it is part of the measured
        // time.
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

// The process's peak resident size since the last reset, in MB; the reset
// lets each benchmark report its own peak.
void resetPeakMemory() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
double peakMemoryMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// A year of dollar sales by agency to each file format, with the run's peak
// memory: the spreadsheet files beside the PDF.
void BM_DsbaYearTo(benchmark::State& state, ReportJob::FileFormat format, const char* ext) {
    ReportJob job;
    job.setDataFile(QDir(dataDir).filePath(data::mainFileName));
    job.setReportFile("dsba.rpt");
    job.setFormula(namedFormulaText("STRINGFIELD", "From 1/1/2024 To 12/31/2024"));
    job.setSelectionFormula(yearFormula);
    job.setDestination(ReportJob::Destination::File);
    job.setFileFormat(format);
    job.setFilePath(QDir::temp().filePath(QString("bench_reports_dsba.%1").arg(ext)));
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        if (job.run() != 0) {
            state.SkipWithError(qPrintable(job.lastErrorText()));
            break;
        }
        peak = std::max(peak, peakMemoryMb());
    }
    state.counters["peak_MB"] = peak;
    QFile::remove(job.filePath());
}
BENCHMARK_CAPTURE(BM_DsbaYearTo, pdf, ReportJob::FileFormat::Pdf, "pdf")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DsbaYearTo, xlsx, ReportJob::FileFormat::Xlsx, "xlsx")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DsbaYearTo, csv, ReportJob::FileFormat::Csv, "csv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every year of dollar sales by agency (49,157 pages) to a PDF file, with
// the run's peak memory: pages are written as they are laid out, so the
// peak does not grow with the report.
void BM_DsbaAllYearsPdf(benchmark::State& state) {
    ReportJob job;
    job.setDataFile(QDir(dataDir).filePath(data::mainFileName));
    job.setReportFile("dsba.rpt");
    job.setFormula(namedFormulaText("STRINGFIELD", "Every tour"));
    job.setSelectionFormula("({Res.rDeleted} = False )");
    job.setDestination(ReportJob::Destination::File);
    job.setFileFormat(ReportJob::FileFormat::Pdf);
    job.setFilePath(QDir::temp().filePath("bench_reports_dsba_all.pdf"));
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        if (job.run() != 0) {
            state.SkipWithError(qPrintable(job.lastErrorText()));
            break;
        }
        peak = std::max(peak, peakMemoryMb());
    }
    state.counters["peak_MB"] = peak;
    if (job.lastReport())
        state.counters["pages"] = job.lastReport()->pageCount();
    state.counters["file_MB"] = double(QFileInfo(job.filePath()).size()) / 1e6;
    QFile::remove(job.filePath());
}
BENCHMARK(BM_DsbaAllYearsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

#define REPORT_BENCHMARKS(name, report, formula, iterations)                                       \
    BENCHMARK_CAPTURE(BM_ReportSqlOnly, name, report, &formula)                                    \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(iterations);                                                                  \
    BENCHMARK_CAPTURE(BM_ReportSqlOnly_Minimum, name, report, &formula)                            \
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

// The filled year of dollar sales, made once for the writers below.
const RenderedReport& dsbaYear() {
    // Built on the first call and kept until the program ends. The callers fetch it before their
    // timed loops, so none of them counts the filling.
    static const auto r = [] {
        const ReportDefinition def = DefinitionReader::load("dsba.rpt", {});
        RenderRequest request;
        request.selection = FormulaCompiler(def.tables()).compile(yearFormula);
        return ReportRenderer::render(readOnly(), def, request);
    }();
    return *r;
}

// bytes is the size of one PDF, not a total over the passes; 2,500,000 bytes show as 2.5 MB.
void pagesPerSecond(benchmark::State& state, const RenderedReport& r, qint64 bytes) {
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["pages"] = r.pageCount();
    // The library divides this total by the elapsed time: 400 pages over one pass of 2 seconds
    // give 200 pages/s.
    state.counters["pages/s"] = benchmark::Counter(
        double(r.pageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The PDF writer alone, on the year of dollar sales already filled.
void BM_PdfPagesPerSecond(benchmark::State& state) {
    const RenderedReport& r = dsbaYear();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray pdf = ReportDocument::pdf(r);
        benchmark::DoNotOptimize(pdf);
        bytes = pdf.size();
    }
    pagesPerSecond(state, r, bytes);
}
// With real time the pages/s rate is divided by wall time; otherwise it would be the CPU time of
// the benchmark's thread.
BENCHMARK(BM_PdfPagesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same pages through Qt's own PDF engine (a QPdfWriter painted with
// glyph runs, as printing does): what the writer above replaced.
void BM_QtPdfEnginePagesPerSecond(benchmark::State& state) {
    const RenderedReport& r = dsbaYear();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(QPageLayout(
                QPageSize(QPageSize::Letter),
                r.layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, {}));
            writer.setResolution(int(ReportLayout::dpi));
            ReportDocument::print(r, writer);
        }
        bytes = pdf.size();
    }
    pagesPerSecond(state, r, bytes);
}
BENCHMARK(BM_QtPdfEnginePagesPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

#ifdef DALVORIA_BENCH_CAIRO
// The other way considered: cairo's PDF surface, fed each value's glyphs
// with their characters (so it writes the map back to the text), in the
// same fonts, found through fontconfig.
class CairoOutput : public PageOutput {
public:
    CairoOutput(const RenderedReport& r, QByteArray& out) {
        const QSizeF paper = r.layout.page * (72 / ReportLayout::dpi);
        surface_ = cairo_pdf_surface_create_for_stream(&CairoOutput::write, &out, paper.width(),
                                                       paper.height());
        cr_ = cairo_create(surface_);
        const qreal unit = 72 / ReportLayout::dpi * r.layout.scale;
        cairo_scale(cr_, unit, unit);
    }
    ~CairoOutput() override {
        for (auto& [face, f] : faces_)
            cairo_font_face_destroy(f);
        cairo_destroy(cr_);
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }

    void text(const TextFace& face, qreal x, qreal baseline, const QString& s) override {
        cairo_set_font_face(cr_, fontFace(face));
        cairo_set_font_size(cr_, face.font().pixelSize());
        glyphs_.clear();
        clusters_.clear();
        const QByteArray utf8 = s.toUtf8();
        for (QChar c : s) {
            quint32 g = 0;
            qreal advance = 0;
            face.glyph(c, g, advance);
            glyphs_.push_back({g, x, baseline});
            clusters_.push_back({int(QString(c).toUtf8().size()), 1});
            x += advance;
        }
        cairo_show_text_glyphs(cr_, utf8.constData(), int(utf8.size()), glyphs_.data(),
                               int(glyphs_.size()), clusters_.data(), int(clusters_.size()),
                               cairo_text_cluster_flags_t(0));
    }
    void rule(QPointF from, QPointF to, qreal width) override {
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, from.x(), from.y());
        cairo_line_to(cr_, to.x(), to.y());
        cairo_stroke(cr_);
    }
    void box(const QRectF& r) override {
        cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
        cairo_fill(cr_);
    }
    void endPage() override { cairo_show_page(cr_); }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::map<const TextFace*, cairo_font_face_t*> faces_;
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data),
                                                  qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    }
    cairo_font_face_t* fontFace(const TextFace& face) {
        auto& f = faces_[&face];
        if (!f) {
            FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(
                qPrintable(face.font().family() + (face.font().bold() ? ":bold" : ""))));
            FcConfigSubstitute(nullptr, p, FcMatchPattern);
            FcDefaultSubstitute(p);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, p, &result);
            f = cairo_ft_font_face_create_for_pattern(match);
            FcPatternDestroy(match);
            FcPatternDestroy(p);
        }
        return f;
    }
};

void BM_CairoPagesPerSecond(benchmark::State& state) {
    const RenderedReport& r = dsbaYear();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        {
            // The scope runs the destructor, which flushes the last bytes, before the size is
            // taken.
            CairoOutput out(r, pdf);
            ReportDocument::drawPages(r, out);
        }
        bytes = pdf.size();
    }
    pagesPerSecond(state, r, bytes);
}
BENCHMARK(BM_CairoPagesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
#endif

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_reports [--data-dir DIR] [--size N] [benchmark flags]\n"))
        return 0;
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString root = args.root;
    std::vector<char*>& rest = args.rest;
    bench::useOffscreenPlatform();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    try {
        dataDir = bench::ensureSampleDatabase(root, args.size);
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

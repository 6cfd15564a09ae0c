// What the office waits for in the list, search, commission and archive
// windows, on a million reservations (ten years of tours), each beside the
// bare SQL it rests on:
//  - "Search" by guest name in the search window, and "Next";
//  - the list window sorted by name showing its first rows;
//  - the commission list opening on its open lines;
//  - archiving five years of reservations with their lines, with the
//    longest wait between two progress reports.
//
//   bench_tools [--data-dir DIR] [Google Benchmark flags]
//
// The database is generated into DIR (default: benchdata/ of the build) on
// the first run and reused after. The archive works on a fresh copy of it
// for each run, so the sample itself is never changed.

#include "BenchData.h"
#include "BenchMain.h"
#include "Minimum.h"
#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Schema.h"
#include "reservations/Windows.h"
#include "reservations/fRes.h"
#include "reservations/search/SearchCondition.h"
#include "reservations/search/Windows.h"
#include "reservations/search/fResSearch.h"
#include "reservations/search/fResSearch2.h"
#include "tools/Archiver.h"
#include "tools/fCommList.h"
#include "ui/AppState.h"
#include "ui/Messages.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>

using namespace dalvoria;
using data::Database;

namespace {

QString sampleDir;

// Names as the office types them: a surname many guests share, a full name,
// and one that no guest has (every search reads the whole name index, so
// this is also the slowest).
const char* const names[] = {"Kobayashi", "Tanaka, Yuki", "Nobody"};

QSqlQuery prepared(const QString& sql) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Database::errorFrom(q, sql);
    return q;
}

qint64 runAndRead(QSqlQuery& q, const QVariantList& params = {}) {
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw Database::errorFrom(q, q.lastQuery());
    qint64 rows = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < q.record().count(); ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    return rows;
}

QString columnsOf(const QString& table) {
    const data::TableDef* t = data::Schema::instance().table(table);
    QStringList names{t->keyColumn()};
    for (const auto& f : t->fields)
        names << f.name;
    return names.join(", ");
}

// Paints the grid as the screen would, so that its visible rows are fetched.
void paint(QTableView* grid) {
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
}

// --- Search by guest name --------------------------------------------------------

// The whole "Search" click: the find in the reservation window's cursor and
// the reservation window showing the found record with its lines.
void BM_SearchByName_Window(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    ui::appState().ResOpenedFromMain = true;
    auto* res = new reservations::fRes;
    ui::showAndActivate(res);
    res->findChild<QAction*>("mSearch")->trigger();
    auto* search = qobject_cast<reservations::search::fResSearch2*>(QApplication::activeWindow());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<reservations::search::fResSearch2*>(w))
            search = s;
    if (!search) {
        state.SkipWithError("the search window did not open");
        return;
    }
    search->tSearch->setText(names[state.range(0)]);
    for (auto _ : state) {
        search->bOk->click();
        benchmark::DoNotOptimize(res->tName->text());
    }
    state.SetLabel(QString("%1 -> rID %2%3")
                       .arg(names[state.range(0)])
                       .arg(res->reservationCursor().value("rID").toLongLong())
                       .arg(msgs->texts().isEmpty() ? "" : " (" + msgs->lastText() + ")")
                       .toStdString());
    ui::discardAllWindows();
}
BENCHMARK(BM_SearchByName_Window)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The find alone, on a cursor like the reservation window's.
void BM_SearchByName_Cursor(benchmark::State& state) {
    data::Cursor c(data::Source::table("Res"));
    c.moveLast();
    const auto cond = reservations::search::searchCondition("Pax Name", names[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.findLast(cond->sql, cond->params));
}
BENCHMARK(BM_SearchByName_Cursor)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_SearchByName_BareSql(benchmark::State& state) {
    const auto cond = reservations::search::searchCondition("Pax Name", names[state.range(0)]);
    QSqlQuery q = prepared("SELECT " + columnsOf("Res") + " FROM Res WHERE " + cond->sql +
                           " ORDER BY rID DESC LIMIT 1");
    for (auto _ : state)
        runAndRead(q, cond->params);
}
BENCHMARK(BM_SearchByName_BareSql)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_SearchByName_Minimum(benchmark::State& state) {
    const auto cond = reservations::search::searchCondition("Pax Name", names[state.range(0)]);
    bench::minimum::Statement q(bench::minimum::programConnection(),
                                "SELECT " + columnsOf("Res") + " FROM Res WHERE " + cond->sql +
                                    " ORDER BY rID DESC LIMIT 1");
    std::vector<bench::minimum::Value> params;
    for (const QVariant& p : cond->params)
        params.push_back(bench::minimum::valueOf(p));
    for (auto _ : state)
        q.run(params);
}
BENCHMARK(BM_SearchByName_Minimum)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What reading the name index saves: the same search over the table itself.
void BM_SearchByName_TableScan_BareSql(benchmark::State& state) {
    QSqlQuery q = prepared("SELECT " + columnsOf("Res") +
                           " FROM Res WHERE rName LIKE ? ESCAPE '\\' ORDER BY rID DESC LIMIT 1");
    const QString pattern = reservations::search::containsPattern(names[state.range(0)]);
    for (auto _ : state)
        runAndRead(q, {pattern});
}
BENCHMARK(BM_SearchByName_TableScan_BareSql)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_SearchByName_TableScan_Minimum(benchmark::State& state) {
    bench::minimum::Statement q(bench::minimum::programConnection(),
                                "SELECT " + columnsOf("Res") +
                                    " FROM Res WHERE rName LIKE ? ESCAPE '\\' ORDER BY rID DESC "
                                    "LIMIT 1");
    const std::string pattern =
        reservations::search::containsPattern(names[state.range(0)]).toStdString();
    for (auto _ : state)
        q.run({pattern});
}
BENCHMARK(BM_SearchByName_TableScan_Minimum)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// "Next": from the latest match back to the one before it.
void BM_SearchNextByName_Cursor(benchmark::State& state) {
    data::Cursor c(data::Source::table("Res"));
    const auto last = reservations::search::searchCondition("Pax Name", names[0]);
    c.findLast(last->sql, last->params);
    const qint64 from = *c.bookmark();
    const auto cond = reservations::search::searchCondition("Pax Name", names[0], from);
    for (auto _ : state) {
        state.PauseTiming();
        c.gotoBookmark(from);
        state.ResumeTiming();
        benchmark::DoNotOptimize(c.findPrevious(cond->sql, cond->params));
    }
}
BENCHMARK(BM_SearchNextByName_Cursor)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// --- the list window sorted by name ----------------------------------------------

// "Sort" by name until the grid has painted its first rows.
void BM_ListSortByName_Window(benchmark::State& state) {
    auto* list = new reservations::search::fResSearch;
    ui::showAndActivate(list);
    paint(list->gRes);
    for (auto _ : state) {
        state.PauseTiming();
        list->cSort->setCurrentText("TourDate");
        list->Command1->click();
        paint(list->gRes);
        list->cSort->setCurrentText("Name");
        state.ResumeTiming();
        list->Command1->click();
        paint(list->gRes);
    }
    state.SetLabel(list->model().data(list->model().index(0, 2)).toString().toStdString());
    ui::discardAllWindows();
}
BENCHMARK(BM_ListSortByName_Window)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Opening the list (by tour date) until its first rows are painted.
void BM_ListOpen_Window(benchmark::State& state) {
    for (auto _ : state) {
        auto* list = new reservations::search::fResSearch;
        ui::showAndActivate(list);
        paint(list->gRes);
        state.PauseTiming();
        ui::discardAllWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListOpen_Window)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ListFirstRowsByName_BareSql(benchmark::State& state) {
    QSqlQuery rows = prepared("SELECT " + columnsOf("Res") +
                              " FROM Res ORDER BY rName COLLATE NOCASE, rID LIMIT 200");
    QSqlQuery count = prepared(
        QString("SELECT n FROM %1 WHERE tableName = 'Res'").arg(data::Schema::rowCountTable));
    for (auto _ : state) {
        runAndRead(rows);
        runAndRead(count);
    }
}
BENCHMARK(BM_ListFirstRowsByName_BareSql)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ListFirstRowsByName_Minimum(benchmark::State& state) {
    bench::minimum::Connection& c = bench::minimum::programConnection();
    bench::minimum::Statement rows(c, "SELECT " + columnsOf("Res") +
                                          " FROM Res ORDER BY rName COLLATE NOCASE, rID LIMIT 200");
    bench::minimum::Statement count(
        c, QString("SELECT n FROM %1 WHERE tableName = 'Res'").arg(data::Schema::rowCountTable));
    for (auto _ : state) {
        rows.run();
        count.run();
    }
}
BENCHMARK(BM_ListFirstRowsByName_Minimum)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// --- the commission list ----------------------------------------------------------

void BM_CommissionListOpen_Window(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    int rows = 0;
    for (auto _ : state) {
        auto* list = new tools::fCommList;
        ui::showAndActivate(list);
        paint(list->gComm);
        rows = list->model().rowCount();
        state.PauseTiming();
        ui::discardAllWindows();
        state.ResumeTiming();
    }
    state.counters["open_lines"] = rows;
}
BENCHMARK(BM_CommissionListOpen_Window)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The commission list opened while the event loop runs, until its count of
// open lines is whole: the longest the program went without handling an
// event (opening included), and how long the whole count took.
void BM_CommissionListFreeze_Window(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    bench::FreezeWatch watch;
    double longest = 0;
    int rows = 0;
    for (auto _ : state) {
        tools::fCommList* list = nullptr;
        longest = std::max(longest, watch.runUntil(
                                        [&] {
                                            list = new tools::fCommList;
                                            ui::showAndActivate(list);
                                        },
                                        [&] { return list && list->model().isCountComplete(); }));
        rows = list ? list->model().rowCount() : 0;
        state.PauseTiming();
        ui::discardAllWindows();
        state.ResumeTiming();
    }
    state.counters["open_lines"] = rows;
    state.counters["longest_freeze_ms"] = longest;
}
BENCHMARK(BM_CommissionListFreeze_Window)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_CommissionListOpen_BareSql(benchmark::State& state) {
    QSqlQuery first = prepared("SELECT * FROM Commission ORDER BY r2ID LIMIT 200");
    QSqlQuery count = prepared("SELECT count(*) FROM Commission");
    for (auto _ : state) {
        runAndRead(first);
        runAndRead(count);
    }
}
BENCHMARK(BM_CommissionListOpen_BareSql)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The least the list's first screen needs: its first 200 rows by one
// statement prepared once. No count: the list counts its lines in slices
// between events after it shows.
void BM_CommissionListOpen_Minimum(benchmark::State& state) {
    bench::minimum::Statement first(bench::minimum::programConnection(),
                                    "SELECT * FROM Commission ORDER BY r2ID LIMIT 200");
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = first.run();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CommissionListOpen_Minimum)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// --- archiving five years ------------------------------------------------------------

// The sample's tours run from mid-2020 to mid-2030: everything before
// mid-2025 is five years of reservations.
const QDate fiveYearsCutoff(2025, 6, 30);

// A fresh copy of the sample database, opened as the program's database.
struct Copy {
    QTemporaryDir dir{QDir(sampleDir).filePath("../archive-run-XXXXXX")};
    Copy() {
        Database::close();
        for (const char* f : {data::mainFileName, data::archiveFileName})
            if (!QFile::copy(QDir(sampleDir).filePath(f), dir.filePath(f)))
                throw data::DbError(data::err::CannotOpenFile, "cannot copy the sample database");
        Database::open(dir.filePath(data::mainFileName));
    }
    ~Copy() {
        Database::close();
        Database::open(QDir(sampleDir).filePath(data::mainFileName));
    }
};

void BM_Archive5Years_Archiver(benchmark::State& state) {
    tools::ArchiveResult result;
    qint64 reports = 0, longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<Copy>();
        tools::Archiver archiver(fiveYearsCutoff);
        QElapsedTimer sinceReport;
        archiver.onProgress = [&](int, const QString&) {
            if (sinceReport.isValid())
                longestGap = std::max(longestGap, sinceReport.elapsed());
            ++reports;
            sinceReport.restart();
        };
        state.ResumeTiming();
        sinceReport.start();
        result = archiver.run();
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["reservations"] = double(result.reservationsRemoved());
    state.counters["lines"] = double(result.linesMoved);
    state.counters["progress_reports"] = double(reports) / double(state.iterations());
    state.counters["longest_wait_ms"] = double(longestGap);
}
BENCHMARK(BM_Archive5Years_Archiver)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The oldest year of tour dates archived, per reservation moved: the cost of
// a run should follow what it moves, not the size of what stays. The steps'
// shares (ms) tell where the time goes.
void BM_ArchiveOldestYear(benchmark::State& state) {
    tools::ArchiveResult result;
    std::map<tools::ArchiveStep, double> stepMs;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<Copy>();
        const QDate first = QDate::fromString(
            Database::scalar("SELECT min(rTourDate) FROM Res").toString().left(10), Qt::ISODate);
        tools::Archiver archiver(first.addYears(1));
        QElapsedTimer sinceStep;
        archiver.afterStep = [&](tools::ArchiveStep s) {
            stepMs[s] += double(sinceStep.nsecsElapsed()) / 1e6;
            sinceStep.restart();
        };
        state.ResumeTiming();
        sinceStep.start();
        result = archiver.run();
        stepMs[tools::ArchiveStep::ReferenceCopied] += double(sinceStep.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["reservations"] = double(result.reservationsRemoved());
    state.counters["lines"] = double(result.linesMoved);
    state.counters["us_per_reservation"] =
        benchmark::Counter(double(result.reservationsRemoved()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (const auto& [s, ms] : stepMs)
        state.counters["ms_" + tools::toString(s).toStdString()] = ms / double(state.iterations());
}
BENCHMARK(BM_ArchiveOldestYear)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same move as four bare statements and the reference copies, without
// batches, progress or the check that the archive holds each row unchanged.
void BM_Archive5Years_BareSql(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<Copy>();
        Database::appendToArchive("Res", "0"); // attach
        state.ResumeTiming();
        const QString cutoff = data::toStorageDate(fiveYearsCutoff);
        Database::exec("INSERT OR IGNORE INTO arc.Res SELECT * FROM main.Res WHERE rTourDate < ?",
                       {cutoff});
        Database::exec("DELETE FROM main.Res WHERE rTourDate < ?", {cutoff});
        const qint64 lowest = Database::scalar("SELECT min(rID) FROM main.Res").toLongLong();
        Database::exec("INSERT OR IGNORE INTO arc.Res2 SELECT * FROM main.Res2 WHERE r2Link < ?",
                       {lowest});
        Database::exec("DELETE FROM main.Res2 WHERE r2Link < ?", {lowest});
        for (const char* t :
             {"Hotel", "Agency", "AgencyEmployee", "Category", "Company", "Employee", "Groups",
              "Payment", "Pickup", "Source", "Special", "Tour"})
            Database::appendToArchive(t);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Archive5Years_BareSql)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_tools [--data-dir DIR] [--size N] [benchmark flags]\n"))
        return 0;
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString root = args.root;
    std::vector<char*>& rest = args.rest;
    bench::useOffscreenPlatform();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ui::appState().EntrySettings = "eeeeeeeeeeeeee";
    ui::appState().AdditionalCaption = "Additional:";
    reservations::registerWindows();
    reservations::search::registerWindows();
    try {
        sampleDir = bench::ensureSampleDatabase(root, args.size);
        Database::open(QDir(sampleDir).filePath(data::mainFileName));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_tools: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "bench_tools: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    benchmark::Shutdown();
    Database::close();
    return 0;
}

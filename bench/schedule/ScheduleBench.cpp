// The daily tour schedule for the busiest day and the group schedule for
// the busiest group and day of the 1,000,000 reservation sample database,
// each beside the bare SQL it rests on.
//
//   bench_schedule [--data-dir DIR] [--no-server] [Google Benchmark flags]
//
// Each runs a second time, as NAME/server, on the copy on the benchmarks'
// PostgreSQL cluster (made once in DIR), unless --no-server is given.

#include "BenchData.h"
#include "BenchMain.h"
#include "EngineTwins.h"
#include "Minimum.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "schedule/DayBoard.h"
#include "schedule/ScheduleQueries.h"
#include "schedule/Windows.h"
#include "schedule/fSchedGen.h"
#include "schedule/fSchedWin.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace dalvoria;

namespace {

// Times the schedule window, the group window and the day board at three levels: through the
// widgets, through Qt's SQL classes, and for the two schedules also through a minimal statement.
// These three values are the input the benchmarks share. main fills them from the opened database
// before it starts the runs, so a benchmark body may read them but nothing may use them while
// benchmarks are being registered.
QDate busyDay;
QDate busyGroupDay;
qint64 busyGroup = 0;

// Prepares, binds and executes on each call, so a caller's loop pays for all three as well as for
// reading. Forward-only is set before execution so the driver need not keep rows for scrolling
// back. Returns the number of rows stepped through.
qint64 runAndRead(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(data::Database::connection());
    q.setForwardOnly(true);
    data::Database::prepare(q, sql);
    data::Database::bind(q, params);
    q.exec();
    qint64 rows = 0;
    while (q.next()) {
        ++rows;
        const int n = q.record().count();
        // Fetching each column makes the driver convert each value; counting rows alone would
        // leave that cost out of the comparison.
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    return rows;
}

void BM_DailyScheduleBusyDay(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    auto* w = new schedule::fSchedGen;
    w->show();
    // The window is built and shown before the loop, so only the refilling is timed, not
    // construction.
    for (auto _ : state) {
        w->UpdateSchedule(schedule::DayKind::AnyDay, busyDay);
        benchmark::DoNotOptimize(w->gTour->model()->rowCount());
    }
    // Read before the windows are discarded, because the grid is reached through w.
    state.counters["rows"] = w->gTour->model()->rowCount();
    ui::discardAllWindows();
}
BENCHMARK(BM_DailyScheduleBusyDay)->Unit(benchmark::kMillisecond);

void BM_DailyScheduleBusyDay_BareSql(benchmark::State& state) {
    // The query text (held in name) and its parameters are built once, outside the timing.
    const data::Source s = schedule::dailySchedule(busyDay);
    for (auto _ : state)
        benchmark::DoNotOptimize(runAndRead(s.name, s.params));
}
BENCHMARK(BM_DailyScheduleBusyDay_BareSql)->Unit(benchmark::kMillisecond);

// A schedule's query prepared once, stepped through SQLite's C API (libpq on
// the server), every value read.
void runMinimum(benchmark::State& state, const data::Source& s) {
    // Preparing the statement and converting the parameters both happen before the loop, so an
    // iteration costs only the run itself.
    bench::minimum::Statement q(bench::minimum::programConnection(), s.name);
    std::vector<bench::minimum::Value> params;
    for (const QVariant& p : s.params)
        params.push_back(bench::minimum::valueOf(p));
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = q.run(params);
    state.counters["rows"] = double(rows);
}

void BM_DailyScheduleBusyDay_Minimum(benchmark::State& state) {
    runMinimum(state, schedule::dailySchedule(busyDay));
}
BENCHMARK(BM_DailyScheduleBusyDay_Minimum)->Unit(benchmark::kMillisecond);

void BM_GroupSchedule(benchmark::State& state) {
    ui::ScopedScriptedMessages msgs;
    ui::ReservationStandIn res(busyGroupDay);
    // The group and the caller's context are set before the first window is created, and they stay
    // the same for each opening in the loop.
    ui::appState().ListItemId = busyGroup;
    ui::appState().CallerContext = "Busy";
    qint64 rows = 0;
    // Opened and closed as the detail editor's "Schedule" button and the
    // window's "Close" do; the first opening builds the window.
    for (auto _ : state) {
        // The cast is unchecked: the name given to the registry must be the one whose window
        // really is an fSchedWin.
        auto* w = static_cast<schedule::fSchedWin*>(ui::WindowRegistry::create("fSchedWin"));
        w->show();
        // Taken while the window is still open. A property that does not exist would read as 0 and
        // so end in the error below.
        rows = w->property("rowCount").toInt();
        benchmark::DoNotOptimize(w->tTotalPax->text());
        w->close();
    }
    state.counters["rows"] = double(rows);
    // An empty window would give a fast but meaningless time, so the run is reported as an error
    // instead.
    if (rows == 0)
        state.SkipWithError("the group schedule showed no rows");
    ui::discardAllWindows();
}
BENCHMARK(BM_GroupSchedule)->Unit(benchmark::kMillisecond);

void BM_GroupSchedule_BareSql(benchmark::State& state) {
    const data::Source s = schedule::groupSchedule(busyGroupDay, busyGroup);
    for (auto _ : state)
        benchmark::DoNotOptimize(runAndRead(s.name, s.params));
}
BENCHMARK(BM_GroupSchedule_BareSql)->Unit(benchmark::kMillisecond);

void BM_GroupSchedule_Minimum(benchmark::State& state) {
    runMinimum(state, schedule::groupSchedule(busyGroupDay, busyGroup));
}
BENCHMARK(BM_GroupSchedule_Minimum)->Unit(benchmark::kMillisecond);

// The day board for the busiest day: the figures read and shown, as when
// the day is picked; and its refresh after a save, the day already shown
// (the current row kept).
void BM_DayBoardBusyDay(benchmark::State& state) {
    schedule::DayBoard board;
    board.resize(900, 600);
    board.show();
    for (auto _ : state) {
        board.showDay(busyDay);
        benchmark::DoNotOptimize(board.model()->rowCount());
    }
    state.counters["rows"] = board.model()->rowCount();
}
BENCHMARK(BM_DayBoardBusyDay)->Unit(benchmark::kMillisecond);

void BM_DayBoardRefresh(benchmark::State& state) {
    schedule::DayBoard board;
    board.resize(900, 600);
    board.show();
    board.showDay(busyDay);
    // Rows count from zero, so this selects the fourth; it gives refresh a current row to keep.
    board.gBoard->selectRow(3);
    for (auto _ : state) {
        board.refresh();
        benchmark::DoNotOptimize(board.model()->rowCount());
    }
    state.counters["rows"] = board.model()->rowCount();
}
BENCHMARK(BM_DayBoardRefresh)->Unit(benchmark::kMillisecond);

// Unlike the other bare SQL runs, this calls the board's own query function, so collecting the
// result is timed along with the query.
void BM_DayBoardBusyDay_BareSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(schedule::dayBoard(busyDay).size());
}
BENCHMARK(BM_DayBoardBusyDay_BareSql)->Unit(benchmark::kMillisecond);

// The BENCHMARK lines register before main starts; these are added at run time, and only when a
// server is wanted. A new benchmark gets a server run only if it is also listed here.
void registerServerTwins() {
    const std::pair<const char*, void (*)(benchmark::State&)> twins[] = {
        {"BM_DailyScheduleBusyDay", BM_DailyScheduleBusyDay},
        {"BM_DailyScheduleBusyDay_BareSql", BM_DailyScheduleBusyDay_BareSql},
        {"BM_GroupSchedule", BM_GroupSchedule},
        {"BM_GroupSchedule_BareSql", BM_GroupSchedule_BareSql},
        {"BM_DailyScheduleBusyDay_Minimum", BM_DailyScheduleBusyDay_Minimum},
        {"BM_GroupSchedule_Minimum", BM_GroupSchedule_Minimum},
        {"BM_DayBoardBusyDay", BM_DayBoardBusyDay},
        {"BM_DayBoardRefresh", BM_DayBoardRefresh},
        {"BM_DayBoardBusyDay_BareSql", BM_DayBoardBusyDay_BareSql},
    };
    // The unit belongs to each registration, so it is set again here to keep both runs in
    // milliseconds.
    for (const auto& [name, fn] : twins)
        bench::registerOnServer(name, fn)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(
            argc, argv,
            "usage: bench_schedule [--data-dir DIR] [--size N] [--no-server] [benchmark flags]\n"))
        return 0;
    // Must precede the QApplication, which picks its platform plugin on construction; offscreen
    // lets the windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixes number and date formatting whatever the machine's locale; set before any widget
    // exists, since widgets take up the default when built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    schedule::registerWindows();
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString dataRoot = args.root;
    bool withServer = args.withServer;
    if (!bench::benchmarksReady(args))
        return 2;
    try {
        QDir().mkpath(dataRoot);
        const QString big = bench::ensureSampleDatabase(dataRoot, args.size);
        // Declared outside the if so that the server object outlives the benchmark runs and is
        // destroyed only on leaving the try block.
        std::unique_ptr<bench::BenchServer> server;
        if (withServer) {
            server = std::make_unique<bench::BenchServer>(dataRoot);
            bench::setEngineCopies(big, server->copyOf(big));
            registerServerTwins();
        }
        data::Database::open(QDir(big).filePath(data::mainFileName));
        // The busiest day, and the busiest group on its busiest day.
        QSqlQuery day = data::Database::exec("SELECT rTourDate FROM Res WHERE rDeleted = 0 GROUP "
                                             "BY rTourDate ORDER BY count(*) DESC LIMIT 1");
        day.next();
        busyDay = *data::fromStorageDate(day.value(0).toString());
        // Counts per pair of day and group: a group with 40 rows on one day and 30 on another
        // competes with 40, not 70. Without the NULL test, rows with no group would be counted
        // together and could win.
        QSqlQuery group = data::Database::exec(
            "SELECT Res.rTourDate, Res2.r2Group FROM Res JOIN Res2 ON Res.rID = Res2.r2Link "
            "WHERE Res2.r2Group IS NOT NULL GROUP BY 1, 2 ORDER BY count(*) DESC LIMIT 1");
        group.next();
        busyGroupDay = *data::fromStorageDate(group.value(0).toString());
        busyGroup = group.value(1).toLongLong();
        // Goes to stderr, leaving stdout to the benchmark report.
        std::fprintf(stderr, "busy day %s, busy group %lld on %s\n",
                     qPrintable(busyDay.toString(Qt::ISODate)), busyGroup,
                     qPrintable(busyGroupDay.toString(Qt::ISODate)));
        // Needs the server registrations, the open database and the three chosen values to be in
        // place already.
        benchmark::RunSpecifiedBenchmarks();
        data::Database::close();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

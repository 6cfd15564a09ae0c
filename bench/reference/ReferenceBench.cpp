// The reference list windows over 5,000 hotels and 5,000 agencies: opening
// a list window (reading its source, showing and painting the first rows)
// and refilling it on activation, each beside the bare SQL it rests on.
//
//   bench_reference [Google Benchmark flags]
//
// The database is made fresh in a temporary folder for each run.

#include "BenchData.h"
#include "BenchMain.h"
#include "Minimum.h"
#include "data/Database.h"
#include "reference/LookupList.h"
#include "reference/SimpleKinds.h"
#include "reference/fAgencyList.h"

#include <QApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace dalvoria;

namespace {

constexpr int recordsPerTable = 5000;

void fillDatabase() {
    data::Database::transaction([] {
        for (int i = 0; i < recordsPerTable; ++i) {
            // Names in no particular order, so the list really sorts them.
            const QString name =
                QString("Hotel %1").arg((i * 7919) % recordsPerTable, 5, 10, QChar('0'));
            data::Database::exec(
                "INSERT INTO Hotel (hName, hShortName, hAddress1, hPhone) VALUES (?, ?, ?, ?)",
                {name, "H", "1 Beach Road", "555-0100"});
            data::Database::exec(
                "INSERT INTO Agency (AName, aPhone, aComm, aPct) VALUES (?, ?, ?, ?)",
                {QString("Agency %1").arg(i), "555-0200", "Percentage", 10.0});
        }
    });
}

qint64 runAndRead(const QString& sql) {
    QSqlQuery q(data::Database::connection());
    q.setForwardOnly(true);
    q.exec(sql);
    qint64 rows = 0;
    while (q.next()) {
        ++rows;
        const int n = q.record().count();
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    return rows;
}

ui::Window* hotelList() {
    return new reference::ListWindow(reference::simpleKindOf("fHotelList")->list);
}
ui::Window* agencyList() {
    return new reference::fAgencyList;
}

// Shows the window and paints its list, as the user sees it open.
void showPainted(ui::Window* w) {
    w->show();
    auto* list = w->findChild<reference::LookupList*>();
    list->viewport()->repaint();
    QCoreApplication::processEvents();
}

void openList(benchmark::State& state, ui::Window* (*make)()) {
    for (auto _ : state) {
        std::unique_ptr<ui::Window> w(make());
        showPainted(w.get());
        benchmark::DoNotOptimize(w->findChild<reference::LookupList*>()->entryCount());
    }
}

void refillList(benchmark::State& state, ui::Window* (*make)()) {
    std::unique_ptr<ui::Window> w(make());
    showPainted(w.get());
    auto* window = static_cast<reference::ListWindow*>(w.get());
    auto* list = w->findChild<reference::LookupList*>();
    list->selectRow(recordsPerTable / 2);
    for (auto _ : state) {
        window->refresh();
        list->viewport()->repaint();
        benchmark::DoNotOptimize(list->selectedRow());
    }
}

void BM_HotelListOpen(benchmark::State& state) {
    openList(state, hotelList);
}
void BM_HotelListRefill(benchmark::State& state) {
    refillList(state, hotelList);
}
// The hotel list reads its table by key in the "Name" index: a count and the
// first page of rows.
void BM_HotelListBareSql(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(runAndRead("SELECT count(*) FROM Hotel"));
        benchmark::DoNotOptimize(
            runAndRead("SELECT * FROM Hotel ORDER BY hName COLLATE NOCASE, hID LIMIT 200"));
    }
}
// For comparison: reading the whole sorted table, as a list read into memory would.
void BM_HotelWholeTableSql(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runAndRead("SELECT * FROM Hotel ORDER BY hName COLLATE NOCASE"));
}

void BM_AgencyListOpen(benchmark::State& state) {
    openList(state, agencyList);
}
void BM_AgencyListRefill(benchmark::State& state) {
    refillList(state, agencyList);
}
// The agency list reads its table by key: a count and the first page of rows.
void BM_AgencyListBareSql(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(runAndRead("SELECT count(*) FROM Agency"));
        benchmark::DoNotOptimize(runAndRead("SELECT * FROM Agency ORDER BY AID LIMIT 200"));
    }
}

// The same count and first page, each statement prepared once and stepped
// through SQLite's C API.
void listMinimum(benchmark::State& state, const char* table, const char* firstPage) {
    bench::minimum::Connection& c = bench::minimum::programConnection();
    bench::minimum::Statement count(c, QString("SELECT count(*) FROM %1").arg(table));
    bench::minimum::Statement rows(c, firstPage);
    for (auto _ : state) {
        count.run();
        rows.run();
    }
}
void BM_HotelListMinimum(benchmark::State& state) {
    listMinimum(state, "Hotel", "SELECT * FROM Hotel ORDER BY hName COLLATE NOCASE, hID LIMIT 200");
}
void BM_AgencyListMinimum(benchmark::State& state) {
    listMinimum(state, "Agency", "SELECT * FROM Agency ORDER BY AID LIMIT 200");
}

BENCHMARK(BM_HotelListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelListRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelListBareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelListMinimum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelWholeTableSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgencyListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgencyListRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgencyListBareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgencyListMinimum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv, "usage: bench_reference [benchmark flags]\n"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    data::Database::createFresh(dir.path());
    data::Database::open(dir.filePath(data::mainFileName));
    fillDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::Database::close();
    return 0;
}

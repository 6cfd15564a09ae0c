// The change history on the million-reservation file: a save of an edited
// reservation with two changed lines with and without the history, beside
// its bare SQL; the History window of a reservation with 50 changes; the
// journal of a day. Runs on a copy of the file (the history only grows).

#include "BenchData.h"
#include "BenchMain.h"
#include "Minimum.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Migrations.h"
#include "ui/HistoryView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace dalvoria;
using data::Cursor;
using data::Database;
using data::Source;

namespace {

qint64 reservation = 0; // one with at least two lines, near the end
qint64 counter = 0;

// Edits the reservation's notes and its first two lines' second description
// in one transaction, as the reservation window saves them.
void saveEdited(Cursor& res, Cursor& lines) {
    const QString token = QString("bench %1").arg(++counter);
    Database::transaction([&] {
        res.edit();
        res.setValue("rNotes", token);
        res.update();
        lines.moveFirst();
        for (int i = 0; i < 2; ++i) {
            lines.edit();
            lines.setValue("r2Descrip2", token);
            lines.update();
            lines.moveNext();
        }
    });
}

void saveWith(benchmark::State& state, bool history) {
    data::setKnownSchemaVersionForTests(history ? 0 : 2); // 2: the schema before the history
    Cursor res(Source::filtered("Res", "rID = ?", {reservation}));
    Cursor lines(Source::filtered("Res2", "r2Link = ?", {reservation}));
    for (auto _ : state)
        saveEdited(res, lines);
    data::setKnownSchemaVersionForTests(0);
}

void BM_SaveResTwoLines_WithHistory(benchmark::State& s) {
    saveWith(s, true);
}
void BM_SaveResTwoLines_WithoutHistory(benchmark::State& s) {
    saveWith(s, false);
}

// The same three rows' updates as bare SQL statements, in one transaction.
void BM_SaveResTwoLines_BareSql(benchmark::State& state) {
    const QVariantList lines = [] {
        QVariantList out;
        QSqlQuery q = Database::exec("SELECT r2ID FROM Res2 WHERE r2Link = ? ORDER BY r2ID LIMIT 2",
                                     {reservation});
        while (q.next())
            out << q.value(0);
        return out;
    }();
    for (auto _ : state) {
        const QString token = QString("bench %1").arg(++counter);
        Database::transaction([&] {
            Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?", {token, reservation});
            for (const QVariant& l : lines)
                Database::exec("UPDATE Res2 SET r2Descrip2 = ? WHERE r2ID = ?", {token, l});
        });
    }
}

BENCHMARK(BM_SaveResTwoLines_WithHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveResTwoLines_WithoutHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveResTwoLines_BareSql)->Unit(benchmark::kMillisecond);

// The three updates in one transaction through SQLite's C API, each
// statement prepared once.
void BM_SaveResTwoLines_Minimum(benchmark::State& state) {
    namespace minimum = bench::minimum;
    std::vector<std::int64_t> lines;
    QSqlQuery q = Database::exec("SELECT r2ID FROM Res2 WHERE r2Link = ? ORDER BY r2ID LIMIT 2",
                                 {reservation});
    while (q.next())
        lines.push_back(q.value(0).toLongLong());
    minimum::Connection& c = minimum::programConnection();
    minimum::Statement begin(c, "BEGIN"), commit(c, "COMMIT");
    minimum::Statement res(c, "UPDATE Res SET rNotes = ? WHERE rID = ?");
    minimum::Statement line(c, "UPDATE Res2 SET r2Descrip2 = ? WHERE r2ID = ?");
    for (auto _ : state) {
        const std::string token = "bench " + std::to_string(++counter);
        begin.run();
        res.run({token, std::int64_t(reservation)});
        for (const std::int64_t l : lines)
            line.run({token, l});
        commit.run();
    }
}
BENCHMARK(BM_SaveResTwoLines_Minimum)->Unit(benchmark::kMillisecond);

// A reservation with 50 changes: its History window built and filled.
void BM_HistoryWindow50Changes(benchmark::State& state) {
    const qint64 r = reservation - 1;
    Cursor res(Source::filtered("Res", "rID = ?", {r}));
    const qint64 had = qint64(data::history::ofReservation(r).size());
    for (qint64 i = had; i < 50; ++i) {
        res.edit();
        res.setValue("rPickupPax", int(i % 7));
        res.setValue("rNotes", QString("change %1").arg(i));
        res.update();
    }
    state.counters["changes"] = double(data::history::ofReservation(r).size());
    for (auto _ : state) {
        ui::HistoryView view(nullptr, "Res", r);
        benchmark::DoNotOptimize(view.table()->rowCount());
    }
}
BENCHMARK(BM_HistoryWindow50Changes)->Unit(benchmark::kMillisecond);

// The entries of a busy day (2,000 changes of reservations and lines, as
// the data layer writes them), read and put into the journal's words.
void BM_DayJournal(benchmark::State& state) {
    if (Database::scalar("SELECT count(*) FROM History WHERE hWhen LIKE '2031-03-04%'").toInt() ==
        0) {
        Database::transaction([&] {
            for (int i = 0; i < 2000; ++i) {
                const bool line = i % 3 != 0;
                const QString when = QString("2031-03-04T%1:%2:%3Z")
                                         .arg(8 + i / 240, 2, 10, QChar('0'))
                                         .arg(i / 4 % 60, 2, 10, QChar('0'))
                                         .arg(i % 60, 2, 10, QChar('0'));
                Database::exec(
                    "INSERT INTO History (hWhen, hEmployee, hWho, hTable, hKey, hParent, "
                    "hAction, hFields) VALUES (?, 1, 'Bench', ?, ?, ?, 'edit', ?)",
                    {when, line ? "Res2" : "Res", 1000 + i, line ? QVariant(500 + i) : QVariant(),
                     line
                         ? R"([{"f":"r2Pax","o":"2","n":"3"},{"f":"r2Total","o":"900000","n":"1350000"},{"f":"r2Tour","o":"1","n":"2"}])"
                         : R"([{"f":"rName","o":"GUEST","n":"GUEST TWO"},{"f":"rTourDate","o":"2031-03-10","n":"2031-03-11"},{"f":"rAgency","o":"3","n":"4"}])"});
            }
        });
    }
    data::history::JournalQuery q;
    q.from = QDateTime::fromString("2031-03-04T00:00:00Z", Qt::ISODate);
    q.to = q.from.addDays(1);
    for (auto _ : state) {
        const auto entries = data::history::journal(q);
        std::vector<ui::HistoryRow> rows;
        rows.reserve(entries.size());
        for (const auto& e : entries)
            rows.push_back(ui::historyRow(e));
        benchmark::DoNotOptimize(rows.data());
        state.counters["changes"] = double(rows.size());
    }
}
BENCHMARK(BM_DayJournal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_history [--data-dir DIR] [--size N] [benchmark flags]\n"))
        return 0;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString root = args.root;
    if (!bench::benchmarksReady(args))
        return 2;
    try {
        QDir().mkpath(root);
        const QString big = bench::ensureSampleDatabase(root, args.size);
        // A copy of its own: the history only grows.
        const QString copy = QDir(root).filePath("history-copy");
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        for (const char* f : {data::mainFileName, data::archiveFileName})
            QFile::copy(QDir(big).filePath(f), QDir(copy).filePath(f));
        data::setActor({1, "Bench", {}});
        Database::open(QDir(copy).filePath(data::mainFileName));
        reservation = Database::scalar("SELECT r2Link FROM Res2 WHERE r2Link > (SELECT max(rID) - "
                                       "100 FROM Res) GROUP BY r2Link HAVING count(*) >= 2 ORDER "
                                       "BY r2Link DESC LIMIT 1")
                          .toLongLong();
        benchmark::RunSpecifiedBenchmarks();
        Database::close();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

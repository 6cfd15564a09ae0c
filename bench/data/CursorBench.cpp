// Record-cursor operations on a million reservations, each beside the bare
// SQL it rests on (prepared once, run on the same connection), so the
// cursor's own overhead shows as the difference.
//
//   bench_data [--data-dir DIR] [Google Benchmark flags]
//
// The 1,000,000 and 10,000 reservation databases are generated into DIR
// (default: benchdata/ of the build) on the first run and reused after.

#include "BenchData.h"
#include "BenchMain.h"
#include "Minimum.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace dalvoria::data;
namespace minimum = dalvoria::bench::minimum;

namespace {

// The default size of the large database. main replaces it with the parsed size before the
// benchmarks run, and BM_PeakMemory reads it then, so it can't be constexpr like the small one.
qint64 bigSize = 1'000'000; // --size
constexpr qint64 smallSize = 10'000;

// Set in main before any benchmark runs. probePeakMb reads it to find the sample databases again.
QString dataRoot;
// The path of this executable, which probePeakMb starts a second time as the memory probe. main
// fills it after creating the QCoreApplication, since applicationFilePath needs that object.
QString programPath;

// Prepares a statement on the program's shared connection, so the database must be open before
// this is called. The benchmarks call it ahead of their timed loop, which keeps the cost of
// parsing the SQL out of the figures. A failed prepare throws, and the catch in main reports it.
QSqlQuery prepared(const QString& sql) {
    QSqlQuery q(Database::connection());
    // Set before the query runs, as Qt requires. Forward-only lets Qt skip caching the rows
    // already passed, so results can be read with next() but not stepped back through.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Database::errorFrom(q, sql);
    return q;
}

// Runs a prepared query and reads every value of every row, as the cursor
// does with the rows it loads.
qint64 runAndRead(QSqlQuery& q, const QVariantList& params = {}) {
    // Values bind by position, so params must follow the order of the question marks. With the
    // default empty list nothing is bound, which suits statements without placeholders.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw Database::errorFrom(q, q.lastQuery());
    qint64 rows = 0;
    while (q.next()) {
        ++rows;
        const int n = q.record().count();
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    // The row count lets callers check the result: the seek loop expects exactly 1, and the
    // reservation lines at least 1.
    return rows;
}

// The column list a table cursor selects: the key, then every field.
QString columnsOf(const QString& table) {
    // The table must be one the schema holds, since the pointer is used directly.
    const TableDef* t = Schema::instance().table(table);
    // The key has to stay first. The bare loops read it back with value(0), and
    // BM_MoveNextByName_BareSql adds 1 to a field's index to get its column.
    QStringList names{t->keyColumn()};
    for (const auto& f : t->fields)
        names << f.name;
    return names.join(", ");
}

// Collects the first column of a result into memory. The benchmarks call it during setup, so that
// fetching the keys to look up isn't part of the time measured.
std::vector<QVariant> column(const QString& sql) {
    std::vector<QVariant> out;
    QSqlQuery q = Database::exec(sql);
    while (q.next())
        out.push_back(q.value(0));
    return out;
}

// The highest key in Res. On an empty table max() gives NULL, which converts to 0.
qint64 lastResId() {
    return Database::scalar("SELECT max(rID) FROM Res").toLongLong();
}

// --- open the reservation window on its last record, with "N of M" ----------

void BM_OpenResOnLast_Cursor(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop because opening the cursor is part of what is measured, along with
        // its destruction at the end of the iteration.
        Cursor c(Source::table("Res"));
        c.moveLast();
        const qint64 position = c.absolutePosition();
        const qint64 count = c.recordCount();
        // Positions count from 0, so with 1,000,000 records the last one is at 999,999. The check
        // makes sure the timing belongs to a cursor that really reached the end.
        if (position != count - 1)
            state.SkipWithError("the cursor is not on the last record");
        benchmark::DoNotOptimize(c.value("rName"));
    }
}
// Registration happens during static initialisation, before main. The function itself runs later,
// from RunSpecifiedBenchmarks, when the database is already open.
BENCHMARK(BM_OpenResOnLast_Cursor)->Unit(benchmark::kMicrosecond);

void BM_OpenResOnLast_BareSql(benchmark::State& state) {
    // Descending key order with LIMIT 1 goes straight to the last record, which is the bare
    // counterpart of moveLast.
    QSqlQuery last = prepared("SELECT " + columnsOf("Res") + " FROM Res ORDER BY rID DESC LIMIT 1");
    // Reads the kept count of the table instead of counting its rows. On the last record this one
    // number gives both N and M.
    QSqlQuery count =
        prepared(QString("SELECT n FROM %1 WHERE tableName = 'Res'").arg(Schema::rowCountTable));
    for (auto _ : state) {
        runAndRead(last);
        runAndRead(count);
    }
}
BENCHMARK(BM_OpenResOnLast_BareSql)->Unit(benchmark::kMicrosecond);

void BM_OpenResOnLast_Minimum(benchmark::State& state) {
    minimum::Statement last(minimum::programConnection(),
                            "SELECT " + columnsOf("Res") + " FROM Res ORDER BY rID DESC LIMIT 1");
    minimum::Statement count(
        minimum::programConnection(),
        QString("SELECT n FROM %1 WHERE tableName = 'Res'").arg(Schema::rowCountTable));
    for (auto _ : state) {
        last.run();
        count.run();
    }
}
BENCHMARK(BM_OpenResOnLast_Minimum)->Unit(benchmark::kMicrosecond);

// What the kept row counts save: counting the table each time.
void BM_CountRes_BareSql(benchmark::State& state) {
    QSqlQuery count = prepared("SELECT count(*) FROM Res");
    for (auto _ : state)
        runAndRead(count);
}
BENCHMARK(BM_CountRes_BareSql)->Unit(benchmark::kMillisecond);

void BM_CountRes_Minimum(benchmark::State& state) {
    minimum::Statement count(minimum::programConnection(), "SELECT count(*) FROM Res");
    for (auto _ : state)
        count.run();
}
BENCHMARK(BM_CountRes_Minimum)->Unit(benchmark::kMillisecond);

// --- next / previous -----------------------------------------------------------

// Steps with "N of M" read after each, as the window shows it.
void stepAndPosition(benchmark::State& state, const QString& index, bool forward) {
    // The index name picks the order of the walk. The callers pass either an empty name or "Name".
    Cursor c(Source::table("Res", index));
    forward ? c.moveFirst() : c.moveLast();
    for (auto _ : state) {
        if (forward ? !c.moveNext() : !c.movePrevious())
            state.SkipWithError("the move failed");
        // Stepping past either end puts the cursor on no record, so it goes back to its starting
        // end. The clock is stopped meanwhile, because the jump is not a step and would distort
        // the average.
        if (c.isEof() || c.isBof()) {
            state.PauseTiming();
            forward ? c.moveFirst() : c.moveLast();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(c.absolutePosition());
    }
}

void BM_MoveNext_Cursor(benchmark::State& s) {
    stepAndPosition(s, {}, true);
}
void BM_MovePrevious_Cursor(benchmark::State& s) {
    stepAndPosition(s, {}, false);
}
void BM_MoveNextByName_Cursor(benchmark::State& s) {
    stepAndPosition(s, "Name", true);
}
void BM_MovePreviousByName_Cursor(benchmark::State& s) {
    stepAndPosition(s, "Name", false);
}
BENCHMARK(BM_MoveNext_Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovePrevious_Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveNextByName_Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovePreviousByName_Cursor)->Unit(benchmark::kMicrosecond);

// Walks the table by remembering the last key and asking for the nearest one beyond it, so a step
// doesn't depend on how far the walk has come, as an OFFSET would.
void stepByKey(benchmark::State& state, bool forward) {
    const QString cols = columnsOf("Res");
    QSqlQuery step =
        prepared(forward ? "SELECT " + cols + " FROM Res WHERE rID > ? ORDER BY rID LIMIT 1"
                         : "SELECT " + cols + " FROM Res WHERE rID < ? ORDER BY rID DESC LIMIT 1");
    // A value just outside the range, so the first query lands on the first or last row. Backward
    // with a highest key of 1,000,000 it is 1,000,001, and rID < 1,000,001 finds 1,000,000.
    // Forward it is 0, which relies on keys being positive.
    const qint64 restart = forward ? 0 : lastResId() + 1;
    qint64 key = restart;
    for (auto _ : state) {
        step.bindValue(0, key);
        if (!step.exec())
            state.SkipWithError("the query failed");
        if (step.next()) {
            key = step.value(0).toLongLong();
            for (int i = 1; i < step.record().count(); ++i)
                benchmark::DoNotOptimize(step.value(i));
        } else {
            // No row means the walk has run off the end. The next iteration starts again from the
            // outer value, and this empty query is timed as one iteration.
            key = restart;
        }
    }
}

void BM_MoveNext_BareSql(benchmark::State& s) {
    stepByKey(s, true);
}
void BM_MovePrevious_BareSql(benchmark::State& s) {
    stepByKey(s, false);
}
BENCHMARK(BM_MoveNext_BareSql)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovePrevious_BareSql)->Unit(benchmark::kMicrosecond);

// The position needs no query: it follows the steps.
void stepByKeyMinimum(benchmark::State& state, bool forward) {
    const QString cols = columnsOf("Res");
    minimum::Statement step(
        minimum::programConnection(),
        forward ? "SELECT " + cols + " FROM Res WHERE rID > ? ORDER BY rID LIMIT 1"
                : "SELECT " + cols + " FROM Res WHERE rID < ? ORDER BY rID DESC LIMIT 1");
    const std::int64_t restart = forward ? 0 : lastResId() + 1;
    std::int64_t key = restart;
    // run's result serves as the test for a row. The key is the first selected column, so
    // firstInteger yields the start of the next step; without a row the walk starts over.
    for (auto _ : state)
        key = step.run({key}) ? step.firstInteger() : restart;
}
void BM_MoveNext_Minimum(benchmark::State& s) {
    stepByKeyMinimum(s, true);
}
void BM_MovePrevious_Minimum(benchmark::State& s) {
    stepByKeyMinimum(s, false);
}
BENCHMARK(BM_MoveNext_Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovePrevious_Minimum)->Unit(benchmark::kMicrosecond);

// In name order a step is one query while the next row has the same name,
// and a second one where the name changes.
void BM_MoveNextByName_BareSql(benchmark::State& state) {
    const QString cols = columnsOf("Res");
    // Together the two queries follow the order (name, key). Take Adams with key 5, adams with key
    // 9 and Baker with key 2. From key 5 this query finds 9, as NOCASE treats both spellings as
    // equal. From 9 it finds nothing, and laterName finds Baker. That query must not compare keys,
    // because Baker's 2 is lower than 9.
    QSqlQuery sameName = prepared("SELECT " + cols +
                                  " FROM Res WHERE rName COLLATE NOCASE = ? AND rID > ? "
                                  "ORDER BY rName COLLATE NOCASE, rID LIMIT 1");
    QSqlQuery laterName = prepared("SELECT " + cols +
                                   " FROM Res WHERE rName COLLATE NOCASE > ? "
                                   "ORDER BY rName COLLATE NOCASE, rID LIMIT 1");
    QSqlQuery first =
        prepared("SELECT " + cols + " FROM Res ORDER BY rName COLLATE NOCASE, rID LIMIT 1");
    // Column 0 is the key, so a field with index 0 in the schema sits in column 1 of the result.
    const int nameColumn = 1 + Schema::instance().table("Res")->fieldIndex("rName");
    // Moves name and key to the row found. When there is no row it returns before touching them,
    // which the loop depends on: after sameName comes up empty, laterName still needs the old
    // name.
    auto take = [nameColumn](QSqlQuery& q, QVariant& name, qint64& key) {
        if (!q.next())
            return false;
        key = q.value(0).toLongLong();
        name = q.value(nameColumn);
        for (int i = 1; i < q.record().count(); ++i)
            benchmark::DoNotOptimize(q.value(i));
        return true;
    };
    QVariant name;
    qint64 key = 0;
    first.exec();
    take(first, name, key);
    for (auto _ : state) {
        sameName.bindValue(0, name);
        sameName.bindValue(1, key);
        sameName.exec();
        if (take(sameName, name, key))
            continue;
        laterName.bindValue(0, name);
        laterName.exec();
        if (!take(laterName, name, key)) {
            // No later name exists, so the walk wraps to the first row. Here the wrap stays within
            // the timed iteration.
            first.exec();
            take(first, name, key);
        }
    }
}
BENCHMARK(BM_MoveNextByName_BareSql)->Unit(benchmark::kMicrosecond);

// --- seek on a named index --------------------------------------------------------

void seekLoop(benchmark::State& state, const QString& table, const QString& index,
              const std::vector<QVariant>& keys, bool withPosition) {
    // One cursor serves the whole loop, so opening it isn't timed, only the seeks.
    Cursor c(Source::table(table, index));
    size_t i = 0;
    for (auto _ : state) {
        // The keys are used in turn: with 1000 of them, iteration 1000 is back at key 0. The list
        // must not be empty, because its size is the divisor. The keys come from the table itself,
        // so a miss is an error rather than a valid outcome.
        if (!c.seek(keys[i++ % keys.size()]))
            state.SkipWithError("a key that is there was not found");
        benchmark::DoNotOptimize(c.value(c.fieldName(0)));
        if (withPosition)
            benchmark::DoNotOptimize(c.absolutePosition());
    }
}

void bareSeekLoop(benchmark::State& state, const QString& table, const QString& field,
                  const std::vector<QVariant>& keys) {
    const TableDef* t = Schema::instance().table(table);
    // Where several rows share the value, ordering by field and then key returns the one with the
    // lowest key: of two equal names with keys 4 and 9, it is 4. LIMIT 1 is why the loop can
    // insist on exactly one row.
    QSqlQuery q = prepared(QString("SELECT %1 FROM %2 WHERE %3 COLLATE NOCASE = ? "
                                   "ORDER BY %3 COLLATE NOCASE, %4 LIMIT 1")
                               .arg(columnsOf(table), t->name, field, t->keyColumn()));
    size_t i = 0;
    for (auto _ : state)
        if (runAndRead(q, {keys[i++ % keys.size()]}) != 1)
            state.SkipWithError("a key that is there was not found");
}

void minimumSeekLoop(benchmark::State& state, const QString& table, const QString& field,
                     const std::vector<QVariant>& keys) {
    const TableDef* t = Schema::instance().table(table);
    minimum::Statement q(minimum::programConnection(),
                         QString("SELECT %1 FROM %2 WHERE %3 COLLATE NOCASE = ? "
                                 "ORDER BY %3 COLLATE NOCASE, %4 LIMIT 1")
                             .arg(columnsOf(table), t->name, field, t->keyColumn()));
    // The keys are converted once, ahead of the loop, so the timed part neither unpacks a QVariant
    // nor builds a string from one.
    std::vector<minimum::Value> values;
    for (const QVariant& k : keys)
        values.push_back(minimum::valueOf(k));
    size_t i = 0;
    for (auto _ : state)
        if (q.run({values[i++ % values.size()]}) != 1)
            state.SkipWithError("a key that is there was not found");
}

std::vector<QVariant> hotelNames() {
    return column("SELECT hName FROM Hotel ORDER BY hID");
}
// Takes numbers spread over the whole table instead of neighbours from its start. With keys
// running from 1 to 1,000,000 there are 1003 multiples of 997, which the limit cuts to at most
// 1000. NULL numbers are left out because an equality test in SQL never matches them.
std::vector<QVariant> voucherNumbers() {
    return column("SELECT rNumber FROM Res WHERE rNumber IS NOT NULL AND rID % 997 = 0 LIMIT 1000");
}

void BM_SeekHotelName_Cursor(benchmark::State& s) {
    seekLoop(s, "Hotel", "Name", hotelNames(), false);
}
void BM_SeekHotelName_BareSql(benchmark::State& s) {
    bareSeekLoop(s, "Hotel", "hName", hotelNames());
}
void BM_SeekResNumber_Cursor(benchmark::State& s) {
    seekLoop(s, "Res", "Number", voucherNumbers(), false);
}
void BM_SeekResNumber_BareSql(benchmark::State& s) {
    bareSeekLoop(s, "Res", "rNumber", voucherNumbers());
}
void BM_SeekHotelName_Minimum(benchmark::State& s) {
    minimumSeekLoop(s, "Hotel", "hName", hotelNames());
}
void BM_SeekResNumber_Minimum(benchmark::State& s) {
    minimumSeekLoop(s, "Res", "rNumber", voucherNumbers());
}
// After a seek the position is not known until it is counted.
void BM_SeekResNumberWithPosition_Cursor(benchmark::State& s) {
    seekLoop(s, "Res", "Number", voucherNumbers(), true);
}
BENCHMARK(BM_SeekHotelName_Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekHotelName_BareSql)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekResNumber_Cursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekResNumber_BareSql)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekHotelName_Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekResNumber_Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekResNumberWithPosition_Cursor)->Unit(benchmark::kMillisecond);

// --- save an edited record --------------------------------------------------------

// Saves the last reservation with its notes changed, alternating between two
// texts, and puts the notes back afterwards.
void saveLoop(benchmark::State& state, bool withPosition) {
    Cursor c(Source::table("Res"));
    c.moveLast();
    // Kept so the notes can be restored after the loop. The database file is reused by later runs,
    // so a leftover bench text would stay in it.
    const QVariant original = c.value("rNotes");
    bool flip = false;
    for (auto _ : state) {
        c.edit();
        // flip is inverted first and then tested, so the first save writes A, the second B, and so
        // on. Each save after the first thus changes the text left by the one before it.
        c.setValue("rNotes", (flip = !flip) ? "Bench edit A" : "Bench edit B");
        c.update();
        if (withPosition)
            benchmark::DoNotOptimize(c.absolutePosition());
    }
    // Runs after the loop has ended, so restoring the notes isn't timed.
    c.edit();
    c.setValue("rNotes", original);
    c.update();
}

void BM_SaveEditedRes_Cursor(benchmark::State& s) {
    saveLoop(s, false);
}
void BM_SaveEditedResWithPosition_Cursor(benchmark::State& s) {
    saveLoop(s, true);
}
BENCHMARK(BM_SaveEditedRes_Cursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEditedResWithPosition_Cursor)->Unit(benchmark::kMillisecond);

void BM_SaveEditedRes_BareSql(benchmark::State& state) {
    const qint64 key = lastResId();
    const QVariant original = Database::scalar("SELECT rNotes FROM Res WHERE rID = ?", {key});
    // Writes the one field by key, without reading the record first or afterwards. The key and the
    // original notes are fetched before the loop, so neither lookup is timed.
    QSqlQuery update = prepared("UPDATE Res SET rNotes = ? WHERE rID = ?");
    bool flip = false;
    for (auto _ : state) {
        update.bindValue(0, (flip = !flip) ? "Bench edit A" : "Bench edit B");
        update.bindValue(1, key);
        if (!update.exec())
            state.SkipWithError("the update failed");
    }
    Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?", {original, key});
}
BENCHMARK(BM_SaveEditedRes_BareSql)->Unit(benchmark::kMillisecond);

// The least a save of one changed field needs: one UPDATE by key, prepared
// once and stepped through SQLite's C API, committed on its own.
void BM_SaveEditedRes_Minimum(benchmark::State& state) {
    namespace minimum = dalvoria::bench::minimum;
    const qint64 key = lastResId();
    const QVariant original = Database::scalar("SELECT rNotes FROM Res WHERE rID = ?", {key});
    {
        // The inner block ends this statement's life before the original notes are written back
        // through Database.
        minimum::Statement update(minimum::programConnection(),
                                  "UPDATE Res SET rNotes = ? WHERE rID = ?");
        bool flip = false;
        for (auto _ : state)
            update.run({std::string((flip = !flip) ? "Bench edit A" : "Bench edit B"), key});
    }
    Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?", {original, key});
}
BENCHMARK(BM_SaveEditedRes_Minimum)->Unit(benchmark::kMillisecond);

// --- a narrowed cursor: the lines of one reservation -------------------------------

std::vector<QVariant> spreadResIds() {
    return column("SELECT rID FROM Res WHERE rID % 1009 = 0 LIMIT 1000");
}

void BM_OpenResLines_Cursor(benchmark::State& state) {
    const std::vector<QVariant> ids = spreadResIds();
    size_t i = 0;
    for (auto _ : state) {
        // A new cursor for each reservation, since opening the narrowed set is part of the work.
        // The id binds to the question mark in the filter.
        Cursor c(Source::filtered("Res2", "r2Link = ?", {ids[i++ % ids.size()]}));
        const qint64 count = c.recordCount();
        qint64 seen = 0;
        for (; !c.isEof(); c.moveNext()) {
            benchmark::DoNotOptimize(c.value("r2Descrip"));
            ++seen;
        }
        // Compares the cursor's own count with the records met on the walk: a reservation with 3
        // lines must give 3 both ways. A reservation without lines also counts as an error, as the
        // benchmark would then measure an empty walk.
        if (count < 1 || seen != count)
            state.SkipWithError("the lines did not add up");
    }
}
BENCHMARK(BM_OpenResLines_Cursor)->Unit(benchmark::kMicrosecond);

void BM_OpenResLines_BareSql(benchmark::State& state) {
    const std::vector<QVariant> ids = spreadResIds();
    // Needs no separate count, since reading the rows already yields their number.
    QSqlQuery lines =
        prepared("SELECT " + columnsOf("Res2") + " FROM Res2 WHERE r2Link = ? ORDER BY r2ID");
    size_t i = 0;
    for (auto _ : state)
        if (runAndRead(lines, {ids[i++ % ids.size()]}) < 1)
            state.SkipWithError("a reservation without lines");
}
BENCHMARK(BM_OpenResLines_BareSql)->Unit(benchmark::kMicrosecond);

void BM_OpenResLines_Minimum(benchmark::State& state) {
    const std::vector<QVariant> ids = spreadResIds();
    minimum::Statement lines(minimum::programConnection(), "SELECT " + columnsOf("Res2") +
                                                               " FROM Res2 WHERE r2Link = ? "
                                                               "ORDER BY r2ID");
    size_t i = 0;
    for (auto _ : state)
        if (lines.run({std::int64_t(ids[i++ % ids.size()].toLongLong())}) < 1)
            state.SkipWithError("a reservation without lines");
}
BENCHMARK(BM_OpenResLines_Minimum)->Unit(benchmark::kMicrosecond);

// --- peak memory ------------------------------------------------------------------

// In a process of its own: the cursor work a session does on the file, then
// the peak resident size in kB on stdout.
int memoryProbe(const QString& dir) {
    Database::open(QDir(dir).filePath(mainFileName));
    {
        // The cursors live in a block of their own so that they are gone before Database::close
        // ends the connection they work on.
        Cursor res(Source::table("Res"));
        res.moveLast();
        benchmark::DoNotOptimize(res.absolutePosition() + res.recordCount());
        // Walks back up to 2000 records and stops early at the beginning, so a smaller table works
        // too.
        for (int i = 0; i < 2000 && !res.isBof(); ++i)
            res.movePrevious();
        const qint64 last = lastResId();
        res.gotoBookmark(last);
        // Asks for the last 50 rows: with 1,000,000 records the range starts at 999,950. The max
        // keeps the start at 0 when the table holds fewer than 50.
        benchmark::DoNotOptimize(res.rows(std::max<qint64>(0, res.recordCount() - 50), 50));

        Cursor byName(Source::table("Res", "Name"));
        byName.moveLast();
        for (int i = 0; i < 2000 && !byName.isBof(); ++i)
            byName.movePrevious();

        Cursor byNumber(Source::table("Res", "Number"));
        // Whether a number is found doesn't matter here; the seeks are made for the memory they
        // take.
        for (const QVariant& k : voucherNumbers())
            byNumber.seek(k);

        for (const QVariant& id : spreadResIds()) {
            Cursor lines(Source::filtered("Res2", "r2Link = ?", {id}));
            for (; !lines.isEof(); lines.moveNext())
                benchmark::DoNotOptimize(lines.value("r2Total"));
        }
        res.edit();
        // Writes back the value just read, so a save is exercised while the notes keep their
        // content.
        res.setValue("rNotes", res.value("rNotes"));
        res.update();
    }
    // Closing before the measurement loses nothing, because VmHWM is a high-water mark and doesn't
    // fall when memory is released.
    Database::close();
    // The peak of this program's own memory. Not getrusage's ru_maxrss: Linux
    // carries that over from the parent across fork and exec, so a probe
    // started by a larger benchmark process would report the parent's size.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) {
            // A line such as "VmHWM:   204800 kB" loses its 6-character label, is trimmed, and is
            // split at the space, leaving 204800. Nothing else may be printed to stdout in probe
            // mode, since the parent converts the whole output to a number.
            std::printf("%lld\n", line.mid(6).trimmed().split(' ').front().toLongLong());
            return 0;
        }
    return 1;
}

// Runs the probe in a child process and converts its kB to MB: 204800 becomes 200. A run that
// takes over ten minutes or exits with an error gives -1, which BM_PeakMemory checks for.
double probePeakMb(qint64 reservations) {
    QProcess p;
    p.start(programPath,
            {"--memory-probe", dalvoria::bench::ensureSampleDatabase(dataRoot, reservations)});
    if (!p.waitForFinished(10 * 60 * 1000) || p.exitCode() != 0)
        return -1;
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble() / 1024.0;
}

void BM_PeakMemory(benchmark::State& state) {
    double small = 0, big = 0;
    for (auto _ : state) {
        small = probePeakMb(smallSize);
        big = probePeakMb(bigSize);
    }
    // Any negative value is a failed probe, as a real peak can't be below zero.
    if (small < 0 || big < 0)
        state.SkipWithError("a memory probe failed");
    state.counters["peak_MB_10k"] = small;
    state.counters["peak_MB_1M"] = big;
    // The difference cancels what both runs share, such as the program and its libraries. Peaks of
    // 30 and 34 MB give 4, the part that comes with the larger table.
    state.counters["growth_MB"] = big - small;
}
// Fixed at one iteration, because the result is the counters rather than the time, and each
// iteration starts two processes.
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (dalvoria::bench::helpShown(argc, argv,
                                   "usage: bench_data [--data-dir DIR] [--size N] [--memory-probe "
                                   "DIR] [benchmark flags]\n"))
        return 0;
    QCoreApplication app(argc, argv);
    programPath = QCoreApplication::applicationFilePath();
    // Has to come before the benchmark arguments are read, so the child started by probePeakMb
    // does its probe and exits without running benchmarks. The flag counts only with exactly one
    // directory after it.
    if (argc == 3 && std::strcmp(argv[1], "--memory-probe") == 0)
        return memoryProbe(QString::fromLocal8Bit(argv[2]));

    // Our own flag first; Google Benchmark refuses flags it does not know.
    dalvoria::bench::BenchArgs args =
        dalvoria::bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    dataRoot = args.root;
    bigSize = args.size;
    if (!dalvoria::bench::benchmarksReady(args))
        return 2;
    try {
        QDir().mkpath(dataRoot);
        // Generated up front so that BM_PeakMemory finds it ready. Only the large database is
        // opened here; the small one is for the probe process.
        dalvoria::bench::ensureSampleDatabase(dataRoot, smallSize);
        const QString big = dalvoria::bench::ensureSampleDatabase(dataRoot, bigSize);
        // The benchmarks use this one connection, so it must be open before they run and closed
        // after the last of them.
        Database::open(QDir(big).filePath(mainFileName));
        benchmark::RunSpecifiedBenchmarks();
        Database::close();
    } catch (const DbError& e) {
        // Also reached when a benchmark throws, for example because prepared could not prepare its
        // statement. The remaining benchmarks are then not run.
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

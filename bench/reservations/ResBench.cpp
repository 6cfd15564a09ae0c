// The reservation window on the 1,000,000 reservation sample database, and
// its look-up combos over 5,000 agencies and 5,000 hotels, each beside the
// bare SQL it rests on.
//
//   bench_reservations [--data-dir DIR] [--no-server] [Google Benchmark flags]
//
// The sample database is generated into DIR (default: benchdata/ of the
// build) on the first run and reused after. Saved changes are put back when
// the run ends. The benchmarks on the million reservations run a second
// time, as NAME/server, on a copy on the benchmarks' PostgreSQL cluster
// (made once in DIR, see BenchServer), unless --no-server is given.

#include "BenchData.h"
#include "BenchMain.h"
#include "EngineTwins.h"
#include "Minimum.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace dalvoria;
using reservations::fRes;
using reservations::fRes2;

namespace {

namespace minimum = bench::minimum;

QString bigDatabase;
qint64 sampleSize = 1'000'000; // --size

// A reservation in the middle of the table, as after a search.
qint64 middleKey() {
    return data::Database::scalar("SELECT rID FROM Res ORDER BY rID LIMIT 1 OFFSET ?",
                                  {sampleSize / 2})
        .toLongLong();
}

// The seven look-up lists the window fills as it opens.
const char* const lookupLists[] = {"SELECT * FROM Employee ORDER BY eName",
                                   "SELECT * FROM Agency",
                                   "SELECT * FROM AgencyEmployee",
                                   "SELECT * FROM Hotel ORDER BY hName",
                                   "SELECT * FROM Pickup",
                                   "SELECT * FROM Payment",
                                   "SELECT * FROM Source"};

// Fetches every column of every row, since a query that is only executed may leave most of its
// work undone until the rows are read. Forward-only mode spares the result a cache of rows already
// passed. Only the row count is returned, so a caller that needs a value from the result has to
// query it separately.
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
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    return rows;
}

// The file or its server copy, as the benchmark was registered.
void useBigDatabase() {
    // Picks between the copies that main hands to setEngineCopies. It comes before a benchmark's
    // first query because the previous benchmark may have left the combo database open.
    bench::useEngineDatabase();
}

// A message means the window left the path being timed, so the figure would mislead. The first
// text becomes the benchmark's error; with no messages the result stands.
void failOnMessages(benchmark::State& state, const ui::ScriptedMessages& msgs) {
    if (!msgs.texts().isEmpty())
        state.SkipWithError(("a message was shown: " + msgs.texts().first()).toStdString().c_str());
}

// Resets the shared state first, so nothing set for an earlier window carries over, then fills in
// what this opening uses before the window is constructed. The caller owns the result: the
// benchmarks hold it in a unique_ptr and reset that before discardAllWindows, so the pointer is
// not left holding a window that is discarded elsewhere.
fRes* openOnLast() {
    ui::resetUiState();
    ui::appState().EntrySettings = "eeeeeeeeeeeeee";
    ui::appState().ResOpenedFromMain = true;
    auto* w = new fRes;
    w->show();
    return w;
}

// --- opening ------------------------------------------------------------------------

void BM_OpenOnLastRecord(benchmark::State& state) {
    useBigDatabase();
    ui::ScopedScriptedMessages msgs;
    for (auto _ : state) {
        std::unique_ptr<fRes> w(openOnLast());
        benchmark::DoNotOptimize(w->tCounter->text());
        // Only building, showing and reading the counter are timed; tearing the window down is
        // kept out of the figure.
        state.PauseTiming();
        w.reset();
        ui::discardAllWindows();
        state.ResumeTiming();
    }
    failOnMessages(state, *msgs);
}
BENCHMARK(BM_OpenOnLastRecord)->Unit(benchmark::kMillisecond);

// What the window reads to open: the last reservation and its count, its
// lines, and the seven look-up lists.
void BM_OpenOnLastRecord_BareSql(benchmark::State& state) {
    useBigDatabase();
    for (auto _ : state) {
        runAndRead("SELECT * FROM Res ORDER BY rID DESC LIMIT 1");
        runAndRead("SELECT count(*) FROM Res");
        const qint64 last = data::Database::scalar("SELECT max(rID) FROM Res").toLongLong();
        runAndRead("SELECT * FROM Res2 WHERE r2Link = ?", {last});
        for (const char* list : lookupLists)
            runAndRead(list);
    }
}
BENCHMARK(BM_OpenOnLastRecord_BareSql)->Unit(benchmark::kMillisecond);

// The least of it: the last reservation, the kept row count (no count(*)),
// its lines and the seven lists, each statement prepared once.
void BM_OpenOnLastRecord_Minimum(benchmark::State& state) {
    useBigDatabase();
    minimum::Connection& c = minimum::programConnection();
    minimum::Statement last(c, "SELECT * FROM Res ORDER BY rID DESC LIMIT 1");
    minimum::Statement count(
        c, QString("SELECT n FROM %1 WHERE tableName = 'Res'").arg(data::Schema::rowCountTable));
    minimum::Statement lines(c, "SELECT * FROM Res2 WHERE r2Link = ? ORDER BY r2ID");
    std::vector<std::unique_ptr<minimum::Statement>> lists;
    for (const char* list : lookupLists)
        lists.push_back(std::make_unique<minimum::Statement>(c, list));
    for (auto _ : state) {
        last.run();
        count.run();
        lines.run({last.firstInteger()});
        for (auto& list : lists)
            list->run();
    }
}
BENCHMARK(BM_OpenOnLastRecord_Minimum)->Unit(benchmark::kMillisecond);

// --- moving -------------------------------------------------------------------------

void navigatorMoves(benchmark::State& state, bool next) {
    useBigDatabase();
    ui::ScopedScriptedMessages msgs;
    std::unique_ptr<fRes> w(openOnLast());
    // Start in the middle of the table, as after a search.
    w->reservationCursor().findFirst("rID = ?", {middleKey()});
    QPushButton* button = w->findChild<QPushButton*>(next ? "bNext" : "bPrevious");
    for (auto _ : state) {
        button->click();
        benchmark::DoNotOptimize(w->tCounter->text());
    }
    state.counters["counter"] = w->tCounter->text().section(' ', 0, 0).toDouble();
    failOnMessages(state, *msgs);
    w.reset();
    ui::discardAllWindows();
}

void BM_NavigatorNext(benchmark::State& state) {
    navigatorMoves(state, true);
}
void BM_NavigatorPrevious(benchmark::State& state) {
    navigatorMoves(state, false);
}
BENCHMARK(BM_NavigatorNext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorPrevious)->Unit(benchmark::kMillisecond);

// The next (or previous) reservation by key and its lines, as a move reads them.
void navigatorMovesBareSql(benchmark::State& state, bool next) {
    useBigDatabase();
    qint64 key = middleKey();
    const QString step = next ? "SELECT * FROM Res WHERE rID > ? ORDER BY rID LIMIT 1"
                              : "SELECT * FROM Res WHERE rID < ? ORDER BY rID DESC LIMIT 1";
    for (auto _ : state) {
        QSqlQuery q = data::Database::exec(step, {key});
        q.next();
        key = q.value(0).toLongLong();
        runAndRead("SELECT * FROM Res2 WHERE r2Link = ?", {key});
    }
}

void BM_NavigatorNext_BareSql(benchmark::State& state) {
    navigatorMovesBareSql(state, true);
}
void BM_NavigatorPrevious_BareSql(benchmark::State& state) {
    navigatorMovesBareSql(state, false);
}
BENCHMARK(BM_NavigatorNext_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorPrevious_BareSql)->Unit(benchmark::kMillisecond);

// The least a move needs: the next (previous) reservation and its lines by
// two statements prepared once. The position needs no query: the window
// keeps it through its moves.
void navigatorMovesMinimum(benchmark::State& state, bool next) {
    useBigDatabase();
    qint64 key = middleKey();
    minimum::Connection& c = minimum::programConnection();
    minimum::Statement step(c, next ? "SELECT * FROM Res WHERE rID > ? ORDER BY rID LIMIT 1"
                                    : "SELECT * FROM Res WHERE rID < ? ORDER BY rID DESC LIMIT 1");
    minimum::Statement lines(c, "SELECT * FROM Res2 WHERE r2Link = ? ORDER BY r2ID");
    for (auto _ : state) {
        step.run({key});
        key = step.firstInteger();
        lines.run({key});
    }
}

void BM_NavigatorNext_Minimum(benchmark::State& state) {
    navigatorMovesMinimum(state, true);
}
void BM_NavigatorPrevious_Minimum(benchmark::State& state) {
    navigatorMovesMinimum(state, false);
}
BENCHMARK(BM_NavigatorNext_Minimum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorPrevious_Minimum)->Unit(benchmark::kMillisecond);

// The window opened on the last record while the event loop runs, then sent
// to a record in the middle of the table as a search does, until its "N of
// M" is shown (counted between events): the longest the program went
// without handling an event.
void BM_OpenAndJumpFreeze(benchmark::State& state) {
    useBigDatabase();
    ui::ScopedScriptedMessages msgs;
    const qint64 middle = middleKey();
    bench::FreezeWatch watch;
    double longest = 0, longestJump = 0, longestOpen = 0;
    QString counter;
    for (auto _ : state) {
        std::unique_ptr<fRes> w;
        bool jumped = false;
        const auto jump = [&] {
            w->reservationCursor().findFirst("rID = ?", {middle});
            jumped = true;
        };
        const auto shown = [&] {
            return jumped && w->reservationCursor().knownPosition().has_value();
        };
        longest = std::max(longest, watch.runUntil(
                                        [&] {
                                            w.reset(openOnLast());
                                            QTimer::singleShot(0, jump);
                                        },
                                        shown));
        // The same apart: the window opened, then only the jump until its
        // position shows.
        w.reset();
        ui::discardAllWindows();
        jumped = false;
        longestOpen = std::max(
            longestOpen, watch.runUntil([&] { w.reset(openOnLast()); }, [&] { return bool(w); }));
        longestJump = std::max(longestJump, watch.runUntil(jump, shown));
        counter = w->tCounter->text();
        state.PauseTiming();
        w.reset();
        ui::discardAllWindows();
        state.ResumeTiming();
    }
    state.SetLabel(counter.toStdString());
    state.counters["longest_freeze_ms"] = longest;
    state.counters["open_freeze_ms"] = longestOpen;
    state.counters["jump_freeze_ms"] = longestJump;
    failOnMessages(state, *msgs);
}
BENCHMARK(BM_OpenAndJumpFreeze)->Iterations(5)->Unit(benchmark::kMillisecond);

// --- saving -------------------------------------------------------------------------

// "Ok " on an edited record near the end of the table: saved, then the next
// record shows. Each iteration edits the next record; the notes are put back
// afterwards.
void BM_OkOnEditedRecord(benchmark::State& state) {
    useBigDatabase();
    ui::ScopedScriptedMessages msgs;
    std::unique_ptr<fRes> w(openOnLast());
    // Skipping 5,000 keys from the end leaves 5,000 later records to move into. With keys 1 to
    // 1,000,000 the start is 995,000.
    const qint64 start =
        data::Database::scalar("SELECT rID FROM Res ORDER BY rID DESC LIMIT 1 OFFSET 5000")
            .toLongLong();
    w->reservationCursor().findFirst("rID = ?", {start});
    QVariantList keys, notes;
    for (auto _ : state) {
        state.PauseTiming();
        // The old note has to be read before the edit replaces it. The click in the previous
        // iteration moved the cursor on, so this is a new record each time, and keys and notes
        // stay parallel: notes[i] belongs to keys[i].
        keys << w->reservationCursor().value("rID");
        notes << w->reservationCursor().value("rNotes");
        w->tNotes->setText("benchmark note");
        state.ResumeTiming();
        w->bOk->click();
    }
    failOnMessages(state, *msgs);
    w.reset();
    ui::discardAllWindows();
    // Runs after the window is gone. One transaction covers all the restored notes, so there is a
    // single commit instead of one for each record.
    data::Database::transaction([&] {
        for (int i = 0; i < keys.size(); ++i)
            data::Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?", {notes[i], keys[i]});
    });
}
BENCHMARK(BM_OkOnEditedRecord)->Unit(benchmark::kMillisecond);

// Does the same kind of work as the button: one update in its own transaction, then the following
// reservation and its lines. Unlike the window it stays on one record, so a single old note is
// enough to restore.
void BM_OkOnEditedRecord_BareSql(benchmark::State& state) {
    useBigDatabase();
    const qint64 key =
        data::Database::scalar("SELECT rID FROM Res ORDER BY rID DESC LIMIT 1 OFFSET 5000")
            .toLongLong();
    const QVariant old = data::Database::scalar("SELECT rNotes FROM Res WHERE rID = ?", {key});
    int i = 0;
    for (auto _ : state) {
        data::Database::transaction([&] {
            // The growing number makes each text differ from the one stored before ("note 1",
            // "note 2"), so no update rewrites an unchanged value.
            data::Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?",
                                 {QString("note %1").arg(++i), key});
        });
        QSqlQuery q =
            data::Database::exec("SELECT * FROM Res WHERE rID > ? ORDER BY rID LIMIT 1", {key});
        q.next();
        runAndRead("SELECT * FROM Res2 WHERE r2Link = ?", {q.value(0)});
    }
    data::Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?", {old, key});
}
BENCHMARK(BM_OkOnEditedRecord_BareSql)->Unit(benchmark::kMillisecond);

// The least of it: the changed field updated in a transaction of its own,
// then the next reservation and its lines, each statement prepared once.
void BM_OkOnEditedRecord_Minimum(benchmark::State& state) {
    useBigDatabase();
    const qint64 key =
        data::Database::scalar("SELECT rID FROM Res ORDER BY rID DESC LIMIT 1 OFFSET 5000")
            .toLongLong();
    const QVariant old = data::Database::scalar("SELECT rNotes FROM Res WHERE rID = ?", {key});
    {
        minimum::Connection& c = minimum::programConnection();
        minimum::Statement begin(c, "BEGIN"), commit(c, "COMMIT");
        minimum::Statement update(c, "UPDATE Res SET rNotes = ? WHERE rID = ?");
        minimum::Statement next(c, "SELECT * FROM Res WHERE rID > ? ORDER BY rID LIMIT 1");
        minimum::Statement lines(c, "SELECT * FROM Res2 WHERE r2Link = ? ORDER BY r2ID");
        int i = 0;
        for (auto _ : state) {
            begin.run();
            update.run({"note " + std::to_string(++i), std::int64_t(key)});
            commit.run();
            next.run({std::int64_t(key)});
            lines.run({next.firstInteger()});
        }
    }
    data::Database::exec("UPDATE Res SET rNotes = ? WHERE rID = ?", {old, key});
}
BENCHMARK(BM_OkOnEditedRecord_Minimum)->Unit(benchmark::kMillisecond);

// "Ok " in the detail editor on an existing line: the agency's settings are
// sought, the commission computed and the line saved.
void BM_SaveLineWithCommission(benchmark::State& state) {
    useBigDatabase();
    ui::ScopedScriptedMessages msgs;
    // Works on the line with the highest key. Its agency is found through the reservation it links
    // to, because the editor is given both through the shared state.
    const qint64 line = data::Database::scalar("SELECT max(r2ID) FROM Res2").toLongLong();
    const qint64 agency =
        data::Database::scalar("SELECT rAgency FROM Res JOIN Res2 ON rID = r2Link WHERE r2ID = ?",
                               {line})
            .toLongLong();
    const QVariant oldPax = data::Database::scalar("SELECT r2Pax FROM Res2 WHERE r2ID = ?", {line});
    const QVariant oldTotal =
        data::Database::scalar("SELECT r2Total FROM Res2 WHERE r2ID = ?", {line});
    const QVariant oldComm =
        data::Database::scalar("SELECT r2Comm FROM Res2 WHERE r2ID = ?", {line});
    int pax = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // The reset has to come before the three settings, which it could otherwise wipe, and the
        // settings before the editor is constructed.
        ui::resetUiState();
        ui::appState().EditMode = "Edit";
        ui::appState().DetailId = line;
        ui::appState().AgencyId = agency;
        auto* e = new fRes2;
        e->show();
        // Both fields use the same pax, and only the second line advances it, so their order
        // matters. With pax 1 the editor gets 2 and 90, with 8 it gets 9 and 405, with 9 it gets 1
        // and 45. The values change from one save to the next.
        e->tPax->setText(QString::number(pax % 9 + 1));
        e->tTotal->setText(QString::number((pax++ % 9 + 1) * 45));
        state.ResumeTiming();
        e->bOk->click();
        state.PauseTiming();
        // The editor was made with a plain new and is held by no smart pointer; this clears it
        // away before the next iteration makes another.
        ui::discardAllWindows();
        state.ResumeTiming();
    }
    failOnMessages(state, *msgs);
    // Puts back the two fields typed in and also the commission, which the save computes from
    // them.
    data::Database::exec("UPDATE Res2 SET r2Pax = ?, r2Total = ?, r2Comm = ? WHERE r2ID = ?",
                         {oldPax, oldTotal, oldComm, line});
}
BENCHMARK(BM_SaveLineWithCommission)->Unit(benchmark::kMillisecond);

// Reads one agency by key and updates the commission of one line. Nothing is computed; the counter
// only makes each written amount new, starting with 45001.
void BM_SaveLineWithCommission_BareSql(benchmark::State& state) {
    useBigDatabase();
    const qint64 line = data::Database::scalar("SELECT max(r2ID) FROM Res2").toLongLong();
    const QVariant oldComm =
        data::Database::scalar("SELECT r2Comm FROM Res2 WHERE r2ID = ?", {line});
    qint64 comm = 45000;
    for (auto _ : state) {
        runAndRead("SELECT * FROM Agency WHERE AID = ?", {1});
        data::Database::transaction([&] {
            data::Database::exec("UPDATE Res2 SET r2Comm = ? WHERE r2ID = ?", {++comm, line});
        });
    }
    data::Database::exec("UPDATE Res2 SET r2Comm = ? WHERE r2ID = ?", {oldComm, line});
}
BENCHMARK(BM_SaveLineWithCommission_BareSql)->Unit(benchmark::kMillisecond);

void BM_SaveLineWithCommission_Minimum(benchmark::State& state) {
    useBigDatabase();
    const qint64 line = data::Database::scalar("SELECT max(r2ID) FROM Res2").toLongLong();
    const QVariant oldComm =
        data::Database::scalar("SELECT r2Comm FROM Res2 WHERE r2ID = ?", {line});
    {
        minimum::Connection& c = minimum::programConnection();
        minimum::Statement begin(c, "BEGIN"), commit(c, "COMMIT");
        minimum::Statement agency(c, "SELECT * FROM Agency WHERE AID = ?");
        minimum::Statement update(c, "UPDATE Res2 SET r2Comm = ? WHERE r2ID = ?");
        std::int64_t comm = 45000;
        for (auto _ : state) {
            agency.run({std::int64_t(1)});
            begin.run();
            update.run({++comm, std::int64_t(line)});
            commit.run();
        }
    }
    data::Database::exec("UPDATE Res2 SET r2Comm = ? WHERE r2ID = ?", {oldComm, line});
}
BENCHMARK(BM_SaveLineWithCommission_Minimum)->Unit(benchmark::kMillisecond);

// --- a new reservation with two lines -------------------------------------------------

// The first tour with a special, its first special and the first agency, by name.
struct NewReservationFields {
    QString agency, tour, special;
    qint64 agencyId = 0, tourId = 0, specialId = 0;
};
NewReservationFields newReservationFields() {
    NewReservationFields f;
    f.agencyId = 1;
    f.agency = data::Database::scalar("SELECT AName FROM Agency WHERE AID = 1").toString();
    QSqlQuery q = data::Database::exec(
        "SELECT tID, tName, sID, sName FROM Tour JOIN Special ON sTour = tID ORDER BY tID, sID "
        "LIMIT 1");
    q.next();
    f.tourId = q.value(0).toLongLong();
    f.tour = q.value(1).toString();
    f.specialId = q.value(2).toLongLong();
    f.special = q.value(3).toString();
    return f;
}

// What the run added after key, deleted when it ends.
void deleteReservationsAfter(qint64 key) {
    try {
        data::Database::transaction([&] {
            data::Database::exec("DELETE FROM Res2 WHERE r2Link > ?", {key});
            data::Database::exec("DELETE FROM Res WHERE rID > ?", {key});
        });
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "The reservations after %lld were not deleted: %s\n",
                     static_cast<long long>(key), qPrintable(e.numbered()));
    }
}

// Typed as the operator types: the window active, the box focused (a look-up
// takes its choice when left).
void typeInto(QWidget* box, const QString& text) {
    if (QApplication::activeWindow() != box->window())
        ui::showAndActivate(box->window());
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
}

fRes2* shownDetailEditor() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<fRes2*>(top); e && e->isVisible())
            return e;
    return nullptr;
}

// A new reservation entered as the office enters it: "Add" (after the first,
// "Ok " has started the next one), the agency and the tour date typed, two
// lines through the detail editor.
bool enterNewReservation(fRes& w, const NewReservationFields& f) {
    if (!w.isAddingNew())
        w.mAdd->trigger();
    typeInto(w.cAgency, f.agency);
    typeInto(w.MaskedEdit2, "011527");
    typeInto(w.tName, "Bench, Guest");
    for (int l = 0; l < 2; ++l) {
        QTest::mouseClick(w.bDAdd, Qt::LeftButton);
        fRes2* e = shownDetailEditor();
        if (!e)
            return false;
        typeInto(e->cTour, f.tour);
        typeInto(e->cSpecial, f.special);
        typeInto(e->tPax, QString::number(l + 2));
        QTest::keyClick(e->tPax, Qt::Key_Return);
        QTest::mouseClick(e->bOk, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (shownDetailEditor())
            return false;
    }
    ui::showAndActivate(&w);
    return true;
}

// "Ok " on a new reservation with two lines: the window's save (the
// reservation, its lines with their commissions, in one transaction).
// Only the save is timed; the reservations made are deleted afterwards.
void BM_SaveNewReservation(benchmark::State& state) {
    useBigDatabase();
    ui::ScopedScriptedMessages msgs;
    const qint64 before = data::Database::scalar("SELECT max(rID) FROM Res").toLongLong();
    // Also when a failure ends the run, so that the next one starts on the same data.
    const auto cleanUp = qScopeGuard([&] { deleteReservationsAfter(before); });
    const NewReservationFields fields = newReservationFields();
    std::unique_ptr<fRes> w(openOnLast());
    ui::showAndActivate(w.get());
    for (auto _ : state) {
        state.PauseTiming();
        if (!enterNewReservation(*w, fields)) {
            const QString why =
                msgs->texts().isEmpty() ? QString("no message") : msgs->texts().join(" / ");
            state.SkipWithError(
                ("the detail editor did not take the line: " + why).toStdString().c_str());
            break;
        }
        state.ResumeTiming();
        w->bOk->click();
    }
    const qint64 saved =
        data::Database::scalar("SELECT count(*) FROM Res2 WHERE r2Link > ?", {before}).toLongLong();
    state.counters["lines_saved"] = double(saved);
    failOnMessages(state, *msgs);
    w.reset();
    ui::discardAllWindows();
}
BENCHMARK(BM_SaveNewReservation)->Unit(benchmark::kMillisecond);

// The least of it, in one transaction: the agency's settings for the
// commission, the reservation inserted (its key returned) and its two lines.
void BM_SaveNewReservation_Minimum(benchmark::State& state) {
    useBigDatabase();
    const qint64 before = data::Database::scalar("SELECT max(rID) FROM Res").toLongLong();
    const auto cleanUp = qScopeGuard([&] { deleteReservationsAfter(before); });
    const NewReservationFields f = newReservationFields();
    {
        minimum::Connection& c = minimum::programConnection();
        minimum::Statement begin(c, "BEGIN");
        minimum::Statement commit(c, "COMMIT");
        minimum::Statement agency(c, "SELECT * FROM Agency WHERE AID = ?");
        minimum::Statement res(c,
                               "INSERT INTO Res (rDate, rTourDate, rDay, rAgency, rName, rTotal) "
                               "VALUES (?, ?, ?, ?, ?, ?) RETURNING rID");
        minimum::Statement line(c, "INSERT INTO Res2 (r2Link, r2Tour, r2Special, r2Descrip, "
                                   "r2Descrip2, r2Pax, r2Price, r2Total, r2Comm) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const std::string tour = f.tour.toStdString(), special = f.special.toStdString();
        for (auto _ : state) {
            begin.run();
            agency.run({std::int64_t(f.agencyId)});
            res.run({std::string("2026-12-01"), std::string("2027-01-15"), std::string("Fri"),
                     std::int64_t(f.agencyId), std::string("Bench, Guest"), std::int64_t(2250000)});
            const std::int64_t key = res.firstInteger();
            for (std::int64_t pax = 2; pax <= 3; ++pax)
                line.run({key, std::int64_t(f.tourId), std::int64_t(f.specialId), tour, special,
                          pax, std::int64_t(450000), pax * 450000, pax * 45000});
            commit.run();
        }
    }
}
BENCHMARK(BM_SaveNewReservation_Minimum)->Unit(benchmark::kMillisecond);

// --- the combos over 5,000 agencies and hotels ---------------------------------------------

QTemporaryDir* comboDir = nullptr;

// The null pointer marks the first call, which builds the database in a temporary folder and
// leaves it open. Later calls reopen it only when another database is current, so the 15,000
// inserts are made once per run, and not at all if no combo benchmark is selected.
void useComboDatabase() {
    if (!comboDir) {
        comboDir = new QTemporaryDir;
        data::Database::close();
        data::Database::createFresh(comboDir->path());
        data::Database::open(QDir(comboDir->path()).filePath(data::mainFileName));
        // A single transaction avoids a commit for each of the inserts.
        data::Database::transaction([] {
            for (int i = 0; i < 5000; ++i) {
                // 7919 shares no factor with 5000, so each number from 0 to 4999 comes up once, in
                // scattered order: i = 1 gives "Hotel 02919", i = 2 gives "Hotel 00838". The rows
                // are thus not stored in name order, and the padding to five digits makes text
                // order equal number order.
                data::Database::exec(
                    "INSERT INTO Hotel (hName, hPhone) VALUES (?, ?)",
                    {QString("Hotel %1").arg((i * 7919) % 5000, 5, 10, QChar('0')), "555-0100"});
                data::Database::exec("INSERT INTO Agency (AName, aComm, aPct) VALUES (?, ?, ?)",
                                     {QString("Agency %1").arg(i), "Percentage", 10.0});
                // The link i + 1 is the key of the agency inserted just above, given that a fresh
                // table numbers its rows from 1.
                data::Database::exec("INSERT INTO AgencyEmployee (AeAgency, AeName) VALUES (?, ?)",
                                     {i + 1, QString("Agent %1").arg(i)});
            }
        });
        return;
    }
    if (data::Database::path() != QDir(comboDir->path()).filePath(data::mainFileName)) {
        data::Database::close();
        data::Database::open(QDir(comboDir->path()).filePath(data::mainFileName));
    }
}

void BM_FillAgencyAndHotelCombos(benchmark::State& state) {
    useComboDatabase();
    ui::ScopedScriptedMessages msgs;
    // The combos live across iterations, so from the second one on the time includes replacing a
    // full list.
    ui::LookupCombo agencies, hotels;
    for (auto _ : state) {
        // The sources the reservation window gives its combos.
        agencies.setListSource(data::Source::sql("SELECT AID, AName FROM Agency ORDER BY AID"),
                               "AName", "AID");
        hotels.setListSource(data::Source::sql("SELECT hID, hName FROM Hotel ORDER BY hName"),
                             "hName", "hID");
        benchmark::DoNotOptimize(agencies.count() + hotels.count());
    }
    state.counters["entries"] = agencies.count() + hotels.count();
}
BENCHMARK(BM_FillAgencyAndHotelCombos)->Unit(benchmark::kMillisecond);

void BM_FillAgencyAndHotelCombos_BareSql(benchmark::State& state) {
    useComboDatabase();
    for (auto _ : state) {
        runAndRead("SELECT AID, AName FROM Agency ORDER BY AID");
        runAndRead("SELECT hID, hName FROM Hotel ORDER BY hName");
    }
}
BENCHMARK(BM_FillAgencyAndHotelCombos_BareSql)->Unit(benchmark::kMillisecond);

void BM_FillAgencyAndHotelCombos_Minimum(benchmark::State& state) {
    useComboDatabase();
    minimum::Connection& c = minimum::programConnection();
    minimum::Statement agencies(c, "SELECT AID, AName FROM Agency ORDER BY AID");
    minimum::Statement hotels(c, "SELECT hID, hName FROM Hotel ORDER BY hName");
    for (auto _ : state) {
        agencies.run();
        hotels.run();
    }
}
BENCHMARK(BM_FillAgencyAndHotelCombos_Minimum)->Unit(benchmark::kMillisecond);

// The whole window opening over those lists (no reservations).
void BM_OpenWithFiveThousandAgenciesAndHotels(benchmark::State& state) {
    useComboDatabase();
    ui::ScopedScriptedMessages msgs;
    for (auto _ : state) {
        std::unique_ptr<fRes> w(openOnLast());
        benchmark::DoNotOptimize(w->cAgency->count());
        state.PauseTiming();
        w.reset();
        ui::discardAllWindows();
        state.ResumeTiming();
    }
    failOnMessages(state, *msgs);
}
BENCHMARK(BM_OpenWithFiveThousandAgenciesAndHotels)->Unit(benchmark::kMillisecond);

// The benchmarks above on the million reservations, once more on the server.
void registerServerTwins() {
    const std::pair<const char*, void (*)(benchmark::State&)> twins[] = {
        {"BM_OpenOnLastRecord", BM_OpenOnLastRecord},
        {"BM_OpenOnLastRecord_BareSql", BM_OpenOnLastRecord_BareSql},
        {"BM_NavigatorNext", BM_NavigatorNext},
        {"BM_NavigatorPrevious", BM_NavigatorPrevious},
        {"BM_NavigatorNext_BareSql", BM_NavigatorNext_BareSql},
        {"BM_NavigatorPrevious_BareSql", BM_NavigatorPrevious_BareSql},
        {"BM_OpenOnLastRecord_Minimum", BM_OpenOnLastRecord_Minimum},
        {"BM_NavigatorNext_Minimum", BM_NavigatorNext_Minimum},
        {"BM_NavigatorPrevious_Minimum", BM_NavigatorPrevious_Minimum},
        {"BM_SaveNewReservation", BM_SaveNewReservation},
        {"BM_SaveNewReservation_Minimum", BM_SaveNewReservation_Minimum},
        {"BM_OkOnEditedRecord", BM_OkOnEditedRecord},
        {"BM_OkOnEditedRecord_BareSql", BM_OkOnEditedRecord_BareSql},
        {"BM_OkOnEditedRecord_Minimum", BM_OkOnEditedRecord_Minimum},
        {"BM_SaveLineWithCommission", BM_SaveLineWithCommission},
        {"BM_SaveLineWithCommission_BareSql", BM_SaveLineWithCommission_BareSql},
        {"BM_SaveLineWithCommission_Minimum", BM_SaveLineWithCommission_Minimum},
    };
    for (const auto& [name, fn] : twins)
        bench::registerOnServer(name, fn)->Unit(benchmark::kMillisecond);
    bench::registerOnServer("BM_OpenAndJumpFreeze", BM_OpenAndJumpFreeze)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_reservations [--data-dir DIR] [--size N] [--no-server] "
                         "[benchmark flags]\n"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    bench::BenchArgs args = bench::readArgs(argc, argv, QStringLiteral(DALVORIA_BENCH_DATA_DIR));
    QString dataRoot = args.root;
    bool withServer = args.withServer;
    sampleSize = args.size;
    if (!bench::benchmarksReady(args))
        return 2;
    try {
        QDir().mkpath(dataRoot);
        bigDatabase = bench::ensureSampleDatabase(dataRoot, args.size);
        std::unique_ptr<bench::BenchServer> server;
        if (withServer) {
            server = std::make_unique<bench::BenchServer>(dataRoot);
            bench::setEngineCopies(bigDatabase, server->copyOf(bigDatabase));
            registerServerTwins();
        } else {
            bench::setEngineCopies(bigDatabase, {});
        }
        benchmark::RunSpecifiedBenchmarks();
        data::Database::close();
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    delete comboDir;
    benchmark::Shutdown();
    return 0;
}

// Storage on a million reservations: a save with the write-ahead log beside
// the same save with the rollback journal, in the same run, and a report
// read while another process saves; each beside the bare SQL.
//
//   bench_storage [--source FILE] [--work DIR] [Google Benchmark flags]
//
// FILE (default /work/benchdata/res1000000/Tour.mdb) is copied once into DIR
// (default benchdata/storage of the build); only the copy is written to.
//
// The load test (not a benchmark; bounded, local):
//
//   bench_storage --load DATADIR [--seconds 60] [--app DALVORIA --report FILE.rpt]
//
// copies DATADIR's Tour.mdb and Tour_arc.mdb to a temporary folder, runs four
// processes saving reservations with their lines and a fifth running reports
// (through `dalvoria report` when --app is given, else the report's query)
// and one archive run, then checks that every save reported done is stored
// once, with its lines, and that no process was refused. Prints saves per
// second and the longest wait; exits non-zero on any fault.

#include "BenchData.h"
#include "BenchMain.h"
#include "Minimum.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "tools/Archiver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

using namespace dalvoria;
using namespace dalvoria::data;

namespace {

QString programPath;
QString workFile; // the bench's own copy of the million-reservation file

void tell(const QByteArray& line) {
    const QByteArray l = line + "\n";
    (void)!::write(1, l.constData(), size_t(l.size()));
}

// One save: a new reservation with two lines, as the reservation window
// stores them, through the record cursor.
using Savers = bench::ReservationSaver;

// The same writes in bare SQL.
void saveBare(QSqlQuery& res, QSqlQuery& line, const QString& name) {
    Database::transaction([&] {
        res.bindValue(0, "2026-12-01");
        res.bindValue(1, "2027-01-15");
        res.bindValue(2, 1);
        res.bindValue(3, name);
        if (!res.exec())
            throw Database::errorFrom(res);
        const qint64 id = res.lastInsertId().toLongLong();
        for (int l = 0; l < 2; ++l) {
            line.bindValue(0, id);
            line.bindValue(1, l + 1);
            line.bindValue(2, 450000);
            if (!line.exec())
                throw Database::errorFrom(line);
        }
    });
}

QSqlQuery prepared(const QString& sql) {
    QSqlQuery q(Database::connection());
    if (!q.prepare(sql))
        throw Database::errorFrom(q, sql);
    return q;
}

// Opens the bench's copy with the write-ahead log (the program's way) or
// switched back to the rollback journal, as files made before it are.
void openWith(bool rollbackJournal) {
    Database::close();
    Database::open(workFile);
    if (rollbackJournal)
        Database::exec("PRAGMA journal_mode = DELETE");
}
const char* journalName(int64_t j) {
    return j ? "rollback journal" : "write-ahead log";
}

void BM_SaveResWithLines_Cursor(benchmark::State& state) {
    openWith(state.range(0));
    state.SetLabel(journalName(state.range(0)));
    Savers s;
    int n = 0;
    for (auto _ : state)
        s.save(QString("bench %1").arg(++n));
}
BENCHMARK(BM_SaveResWithLines_Cursor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveResWithLines_BareSql(benchmark::State& state) {
    openWith(state.range(0));
    state.SetLabel(journalName(state.range(0)));
    QSqlQuery res =
        prepared("INSERT INTO Res (rDate, rTourDate, rAgency, rName) VALUES (?, ?, ?, ?)");
    QSqlQuery line = prepared("INSERT INTO Res2 (r2Link, r2Pax, r2Price) VALUES (?, ?, ?)");
    int n = 0;
    for (auto _ : state)
        saveBare(res, line, QString("bench bare %1").arg(++n));
}
BENCHMARK(BM_SaveResWithLines_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same three inserts in one transaction through SQLite's C API, each
// statement prepared once, the new key returned by the insert itself.
void BM_SaveResWithLines_Minimum(benchmark::State& state) {
    namespace minimum = dalvoria::bench::minimum;
    openWith(state.range(0));
    state.SetLabel(journalName(state.range(0)));
    minimum::Connection& c = minimum::programConnection();
    minimum::Statement begin(c, "BEGIN"), commit(c, "COMMIT");
    minimum::Statement res(c, "INSERT INTO Res (rDate, rTourDate, rAgency, rName) "
                              "VALUES (?, ?, ?, ?) RETURNING rID");
    minimum::Statement line(c, "INSERT INTO Res2 (r2Link, r2Pax, r2Price) VALUES (?, ?, ?)");
    int n = 0;
    for (auto _ : state) {
        begin.run();
        res.run({std::string("2026-12-01"), std::string("2027-01-15"), std::int64_t(1),
                 "bench minimum " + std::to_string(++n)});
        for (std::int64_t l = 1; l <= 2; ++l)
            line.run({res.firstInteger(), l, std::int64_t(450000)});
        commit.run();
    }
}
BENCHMARK(BM_SaveResWithLines_Minimum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveEditedRes_Cursor(benchmark::State& state) {
    openWith(state.range(0));
    state.SetLabel(journalName(state.range(0)));
    Cursor c(Source::table("Res"));
    c.moveLast();
    bool flip = false;
    for (auto _ : state) {
        c.setValue("rNotes", (flip = !flip) ? "Bench edit A" : "Bench edit B");
        c.update();
    }
}
BENCHMARK(BM_SaveEditedRes_Cursor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- a report while another process saves ------------------------------------

// The query under the sales-by-agency report for one month, every row read.
const char* reportSql =
    "SELECT Agency.AName, Res.rID, Res.rName, Res.rTourDate, Res2.r2Pax, Res2.r2Total FROM Res "
    "INNER JOIN Res2 ON Res2.r2Link = Res.rID INNER JOIN Agency ON Agency.AID = Res.rAgency "
    "WHERE Res.rDeleted = 0 AND Res.rTourDate >= '2024-03-01' AND Res.rTourDate <= '2024-03-31' "
    "ORDER BY Agency.AName, Res.rID";

qint64 runReport() {
    QSqlQuery q = Database::exec(reportSql);
    qint64 rows = 0;
    while (Database::next(q)) {
        ++rows;
        for (int i = 0; i < 6; ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    return rows;
}

// A child saving without pause until it is killed.
class SavingProcess {
public:
    SavingProcess(const QString& dir, bool rollbackJournal) {
        QStringList args{"--saver", dir, "3600", "bg"};
        if (rollbackJournal)
            args << "delete";
        p_.start(programPath, args);
        p_.waitForStarted();
        // Wait for its first save, so the report meets a writer at work.
        QByteArray out;
        while (!out.contains("saved") && p_.waitForReadyRead(30000))
            out += p_.readAllStandardOutput();
    }
    ~SavingProcess() {
        p_.kill();
        p_.waitForFinished();
    }
    // The saves reported since the last call.
    qint64 savesSince() {
        p_.waitForReadyRead(50);
        return p_.readAllStandardOutput().count("saved");
    }

private:
    QProcess p_;
};

void reportBench(benchmark::State& state, bool whileSaving) {
    const bool journal = state.range(0);
    openWith(journal);
    Database::close();
    Database::open(workFile, OpenMode::ReadOnly);
    state.SetLabel(QString("%1%2")
                       .arg(journalName(journal), whileSaving ? ", another process saving" : "")
                       .toStdString());
    std::unique_ptr<SavingProcess> saver;
    if (whileSaving)
        saver = std::make_unique<SavingProcess>(QFileInfo(workFile).absolutePath(), journal);
    // With the rollback journal a writer saving without pause can keep a
    // reader out past the busy wait: such a report fails with 3045 and is
    // counted, its wait included in the time.
    qint64 rows = 0, refused = 0;
    if (saver)
        saver->savesSince();
    for (auto _ : state) {
        try {
            rows = runReport();
        } catch (const DbError& e) {
            if (e.number() != err::InUse)
                throw;
            ++refused;
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["refused"] = double(refused);
    if (saver)
        state.counters["saves_per_report"] =
            benchmark::Counter(double(saver->savesSince()), benchmark::Counter::kAvgIterations);
    Database::close();
}
void BM_ReportMonth_BareSql(benchmark::State& s) {
    reportBench(s, false);
}
void BM_ReportMonthWhileSaving_BareSql(benchmark::State& s) {
    reportBench(s, true);
}
BENCHMARK(BM_ReportMonth_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportMonthWhileSaving_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- processes of the load test ---------------------------------------------------

// Saves for the given time; "begin TAG" before each commit, "saved TAG"
// after; at the end "stats saves=N maxwait_ms=X errors=E [first error]".
int saverMain(const QString& dir, int seconds, const QString& tag, bool rollbackJournal) {
    qint64 saves = 0, errors = 0;
    double maxWait = 0;
    QString firstError;
    try {
        Database::open(QDir(dir).filePath(mainFileName));
        if (rollbackJournal)
            Database::exec("PRAGMA journal_mode = DELETE");
        Savers s;
        QElapsedTimer total;
        total.start();
        for (qint64 n = 1; total.elapsed() < seconds * 1000LL; ++n) {
            const QString name = QString("%1-%2").arg(tag).arg(n);
            tell("begin " + name.toUtf8());
            QElapsedTimer one;
            one.start();
            try {
                s.save(name);
                maxWait = std::max(maxWait, one.nsecsElapsed() / 1e6);
                tell("saved " + name.toUtf8());
                ++saves;
            } catch (const DbError& e) {
                maxWait = std::max(maxWait, one.nsecsElapsed() / 1e6);
                if (++errors == 1)
                    firstError = e.numbered();
                s.cancel();
            }
        }
        Database::close();
    } catch (const DbError& e) {
        ++errors;
        firstError = e.numbered();
    }
    tell(QString("stats saves=%1 maxwait_ms=%2 errors=%3 %4")
             .arg(saves)
             .arg(maxWait, 0, 'f', 1)
             .arg(errors)
             .arg(firstError.left(200))
             .toUtf8());
    return errors ? 1 : 0;
}

// Reports for the given time, with one archive run a few seconds in.
int reporterMain(const QString& dir, int seconds, const QString& app, const QString& report,
                 const QString& cutoff) {
    qint64 reports = 0, errors = 0, archived = -1;
    double maxWait = 0;
    QString firstError;
    QElapsedTimer total;
    total.start();
    auto fail = [&](const QString& why) {
        if (++errors == 1)
            firstError = why;
    };
    while (total.elapsed() < seconds * 1000LL) {
        QElapsedTimer one;
        one.start();
        if (archived < 0 && total.elapsed() > 5000) {
            try {
                Database::open(QDir(dir).filePath(mainFileName));
                tools::Archiver a(QDate::fromString(cutoff, Qt::ISODate));
                a.setBatchSize(200);
                archived = a.run().reservationsRemoved();
                Database::close();
            } catch (const DbError& e) {
                Database::close();
                fail("archive: " + e.numbered());
                archived = 0;
            }
        } else if (!app.isEmpty()) {
            QProcess p;
            const QString out = QDir(dir).filePath(QString("report%1.txt").arg(reports));
            p.start(app,
                    {"report", report, "--data-dir", dir, "--formula",
                     "{Res.rTourDate} >= Date(2024,3,1) and {Res.rTourDate} <= Date(2024,3,31)",
                     "--text", out});
            if (!p.waitForFinished(120000) || p.exitCode() != 0)
                fail("report: " + QString::fromUtf8(p.readAllStandardError()).left(200));
            QFile::remove(out);
        } else {
            try {
                Database::open(QDir(dir).filePath(mainFileName), OpenMode::ReadOnly);
                runReport();
                Database::close();
            } catch (const DbError& e) {
                Database::close();
                fail("report: " + e.numbered());
            }
        }
        ++reports;
        maxWait = std::max(maxWait, one.nsecsElapsed() / 1e6);
    }
    tell(QString("stats reports=%1 maxwait_ms=%2 errors=%3 archived=%4 %5")
             .arg(reports)
             .arg(maxWait, 0, 'f', 1)
             .arg(errors)
             .arg(archived)
             .arg(firstError)
             .toUtf8());
    return errors ? 1 : 0;
}

QString statOf(const QByteArray& out, const QString& key) {
    for (const QByteArray& l : out.split('\n'))
        if (l.startsWith("stats "))
            for (const QByteArray& w : l.split(' '))
                if (w.startsWith(key.toUtf8() + "="))
                    return QString::fromUtf8(w.mid(key.size() + 1));
    return {};
}

int loadTest(const QString& source, int seconds, const QString& app, const QString& report) {
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    for (const char* f : {mainFileName, archiveFileName})
        if (!QFile::copy(QDir(source).filePath(f), QDir(dir).filePath(f))) {
            std::fprintf(stderr, "cannot copy %s from %s\n", f, qPrintable(source));
            return 2;
        }
    // Archive the oldest twentieth or so of the sample.
    QString cutoff;
    {
        Database::open(QDir(dir).filePath(mainFileName));
        const qint64 n = Database::scalar("SELECT count(*) FROM Res").toLongLong();
        cutoff = Database::scalar("SELECT rTourDate FROM Res ORDER BY rTourDate LIMIT 1 OFFSET ?",
                                  {n / 20})
                     .toString();
        Database::close();
    }
    std::printf(
        "load test: 4 saving processes and 1 reporting and archiving (cut-off %s) for %d s in %s\n",
        qPrintable(cutoff), seconds, qPrintable(dir));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 5; ++i) {
        auto p = std::make_unique<QProcess>();
        // Into files: a pipe nobody reads would stall a process when full.
        p->setStandardOutputFile(QDir(dir).filePath(QString("out%1.txt").arg(i)));
        if (i < 4)
            p->start(programPath,
                     {"--saver", dir, QString::number(seconds), QString("P%1").arg(i)});
        else
            p->start(programPath,
                     {"--reporter", dir, QString::number(seconds), app, report, cutoff});
        procs.push_back(std::move(p));
    }
    std::vector<QByteArray> outs(procs.size());
    bool ok = true;
    for (size_t i = 0; i < procs.size(); ++i) {
        if (!procs[i]->waitForFinished((seconds + 300) * 1000)) {
            std::printf("process %zu did not end\n", i);
            procs[i]->kill();
            ok = false;
        }
        QFile out(QDir(dir).filePath(QString("out%1.txt").arg(i)));
        if (out.open(QIODevice::ReadOnly))
            outs[i] = out.readAll();
        if (procs[i]->exitCode() != 0) {
            ok = false;
            std::printf(
                "process %zu was refused: %s\n", i,
                qPrintable(QString::fromUtf8(outs[i]).split('\n').filter("stats").value(0)));
        }
    }
    // Every save reported done is stored once, with both lines.
    std::set<QString> saved, begun;
    double longest = 0;
    qint64 saves = 0;
    for (size_t i = 0; i < 4; ++i) {
        for (const QByteArray& l : outs[i].split('\n')) {
            if (l.startsWith("saved "))
                saved.insert(QString::fromUtf8(l.mid(6)));
            if (l.startsWith("begin "))
                begun.insert(QString::fromUtf8(l.mid(6)));
        }
        saves += statOf(outs[i], "saves").toLongLong();
        longest = std::max(longest, statOf(outs[i], "maxwait_ms").toDouble());
    }
    const double reportWait = statOf(outs[4], "maxwait_ms").toDouble();
    Database::open(QDir(dir).filePath(mainFileName), OpenMode::ReadOnly);
    std::map<QString, int> stored;
    qint64 badLines = 0;
    QSqlQuery q =
        Database::exec("SELECT rName, (SELECT count(*) FROM Res2 WHERE r2Link = rID) FROM Res "
                       "WHERE rName GLOB 'P[0-9]-*'");
    while (Database::next(q)) {
        ++stored[q.value(0).toString()];
        if (q.value(1).toInt() != 2)
            ++badLines;
    }
    const qint64 left =
        Database::scalar("SELECT count(*) FROM Res WHERE rTourDate < ?", {cutoff}).toLongLong();
    Database::close();
    qint64 lost = 0, doubled = 0, unknown = 0;
    for (const QString& s : saved)
        if (!stored.count(s))
            ++lost;
    for (const auto& [name, n] : stored) {
        if (n > 1)
            ++doubled;
        if (!begun.count(name))
            ++unknown;
    }
    std::printf("saves: %lld in %d s = %.1f saves/s (each a reservation and two lines)\n", saves,
                seconds, double(saves) / seconds);
    std::printf("longest wait: save %.1f ms, report or archive %.1f ms\n", longest, reportWait);
    std::printf("reports: %s, archived reservations: %s, left before the cut-off: %lld\n",
                qPrintable(statOf(outs[4], "reports")), qPrintable(statOf(outs[4], "archived")),
                left);
    std::printf(
        "lost: %lld, duplicated: %lld, without both lines: %lld, stored but never begun: %lld\n",
        lost, doubled, badLines, unknown);
    ok = ok && lost == 0 && doubled == 0 && badLines == 0 && unknown == 0 &&
         saved.size() == size_t(saves);
    std::printf("%s\n", ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (bench::helpShown(argc, argv,
                         "usage: bench_storage [--source FILE] [--work DIR] [benchmark flags]\n"
                         "       bench_storage --load DIR [--seconds 60] [--app DALVORIA] "
                         "[--report FILE.rpt]\n"))
        return 0;
    QCoreApplication app(argc, argv);
    programPath = QCoreApplication::applicationFilePath();
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == "--saver")
        return saverMain(args[2], args[3].toInt(), args[4], args.contains("delete"));
    if (args.size() == 7 && args[1] == "--reporter")
        return reporterMain(args[2], args[3].toInt(), args[4], args[5], args[6]);
    if (args.size() >= 3 && args[1] == "--load") {
        int seconds = 60;
        QString dalvoria, report;
        for (int i = 3; i + 1 < args.size(); i += 2) {
            if (args[i] == "--seconds")
                seconds = args[i + 1].toInt();
            else if (args[i] == "--app")
                dalvoria = args[i + 1];
            else if (args[i] == "--report")
                report = args[i + 1];
        }
        return loadTest(args[2], seconds, dalvoria, report);
    }

    QString source = "/work/benchdata/res1000000/Tour.mdb";
    QString work = QStringLiteral(DALVORIA_BENCH_DATA_DIR) + "/storage";
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc)
            source = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--work") == 0 && i + 1 < argc)
            work = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 2;
    QDir().mkpath(work);
    workFile = QDir(work).filePath(mainFileName);
    if (!QFileInfo::exists(workFile)) {
        std::fprintf(stderr, "copying %s to %s\n", qPrintable(source), qPrintable(workFile));
        if (!QFile::copy(source, workFile + ".tmp") ||
            !QFile::rename(workFile + ".tmp", workFile)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return 2;
        }
    }
    try {
        benchmark::RunSpecifiedBenchmarks();
        Database::close();
    } catch (const DbError& e) {
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

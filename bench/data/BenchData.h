#pragma once

// Sample databases for benchmarks, made once and kept between runs.

#include "data/Cursor.h"
#include "data/SampleData.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace dalvoria::bench {

// Whether --help or -h is among the arguments: the program then prints its
// options and ends with 0 before it makes, opens or runs anything.
bool wantsHelp(int argc, char** argv);

// The options every benchmark program reads itself (--data-dir DIR, the
// folder of its sample databases; --size N, the number of reservations of
// the big one, 1,000,000 unless given; --no-server, to leave out the
// PostgreSQL twins); the rest, program name first, goes to the benchmark
// library.
struct BenchArgs {
    QString root;
    qint64 size = 1'000'000;
    bool withServer = true;
    std::vector<char*> rest;
};
BenchArgs readArgs(int argc, char** argv, const QString& defaultRoot);

// The offscreen platform, unless one was chosen: the benchmarks need no
// display.
void useOffscreenPlatform();

// The options every benchmark database is made with: ten years of tours
// around a fixed day, so that runs on different days see the same file.
data::SampleOptions benchSampleOptions(qint64 reservations);

// Creates a fresh Tour.mdb (with Tour_arc.mdb) in dir and fills it. Prints
// progress to stderr when verbose.
void generateDatabase(const QString& dir, const data::SampleOptions& options, bool verbose);

// The directory under root holding a database of that many reservations,
// generated first when missing. It is built under a temporary name and
// renamed when complete, so an interrupted run never leaves a short file.
QString ensureSampleDatabase(const QString& root, qint64 reservations);

// A new reservation with two lines saved as the reservation window stores
// them, through the record cursor, in one transaction.
struct ReservationSaver {
    data::Cursor res{data::Source::filtered("Res", "rID = 0", {})};
    data::Cursor line{data::Source::filtered("Res2", "r2ID = 0", {})};

    struct Keys {
        qint64 reservation = 0;
        qint64 lines[2] = {0, 0};
    };
    // name goes into rName, lineNote (when given) into each line's r2Descrip2.
    Keys save(const QString& name, const QString& lineNote = {});
    // Drops what a failed save left pending.
    void cancel();
};

// The benchmarks' own PostgreSQL cluster (scripts/test-server resume/pause):
// in root/pg, local socket only, with the server's durable settings. Started
// (made on the first run) by the constructor and stopped, its data kept, by
// the destructor, so the server copies are made once, as the files are.
class BenchServer {
public:
    explicit BenchServer(const QString& root);
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // The URL of database name on the cluster.
    QString url(const QString& database) const;
    // An empty database name (dropped first when it exists).
    void createDatabase(const QString& name);
    void dropDatabase(const QString& name);
    // The data directory of a server copy of fileDir's database (init --server,
    // then transfer, then ANALYZE, as an office moving up does), made on the
    // first call under a temporary name and renamed when complete; reused after.
    QString copyOf(const QString& fileDir);

private:
    void admin(const QString& sql);
    QString root_;
    QString cluster_;
};

// Which copy of the big database a benchmark runs on. A benchmark registered
// for both engines opens the copy of engine() (see EngineTwins.h).
enum class Engine { File, Server };
Engine engine();
void setEngine(Engine e);
// The file data directory and its server copy (empty when none was made).
void setEngineCopies(const QString& fileDir, const QString& serverDir);
// The data directory of the current engine's copy, and its DIR/Tour.mdb.
QString engineDataDir();
QString engineDatabasePath();
// Opens the current engine's copy as the program's database unless it is open.
void useEngineDatabase();

// The longest time the event loop went without handling a timer: how long
// a window stood frozen. A timer ticks every 5 ms while watched.
class FreezeWatch {
public:
    FreezeWatch();
    // Runs the event loop until done() is true or timeoutMs passed, with
    // work() posted as the loop's first event. Returns the longest gap
    // between two ticks, in milliseconds (work() included).
    double runUntil(const std::function<void()>& work, const std::function<bool()>& done,
                    int timeoutMs = 60000);

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace dalvoria::bench

/*
 * Makes and reuses the databases that benchmarks run on, as files or as copies on a PostgreSQL
 * cluster, and measures how long an event loop stalls. A sample is written into a ".building"
 * folder and renamed when done; a server copy is then filled from such a folder and finished the
 * same way. Settings shared at file level pick which of the two useEngineDatabase() opens, so
 * setEngineCopies() has to come before it. FreezeWatch stands apart and touches no database.
 */
#include "BenchData.h"

#include "data/Database.h"
#include "data/Transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dalvoria::bench {

bool wantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

// The list for the benchmark library starts with argv[0], because its Initialize() expects the
// program name first and skips it.
BenchArgs readArgs(int argc, char** argv, const QString& defaultRoot) {
    BenchArgs a{defaultRoot, 1'000'000, true, {argv[0]}};
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but is the last word falls through to rest, where the
        // library can report it. A size that is no number reads as 0 and is raised to 1.
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc)
            a.root = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            a.size = std::max<qint64>(1, QByteArray(argv[++i]).toLongLong());
        else if (std::strcmp(argv[i], "--no-server") == 0)
            a.withServer = false;
        else
            a.rest.push_back(argv[i]);
    }
    return a;
}

void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

using namespace dalvoria::data;

// The fixed day and seed make runs comparable. 1826 days are five years, ten counting both sides
// of the day. The folder name holds only the reservation count, so after a change here the
// existing folders must be deleted to be made anew.
SampleOptions benchSampleOptions(qint64 reservations) {
    SampleOptions o;
    o.reservations = reservations;
    o.around = QDate(2025, 6, 30);
    o.spreadDays = 1826;
    o.seed = 2025;
    return o;
}

void generateDatabase(const QString& dir, const SampleOptions& options, bool verbose) {
    Database::createFresh(dir);
    Database::open(QDir(dir).filePath(mainFileName));
    QElapsedTimer clock;
    clock.start();
    // A copy, since options is const and the progress callback is set on it. The callback holds
    // clock by reference, which outlives the call to writeSampleData().
    SampleOptions o = options;
    if (verbose)
        o.progress = [&](qint64 written, qint64 total) {
            std::fprintf(stderr, "\r%lld of %lld reservations, %.1f s",
                         static_cast<long long>(written), static_cast<long long>(total),
                         double(clock.elapsed()) / 1000.0);
            std::fflush(stderr);
        };
    try {
        writeSampleData(o);
    } catch (...) {
        // The database is closed on failure too, so that the program is not left connected to a
        // half-filled file.
        Database::close();
        throw;
    }
    Database::close();
    if (verbose)
        std::fprintf(stderr, "\n");
}

QString ensureSampleDatabase(const QString& root, qint64 reservations) {
    const QString dir = QDir(root).filePath(QString("res%1").arg(reservations));
    // The main file under the final name marks a complete database, because the folder gets that
    // name only by the rename below. For 1,000,000 reservations it is root/res1000000.
    if (QFileInfo::exists(QDir(dir).filePath(mainFileName)))
        return dir;
    const QString building = dir + ".building";
    // Clears what an interrupted run left behind, so that generation starts from an empty place.
    QDir(building).removeRecursively();
    std::fprintf(stderr, "Generating %lld reservations into %s (once)\n",
                 static_cast<long long>(reservations), qPrintable(dir));
    generateDatabase(building, benchSampleOptions(reservations), true);
    if (!QDir().rename(building, dir))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot rename '%1' to '%2'.").arg(building, dir));
    return dir;
}

// The reservation is stored first because its key goes into r2Link of both lines, which carry 1
// and 2 pax. An exception can leave a cursor in the middle of an edit; call cancel() before saving
// again.
ReservationSaver::Keys ReservationSaver::save(const QString& name, const QString& lineNote) {
    Keys keys;
    Database::transaction([&] {
        res.addNew();
        res.setValue("rDate", QDate(2026, 12, 1));
        res.setValue("rTourDate", QDate(2027, 1, 15));
        res.setValue("rAgency", 1);
        res.setValue("rName", name);
        res.update();
        keys.reservation = res.integer("rID");
        for (int l = 0; l < 2; ++l) {
            line.addNew();
            line.setValue("r2Link", keys.reservation);
            line.setValue("r2Pax", l + 1);
            line.setValue("r2Price", "45.00");
            if (!lineNote.isEmpty())
                line.setValue("r2Descrip2", lineNote);
            keys.lines[l] = line.integer("r2ID");
            line.update();
        }
    });
    return keys;
}

void ReservationSaver::cancel() {
    for (Cursor* c : {&res, &line})
        if (c->editMode() != EditMode::None)
            c->cancelUpdate();
}

namespace {

void runServerScript(const QString& action, const QString& cluster) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(DALVORIA_SERVER_SCRIPT, {action, cluster});
    // waitForFinished() also returns false when the script could not start or took over three
    // minutes. With the channels merged, the message carries the script's error output too.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(err::CannotOpenFile,
                      QString("scripts/test-server %1 %2 failed: %3")
                          .arg(action, cluster, QString::fromUtf8(p.readAll())));
}

} // namespace

// The path is made absolute because it serves as the host of each connection, and libpq takes a
// host starting with a slash for a socket directory.
BenchServer::BenchServer(const QString& root)
    : root_(root), cluster_(QDir(root).absoluteFilePath("pg")) {
    std::fprintf(stderr, "Starting the PostgreSQL cluster in %s\n", qPrintable(cluster_));
    runServerScript("resume", cluster_);
}

BenchServer::~BenchServer() {
    // An exception leaving a destructor would end the program, so a failed stop is only printed.
    try {
        runServerScript("pause", cluster_);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.numbered()));
    }
}

QString BenchServer::url(const QString& database) const {
    return "postgresql:///" + database + "?host=" + cluster_ + "&user=dalvoria";
}

// Connects to the postgres database, as a database cannot be created or dropped over a connection
// to itself. The inner block ends the handle's life before removeDatabase(), which needs the
// connection to be out of use.
void BenchServer::admin(const QString& sql) {
    const QString name = "bench-admin";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setConnectOptions(QString("host=%1 dbname=postgres user=dalvoria").arg(cluster_));
        QString fault;
        if (!db.open())
            fault = db.lastError().text();
        else if (QSqlQuery q(db); !q.exec(sql))
            fault = q.lastError().text();
        db.close();
        if (!fault.isEmpty()) {
            // The handle is still in scope on this path, so it is emptied by hand before the
            // connection is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(err::CannotOpenFile, sql + ": " + fault);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void BenchServer::createDatabase(const QString& name) {
    dropDatabase(name);
    // The name goes in unquoted, so it must be a plain lower-case identifier. template0 accepts an
    // encoding that differs from the cluster's default.
    admin("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
}

void BenchServer::dropDatabase(const QString& name) {
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

QString BenchServer::copyOf(const QString& fileDir) {
    const QString base = QFileInfo(fileDir).fileName();
    const QString dir = QDir(root_).filePath("server-" + base);
    // The settings file under the final name marks a finished copy. A fileDir ending in res1000000
    // gives the folder server-res1000000 and the database bench_res1000000.
    if (QFileInfo::exists(QDir(dir).filePath(serverSettingsFileName)))
        return dir;
    const QString database = "bench_" + base;
    const QString building = dir + ".building";
    QDir(building).removeRecursively();
    QDir().mkpath(building);
    std::fprintf(stderr, "Copying %s to the server database %s (once)\n", qPrintable(fileDir),
                 qPrintable(database));
    QElapsedTimer clock;
    clock.start();
    // Drops a database left half filled by an earlier run before making the new one.
    createDatabase(database);
    Database::createOnServer(building, url(database));
    transferData(fileDir, building, [&](const QString& table) {
        std::fprintf(stderr, "  %s, %.1f s\n", qPrintable(table), double(clock.elapsed()) / 1000);
    });
    // The statistics autovacuum would gather in the first minutes of use.
    {
        // A connection of its own, outside any transaction, since VACUUM refuses to run inside
        // one.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "bench-analyze");
        openServerConnection(db, ServerAddress::parse(url(database)));
        QSqlQuery q(db);
        if (!q.exec("VACUUM ANALYZE"))
            throw serverError(q.lastError(), database);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-analyze");
    std::fprintf(stderr, "Server copy made in %.1f s\n", double(clock.elapsed()) / 1000);
    if (!QDir().rename(building, dir))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot rename '%1' to '%2'.").arg(building, dir));
    return dir;
}

namespace {

Engine currentEngine = Engine::File;
QString fileCopy, serverCopy;

} // namespace

Engine engine() {
    return currentEngine;
}

void setEngine(Engine e) {
    currentEngine = e;
}

void setEngineCopies(const QString& fileDir, const QString& serverDir) {
    fileCopy = fileDir;
    serverCopy = serverDir;
}

QString engineDataDir() {
    return currentEngine == Engine::Server ? serverCopy : fileCopy;
}

QString engineDatabasePath() {
    return QDir(engineDataDir()).filePath(mainFileName);
}

void useEngineDatabase() {
    const QString path = engineDatabasePath();
    // Returning early keeps the open connection when the engine has not changed, so repeated calls
    // do not reopen the file.
    if (Database::isOpenOn(path))
        return;
    Database::close();
    Database::open(path);
}

FreezeWatch::FreezeWatch() {
    tick_.setInterval(5);
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        const qint64 now = clock_.nsecsElapsed();
        if (qEnvironmentVariableIsSet("FREEZE_TRACE") && now - last_ > 50'000'000)
            std::fprintf(stderr, "gap %.0f ms at %.0f ms\n", double(now - last_) / 1e6,
                         double(last_) / 1e6);
        // An idle loop already shows gaps of about 5 ms, the timer's interval. Work that blocks
        // from 5 ms to 125 ms gives a gap of 120 ms.
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    });
}

double FreezeWatch::runUntil(const std::function<void()>& work, const std::function<bool()>& done,
                             int timeoutMs) {
    longest_ = 0;
    clock_.start();
    last_ = 0;
    tick_.start();
    // Posted rather than called, so that work() runs inside the loop with the clock already going
    // and its own time is counted.
    QTimer::singleShot(0, work);
    while (clock_.elapsed() < timeoutMs) {
        // Sleeps until an event comes. The 5 ms tick wakes it even when nothing else happens, so
        // done() and the timeout still get checked.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (done())
            break;
    }
    // The gap up to now counts too: work that ended the wait froze it as well.
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    tick_.stop();
    // Nanoseconds to milliseconds. A timeout returns the longest gap just the same, so a caller
    // that must tell the two apart has to check its own condition.
    return double(longest_) / 1e6;
}

} // namespace dalvoria::bench

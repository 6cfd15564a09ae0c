#include "BenchData.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace dalvoria::bench {

using namespace dalvoria::data;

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
        Database::close();
        throw;
    }
    Database::close();
    if (verbose)
        std::fprintf(stderr, "\n");
}

QString ensureSampleDatabase(const QString& root, qint64 reservations) {
    const QString dir = QDir(root).filePath(QString("res%1").arg(reservations));
    if (QFileInfo::exists(QDir(dir).filePath(mainFileName)))
        return dir;
    const QString building = dir + ".building";
    QDir(building).removeRecursively();
    std::fprintf(stderr, "Generating %lld reservations into %s (once)\n",
                 static_cast<long long>(reservations), qPrintable(dir));
    generateDatabase(building, benchSampleOptions(reservations), true);
    if (!QDir().rename(building, dir))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot rename '%1' to '%2'.").arg(building, dir));
    return dir;
}

FreezeWatch::FreezeWatch() {
    tick_.setInterval(5);
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        const qint64 now = clock_.nsecsElapsed();
        if (qEnvironmentVariableIsSet("FREEZE_TRACE") && now - last_ > 50'000'000)
            std::fprintf(stderr, "gap %.0f ms at %.0f ms\n", double(now - last_) / 1e6,
                         double(last_) / 1e6);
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
    QTimer::singleShot(0, work);
    while (clock_.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (done())
            break;
    }
    // The gap up to now counts too: work that ended the wait froze it as well.
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    tick_.stop();
    return double(longest_) / 1e6;
}

} // namespace dalvoria::bench

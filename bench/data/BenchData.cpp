#include "BenchData.h"

#include "data/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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

} // namespace dalvoria::bench

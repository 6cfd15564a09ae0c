// dalvoria_gen: writes a database of realistic sample data, for trying the
// program on a large file and for benchmarks.

#include "BenchData.h"
#include "data/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace dalvoria;

// Exits with 0 once the database is written, 2 when the arguments don't hold, and 1 when
// generateDatabase throws a DbError. Progress goes to standard output, usage and errors to
// standard error.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("dalvoria_gen");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Creates DIR/Tour.mdb (and an empty Tour_arc.mdb) holding RESERVATIONS sample "
        "reservations with their agencies, tours, hotels and other records. Refuses a "
        "directory that already holds a Tour.mdb.");
    parser.addHelpOption();
    parser.addPositionalArgument("DIR", "data directory to create the database in");
    parser.addPositionalArgument("RESERVATIONS", "number of reservations (or --reservations N)",
                                 "[RESERVATIONS]");
    QCommandLineOption count("reservations", "number of reservations", "N");
    // The 0 is only a placeholder count. The other members become the option defaults shown in the
    // help, and value() returns them when an option is left out, so the parsing below needs no
    // case for a missing option.
    const data::SampleOptions defaults = bench::benchSampleOptions(0);
    QCommandLineOption seed("seed", "seed of the generator", "N", QString::number(defaults.seed));
    QCommandLineOption around("around", "tour dates lie around this day", "YYYY-MM-DD",
                              defaults.around.toString(Qt::ISODate));
    QCommandLineOption spread("spread", "... within this many days either side", "DAYS",
                              QString::number(defaults.spreadDays));
    parser.addOptions({count, seed, around, spread});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // countOk turns true only inside one of the two branches below. No DIR, too many arguments, or
    // a count given twice or not at all therefore leaves it false, and args[0] is not reached
    // without a DIR.
    bool countOk = false, seedOk = false, spreadOk = false;
    data::SampleOptions o = defaults;
    // The count once: as the second argument or as --reservations, not both.
    if (args.size() == 2 && !parser.isSet(count))
        o.reservations = args[1].toLongLong(&countOk);
    else if (args.size() == 1 && parser.isSet(count))
        o.reservations = parser.value(count).toLongLong(&countOk);
    o.seed = parser.value(seed).toUInt(&seedOk);
    o.spreadDays = parser.value(spread).toInt(&spreadOk);
    o.around = QDate::fromString(parser.value(around), Qt::ISODate);
    // Zero passes for both the count and the spread; only negatives are refused. A day such as
    // 2024-02-30 parses to an invalid QDate and ends here too.
    if (!countOk || o.reservations < 0 || !seedOk || !spreadOk || o.spreadDays < 0 ||
        !o.around.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    try {
        QElapsedTimer clock;
        clock.start();
        bench::generateDatabase(args[0], o, true);
        std::printf("Wrote %lld reservations to %s in %.1f s\n",
                    static_cast<long long>(o.reservations), qPrintable(args[0]),
                    double(clock.elapsed()) / 1000.0);
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "There has been an error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    return 0;
}

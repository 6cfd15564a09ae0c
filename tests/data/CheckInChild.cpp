// A desk for the check-in tests: opens DIR/Tour.mdb, says "ready", waits for
// a line on standard input and then scans each voucher of the list on the
// tour date DAY, printing one line per scan: "NUMBER PAX" for a check-in,
// "NUMBER already" when another desk had it.
//
//   dalvoria_checkin_child DIR DAY DESK NUMBER-CODE...

#include "data/CheckIns.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

using namespace dalvoria;
namespace ci = data::checkins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    data::Database::open(QDir(args[1]).filePath(data::mainFileName));
    ci::Filter filter;
    filter.day = QDate::fromString(args[2], Qt::ISODate);
    // Each desk dwells between counting and adding, so that the two overlap.
    ci::setCountedHookForTests([] { QThread::msleep(5); });
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (int i = 4; i < args.size(); ++i) {
        const ci::Result r = ci::checkIn(ci::readScan(args[i]), filter, 0, {"DESK", args[3]},
                                         QDateTime::currentDateTimeUtc());
        const QByteArray number = args[i].section('-', 0, 0).toLatin1();
        if (r.outcome == ci::Outcome::CheckedIn)
            std::printf("%s %d\n", number.constData(), r.pax);
        else if (r.outcome == ci::Outcome::AlreadyCheckedIn)
            std::printf("%s already\n", number.constData());
        else
            std::printf("%s %s\n", number.constData(), qPrintable(r.words));
    }
    std::fflush(stdout);
    data::Database::close();
    return 0;
}

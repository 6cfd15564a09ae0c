// One main for every test executable: a QApplication on the offscreen
// platform in the en_US locale, so widget tests and money formats behave the
// same on every machine. The C library gets a UTF-8 locale too, for file
// names and for the programs a test starts (they inherit it). The user's
// settings go to a folder of the run's own, never the user's real ones.
//
// DALVORIA_TEST_PLATFORM names another platform (tests/scripts/accessible_run.py
// gives "xcb": only there does Qt bridge its accessibility to the AT-SPI
// bus); with DALVORIA_TEST_ACCESSIBLE set the program waits until that
// bridge is active and stops with exit code 3 when it never is, so an
// accessible run never passes without exercising the accessibility code.
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

bool accessibilityBecomesActive() {
    const QDeadlineTimer deadline(15000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return QAccessible::isActive();
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("DALVORIA_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsSet("DALVORIA_TEST_ACCESSIBLE") && !accessibilityBecomesActive()) {
        std::fprintf(stderr,
                     "The accessibility bridge did not become active (QT_QPA_PLATFORM=%s, "
                     "DBUS_SESSION_BUS_ADDRESS=%s).\n",
                     qgetenv("QT_QPA_PLATFORM").constData(),
                     qgetenv("DBUS_SESSION_BUS_ADDRESS").constData());
        return 3;
    }
    return RUN_ALL_TESTS();
}

// Entry point.
//   dalvoria [--data-dir DIR]     the program (first start sets up a new database)
//   dalvoria init [...]           create database files for scripts (InitCommand.h)
//   dalvoria report FILE.rpt ...  run a report without windows, for batch work
#include "InitCommand.h"
#include "StartUp.h"
#include "data/Database.h"
#include "reports/ReportCommand.h"
#include "reports/ReportPreview.h"
#include "ui/Program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <QWidget>

namespace {

void nameTheApplication() {
    QCoreApplication::setApplicationName("Dalvoria");
    QCoreApplication::setApplicationVersion(DALVORIA_VERSION);
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (args.size() > 1 && args[1] == "init") {
        QCoreApplication core(argc, argv);
        nameTheApplication();
        return dalvoria::app::runInitCommand(core.arguments());
    }
    if (args.size() > 1 && args[1] == "report") {
        nameTheApplication();
        return dalvoria::reports::runReportCommand(args.mid(2));
    }

    QApplication app(argc, argv);
    nameTheApplication();
    // Report runs sent to the screen open in the program's preview window.
    dalvoria::reports::installReportPreview();
    QCommandLineParser p;
    p.setApplicationDescription(
        "Reservations, schedules and reports of a sightseeing tour office.");
    p.addOption({"data-dir", "Data directory: where Tour.mdb is, or is to be created.", "DIR"});
    p.addHelpOption();
    p.addVersionOption();
    p.process(app);
    const QString dir = dalvoria::data::resolveDataDirectory(
        p.value("data-dir"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    int code = dalvoria::app::startProgram(dir);
    if (code < 0)
        code = app.exec();
    // Ending asks nothing and saves nothing: windows go without their close
    // handlers, then the database closes.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            delete w;
    dalvoria::data::Database::close();
    return code;
}

// Entry point. The command line is read before any window exists (see
// CommandLine.h); only starting the windows needs a display.
#include "CommandLine.h"
#include "HistoryCommand.h"
#include "StartUp.h"
#include "data/Database.h"
#include "reports/ReportCommand.h"
#include "reports/ReportPreview.h"
#include "ui/Program.h"

#include <QApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QTextStream>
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

    // Reports lay out text with fonts, so the report command makes its own
    // (offscreen) GUI application.
    if (args.size() > 1 && args[1] == "report") {
        nameTheApplication();
        return dalvoria::reports::runReportCommand(args.mid(2));
    }
    // So does the history's journal in a PDF.
    if (args.size() > 1 && args[1] == "history") {
        nameTheApplication();
        return dalvoria::app::runHistoryCommand(args);
    }
    // And the statements in a PDF.
    if (args.size() > 1 && args[1] == "statement") {
        nameTheApplication();
        return dalvoria::app::runStatementCommand(args);
    }

    QString dataDirOption;
    {
        QCoreApplication core(argc, argv);
        nameTheApplication();
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int code = dalvoria::app::runCommandLine(core.arguments(), out, err, &dataDirOption);
        if (code >= 0)
            return code;
    }

    QApplication app(argc, argv);
    nameTheApplication();
    // Report runs sent to the screen open in the program's preview window.
    dalvoria::reports::installReportPreview();
    dalvoria::reports::installGridExport();
    // A logout or a shutdown ends the session as the close boxes would.
    dalvoria::ui::Program::endSessionOnTerminate();
    const QString dir = dalvoria::data::resolveDataDirectory(
        dataDirOption, QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    int code = dalvoria::app::startProgram(dir);
    if (code < 0)
        code = app.exec();
    // Ending asks nothing and saves nothing: windows go without their close
    // handlers, then the database closes.
    // The list is taken before any goes: deleting a window deletes the
    // windows it owns (its menus), which the list still names.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    dalvoria::data::Database::close();
    return code;
}

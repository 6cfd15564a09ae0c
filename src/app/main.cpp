// Entry point. "dalvoria init [--data-dir DIR]" creates fresh database files;
// otherwise the program starts on the data directory.
#include "data/Database.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>

using namespace dalvoria::data;

namespace {

QString dataDirectory(const QString& given) {
    return resolveDataDirectory(given, QCoreApplication::applicationDirPath(),
                                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

int runInit(const QStringList& args) {
    QCommandLineParser p;
    p.addOption({"data-dir", "Data directory.", "DIR"});
    p.addPositionalArgument("init", "Create fresh database files.");
    p.process(args);
    const QString dir = dataDirectory(p.value("data-dir"));
    try {
        Database::createFresh(dir);
    } catch (const DbError& e) {
        std::fprintf(stderr, "dalvoria init: error %s\n", qPrintable(e.numbered()));
        return 1;
    }
    std::printf("Created %s\n", qPrintable(QDir::toNativeSeparators(QDir(dir).filePath(mainFileName))));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() > 1 && args[1] == "init") {
        QCoreApplication core(argc, argv);
        core.setApplicationName("Dalvoria");
        return runInit(core.arguments());
    }
    QApplication app(argc, argv);
    app.setApplicationName("Dalvoria");
    QCommandLineParser p;
    p.addOption({"data-dir", "Data directory.", "DIR"});
    p.addHelpOption();
    p.process(app);
    const QString dir = dataDirectory(p.value("data-dir"));
    QDir::setCurrent(dir);
    try {
        Database::open(QDir(dir).filePath(mainFileName));
    } catch (const DbError& e) {
        QMessageBox::critical(nullptr, "Dalvoria", "There has been an error " + e.numbered());
        return 1;
    }
    QMessageBox::information(nullptr, "Dalvoria", "Database opened: " + Database::path());
    return 0;
}

/*
 * Takes the program from a data directory to a visible login window. Without a database there, the
 * set-up dialog has to end in success; otherwise the existing file is opened here. Both paths meet
 * at the registration of the windows, which comes before the login because the main window opens
 * its entries by name.
 */
#include "StartUp.h"

#include "RegisterWindows.h"
#include "SetupDialog.h"
#include "data/Database.h"
#include "fLogin.h"
#include "ui/ConflictPrompt.h"
#include "ui/Messages.h"
#include "ui/Program.h"
#include "ui/ReconnectNotice.h"

#include <QDir>
#include <QFileInfo>

namespace dalvoria::app {

QString cannotOpenMessage(const QString& path, const QString& why) {
    // One arg() call for both texts keeps a "%2" inside the path from being taken for a
    // placeholder.
    return QString(
               "Dalvoria cannot open its database %1.\n\n%2\n\nStart Dalvoria on the right data "
               "directory (dalvoria --data-dir DIR), or ask whoever looks after this computer to "
               "check the file. The program will now close.")
        .arg(QDir::toNativeSeparators(path), why);
}

int startProgram(const QString& dataDirectory) {
    ui::installConflictPrompt();
    ui::installReconnectNotice();
    const QString mainFile = QDir(dataDirectory).filePath(data::mainFileName);
    if (!data::Database::existsIn(dataDirectory)) {
        SetupDialog setup(dataDirectory);
        if (setup.exec() != QDialog::Accepted)
            return ui::exitcode::normal;
    } else {
        try {
            data::Database::open(mainFile);
        } catch (const data::DbError& e) {
            ui::Messages::information(cannotOpenMessage(mainFile, e.numbered()));
            return ui::exitcode::cannotStart;
        }
    }
    registerAllWindows();
    auto* login = new fLogin(dataDirectory);
    login->show();
    // If the program has already been ended by now, its exit code goes back instead of -1 and the
    // event loop is not started.
    if (ui::Program::ended())
        return ui::Program::exitCode();
    return -1;
}

} // namespace dalvoria::app

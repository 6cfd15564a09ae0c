/*
 * Keeps the name of the help file, the topic last asked for and the one viewer window as shared
 * state behind static methods. Showing a topic finds the file, reads it afresh, and hands it to
 * the viewer, which is made when there is none.
 */
#include "Help.h"

#include "HelpViewer.h"
#include "Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

// Resources of a static library are registered by hand.
static void initHelpResource() {
    // Q_INIT_RESOURCE does not work inside a namespace, which is why this function stands outside.
    Q_INIT_RESOURCE(help);
}

namespace dalvoria::ui {

namespace {
QString named;
int last = 0;
QPointer<HelpViewer> theViewer;
constexpr char builtIn[] = ":/help/Tour.hlp";
} // namespace

void Help::setHelpFile(const QString& path) {
    named = path;
}
QString Help::helpFile() {
    return named;
}

QString Help::resolvedPath() {
    if (named.isEmpty())
        return {};
    const QString path = QDir::current().absoluteFilePath(named);
    if (QFileInfo::exists(path))
        return path;
    initHelpResource();
    return builtIn;
}

bool Help::showTopic(int topic) {
    // Recorded before anything can fail, so lastTopic tells what was asked for even if nothing
    // opened.
    last = topic;
    const QString path = resolvedPath();
    if (path.isEmpty())
        return false;
    const auto file = HelpFile::load(path);
    if (!file || file->isEmpty()) {
        Messages::information(
            QString("The help file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!theViewer)
        theViewer = new HelpViewer;
    // Closing the window deletes it; the QPointer then turns null and the next call makes a new
    // viewer.
    theViewer->setAttribute(Qt::WA_DeleteOnClose);
    theViewer->setFile(*file, path);
    const bool found = theViewer->showTopic(topic);
    theViewer->show();
    theViewer->raise();
    theViewer->activateWindow();
    return found;
}

int Help::lastTopic() {
    return last;
}
HelpViewer* Help::viewer() {
    return theViewer;
}

void Help::closeViewer() {
    if (theViewer)
        theViewer->close();
    // close() only schedules the deletion, so the viewer is deleted here to be gone on return.
    // Deleting null does nothing.
    delete theViewer.data();
}

void Help::reset() {
    closeViewer();
    named.clear();
    last = 0;
}

} // namespace dalvoria::ui

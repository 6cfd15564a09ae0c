/*
 * Takes a cut-off date, has the clerk confirm it, and runs Archiver while showing its progress and
 * then its counts. The run happens on the GUI thread inside archive(), and the progress callback
 * lets the window repaint between steps. The running_ flag ties the methods together: setRunning()
 * sets it along with the state of the controls, archive() refuses a second run by it, and
 * closeEvent() refuses to close the window while it is set.
 */
#include "fArchive.h"

#include "Archiver.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace {
constexpr int helpTopic = 23;
}

fArchive::fArchive(QWidget* parent) : ui::Window(parent) {
    setObjectName("fArchive");
    setWindowTitle("Archive Reservations");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    Label1 = ui::named(new QLabel("Archive all reservation records with tourdates before: ", this),
                       "Label1");
    Text1 = ui::named(new QLineEdit(this), "Text1");
    Label1->setBuddy(Text1);

    Frame1 = ui::named(new QGroupBox("WARNING!", this), "Frame1");
    Label2 = new QLabel(
        "ALWAYS MAKE A BACKUP BEFORE PERFORMING THIS OPERATION. Reservations with tour dates "
        "older than the date specified above will be removed from the system, and stored in "
        "a data file.  They will no longer be available to reports from this version of "
        "Dalvoria. If you still need access to these records, do not archive them.",
        Frame1);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label2);

    Command1 = ui::named(new QPushButton("Archive ", this), "Command1");
    Command2 = ui::named(new QPushButton("Close", this), "Command2");
    bHelp = ui::named(new QPushButton("Help", this), "bHelp");

    pbProgress = ui::named(new QProgressBar(this), "pbProgress");
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(true);
    lProgress = ui::named(new QLabel(this), "lProgress");
    lProgress->setBuddy(pbProgress);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Label1);
    dateRow->addWidget(Text1);
    auto* buttons = ui::buttonRow({Command1, Command2, bHelp});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(Frame1);
    layout->addWidget(lProgress);
    layout->addWidget(pbProgress);
    layout->addLayout(buttons);
    // The window takes exactly the size its layout asks for and cannot be resized. The wrapped
    // warning has no natural width, so the minimum set below largely decides how wide the window
    // is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label2->setMinimumWidth(ui::twipsWidth(6600, this));

    connect(Command1, &QPushButton::clicked, this, &fArchive::archive);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(helpTopic); });

    // Loading: the default cut-off, and the window's place.
    Text1->setText(data::toShortDate(Archiver::defaultCutoff(QDate::currentDate())));
    ui::placeWindow(this, {.top = 2550, .left = 1290});
}

void fArchive::closeEvent(QCloseEvent* e) {
    // Closing in the middle of a run would leave the office unsure what moved.
    if (running_) {
        e->ignore();
        return;
    }
    ui::Window::closeEvent(e);
}

// The flag and the controls change together. A call with true must be followed by one with false
// when the run ends, since until then the window is disabled and will not close.
void fArchive::setRunning(bool running) {
    running_ = running;
    Text1->setEnabled(!running);
    Command1->setEnabled(!running);
    Command2->setEnabled(!running);
    bHelp->setEnabled(!running);
}

void fArchive::archive() {
    if (running_)
        return;
    // Read once, before the question, so the date the clerk confirms is the very text the run
    // uses.
    const QString typed = Text1->text();
    if (!ui::Messages::yesNo("Are you sure you want to remove all reservations from the database "
                             "with a date older than " +
                             typed))
        return;
    setRunning(true);
    // The bar keeps its last value after a run, so a second run has to start it from 0 again.
    pbProgress->setValue(0);
    try {
        // The text is turned into a date only after the clerk has said yes. This stands inside the
        // try, so a DbError raised here also unlocks the window.
        Archiver archiver(Archiver::requireCutoff(typed));
        archiver.onProgress = [this](int percent, const QString& what) {
            pbProgress->setValue(percent);
            lProgress->setText(what);
            // Keep the window painted while the run goes on; the user cannot
            // act on it until the run ends.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        const ArchiveResult r = archiver.run();
        // The run is over at this point, so the window is unlocked before the messages open and
        // not after the clerk has dismissed them.
        setRunning(false);
        lProgress->setText({});
        ui::Messages::information(QString::number(r.reservationsRemoved()) +
                                  " reservation records have been successfully archived");
        // Either count is enough for the second message: no reservations but two detail lines left
        // behind still brings it up.
        if (r.reservationsKept > 0 || r.linesKept > 0)
            ui::Messages::information(
                QString(
                    "%1 reservation(s) and %2 detail line(s) older than the date were left in "
                    "Tour.mdb, "
                    "because Tour_arc.mdb already holds a different record under the same number. "
                    "Nothing of them was removed.")
                    .arg(r.reservationsKept)
                    .arg(r.linesKept));
    } catch (const data::DbError& e) {
        // Unlocks the window as the successful path does, before the message. The date stays in
        // its box for another try.
        setRunning(false);
        lProgress->setText({});
        ui::Messages::error(e);
    }
}

} // namespace dalvoria::tools

/*
 * Runs a sales report over a range of dates, with the differences between windows read from a
 * DateRangeReport row. The constructor builds only the controls the row asks for, activated()
 * loads the job with the data file and report and puts today in both boxes, and Preview then adds
 * the heading, placement and selection before running it. The job is shared by these steps, so
 * activation has to come before the first Preview.
 */
#include "DateRangeWindow.h"

#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "data/Cursor.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/MainWindowServices.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

namespace {
// The dollar sales by agent window's trap: the number, a blank, the description.
QString numberAndDescription(int number, const QString& description) {
    return QString::number(number) + " " + description;
}
} // namespace

// The row is kept by reference and read again on activation and at each Preview, so it must
// outlive the window; the rows of dateRangeReports() do.
DateRangeWindow::DateRangeWindow(const DateRangeReport& report, QWidget* parent)
    : ui::Window(parent, ui::flagsFor(ui::Border::Fixed)), report_(report) {
    initLayouts();
    setObjectName(report.window);
    setWindowTitle(report.caption);

    bPreview = ui::makeButton("bPreview", "Preview");
    bCancel = ui::makeButton("bCancel", "Cancel");

    auto* top = new QVBoxLayout(this);
    addDateRange(top, tStartDate, tEndDate);
    if (report.agencyPicker) {
        cAgency = ui::named(new ui::LookupCombo, "cAgency");
        cAgency->setMinimumContentsLength(30);
        ui::addLabelled(top, "Please select an Agency:", cAgency);
        // A failed agency query is reported here and goes no further, so the window still finishes
        // building.
        try {
            cAgency->setListSource(data::Source::table("Agency"), "AName", "AID");
        } catch (const data::DbError& e) {
            ui::Messages::error(e);
        }
    }
    auto* buttons = ui::buttonRow({bPreview, bCancel});
    top->addLayout(buttons);
    ui::fixSize(this);

    if (report.enterMovesOn) {
        // cAgency is null in windows without the picker, so it may enter the Enter order only when
        // it was made.
        if (cAgency)
            ui::setEnterOrder({tStartDate, tEndDate, cAgency, bPreview});
        else
            ui::setEnterOrder({tStartDate, tEndDate, bPreview});
    }
    connect(bPreview, &QPushButton::clicked, this, &DateRangeWindow::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);

    if (report.placedOnLoad)
        ui::placeWindow(this, {.top = 1500, .left = 90});
}

void DateRangeWindow::activated() {
    job_.setDataFile("Tour.mdb");
    job_.setReportFile(report_.reportFile);
    tStartDate->setText(todayText());
    tEndDate->setText(todayText());
    tStartDate->setFocus(Qt::OtherFocusReason);
}

bool DateRangeWindow::event(QEvent* e) {
    // The employee sales window hands the main window back as soon as it
    // loses the focus, so the main window can be used beside it.
    if (e->type() == QEvent::WindowDeactivate && report_.enablesMainOnDeactivate)
        if (ui::MainWindowServices* main = ui::MainWindowServices::current())
            main->makeUsable();
    return ui::Window::event(e);
}

void DateRangeWindow::preview() {
    // Only a row with trapsFailures turns a TrapError into a message here; for the others
    // runPreview() deals with bad dates itself, and any other TrapError passes through.
    if (!report_.trapsFailures) {
        runPreview();
        return;
    }
    try {
        runPreview();
    } catch (const TrapError& e) {
        ui::Messages::information(numberAndDescription(e.number(), e.description()));
    }
}

void DateRangeWindow::runPreview() {
    if (cAgency) {
        // Typed text is committed before the name and key are read, since the heading uses the one
        // and the selection the other.
        cAgency->commitTyped();
        if (cAgency->currentText().isEmpty()) {
            ui::Messages::information(text::selectAgency);
            cAgency->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const QString startText = tStartDate->text();
    const QString endText = tEndDate->text();
    // The heading takes the texts as typed, before they are checked. A bad date therefore leaves
    // the new heading in the job, and the next Preview overwrites it.
    job_.setFormula(rangeHeading(startText, endText));
    if (cAgency)
        job_.setFormula(agencyFormula(cAgency->currentText()));
    if (report_.agentPlacement) {
        job_.setWindowTop(200);
        job_.setWindowWidth(600);
    } else {
        setStandardPlacement(job_);
    }

    QDate start, end;
    // Both dates are read unguarded here so that a TrapError leaves runPreview() and preview() can
    // show its number and description.
    if (report_.trapsFailures) {
        start = readDate(startText);
        end = readDate(endText);
    } else {
        // No trap here: a text that is not a date builds no formula; the
        // user is told and put back in the box to mend it.
        for (QLineEdit* box : {tStartDate, tEndDate}) {
            // The start box is tested first: with two bad dates the user is sent to the start
            // date, and to the end date on the next Preview.
            try {
                (box == tStartDate ? start : end) = readDate(box->text());
            } catch (const TrapError&) {
                ui::Messages::information(text::checkDate);
                box->setFocus(Qt::OtherFocusReason);
                box->selectAll();
                return;
            }
        }
    }
    // Without a picker the key is an invalid QVariant, which is harmless because only the two
    // agency forms read it.
    job_.setSelectionFormula(
        rangeSelection(report_.form, start, end, cAgency ? cAgency->key() : QVariant()));
    tellRunResult(job_.run(), job_, report_.looksAtRunNumber,
                  report_.trapsFailures ? &numberAndDescription : nullptr);
}

} // namespace dalvoria::reportwindows

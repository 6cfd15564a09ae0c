/*
 * Runs a report for a single day, either as a preview or as a spreadsheet export, with the
 * differences between windows read from a DayReport row. The constructor makes the optional
 * controls, activated() prepares the job, and Preview builds the selection and runs it, with
 * preview() catching whatever TrapError comes out. Two values in the shared application state
 * steer activation: CallerContext chooses the report once, and ChildReturned tells a window that
 * it is being returned to after a run.
 */
#include "DayReportWindow.h"

#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "data/Cursor.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

QString dayTrapMessage(int number, const QString& description) {
    return "There has been an error: " + QString::number(number) + " " + description;
}

DayReportWindow::DayReportWindow(const DayReport& report, QWidget* parent)
    : ui::Window(parent, ui::flagsFor(ui::Border::Fixed)), report_(report) {
    initLayouts();
    setObjectName(report.window);
    setWindowTitle(report.caption);

    // Made in the order the user meets them, which is also the Tab order.
    tStartDate = ui::makeBox("tStartDate");
    auto* top = new QVBoxLayout(this);
    ui::addLabelled(top, report.label, tStartDate);
    // The optional controls follow the same row fields that runPreview() switches on, so a
    // selection kind always finds its control; elsewhere the pointer stays null and is tested
    // before use.
    if (report.selection == DaySelection::GroupDay) {
        cGroup = ui::named(new ui::LookupCombo, "cGroup");
        cGroup->setMinimumContentsLength(20);
        ui::addLabelled(top, "Select a Group or leave blank for ALL:", cGroup);
    }
    if (report.selection == DaySelection::Verification) {
        cDate = ui::named(new QComboBox, "cDate");
        cDate->setEditable(true);
        // Text typed into the box is used for the run but not added to the two choices.
        cDate->setInsertPolicy(QComboBox::NoInsert);
        cDate->addItems({"Tour", "Entry"});
        cDate->setCurrentText("Tour");
        ui::addLabelled(top, "Date of Tour or Entry:", cDate);
    }
    if (report.excel) {
        Check1 =
            ui::named(new QCheckBox("Export report in Excel 5.0 format (no preview)"), "Check1");
        top->addWidget(Check1);
    }
    bPreview = ui::makeButton("bPreview", report.previewText);
    bCancel = ui::makeButton("bCancel", report.cancelText);
    auto* buttons = ui::buttonRow({bPreview, bCancel});
    top->addLayout(buttons);
    ui::fixSize(this);

    if (cGroup) {
        try {
            cGroup->setListSource(data::Source::sql("SELECT * FROM Groups ORDER BY gName"), "gName",
                                  "gID");
        } catch (const data::DbError& e) {
            ui::Messages::error(e);
        }
        ui::setEnterOrder({tStartDate, cGroup, bPreview});
    } else {
        ui::setEnterOrder({tStartDate, bPreview});
    }
    connect(bPreview, &QPushButton::clicked, this, &DayReportWindow::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    // Windows that keep their inputs get today's date in activated() instead, where a return after
    // a run can be told from a fresh visit.
    if (!report.keepsInputsOnReturn)
        tStartDate->setText(todayText());
    if (report.placedOnLoad)
        ui::placeWindow(this, *report.placedOnLoad);
}

void DayReportWindow::activated() {
    if (report_.keepsInputsOnReturn) {
        // Coming back after a run keeps the date, the choice and the job. The
        // first activation always sets the window up, whatever another window
        // left in ChildReturned, so that Preview never runs without a report.
        const bool returned = ui::appState().ChildReturned;
        // Cleared as soon as it is read, so one run excuses one activation; the activation after
        // that sets the window up afresh.
        ui::appState().ChildReturned = false;
        if (returned && initialised_)
            return;
    }
    // Noted before the flag is set, because the choice of report below still needs to know whether
    // this is the first activation.
    const bool first = !initialised_;
    initialised_ = true;
    job_.setDataFile("Tour.mdb");
    if (report_.tourReportFile.isEmpty()) {
        job_.setReportFile(report_.reportFile);
    } else if (first) {
        // The caller's choice is read once, so that coming back to the
        // window keeps its report.
        if (ui::appState().CallerContext == "Tour") {
            // For fSched opened with CallerContext "Tour" this loads schedt.rpt in place of
            // sched.rpt; any other context gives the usual report and caption.
            job_.setReportFile(report_.tourReportFile);
            setWindowTitle(report_.tourCaption);
            ui::fitCaption(this);
        } else {
            job_.setReportFile(report_.reportFile);
        }
        // Emptied after use so that this caller's choice does not carry over to whatever reads the
        // context next.
        ui::appState().CallerContext.clear();
    }
    // Reached only when the activation is not a return after a run, so a date the user chose for
    // that run is not overwritten.
    if (report_.keepsInputsOnReturn)
        tStartDate->setText(todayText());
    tStartDate->setFocus(Qt::OtherFocusReason);
}

void DayReportWindow::preview() {
    // A bad date and an export file that cannot be replaced both arrive here as a TrapError, so
    // runPreview() needs no handling of its own.
    try {
        runPreview();
    } catch (const TrapError& e) {
        showTrapped(e.number(), e.description());
    }
}

void DayReportWindow::showTrapped(int number, const QString& description) {
    // Only NumberText lets a bad date fall through to the general message, as "There has been an
    // error: 13 ..."; the other two traps send the user back to the date.
    if (number == failure::TypeMismatch && report_.trap != DayTrap::NumberText) {
        // No formula from a text that is not a date: the user mends it.
        ui::Messages::information(text::checkDate);
        tStartDate->setFocus(Qt::OtherFocusReason);
        tStartDate->selectAll();
        return;
    }
    // The path is worked out again from the row because the error carries only a number and a
    // description. Other export failures, such as a folder that cannot be made, go on to the
    // general message.
    if (number == failure::FileInUse && report_.excel) {
        const QString path = exportPath(report_.excel->fileName);
        ui::Messages::information(report_.excel->texts(path).fileInUse);
        return;
    }
    ui::Messages::information(dayTrapMessage(number, description));
}

void DayReportWindow::runPreview() {
    if (cGroup)
        cGroup->commitTyped();
    const QString dateText = tStartDate->text();
    job_.setFormula(dayHeading(dateText));
    setStandardPlacement(job_);
    // Throws before any selection is set or report run, so a bad date never starts the engine.
    const QDate day = readDate(dateText);
    switch (report_.selection) {
    case DaySelection::TextDate:
        job_.setSelectionFormula(daySelection(day));
        break;
    case DaySelection::GroupDay:
        // A blank group is passed as an invalid QVariant, whatever key the combo holds, and
        // groupDaySelection() takes that to mean all groups.
        job_.setSelectionFormula(
            groupDaySelection(day, cGroup->currentText().isEmpty() ? QVariant() : cGroup->key()));
        break;
    case DaySelection::Verification:
        // Only the exact text "Tour" selects by tour date; "Entry" or anything typed selects by
        // entry date.
        job_.setSelectionFormula(verificationSelection(day, cDate->currentText() == "Tour"));
        break;
    }

    // Check1 exists only when the row has an export, so excel can be dereferenced here. The export
    // shows its own result, hence the return before tellRunResult().
    if (Check1 && Check1->isChecked()) {
        const QString path = exportPath(report_.excel->fileName);
        exportToExcel(job_, report_.excel->reportFile, path, report_.excel->texts(path));
        return;
    }
    if (report_.excel) {
        // The preview always shows the preview layout, also after an export.
        job_.setReportFile(report_.reportFile);
        // exportToExcel() leaves the job pointed at a file, so the destination must be put back as
        // well as the layout.
        job_.setDestination(reports::ReportJob::Destination::Preview);
    }
    tellRunResult(job_.run(), job_, report_.looksAtRunNumber,
                  report_.trap == DayTrap::NumberText ? &dayTrapMessage : nullptr);
    // Set only once the run has been made; a date that was refused leaves the flag alone.
    if (report_.keepsInputsOnReturn)
        ui::appState().ChildReturned = true;
}

} // namespace dalvoria::reportwindows

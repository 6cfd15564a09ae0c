/*
 * Runs the sales verification for one day, taken as tour date or as entry date. activated gives
 * the job its files and the box its date, so it must come before a preview. runPreview then leaves
 * ChildReturned set in the shared AppState, and the next activation takes that as a return from
 * the report, clears it and leaves the window as it was.
 */
#include "fRVerif.h"

#include "DayReport.h"
#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

fRVerif::fRVerif(QWidget* parent) : ui::Window(parent, fixedDialogFlags()) {
    initLayouts();
    setObjectName("fRVerif");
    setWindowTitle("Report: Daily Sales Verification");
    tStartDate = makeBox("tStartDate");
    cDate = new QComboBox;
    cDate->setObjectName("cDate");
    cDate->setEditable(true);
    cDate->setInsertPolicy(QComboBox::NoInsert);
    cDate->addItems({"Tour", "Entry"});
    cDate->setCurrentText("Tour");
    bPreview = makeButton("bPreview", "Preview");
    bCancel = makeButton("bCancel", "Cancel");

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeLabel("Please select a date for this report:", tStartDate));
    top->addWidget(tStartDate);
    top->addWidget(makeLabel("Date of Tour or Entry:", cDate));
    top->addWidget(cDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bPreview);
    buttons->addWidget(bCancel);
    top->addLayout(buttons);
    fixSize(this);

    ui::setEnterOrder({tStartDate, bPreview});
    connect(bPreview, &QPushButton::clicked, this, &fRVerif::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
}

void fRVerif::activated() {
    // Coming back after a run keeps the date, the choice and the job. The
    // first activation always sets the window up, whatever another window
    // left in ChildReturned, so that Preview never runs without a report.
    if (ui::appState().ChildReturned && initialised_) {
        // The flag is good for one return only: a further activation without a new run goes on to
        // the setup below and puts today's date back in the box.
        ui::appState().ChildReturned = false;
        return;
    }
    ui::appState().ChildReturned = false;
    initialised_ = true;
    job_.setDataFile("Tour.mdb");
    job_.setReportFile("verif.rpt");
    tStartDate->setText(todayText());
    tStartDate->setFocus(Qt::OtherFocusReason);
}

void fRVerif::preview() {
    try {
        runPreview();
    } catch (const TrapError& e) {
        // Only a bad date sends the focus back to the box for retyping; other failures would not
        // be cured by another date and get the general text.
        if (e.number() == failure::TypeMismatch) {
            ui::Messages::information(text::checkDate);
            tStartDate->setFocus(Qt::OtherFocusReason);
        } else {
            ui::Messages::information(dayTrapMessage(e.number(), e.description()));
        }
    }
}

void fRVerif::runPreview() {
    // Throws on a text that is not a date, which skips the selection, the run and the flag below.
    const QDate day = beginDayPreview(job_, tStartDate->text());
    // The comparison yields byTourDate. The box can be edited, so a blank or mistyped text quietly
    // means the entry date.
    job_.setSelectionFormula(verificationSelection(day, cDate->currentText() == "Tour"));
    tellRunResult(job_.run(), job_, true);
    // Reached after a failed run too, since tellRunResult returns normally; the date is then kept
    // for another try.
    ui::appState().ChildReturned = true;
}

} // namespace dalvoria::reportwindows

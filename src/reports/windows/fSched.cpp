/*
 * Previews the tour schedule of one day in one of two layouts. The first activation chooses the
 * layout from the code in the shared AppState and must come before a preview, which turns the
 * typed date into the job's selection and runs it.
 */
#include "fSched.h"

#include "DayReport.h"
#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

fSched::fSched(QWidget* parent) : ui::Window(parent, fixedDialogFlags()) {
    initLayouts();
    setObjectName("fSched");
    setWindowTitle("Report: Daily Tour Schedule by Time");
    tStartDate = makeBox("tStartDate");
    bPreview = makeButton("bPreview", "Preveiw");
    bCancel = makeButton("bCancel", "Cancel");

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeLabel("Please enter a date for this report: ", tStartDate));
    top->addWidget(tStartDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bPreview);
    buttons->addWidget(bCancel);
    top->addLayout(buttons);
    fixSize(this);

    ui::setEnterOrder({tStartDate, bPreview});
    connect(bPreview, &QPushButton::clicked, this, &fSched::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    // Set once, at construction, so later activations keep a typed date.
    tStartDate->setText(todayText());
}

void fSched::activated() {
    job_.setDataFile("Tour.mdb");
    // The code is read once, so that coming back to the window keeps its report.
    if (!variantRead_) {
        variantRead_ = true;
        // Any code but "Tour", the empty one included, falls to sched.rpt, so the first activation
        // always leaves the job with a report file.
        if (ui::appState().CallerContext == "Tour") {
            job_.setReportFile("schedt.rpt");
            setWindowTitle("Report: Tour Schedule by Tour and Special");
        } else {
            job_.setReportFile("sched.rpt");
        }
        // Emptied so that the code does not reach the next window that reads it.
        ui::appState().CallerContext.clear();
    }
    tStartDate->setFocus(Qt::OtherFocusReason);
}

void fSched::preview() {
    // Declared outside the try block because the selection below needs it; the trap returns, so
    // that line is reached only with a date that was read.
    QDate day;
    try {
        day = beginDayPreview(job_, tStartDate->text());
    } catch (const TrapError&) {
        // No formula from a text that is not a date.
        ui::Messages::information(text::checkDate);
        tStartDate->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next keystroke replaces the bad date.
        tStartDate->selectAll();
        return;
    }
    job_.setSelectionFormula(daySelection(day));
    // No trap is passed, so a failure other than a missing printer shows the report error followed
    // by the engine's description.
    tellRunResult(job_.run(), job_, false);
}

} // namespace dalvoria::reportwindows

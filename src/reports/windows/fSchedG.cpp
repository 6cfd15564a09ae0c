/*
 * Builds the dialog for the group schedule and turns its date, group and export box into one run
 * of the report job. Activation gives the job its database and preview layout; a click on Preview
 * then sets the selection and either previews or exports. The work sits in runPreview, while
 * preview is the shell around it that turns a TrapError into a message, so the steps inside can
 * simply throw.
 */
#include "fSchedG.h"

#include "DayReport.h"
#include "ExcelExport.h"
#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "data/Cursor.h"
#include "ui/FieldKeys.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

fSchedG::fSchedG(QWidget* parent) : ui::Window(parent, fixedDialogFlags()) {
    initLayouts();
    setObjectName("fSchedG");
    setWindowTitle("Report: Daily Tour Schedule by Group");
    tStartDate = makeBox("tStartDate");
    cGroup = new ui::LookupCombo;
    cGroup->setObjectName("cGroup");
    cGroup->setMinimumContentsLength(20);
    Check1 = new QCheckBox("Export report in Excel 5.0 format (no preview)");
    Check1->setObjectName("Check1");
    bPreview = makeButton("bPreview", "Preview");
    bCancel = makeButton("bCancel", "Cancel");

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeLabel("Please enter a date for this report: ", tStartDate));
    top->addWidget(tStartDate);
    top->addWidget(makeLabel("Select a Group or leave blank for ALL:", cGroup));
    top->addWidget(cGroup);
    top->addWidget(Check1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bPreview);
    buttons->addWidget(bCancel);
    top->addLayout(buttons);
    fixSize(this);

    try {
        // A failed read of Groups is reported and the constructor goes on, so the date, the
        // buttons and their connections are still set up.
        cGroup->setListSource(data::Source::sql("SELECT * FROM Groups ORDER BY gName"), "gName",
                              "gID");
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    tStartDate->setText(todayText());
    ui::setEnterOrder({tStartDate, cGroup, bPreview});
    connect(bPreview, &QPushButton::clicked, this, &fSchedG::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    ui::placeWindow(this, {.top = 1500, .left = 90});
}

void fSchedG::activated() {
    job_.setDataFile("Tour.mdb");
    job_.setReportFile("schedg.rpt");
    tStartDate->setFocus(Qt::OtherFocusReason);
}

void fSchedG::preview() {
    // Worked out here as well as in runPreview, because the file-in-use text is built from the
    // path and the handler cannot reach the other copy.
    const QString path = exportPath("Group.xls");
    try {
        runPreview();
    } catch (const TrapError& e) {
        ui::Messages::information(e.number() == failure::FileInUse
                                      ? groupExportTexts(path).fileInUse
                                      : dayTrapMessage(e.number(), e.description()));
    }
}

void fSchedG::runPreview() {
    // Comes before the group is read below, so that text and key are both taken after the typed
    // entry has been settled.
    cGroup->commitTyped();
    const QDate day = beginDayPreview(job_, tStartDate->text());
    // An empty box gives a null group, which stands for all groups; otherwise the key (gID) is
    // passed on, not the name shown.
    const QVariant group = cGroup->currentText().isEmpty() ? QVariant() : cGroup->key();
    job_.setSelectionFormula(groupDaySelection(day, group));
    if (!Check1->isChecked()) {
        // The preview always shows the preview layout, also after an export.
        job_.setReportFile("schedg.rpt");
        job_.setDestination(reports::ReportJob::Destination::Preview);
        tellRunResult(job_.run(), job_, false, &dayTrapMessage);
        return;
    }
    const QString path = exportPath("Group.xls");
    exportToExcel(job_, "SchedgX.rpt", path, groupExportTexts(path));
}

} // namespace dalvoria::reportwindows

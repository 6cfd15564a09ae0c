/*
 * Shows the pickup schedule of one day as a preview or writes it to an Excel file, as Check1 says.
 * preview handles the click and traps failures; runPreview prepares the job with the day's
 * selection and takes one of the two ways. Both ways share one job that lives as long as the
 * window, so what one run sets is still there at the next unless it is set again.
 */
#include "fPickup.h"

#include "DayReport.h"
#include "ExcelExport.h"
#include "ReportFormulas.h"
#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "ui/FieldKeys.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

fPickup::fPickup(QWidget* parent) : ui::Window(parent, fixedDialogFlags()) {
    initLayouts();
    setObjectName("fPickup");
    setWindowTitle("Report: Daily Pickup Schedule");
    tStartDate = makeBox("tStartDate");
    Check1 = new QCheckBox("Export report in Excel 5.0 format (no preview)");
    Check1->setObjectName("Check1");
    bPreview = makeButton("bPreview", "Preview");
    bCancel = makeButton("bCancel", "Close");

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeLabel("Please enter a date for this report:", tStartDate));
    top->addWidget(tStartDate);
    top->addWidget(Check1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bPreview);
    buttons->addWidget(bCancel);
    top->addLayout(buttons);
    fixSize(this);

    // Filled in here and not in activated, so a typed date survives leaving the window and coming
    // back.
    tStartDate->setText(todayText());
    ui::setEnterOrder({tStartDate, bPreview});
    connect(bPreview, &QPushButton::clicked, this, &fPickup::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    ui::placeWindow(this, {.top = 2550, .left = 1290});
}

void fPickup::activated() {
    job_.setDataFile("Tour.mdb");
    job_.setReportFile("pickup.rpt");
    tStartDate->setFocus(Qt::OtherFocusReason);
}

void fPickup::preview() {
    // Worked out before the try block because the trap needs the path for its file-in-use text.
    const QString path = exportPath("pickup.xls");
    try {
        runPreview();
    } catch (const TrapError& e) {
        // Error 70 gets the export's own text; other numbers, such as 13 for a bad date, get the
        // general one of the day reports.
        ui::Messages::information(e.number() == failure::FileInUse
                                      ? pickupExportTexts(path).fileInUse
                                      : dayTrapMessage(e.number(), e.description()));
    }
}

void fPickup::runPreview() {
    // A text that is not a date throws here, before the selection is touched or anything runs.
    const QDate day = beginDayPreview(job_, tStartDate->text());
    job_.setSelectionFormula(daySelection(day));
    if (!Check1->isChecked()) {
        // The preview always shows the preview layout, also after an export.
        job_.setReportFile("pickup.rpt");
        // The destination is set again for the same reason as the report file: the job is kept
        // between clicks.
        job_.setDestination(reports::ReportJob::Destination::Preview);
        tellRunResult(job_.run(), job_, false, &dayTrapMessage);
        return;
    }
    // The same file name as in preview, so the trap's text speaks of the file written here.
    const QString path = exportPath("pickup.xls");
    exportToExcel(job_, "pickupx.rpt", path, pickupExportTexts(path));
}

} // namespace dalvoria::reportwindows

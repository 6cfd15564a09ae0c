/*
 * Collects a date range and an optional agency and runs one of three billing reports on them. The
 * first activation picks the report file from the code the caller left in the shared AppState, so
 * it has to come before a preview. preview then writes heading, placement and selection into the
 * same job and runs it, and a date that cannot be read ends in the trap's message box.
 */
#include "fBilling.h"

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
#include "ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

const std::vector<BillingVariant>& billingVariants() {
    static const std::vector<BillingVariant> variants = {
        {"B", "billing.rpt", "Report: Billing Breakdown"},
        {"NP", "billingN.rpt", "Report: Billing Breakdown with Net Price"},
        {"BAC", "billingA2.rpt", "Report: Billing Statement with Collect Amount"},
    };
    return variants;
}

fBilling::fBilling(QWidget* parent) : ui::Window(parent, ui::flagsFor(ui::Border::Fixed)) {
    initLayouts();
    setObjectName("fBilling");
    setWindowTitle("Report: Billing Breakdown");

    cAgency = ui::named(new ui::LookupCombo, "cAgency");
    cAgency->setMinimumContentsLength(30);
    bPreview = ui::makeButton("bPreview", "Preview");
    bCancel = ui::makeButton("bCancel", "Cancel");

    auto* top = new QVBoxLayout(this);
    addDateRange(top, tStartDate, tEndDate);
    ui::addLabelled(top, "Select an Agency or leave blank for ALL:", cAgency);
    auto* buttons = ui::buttonRow({bPreview, bCancel});
    top->addLayout(buttons);
    ui::fixSize(this);

    // A database failure while the agency list loads is shown here and the constructor goes on, so
    // the buttons still get connected and the window placed.
    try {
        cAgency->setListSource(data::Source::table("Agency"), "AName", "AID");
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    ui::setEnterOrder({tStartDate, tEndDate, cAgency, bPreview});
    connect(bPreview, &QPushButton::clicked, this, &fBilling::preview);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    ui::placeWindow(this, {.top = 1500, .left = 90});
}

void fBilling::activated() {
    job_.setDataFile("Tour.mdb");
    // The code is read once: coming back to the window later keeps its report.
    if (!variantRead_) {
        const QString code = ui::appState().CallerContext;
        const BillingVariant* chosen = nullptr;
        for (const auto& v : billingVariants())
            if (v.callerContext == code)
                chosen = &v;
        // On an unknown code variantRead_ stays false and the code stays in AppState, so no report
        // file is set and a further activation would look again.
        if (!chosen) {
            ui::Messages::information("No report selected");
            // Closed once the showing that activated it is over.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        variantRead_ = true;
        job_.setReportFile(chosen->reportFile);
        // The constructor already gave the window the caption of "B", so only "NP" and "BAC" need
        // a new title.
        if (chosen->callerContext != "B") {
            setWindowTitle(chosen->caption);
            ui::fitCaption(this);
        }
        // Emptied after use, so that the next window to read CallerContext does not take this code
        // for its own.
        ui::appState().CallerContext.clear();
    }
    // These lines stand outside the first-time block: coming back to the window puts today's date
    // in both boxes again, whatever range was typed before.
    tStartDate->setText(todayText());
    tEndDate->setText(todayText());
    tStartDate->setFocus(Qt::OtherFocusReason);
}

QString fBilling::trapMessage(int number, const QString& description) {
    return "This report is encountering an error.  " + QString::number(number) + "  " +
           description + " Please reenter your start date, and attempt to run it again. ";
}

void fBilling::preview() {
    try {
        cAgency->commitTyped();
        const QString startText = tStartDate->text();
        const QString endText = tEndDate->text();
        // The heading takes the texts as typed and is set before they are checked. With "abc" as a
        // date the job keeps the new heading, but readDate throws and nothing runs.
        job_.setFormula(rangeHeading(startText, endText));
        setStandardPlacement(job_);
        const QDate start = readDate(startText);
        const QDate end = readDate(endText);
        // An invalid QVariant asks billingSelection for all agencies, so the key is read only when
        // the box holds some text.
        const QVariant agency = cAgency->currentText().isEmpty() ? QVariant() : cAgency->key();
        job_.setSelectionFormula(billingSelection(start, end, agency));
        // Engine failures are told here by their number; the trap below handles exceptions, such
        // as error 13 from readDate.
        tellRunResult(job_.run(), job_, true);
    } catch (const TrapError& e) {
        ui::Messages::information(trapMessage(e.number(), e.description()));
    }
}

} // namespace dalvoria::reportwindows

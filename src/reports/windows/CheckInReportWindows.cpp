/*
 * Runs the two check-in reports through one function, runCheckInReport, which has two callers. The
 * runner is reached by other windows through ui::Provided, while fCheckInReport lets the user pick
 * a date and a tour or group. The runner and each window own a separate job, so settings made for
 * one don't reach the other. An id of 0 means all tours or groups, from the combo box down to the
 * formula.
 */
#include "CheckInReportWindows.h"

#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "reports/engine/FormulaText.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

void runCheckInReport(CheckInReport which, const QDate& day, qint64 id, reports::ReportJob& job) {
    initLayouts();
    setStandardPlacement(job);
    job.setDataFile("Tour.mdb");
    // The caller's job is reused from run to run, so the last run's formulas and selection are
    // dropped before new ones are set; clearing after the setFormula calls would lose DAY and the
    // id.
    job.clearFormulas();
    job.setSelectionFormula({});
    const bool noShows = which == CheckInReport::NoShows;
    job.setReportFile(noShows ? "noshow.rpt" : "manifest.rpt");
    job.setFormula(reports::namedFormulaText("DAY", data::toShortDate(day)));
    // An id of 0 or less becomes an empty value, meaning all; id 57 for no-shows gives TOUR the
    // text 57.
    job.setFormula(reports::namedFormulaText(noShows ? "TOUR" : "GROUP",
                                             id > 0 ? QString::number(id) : QString()));
    tellRunResult(job.run(), job, true);
}

CheckInReportRunner::CheckInReportRunner(QObject* parent) : QObject(parent) {
    setObjectName(objectName);
}

void CheckInReportRunner::noShows(const QDate& day, qint64 tour) {
    runCheckInReport(CheckInReport::NoShows, day, tour, job_);
}

void CheckInReportRunner::manifest(const QDate& day, qint64 group) {
    runCheckInReport(CheckInReport::Manifest, day, group, job_);
}

CheckInReportRunner* installCheckInReports() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // The constructor sets this object name, so a second call finds the first runner instead of
    // making another.
    auto* r = app->findChild<CheckInReportRunner*>(CheckInReportRunner::objectName,
                                                   Qt::FindDirectChildrenOnly);
    if (!r)
        r = new CheckInReportRunner(app);
    // The application owns the runner; once it is deleted the QPointer turns null and the provider
    // returns nullptr, not a dangling pointer.
    ui::Provided<ui::CheckInReports>::provide(
        [runner = QPointer<CheckInReportRunner>(r)]() -> ui::CheckInReports* {
            return runner.data();
        });
    return r;
}

fCheckInReport::fCheckInReport(CheckInReport which, QWidget* parent)
    : ui::Window(parent), which_(which) {
    const bool noShows = which == CheckInReport::NoShows;
    setObjectName(noShows ? "fNoShows" : "fManifest");
    setWindowTitle(noShows ? "Report: No-Shows by Tour" : "Report: Group Manifest");
    tDate = ui::named(new QLineEdit(data::toMmDdYy(QDate::currentDate()), this), "tDate");
    cChoice = ui::named(new QComboBox(this), "cChoice");
    cChoice->addItem(noShows ? "(every tour)" : "(every group)", 0);
    // A failed query is reported but the window still opens, with the all entry and whatever rows
    // were read before the failure.
    try {
        QSqlQuery q =
            data::Database::exec(noShows ? "SELECT tID, tName FROM Tour ORDER BY tName, tID"
                                         : "SELECT gID, gName FROM Groups ORDER BY gName, gID");
        while (data::Database::next(q))
            cChoice->addItem(q.value(1).toString(), q.value(0));
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    bPreview = ui::named(new QPushButton("&Preview", this), "bPreview");
    bCancel = ui::named(new QPushButton("Cancel", this), "bCancel");
    for (QPushButton* b : {bPreview, bCancel})
        b->setAutoDefault(true);
    bPreview->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow("Tour &date:", tDate);
    form->addRow(noShows ? "&Tour:" : "&Group:", cChoice);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({bPreview, bCancel}));

    connect(tDate, &QLineEdit::returnPressed, this, &fCheckInReport::preview);
    connect(bPreview, &QPushButton::clicked, this, &fCheckInReport::preview);
    connect(bCancel, &QPushButton::clicked, this, [this] { close(); });
    tDate->setFocus();
}

void fCheckInReport::preview() {
    // On an unreadable date nothing runs, and the focus returns to the field with the typed text
    // kept.
    const auto day = data::parseUsDate(tDate->text().trimmed());
    if (!day) {
        ui::Messages::information(
            "Please enter a valid date, using the following format: 6/15/99 ");
        tDate->setFocus();
        return;
    }
    runCheckInReport(which_, *day, cChoice->currentData().toLongLong(), job_);
}

} // namespace dalvoria::reportwindows

#pragma once

// The check-ins' reports: "No-Shows by Tour" (noshow.rpt: a day, a tour or
// all) and "Group Manifest" (manifest.rpt: a day, a group or all), shown
// in the preview. The runner is the ui::CheckInReports that the Check-in
// window and the group schedule ask; fNoShows and fManifest are the Reports
// menu's windows for them: a date, a tour or group, Preview and Cancel.

#include "reports/engine/ReportJob.h"
#include "ui/CheckInReports.h"
#include "ui/Window.h"

#include <QObject>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reportwindows {

enum class CheckInReport { NoShows, Manifest };

// Sets the job for the report of day and tour (NoShows) or group
// (Manifest, 0: all) and runs it to the preview; tells the user of a failure.
void runCheckInReport(CheckInReport which, const QDate& day, qint64 id, reports::ReportJob& job);

class CheckInReportRunner : public QObject, public ui::CheckInReports {
    Q_OBJECT
public:
    static constexpr char objectName[] = "checkInReports";
    explicit CheckInReportRunner(QObject* parent = nullptr);

    void noShows(const QDate& day, qint64 tour) override;
    void manifest(const QDate& day, qint64 group) override;
    reports::ReportJob& job() { return job_; }

private:
    reports::ReportJob job_;
};

// Makes the application's one runner (idempotent) and provides it.
CheckInReportRunner* installCheckInReports();

class fCheckInReport : public ui::Window {
    Q_OBJECT
public:
    explicit fCheckInReport(CheckInReport which, QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QLineEdit* tDate;
    QComboBox* cChoice; // the tour (no-shows) or the group (manifest)
    QPushButton* bPreview;
    QPushButton* bCancel;

private:
    void preview();

    CheckInReport which_;
    reports::ReportJob job_;
};

} // namespace dalvoria::reportwindows

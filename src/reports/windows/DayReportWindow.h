#pragma once

// The single-date report windows (fSched, fSchedG, fPickup, fRVerif): a
// date, for the group schedule a group, for the verification the kind of
// date, for the group and pickup schedules a spreadsheet export instead of
// the preview; Preview hands the engine the heading "For: " + the date and
// the selection of the window's row (DayReports.h).

#include "DayReports.h"
#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::ui {
class LookupCombo;
}

namespace dalvoria::reportwindows {

class DayReportWindow : public ui::Window {
    Q_OBJECT
public:
    explicit DayReportWindow(const DayReport& report, QWidget* parent = nullptr);

    const DayReport& report() const { return report_; }
    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
    ui::LookupCombo* cGroup = nullptr; // the group schedule only
    QComboBox* cDate = nullptr;        // the verification only
    QCheckBox* Check1 = nullptr;       // the windows that export
    QPushButton* bPreview;
    QPushButton* bCancel;

protected:
    void activated() override;

private:
    void preview();
    void runPreview();
    void showTrapped(int number, const QString& description);

    const DayReport& report_;
    reports::ReportJob job_;
    bool initialised_ = false;
};

// "There has been an error: " + number + " " + description.
QString dayTrapMessage(int number, const QString& description);

} // namespace dalvoria::reportwindows

#pragma once

// The date-range sales report windows (fRA, fRAA, fRC, fRE, fRH, fRTS,
// fRDA, fRDAA, fSource, fCharge, fCancel): a start and an end date, for the
// two agent windows an agency, and Preview, which hands the engine the
// heading and the selection formula of the window's row (DateRangeReports.h).

#include "DateRangeReports.h"
#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QLineEdit;
class QPushButton;

namespace dalvoria::ui {
class LookupCombo;
}

namespace dalvoria::reportwindows {

class DateRangeWindow : public ui::Window {
    Q_OBJECT
public:
    explicit DateRangeWindow(const DateRangeReport& report, QWidget* parent = nullptr);

    const DateRangeReport& report() const { return report_; }
    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
    QLineEdit* tEndDate;
    ui::LookupCombo* cAgency = nullptr; // the agent windows only
    QPushButton* bPreview;
    QPushButton* bCancel;

protected:
    void activated() override;
    bool event(QEvent* e) override;

private:
    void preview();
    void runPreview();

    const DateRangeReport& report_;
    reports::ReportJob job_;
};

} // namespace dalvoria::reportwindows

#pragma once

// The daily tour schedule, by departure time ("sched.rpt") or by tour and
// special ("schedt.rpt" when AppState.CallerContext is "Tour").

#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QLineEdit;
class QPushButton;

namespace dalvoria::reportwindows {

class fSched : public ui::Window {
    Q_OBJECT
public:
    explicit fSched(QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
    QPushButton* bPreview;
    QPushButton* bCancel;

protected:
    void activated() override;

private:
    void preview();

    reports::ReportJob job_;
    bool variantRead_ = false;
};

} // namespace dalvoria::reportwindows

#pragma once

// The daily tour schedule by group: one group or all of them, previewed or
// exported as an Excel 5.0 file ("Group.xls" in the export folder).

#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::ui {
class LookupCombo;
}

namespace dalvoria::reportwindows {

class fSchedG : public ui::Window {
    Q_OBJECT
public:
    explicit fSchedG(QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
    ui::LookupCombo* cGroup;
    QCheckBox* Check1;
    QPushButton* bPreview;
    QPushButton* bCancel;

protected:
    void activated() override;

private:
    void preview();
    void runPreview();

    reports::ReportJob job_;
};

} // namespace dalvoria::reportwindows

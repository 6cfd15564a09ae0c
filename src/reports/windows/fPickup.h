#pragma once

// The daily pickup schedule, previewed or exported as an Excel 5.0 file
// ("pickup.xls" in the export folder).

#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reportwindows {

class fPickup : public ui::Window {
    Q_OBJECT
public:
    explicit fPickup(QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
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

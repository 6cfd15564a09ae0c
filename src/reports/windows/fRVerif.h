#pragma once

// The daily sales verification: the reservations of one day, by tour date
// ("Tour") or by entry date (any other text of cDate).

#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reportwindows {

class fRVerif : public ui::Window {
    Q_OBJECT
public:
    explicit fRVerif(QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
    QComboBox* cDate;
    QPushButton* bPreview;
    QPushButton* bCancel;

protected:
    void activated() override;

private:
    void preview();
    void runPreview();

    reports::ReportJob job_;
    bool initialised_ = false;
};

} // namespace dalvoria::reportwindows

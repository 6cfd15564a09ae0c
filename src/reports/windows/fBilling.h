#pragma once

// The billing reports for a range of tour dates, for one agency or for all:
// the main window's "Billing " entries choose the report through
// AppState.CallerContext ("B", "NP", "BAC"), read once when the window first
// becomes active.

#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

class QLineEdit;
class QPushButton;

namespace dalvoria::ui {
class LookupCombo;
}

namespace dalvoria::reportwindows {

struct BillingVariant {
    QString callerContext;
    QString reportFile;
    QString caption;
};
// The three variants, in menu order: "B", "NP", "BAC".
const std::vector<BillingVariant>& billingVariants();

class fBilling : public ui::Window {
    Q_OBJECT
public:
    explicit fBilling(QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QLineEdit* tStartDate;
    QLineEdit* tEndDate;
    ui::LookupCombo* cAgency;
    QPushButton* bPreview;
    QPushButton* bCancel;

    static QString trapMessage(int number, const QString& description);

protected:
    void activated() override;

private:
    void preview();

    reports::ReportJob job_;
    bool variantRead_ = false;
};

} // namespace dalvoria::reportwindows

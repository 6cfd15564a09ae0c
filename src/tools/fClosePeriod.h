#pragma once

// "Close Period": a supervisor closes a month for every agency, after which
// no change to its amounts billed, commission or collected amounts is
// stored, or reopens a closed month with a reason. The list shows every
// closing: who closed the month and when, who reopened it, when and why.

#include "ui/Window.h"

class QDateEdit;
class QPushButton;
class QTableWidget;

namespace dalvoria::tools {

class fClosePeriod : public ui::Window {
    Q_OBJECT
public:
    explicit fClosePeriod(QWidget* parent = nullptr);

    QDateEdit* tMonth;
    QPushButton* bClosePeriod;
    QPushButton* bReopen;
    QTableWidget* gPeriods;
    QPushButton* bClose;

    void showPeriods();
    void closeMonth();
    // Asks the reason, then reopens the chosen month.
    void reopenMonth();
};

} // namespace dalvoria::tools

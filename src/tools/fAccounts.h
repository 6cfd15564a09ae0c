#pragma once

// "Agency Accounts": one agency's statement for a period on screen (opening
// balance, the entries in date order, closing balance and its ageing), and
// a payment received from the agency recorded. Every figure comes from the
// account's one rule (domain/Account.h).

#include "ui/Window.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dalvoria::tools {

class fAccounts : public ui::Window {
    Q_OBJECT
public:
    explicit fAccounts(QWidget* parent = nullptr);

    QComboBox* cAgency;
    QDateEdit* tFrom;
    QDateEdit* tTo;
    QPushButton* bShow;
    QLabel* lOpening;
    QTableWidget* gItems;
    QLabel* lClosing;
    QLabel* lAgeing;
    QLineEdit* tAmount;
    QDateEdit* tReceived;
    QComboBox* cMethod;
    QLineEdit* tReference;
    QPushButton* bRecord;
    // An adjustment: a debit (positive) or credit (negative) with its
    // reason, the way to correct a closed month from an open one.
    QLineEdit* tAdjustAmount;
    QDateEdit* tAdjustDate;
    QLineEdit* tAdjustReason;
    QPushButton* bAdjust;
    QPushButton* bClose;

    // Shows the chosen agency's statement for the chosen period.
    void showStatement();

private:
    void recordPayment();
    void recordAdjustment();
};

} // namespace dalvoria::tools

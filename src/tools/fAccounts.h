#pragma once

// "Agency Accounts": one agency's statement for a period on screen (opening
// balance, the entries in date order, closing balance and its ageing), and
// a payment received from the agency recorded. Every figure comes from the
// account's one rule (domain/Account.h). The statement previews and prints
// through the report engine (StatementReport.h), and "All Agencies..."
// files every agency's statement for the period into one PDF and a folder
// of one PDF per agency, with progress and Cancel.

#include "ui/Window.h"

#include <QDate>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace dalvoria::ui {
class MaskedDateEdit;
}

namespace dalvoria::tools {

class fAccounts : public ui::Window {
    Q_OBJECT
public:
    explicit fAccounts(QWidget* parent = nullptr);

    QComboBox* cAgency;
    ui::MaskedDateEdit* tFrom;
    ui::MaskedDateEdit* tTo;
    QPushButton* bShow;
    QLabel* lOpening;
    QTableWidget* gItems;
    QLabel* lClosing;
    QLabel* lAgeing;
    QLineEdit* tAmount;
    ui::MaskedDateEdit* tReceived;
    QComboBox* cMethod;
    QLineEdit* tReference;
    QPushButton* bRecord;
    QPushButton* bPreview;
    QPushButton* bPrint;
    QPushButton* bBatch;
    // An adjustment: a debit (positive) or credit (negative) with its
    // reason, the way to correct a closed month from an open one.
    QLineEdit* tAdjustAmount;
    ui::MaskedDateEdit* tAdjustDate;
    QLineEdit* tAdjustReason;
    QPushButton* bAdjust;
    QPushButton* bClose;

    // Shows the chosen agency's statement for the chosen period.
    void showStatement();
    // The statement as a report: in the preview window, or to a printer.
    void previewStatement();
    void printStatement();
    // Every agency's statement for the period: "Statements FROM to TO.pdf"
    // and a folder "Statements FROM to TO" of one file per agency, both in
    // the folder chosen.
    void batchStatements();

    // Asks which printer; false means cancelled (or no printer). Tests
    // replace it.
    std::function<bool(QPrinter&)> choosePrinter;
    // Asks the folder for the batch; empty means cancelled. Tests replace it.
    std::function<QString()> chooseBatchFolder;

private:
    void recordPayment();
    void recordAdjustment();
};

} // namespace dalvoria::tools

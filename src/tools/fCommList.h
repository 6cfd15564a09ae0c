#pragma once

// "Commission details": the detail lines with their commissions, open ones
// only or all, of one agency or all, from which a line is opened for
// recording its payment, or several lines of one agency paid at once.

#include "ui/Window.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dalvoria::data {
class Cursor;
class CursorModel;
} // namespace dalvoria::data

namespace dalvoria::ui {
class MaskedDateEdit;
}

namespace dalvoria::tools {

class fCommList : public ui::Window {
    Q_OBJECT
public:
    explicit fCommList(QWidget* parent = nullptr);
    ~fCommList() override;

    QTableView* gComm;
    QPushButton* bClose;
    QPushButton* bEdit;
    QPushButton* bHelp;
    QGroupBox* Frame1;
    QPushButton* bAll;
    QPushButton* bUnpaid;
    // Paying several lines of one agency at once: the agency shown, its open
    // total, the lines ticked (selected) in the grid, one date and check number.
    QGroupBox* fPay;
    QComboBox* cAgency;
    QLabel* lOpenTotal;
    QPushButton* bTickAll;
    ui::MaskedDateEdit* tPayDate;
    QLineEdit* tChecknum;
    QPushButton* bPay;

    data::Cursor& cursor() const { return *data_; }
    data::CursorModel& model() const { return *model_; }

protected:
    void activated() override;

private:
    void showQuery(const QString& savedQuery);
    void refresh();
    void showFirstRow();
    void editRow(int row);
    void showAgency();
    void tickAllShown();
    void payTicked();
    QString query_ = "Commission";

    std::unique_ptr<data::Cursor> data_;
    std::unique_ptr<data::CursorModel> model_;
};

} // namespace dalvoria::tools

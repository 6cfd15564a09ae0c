#pragma once

// "Commission details": the detail lines with their commissions, open ones
// only or all, from which a line is opened for recording its payment.

#include "ui/Window.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QTableView;

namespace dalvoria::data {
class Cursor;
class CursorModel;
} // namespace dalvoria::data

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

    data::Cursor& cursor() const { return *data_; }
    data::CursorModel& model() const { return *model_; }

protected:
    void activated() override;

private:
    void showQuery(const QString& savedQuery);
    void refresh();
    void showFirstRow();
    void editRow(int row);

    std::unique_ptr<data::Cursor> data_;
    std::unique_ptr<data::CursorModel> model_;
};

} // namespace dalvoria::tools

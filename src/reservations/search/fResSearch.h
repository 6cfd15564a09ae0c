#pragma once

// "Reservation List": every reservation in a grid, sorted by tour date,
// name or voucher number; "Edit" shows the chosen one in the reservation
// window.

#include "ui/Window.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;

namespace dalvoria::data {
class Cursor;
class CursorModel;
} // namespace dalvoria::data

namespace dalvoria::reservations {
class fRes;
}

namespace dalvoria::reservations::search {

class fResSearch : public ui::Window {
    Q_OBJECT
public:
    explicit fResSearch(QWidget* parent = nullptr);
    ~fResSearch() override;

    QTableView* gRes;
    QGroupBox* Frame1;
    QComboBox* cSort;
    QPushButton* Command1;
    QPushButton* bEdit;
    QPushButton* bCancel;

    data::Cursor& cursor() const { return *data_; }
    data::CursorModel& model() const { return *model_; }

protected:
    void activated() override;

private:
    void sort();
    void edit();
    void rebind();

    QPointer<fRes> res_;
    std::unique_ptr<data::Cursor> data_;
    std::unique_ptr<data::CursorModel> model_;
};

} // namespace dalvoria::reservations::search

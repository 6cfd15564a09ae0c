#pragma once

// "Group Schedule": who is booked into one group on the reservation's tour
// date, and how many passengers that makes against the group's maximum.
// Opened by the detail editor's "Schedule" button with AppState.ListItemId
// (the group) and AppState.CallerContext (its name); the tour date is that
// of the reservation being entered (ui::ReservationEntry). The rows are read when the window
// is made; its "rowCount" property tells the opener how many there are.
// A guest name or pax typed over in the grid is written back to Res/Res2;
// the total is computed once, when the window is first shown.

#include "data/Cursor.h"
#include "ui/Window.h"

#include <QDate>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace dalvoria::data {
class CursorModel;
}

namespace dalvoria::schedule {

class fSchedWin : public ui::Window {
    Q_OBJECT
public:
    explicit fSchedWin(QWidget* parent = nullptr);
    ~fSchedWin() override;

    // The reservation entry's tour date, or an invalid date when it shows none.
    static QDate reservationTourDate();

    data::Cursor& scheduleCursor() { return *data1_; }

    QLineEdit* tGroup;
    QLineEdit* tMax;
    QTableView* gSched;
    QLineEdit* tTotalPax;
    QPushButton* bClose;

protected:
    void activated() override;

private:
    std::unique_ptr<data::Cursor> data1_;
    data::CursorModel* model_ = nullptr;
    qint64 totalPax_ = 0;
    bool shownOnce_ = false;
};

} // namespace dalvoria::schedule

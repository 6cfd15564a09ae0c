#pragma once

// "Tour Schedule": how full each tour and special is on one day. A view:
// it changes nothing. Rows whose passengers exceed the tour's capacity are
// shown in a warning colour; nothing is refused.

#include "ScheduleQueries.h"
#include "data/Cursor.h"
#include "ui/Window.h"

#include <QDate>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace dalvoria::data {
class CursorModel;
}

namespace dalvoria::schedule {

class fSchedGen : public ui::Window {
    Q_OBJECT
public:
    explicit fSchedGen(QWidget* parent = nullptr);
    ~fSchedGen() override;

    // Shows the schedule of the day the kind names ("Today", "Tommorrow",
    // or the given date for "AnyDay").
    void UpdateSchedule(DayKind kind, const QDate& date = {});
    QDate shownDay() const { return day_; }
    data::Cursor& scheduleCursor() { return *data1_; }

    QPushButton* bToday;
    QPushButton* bTommorrow;
    QPushButton* bAnyDay;
    QLabel* gTourCaption; // the grid's caption
    QTableView* gTour;
    QLabel* lCheckedIn; // "Checked in: 5 of 12 pax" of the day
    QPushButton* bClose;

protected:
    void activated() override;

private:
    void showCheckedIn();
    void anyDayClicked();

    std::unique_ptr<data::Cursor> data1_;
    data::CursorModel* model_ = nullptr;
    QDate day_;
};

} // namespace dalvoria::schedule

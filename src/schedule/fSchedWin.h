#pragma once

// "Group Schedule": who is booked into one group on the reservation's tour
// date, and how many passengers that makes against the group's maximum.
// Opened by the detail editor's "Schedule" button with AppState.ListItemId
// (the group) and AppState.CallerContext (its name); the tour date is that
// of the reservation being entered (ui::ReservationEntry). The rows are read when the window
// is made; its "rowCount" property tells the opener how many there are.
// A guest name or pax typed over in the grid is written back to Res/Res2; a
// new pax reprices its line (total and commission) in the same save. The
// total shown is computed once, when the window is first shown.
//
// The program keeps one such window: closing hides it, and the next opening
// (opened()) reads the rows for the group and date of that moment into it.
// Building a window with a grid costs several times the query it shows.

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

    // The program's group schedule window, loaded for the group and tour
    // date of this moment: the kept one when there is one, else a new one.
    static fSchedWin* opened();

    // Load: the total starts at 0 and the rows are read for the tour date
    // and AppState.ListItemId; the window shows them when next shown.
    void load();

    // The reservation entry's tour date; with no reservation window open,
    // the day the board opened the window for (else an invalid date).
    static QDate reservationTourDate();
    // The day the window shows when no reservation is being entered (the
    // day board opens it for a group on the day it shows).
    static void setDayWithoutReservation(const QDate& day);

    data::Cursor& scheduleCursor() { return *data1_; }

    QLineEdit* tGroup;
    QLineEdit* tMax;
    QTableView* gSched;
    QLineEdit* tTotalPax;
    QLineEdit* tCheckedIn;  // checked in of the scheduled pax
    QPushButton* bManifest; // the group's manifest for its guide
    QPushButton* bClose;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // What every load ends with: the count for the opener, and the place.
    void loaded();
    void showRows();
    // A pax typed over in the grid: the line's total and commission follow.
    void repriceLine(const QVariant& typedPax);
    // Sizes the pax column for the pax of a row (a new opening's widest, or
    // one typed over); the column only widens until the next opening.
    void fitPax(int row);

    std::unique_ptr<data::Cursor> data1_;
    data::CursorModel* model_ = nullptr;
    qint64 totalPax_ = 0;
    QDate day_; // the day and group the rows were read for
    qint64 group_ = 0;
    bool shownOnce_ = false;
    bool paxFitted_ = false;
};

} // namespace dalvoria::schedule

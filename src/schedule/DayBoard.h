#pragma once

// The day board in the main window's empty area: for one day (today at
// first; previous, next, or a date typed), one row per tour and per group
// with departures, the passengers booked against the limit as a bar, the
// free seats, the pickups to make, the lines to collect from and the
// passengers the desks checked in of those booked, and the day's totals. Past the limit is red,
// within a tenth of it amber. Enter or a double-click on a row opens that row's schedule (the daily
// schedule for a tour, the group schedule for a group) through the window registry.
//
// It follows every save, this program's or another's (data::ChangeWatch),
// without moving the current row, the selection or the date being typed.

#include "DayBoardFigures.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace dalvoria::ui {
class MaskedDateEdit;
}

namespace dalvoria::schedule {

class DayBoardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Departure, Booked, Free, Pickups, Collects, CheckedIn, ColumnCount };
    // The row's load, for the bar's colour.
    static constexpr int LoadRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Takes new figures; rows that stay the same departures are changed in
    // place, so views keep their current row and selection.
    void setRows(std::vector<BoardRow> rows);
    const std::vector<BoardRow>& rows() const { return rows_; }

private:
    std::vector<BoardRow> rows_;
};

class DayBoard : public QWidget {
    Q_OBJECT
public:
    explicit DayBoard(QWidget* parent = nullptr);

    void showDay(const QDate& day);
    QDate shownDay() const { return day_; }
    // Reads the shown day's figures again.
    void refresh();
    // Opens the schedule of a row (what Enter and a double-click do).
    void openRow(int row);

    QPushButton* bPrevious;
    QPushButton* bToday;
    QPushButton* bNext;
    ui::MaskedDateEdit* tDay;
    QPushButton* bShow;
    QLabel* lHeading;
    QTableView* gBoard;
    QLabel* lTotals;

    DayBoardModel* model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showTypedDay();

    DayBoardModel* model_;
    QDate day_;
};

} // namespace dalvoria::schedule

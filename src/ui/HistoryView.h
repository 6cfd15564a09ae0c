#pragma once

// The History window: the changes of the record in front of the clerk (with
// its lines, agents or specials), newest first, one row per change, each
// field's old and new value in the words the windows use.

#include "data/History.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QTableWidget;

namespace dalvoria::ui {

// One row of the window (and of the journal).
struct HistoryRow {
    QString when;   // local time
    QString who;    // the employee, or the user and the command
    QString record; // "Reservation 12", "Line 40 of reservation 12"
    QString change; // "Added", "Changed", "Deleted", then "Pax Amt: 2 → 3; ..."
};

// A field's label as its window shows it ("Pax Amt"), else its name.
QString fieldLabel(const QString& table, const QString& field);
// A stored value as its window shows it: money as money, dates as dates,
// yes/no as Yes/No, references by the name of what they refer to.
QString shownValue(const QString& table, const QString& field, const QVariant& stored);
HistoryRow historyRow(const data::history::Entry& e);

class HistoryView : public QDialog {
public:
    HistoryView(QWidget* parent, const QString& table, qint64 key);
    QTableWidget* table() const { return grid_; }

private:
    QTableWidget* grid_;
};

// Opens the History window of table's record keyOf() names (nothing when it
// names none).
void showHistory(QWidget* parent, const QString& table, qint64 key);
// F9 in window opens the history of the record keyOf() returns.
void addHistoryKey(QWidget* window, const QString& table, std::function<qint64()> keyOf);

} // namespace dalvoria::ui

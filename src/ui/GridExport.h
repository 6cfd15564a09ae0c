#pragma once

// File > Export... of every list and grid window: the rows the window
// shows, as an XLSX workbook or RFC 4180 CSV in UTF-8. Offered on the
// grid's context menu ("Export...") and by Ctrl+E while the grid has the
// focus. The writing itself is the report engine's, installed by the
// program (writeGridTable).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QWidget;

namespace dalvoria::ui {

// Cells typed: data::Money, double, QDate, QTime, bool, QString, or null.
struct GridTable {
    QString title; // names the sheet
    QStringList captions;
    std::vector<std::vector<QVariant>> rows;
};

// The model's cells, typed: a data grid's money, numbers, dates, times and
// yes/no values as such (the shown text where a column shows a number as
// something else); another model's shown texts, read as money, dates,
// times or numbers where they have that form.
GridTable gridTable(const QAbstractItemModel& model, const QString& title);

// Writes the table to path (CSV for a name ending in ".csv", else XLSX);
// returns the failure's message, or empty when written.
extern std::function<QString(const GridTable& table, const QString& path)> writeGridTable;

// Adds Export... to view; title() names the sheet (the window's caption).
void offerExport(QAbstractItemView* view, std::function<QString()> title);

// Asks where to export; empty means cancelled. Tests replace it.
extern std::function<QString(QWidget* parent, const QString& suggested)> chooseGridExportPath;

} // namespace dalvoria::ui

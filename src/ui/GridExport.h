#pragma once

// File > Export... of every list and grid window: the rows the window
// shows, as an XLSX workbook or RFC 4180 CSV in UTF-8, through the same
// writers as the reports' exports. Offered on the grid's context menu
// ("Export...") and by Ctrl+E while the grid has the focus.

#include "reports/engine/SheetExport.h"

#include <QString>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

namespace dalvoria::ui {

// The model's cells, typed: a data grid's money, numbers, dates, times and
// yes/no values as such (shown texts where a column shows something else
// than its value); another model's shown texts, read as money, dates, times
// or numbers where they have that form.
std::vector<std::vector<reports::XlsValue>> gridRows(const QAbstractItemModel& model);
QStringList gridCaptions(const QAbstractItemModel& model);

// Writes the model to path: CSV for a name ending in ".csv", else XLSX.
// Throws reports::ReportError when the file cannot be written.
void exportGrid(const QAbstractItemModel& model, const QString& title, const QString& path);

// Adds Export... to view; title() names the sheet (the window's caption).
void offerExport(QAbstractItemView* view, std::function<QString()> title);

// Asks where to export; empty means cancelled. Tests replace it.
extern std::function<QString(QWidget* parent, const QString& suggested)> chooseGridExportPath;

} // namespace dalvoria::ui

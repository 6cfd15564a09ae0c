#pragma once

// A grid model over a record cursor. Rows are fetched a page at a time as
// the view asks for them, so a grid over a million reservations opens at
// once. Columns name the cursor's fields; money shows in the locale's
// currency format, dates in the short date form, yes/no as a check box.
//
//   CursorModel model(cursor, {{"rTourDate", "Date"}, {"rID", ""}, {"rName", "Pax Name"}});
//   view->setModel(&model);
//   ...
//   cursor.requery(); model.reload();      // after the cursor's rows changed
//   model.moveCursorTo(view->currentIndex().row());

#include "Cursor.h"

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <vector>

namespace dalvoria::data {

struct GridColumn {
    QString field;
    QString heading;
    bool editable = false;
    // Shown text of a value; empty = the default form for its type.
    std::function<QString(const QVariant&)> format = {};
};

class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CursorModel(Cursor& cursor, std::vector<GridColumn> columns, QObject* parent = nullptr);

    // Re-reads the row count and forgets every fetched row.
    void reload();
    // Forgets fetched rows without a reset (after a write through the cursor).
    void refreshRows();

    Cursor& cursor() const { return cursor_; }
    const std::vector<GridColumn>& columns() const { return columns_; }

    // The logical value of a field in a row (any field of the cursor, shown
    // or not); invalid past the last row.
    QVariant value(int row, const QString& field) const;
    // Makes row the cursor's current record; false when the cursor refused
    // (a pending change that Validate kept) or the row does not exist.
    bool moveCursorTo(int row);
    // The row of the cursor's current record, or -1.
    int cursorRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes an edited cell through the cursor (Validate, then update). A
    // refused value is reported through the cursor's Error notification and
    // the cell keeps its stored value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    static QString defaultText(const QVariant& v);

private:
    const QVariantList* rowAt(int row) const;
    int fieldIndex(const QString& field) const;

    static constexpr int pageSize = 200;
    Cursor& cursor_;
    std::vector<GridColumn> columns_;
    qint64 rows_ = 0;
    mutable std::map<qint64, std::vector<QVariantList>> pages_;
    mutable std::map<QString, int> fieldIndexCache_;
};

} // namespace dalvoria::data

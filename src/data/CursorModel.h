#pragma once

// A grid model over a record cursor. Rows are fetched a page at a time as
// the view asks for them, so a grid over a million reservations opens at
// once. A source whose count is not kept (a saved query over many rows) is
// counted a slice of keys at a time between the program's events: the
// first rows show at once and the row count grows until it is whole. Columns name the cursor's
// fields; money shows in the locale's currency format, dates in the short date form, yes/no as a
// check box.
//
//   CursorModel model(cursor, {{"rTourDate", "Date"}, {"rID", ""}, {"rName", "Pax Name"}});
//   view->setModel(&model);
//   ...
//   cursor.requery(); model.reload();      // after the cursor's rows changed
//   model.moveCursorTo(view->currentIndex().row());

#include "Cursor.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <functional>
#include <map>
#include <optional>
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
    // False while a long count still runs between events (rowCount() is
    // then the rows counted so far, at least the first page).
    bool isCountComplete() const { return !counting_; }
    // How long the count may keep the program busy at a time (tests make
    // it short to see a count that runs between events).
    void setCountSliceTime(int ms) { sliceMs_ = ms; }
    // The cursor's rows changed (a write through it, the same source with
    // other values): fetched rows are forgotten and the view is told which
    // rows changed, came or went, without a reset, so that a grid keeps its
    // layout. A source whose count is not kept is reloaded.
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
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes an edited cell through the cursor (Validate, then update). A
    // refused value is reported through the cursor's Error notification and
    // the cell keeps its stored value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Told after an edited cell's value is put into the pending record and
    // before it is saved: the window may set what follows from it (a line's
    // total from its pax) into the same record, to be stored in the same save.
    std::function<void(const QString& field, const QVariant& value)> beforeSave;

    static QString defaultText(const QVariant& v);

signals:
    // The count of rows is whole (after a count that ran between events).
    void countCompleted();

private:
    struct Counting {
        qint64 next;  // lowest key not yet counted
        qint64 last;  // highest key of the source
        qint64 width; // keys per slice, adapted to the slice time
        qint64 counted = 0;
        QElapsedTimer told; // since the view was last told of more rows
    };
    // Counts slices until the slice time is used up; true when done.
    bool countSlices();
    void continueCounting();
    void growTo(qint64 rows);
    const QVariantList* rowAt(int row) const;
    int fieldIndex(const QString& field) const;

    static constexpr int pageSize = 200;
    static constexpr int countDelayMs = 50;
    static constexpr int growEveryMs = 400;
    Cursor& cursor_;
    std::vector<GridColumn> columns_;
    qint64 rows_ = 0;
    std::optional<Counting> counting_;
    int sliceMs_ = 20;
    quint64 generation_ = 0; // a reload drops a count still running
    mutable std::map<qint64, std::vector<QVariantList>> pages_;
    mutable QHash<QString, int> fieldIndexCache_;
};

} // namespace dalvoria::data

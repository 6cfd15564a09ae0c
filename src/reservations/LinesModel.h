#pragma once

// The reservation window's grid over the lines the clerk sees (stored and
// pending alike, ReservationLines), shown as a grid over a cursor shows
// stored rows: the same columns, texts and alignment.

#include "ReservationLines.h"
#include "data/CursorModel.h"

#include <QAbstractTableModel>
#include <vector>

namespace dalvoria::reservations {

class LinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LinesModel(const ReservationLines& lines, std::vector<data::GridColumn> columns,
               QObject* parent = nullptr);

    // The lines changed: the view is told which rows changed, came or went,
    // without a reset, so that the grid keeps its layout.
    void refreshRows();
    QVariant value(int row, const QString& field) const { return lines_.value(row, field); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const ReservationLines& lines_;
    std::vector<data::GridColumn> columns_;
    int rows_ = 0;
};

} // namespace dalvoria::reservations

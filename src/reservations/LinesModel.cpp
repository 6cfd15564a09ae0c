/*
 * Shows the visible lines as a table. rows_ is the row count the view was last told, and
 * refreshRows has to be called after the lines change to bring it in step and have the cells
 * redrawn. The model holds only a reference, so the lines must outlive it.
 */
#include "LinesModel.h"

namespace dalvoria::reservations {

LinesModel::LinesModel(const ReservationLines& lines, std::vector<data::GridColumn> columns,
                       QObject* parent)
    : QAbstractTableModel(parent), lines_(lines), columns_(std::move(columns)),
      rows_(lines.count()) {}

void LinesModel::refreshRows() {
    const int now = lines_.count();
    // Rows come and go at the end whichever line changed: removing the first of three lines
    // reports row 2 as gone, and the dataChanged below redraws the other two with their shifted
    // contents.
    if (now > rows_) {
        beginInsertRows({}, rows_, now - 1);
        rows_ = now;
        endInsertRows();
    } else if (now < rows_) {
        beginRemoveRows({}, now, rows_ - 1);
        rows_ = now;
        endRemoveRows();
    }
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int LinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int LinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant LinesModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.column() >= int(columns_.size()) || idx.row() >= rows_)
        return {};
    const QVariant v = value(idx.row(), columns_[size_t(idx.column())].field);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return data::CursorModel::defaultText(v);
    case Qt::TextAlignmentRole:
        // Alignment goes by the type of the cell's value, not by its column.
        if (v.userType() == qMetaTypeId<data::Money>() || v.typeId() == QMetaType::LongLong ||
            v.typeId() == QMetaType::Double)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant LinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= int(columns_.size()))
        return {};
    return columns_[size_t(section)].heading;
}

} // namespace dalvoria::reservations

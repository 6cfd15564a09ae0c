#include "CursorModel.h"

#include "FieldValue.h"

namespace dalvoria::data {

CursorModel::CursorModel(Cursor& cursor, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns)) {
    rows_ = cursor_.recordCount();
}

void CursorModel::reload() {
    beginResetModel();
    pages_.clear();
    fieldIndexCache_.clear();
    rows_ = cursor_.recordCount();
    endResetModel();
}

void CursorModel::refreshRows() {
    pages_.clear();
    const qint64 now = cursor_.recordCount();
    if (now != rows_) {
        reload();
        return;
    }
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(int(rows_ - 1), columnCount() - 1));
}

int CursorModel::fieldIndex(const QString& field) const {
    auto it = fieldIndexCache_.find(field.toLower());
    if (it != fieldIndexCache_.end())
        return it->second;
    int found = -1;
    for (int i = 0; i < cursor_.fieldCount(); ++i)
        if (cursor_.fieldName(i).compare(field, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    fieldIndexCache_[field.toLower()] = found;
    return found;
}

const QVariantList* CursorModel::rowAt(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    const qint64 page = row / pageSize;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        // A grid scrolls through a few pages; keep memory flat on long tables.
        if (pages_.size() > 50)
            pages_.clear();
        it = pages_.emplace(page, cursor_.rows(page * pageSize, pageSize)).first;
    }
    const qint64 inPage = row - page * pageSize;
    if (inPage >= qint64(it->second.size()))
        return nullptr;
    return &it->second[size_t(inPage)];
}

QVariant CursorModel::value(int row, const QString& field) const {
    const QVariantList* r = rowAt(row);
    const int i = fieldIndex(field);
    if (!r || i < 0)
        return {};
    return (*r)[i];
}

bool CursorModel::moveCursorTo(int row) {
    if (row < 0 || row >= rows_)
        return false;
    if (cursor_.absolutePosition() == row && cursor_.editMode() != EditMode::Adding)
        return true;
    return cursor_.setAbsolutePosition(row);
}

int CursorModel::cursorRow() const {
    const qint64 p = cursor_.absolutePosition();
    return p < 0 || p >= rows_ ? -1 : int(p);
}

int CursorModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_); }

int CursorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QString CursorModel::defaultText(const QVariant& v) {
    return shownText(v, QStringLiteral("Yes"), QStringLiteral("No"));
}

QVariant CursorModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.column() >= int(columns_.size()))
        return {};
    const GridColumn& c = columns_[size_t(idx.column())];
    const QVariant v = value(idx.row(), c.field);
    const bool isBool = v.typeId() == QMetaType::Bool;
    switch (role) {
    case Qt::DisplayRole:
        if (isBool && !c.format)
            return {};
        return c.format ? c.format(v) : defaultText(v);
    case Qt::EditRole:
        return c.format ? c.format(v) : defaultText(v);
    case Qt::CheckStateRole:
        if (isBool)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (v.userType() == qMetaTypeId<Money>() || v.typeId() == QMetaType::LongLong ||
            v.typeId() == QMetaType::Double)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < int(columns_.size()) ? columns_[size_t(section)].heading : QVariant();
    return {};
}

Qt::ItemFlags CursorModel::flags(const QModelIndex& idx) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(idx);
    if (idx.isValid() && idx.column() < int(columns_.size()) && columns_[size_t(idx.column())].editable) {
        if (value(idx.row(), columns_[size_t(idx.column())].field).typeId() == QMetaType::Bool)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool CursorModel::setData(const QModelIndex& idx, const QVariant& v, int role) {
    if (!idx.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    const GridColumn& c = columns_[size_t(idx.column())];
    if (!c.editable || !moveCursorTo(idx.row()))
        return false;
    const QVariant given = role == Qt::CheckStateRole ? QVariant(v.toInt() == Qt::Checked) : v;
    cursor_.setValue(c.field, given);
    if (!cursor_.updateRecord()) {
        if (cursor_.editMode() != EditMode::None)
            cursor_.cancelUpdate();
        return false;
    }
    pages_.erase(idx.row() / pageSize);
    emit dataChanged(index(idx.row(), 0), index(idx.row(), columnCount() - 1));
    return true;
}

} // namespace dalvoria::data

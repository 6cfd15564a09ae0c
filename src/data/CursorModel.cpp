#include "CursorModel.h"

#include "FieldValue.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace dalvoria::data {

CursorModel::CursorModel(Cursor& cursor, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns)) {
    reload();
}

void CursorModel::reload() {
    beginResetModel();
    pages_.clear();
    fieldIndexCache_.clear();
    counting_.reset();
    ++generation_;
    rows_ = 0;
    // Up to this many rows a plain count is quicker than a count in slices;
    // kept small, as a sparse saved query reads many rows to find them.
    constexpr qint64 countedAtOnce = 2000;
    std::optional<qint64> known = cursor_.recordCountBelow(countedAtOnce);
    const std::optional<std::pair<qint64, qint64>> keys =
        cursor_.isRecordCountKnown() || known ? std::nullopt : cursor_.keyRange();
    if (known) {
        rows_ = *known;
    } else if (keys) {
        // Show the first page now; the count goes on between events.
        counting_ = Counting{keys->first, keys->second, 16384, 0, {}};
        rows_ = qint64(pages_.emplace(0, cursor_.rows(0, pageSize)).first->second.size());
        // The window shows its first rows before the count begins.
        QTimer::singleShot(countDelayMs, this, [this, g = generation_] {
            if (g == generation_)
                continueCounting();
        });
    } else {
        rows_ = cursor_.recordCount();
    }
    endResetModel();
}

bool CursorModel::countSlices() {
    QElapsedTimer clock;
    clock.start();
    Counting& c = *counting_;
    while (c.next <= c.last) {
        const qint64 to = c.last - c.next < c.width ? c.last + 1 : c.next + c.width;
        QElapsedTimer slice;
        slice.start();
        c.counted += cursor_.countKeyRange(c.next, to);
        c.next = to;
        // Aim each slice at a third of the slice time; never so narrow that
        // the statement's own cost outweighs its rows (a loaded machine
        // makes every slice look slow).
        const qint64 took = std::max<qint64>(1, slice.nsecsElapsed() / 1000);
        const qint64 aim = qint64(sliceMs_) * 333;
        c.width = std::clamp<qint64>(c.width * aim / took, 4096, c.width * 4);
        if (clock.elapsed() >= sliceMs_)
            return c.next > c.last;
    }
    return true;
}

void CursorModel::continueCounting() {
    if (!counting_)
        return;
    bool done = false;
    try {
        done = countSlices();
    } catch (const DbError&) {
        // The rows counted so far stay shown; a reload counts again.
        counting_.reset();
        emit countCompleted();
        return;
    }
    const qint64 counted = counting_->counted;
    // A grid measures its rows anew when told of more, so it is told now and
    // then rather than after every slice.
    if (done || !counting_->told.isValid() || counting_->told.elapsed() >= growEveryMs) {
        growTo(counted);
        counting_->told.start();
    }
    if (done) {
        counting_.reset();
        if (counted < rows_) {
            // Rows deleted meanwhile; the first page had shown more.
            beginRemoveRows({}, int(counted), int(rows_ - 1));
            rows_ = counted;
            endRemoveRows();
        }
        emit countCompleted();
        return;
    }
    QTimer::singleShot(0, this, [this, g = generation_] {
        if (g == generation_)
            continueCounting();
    });
}

void CursorModel::growTo(qint64 rows) {
    if (rows <= rows_)
        return;
    beginInsertRows({}, int(rows_), int(rows - 1));
    rows_ = rows;
    endInsertRows();
}

void CursorModel::refreshRows() {
    if (counting_ || !cursor_.isRecordCountKnown()) {
        reload();
        return;
    }
    pages_.clear();
    fieldIndexCache_.clear();
    const qint64 now = cursor_.recordCount();
    if (now < rows_) {
        beginRemoveRows({}, int(now), int(rows_ - 1));
        rows_ = now;
        endRemoveRows();
    } else if (now > rows_) {
        beginInsertRows({}, int(rows_), int(now - 1));
        rows_ = now;
        endInsertRows();
    }
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(int(rows_ - 1), columnCount() - 1));
}

int CursorModel::fieldIndex(const QString& field) const {
    // Kept under the spelling asked for: every cell of a grid asks by its
    // column's field, and folding the case each time costs more than the
    // look-up.
    auto it = fieldIndexCache_.find(field);
    if (it != fieldIndexCache_.end())
        return *it;
    int found = -1;
    for (int i = 0; i < cursor_.fieldCount(); ++i)
        if (cursor_.fieldName(i).compare(field, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    fieldIndexCache_[field] = found;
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

int CursorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_);
}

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
    if (idx.isValid() && idx.column() < int(columns_.size()) &&
        columns_[size_t(idx.column())].editable) {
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
    if (beforeSave)
        beforeSave(c.field, given);
    if (const SaveResult saved = cursor_.updateRecord(); !saved) {
        // Told where the cursor's owner hears of failed saves.
        if (saved.outcome == SaveOutcome::Failed && saved.error && cursor_.onError)
            cursor_.onError(*saved.error);
        if (cursor_.editMode() != EditMode::None)
            cursor_.cancelUpdate();
        return false;
    }
    pages_.erase(idx.row() / pageSize);
    emit dataChanged(index(idx.row(), 0), index(idx.row(), columnCount() - 1));
    return true;
}

} // namespace dalvoria::data

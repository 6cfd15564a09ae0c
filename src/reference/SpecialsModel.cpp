/*
 * Feeds a grid with the stored specials of one tour plus a last row for typing a new one.
 * showTour() opens the cursor and read() copies its rows into rows_; text typed through setData()
 * waits in typed_, by column, until commitNewRow() writes it to the Special table or dropNewRow()
 * discards it. The new row is the one whose number equals the count of stored rows, so a change to
 * rows_ has to be enclosed in a model reset.
 */
#include "SpecialsModel.h"

#include "data/Money.h"

namespace dalvoria::reference {

namespace {
constexpr char specialsSql[] = "SELECT * FROM Special WHERE sTour = ? ORDER BY sID";

// Null becomes empty text. A price that does not arrive as Money is parsed from its text to get
// the same format, and one that cannot be parsed is shown as it is.
QString shownText(int column, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<data::Money>())
        return v.value<data::Money>().toString();
    if (column == SpecialsModel::NetPrice || column == SpecialsModel::Price)
        if (const auto m = data::Money::parse(v.toString()))
            return m->toString();
    return v.toString();
}
} // namespace

SpecialsModel::SpecialsModel(QObject* parent) : QAbstractTableModel(parent) {}
SpecialsModel::~SpecialsModel() = default;

QString SpecialsModel::fieldOf(int column) {
    switch (column) {
    case ID:
        return "sID";
    case Name:
        return "sName";
    case Description:
        return "sDescrip";
    case NetPrice:
        return "sNetPrice";
    case Price:
        return "sPrice";
    default:
        return {};
    }
}

// Text typed for the previous tour is dropped, since it would otherwise be stored under the new
// one. The catch ends the reset before passing the error on; without that, attached views would be
// left in the middle of a reset.
void SpecialsModel::showTour(const QVariant& tour) {
    beginResetModel();
    tour_ = tour;
    typed_.clear();
    try {
        cursor_ = std::make_unique<data::Cursor>(data::Source::sql(specialsSql, {tour}));
        read();
    } catch (...) {
        rows_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void SpecialsModel::reload() {
    if (!cursor_)
        return;
    beginResetModel();
    try {
        cursor_->requery();
        read();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void SpecialsModel::read() {
    rows_ = cursor_->rows(0, cursor_->recordCount());
}

QVariant SpecialsModel::value(int row, const QString& field) const {
    if (!cursor_ || row < 0 || row >= specialCount())
        return {};
    for (int i = 0; i < cursor_->fieldCount(); ++i)
        if (cursor_->fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return rows_[size_t(row)][i];
    return {};
}

bool SpecialsModel::commitNewRow() {
    if (typed_.empty())
        return true;
    try {
        data::Cursor special(data::Source::table("Special"));
        special.addNew();
        special.setValue("sTour", tour_);
        for (const auto& [column, text] : typed_)
            special.setValue(fieldOf(column), text);
        special.update();
    } catch (const data::DbError& e) {
        if (onError)
            onError(e);
        return false;
    }
    // Must precede reload(), which keeps typed_: otherwise the stored text would show a second
    // time in the new row.
    typed_.clear();
    reload();
    return true;
}

void SpecialsModel::dropNewRow() {
    if (typed_.empty())
        return;
    typed_.clear();
    const int row = specialCount();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Without a cursor there are no rows, not even the new one. With three stored specials the result
// is 4, and row 3 is the new row.
int SpecialsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !cursor_ ? 0 : specialCount() + 1;
}

int SpecialsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SpecialsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column == NetPrice || column == Price
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    if (isNewRow(index.row())) {
        auto it = typed_.find(column);
        return it == typed_.end() ? QString() : it->second;
    }
    return shownText(column, value(index.row(), fieldOf(column)));
}

QVariant SpecialsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return isNewRow(section) ? QStringLiteral("*") : QString();
    static const char* headings[] = {"ID", "Name", "Description", "Net Price", "Price"};
    return section >= 0 && section < ColumnCount ? QString(headings[section]) : QVariant();
}

Qt::ItemFlags SpecialsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Stored specials are changed in the special editor; only the new row takes typing.
    if (index.isValid() && isNewRow(index.row()) && index.column() != ID)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SpecialsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !isNewRow(index.row()) || index.column() == ID)
        return false;
    const QString text = value.toString();
    // Clearing a cell removes its entry, so once the last one is emptied commitNewRow() finds
    // nothing typed and stores no record.
    if (text.isEmpty())
        typed_.erase(index.column());
    else
        typed_[index.column()] = text;
    emit dataChanged(index, index);
    return true;
}

} // namespace dalvoria::reference

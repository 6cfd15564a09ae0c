/*
 * Shows one field of each record in a Qt list and reports the selected entry by row, key or text.
 * setListSource opens a cursor and lays a model over it, and the row methods read through that
 * model. refill re-reads both and puts the selection back by key. Until a source is set, the list
 * counts as empty.
 */
#include "LookupList.h"

#include "ui/FormParts.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

namespace dalvoria::reference {

LookupList::LookupList(QWidget* parent) : QListView(parent) {
    ui::pickRowsOnly(this);
    // Every row has the same height: the view then asks only for the rows it shows.
    setUniformItemSizes(true);
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit entryChosen();
    });
}

LookupList::~LookupList() {
    // The view lets go of the model here because model_ is destroyed before the QListView base is.
    setModel(nullptr);
}

void LookupList::setListSource(const data::Source& source, const QString& shownField,
                               const QString& keyField) {
    shownField_ = shownField;
    keyField_ = keyField;
    auto cursor = std::make_unique<data::Cursor>(source);
    auto model = std::make_unique<data::CursorModel>(
        *cursor, std::vector<data::GridColumn>{{shownField, {}}});
    // The view moves to the new model before the assignments below free the old one. The old model
    // goes before the old cursor it reads from.
    setModel(model.get());
    model_ = std::move(model);
    cursor_ = std::move(cursor);
}

void LookupList::refill() {
    if (!cursor_)
        return;
    // Key and row are taken while the model still shows the old records. If row 5 held key 12 and
    // an earlier record was deleted, row 5 now has another key and selectKey searches for 12.
    const QVariant selected = selectedKey();
    const int row = selectedRow();
    cursor_->requery();
    model_->reload();
    if (!selected.isValid())
        return;
    // The entry usually stays where it was; otherwise it is looked up.
    if (row >= 0 && row < entryCount() && keyAt(row).toString() == selected.toString())
        selectRow(row);
    else
        selectKey(selected);
}

int LookupList::entryCount() const {
    return model_ ? model_->rowCount() : 0;
}

QString LookupList::textAt(int row) const {
    if (!model_)
        return {};
    const QVariant v = model_->value(row, shownField_);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QVariant LookupList::keyAt(int row) const {
    return model_ ? model_->value(row, keyField_) : QVariant();
}

int LookupList::selectedRow() const {
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QVariant LookupList::selectedKey() const {
    const int row = selectedRow();
    return row < 0 ? QVariant() : keyAt(row);
}

QString LookupList::selectedText() const {
    const int row = selectedRow();
    return row < 0 ? QString() : textAt(row);
}

void LookupList::selectRow(int row) {
    if (!selectionModel())
        return;
    // Without a model entryCount() is 0, so any row ends here and model_ is not dereferenced
    // below.
    if (row < 0 || row >= entryCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

bool LookupList::selectKey(const QVariant& key) {
    if (!cursor_)
        return false;
    if (cursor_->source().kind == data::Source::Kind::Table) {
        // A table read by key finds the entry's position through its index.
        try {
            if (cursor_->gotoBookmark(key.toLongLong())) {
                const qint64 row = cursor_->absolutePosition();
                // The position counts only if the model shows the same key there; otherwise the
                // selection is cleared.
                if (row >= 0 && keyAt(int(row)).toString() == key.toString()) {
                    selectRow(int(row));
                    return true;
                }
            }
        } catch (const data::DbError&) {
            // No longer there.
        }
        selectRow(-1);
        return false;
    }
    // Other kinds of source are searched row by row. Keys are compared as text, so the number 7
    // matches the text "7".
    const QString wanted = key.toString();
    for (int row = 0; row < entryCount(); ++row) {
        if (keyAt(row).toString() == wanted) {
            selectRow(row);
            return true;
        }
    }
    selectRow(-1);
    return false;
}

void LookupList::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && selectedRow() >= 0) {
        emit entryChosen();
        return;
    }
    QListView::keyPressEvent(e);
}

} // namespace dalvoria::reference

#include "LookupCombo.h"

#include "Messages.h"
#include "Password.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCompleter>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QStyle>

namespace dalvoria::ui {

using data::Cursor;
using data::DbError;

namespace {

int fieldIndex(const Cursor& c, const QString& name) {
    for (int i = 0; i < c.fieldCount(); ++i)
        if (c.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(data::err::NoSuchField,
                  QString("'%1' is not a field of this record source.").arg(name));
}

bool sameKey(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.toString() == b.toString();
}

// The entries as the combo lists them: built in one piece, where adding
// thousands of items one by one costs several times the reading.
class EntryModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void reset(QStringList texts, QVariantList keys) {
        beginResetModel();
        texts_ = std::move(texts);
        keys_ = std::move(keys);
        rowOfKey_.clear();
        endResetModel();
    }
    // The first row with this key (keys compared as text), or -1. Every
    // move of a window shows its record's keys, so this is a look-up.
    int rowOf(const QVariant& key) const {
        if (rowOfKey_.isEmpty() && !keys_.isEmpty()) {
            rowOfKey_.reserve(keys_.size());
            for (int i = int(keys_.size()) - 1; i >= 0; --i)
                rowOfKey_.insert(keys_[i].toString(), i);
        }
        return rowOfKey_.value(key.toString(), -1);
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return texts_[index.row()];
        case Qt::UserRole:
            return keys_[index.row()];
        default:
            return {};
        }
    }

private:
    QStringList texts_;
    QVariantList keys_;
    mutable QHash<QString, int> rowOfKey_;
};

} // namespace

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModel(new EntryModel(this));
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void LookupCombo::setListSource(const data::Source& source, const QString& shownField,
                                const QString& keyField) {
    source_ = source;
    shownField_ = shownField;
    keyField_ = keyField;
    refill();
}

void LookupCombo::refill() {
    Cursor c(source_);
    const int shown = fieldIndex(c, shownField_);
    const int keyCol = fieldIndex(c, keyField_);
    const QVariantList shownValues = c.column(shown);
    QVariantList keys = c.column(keyCol);
    QStringList texts;
    texts.reserve(shownValues.size());
    for (const QVariant& v : shownValues)
        texts << (v.isNull() ? QString() : v.toString());
    const QSignalBlocker block(this);
    static_cast<EntryModel*>(model())->reset(std::move(texts), std::move(keys));
    const int i = indexOfKey(key_);
    if (i < 0)
        key_ = QVariant();
    setCurrentIndex(i);
    if (i < 0)
        setEditText(QString());
    showStart();
}

int LookupCombo::indexOfKey(const QVariant& key) const {
    if (!key.isValid() || key.isNull())
        return -1;
    return static_cast<const EntryModel*>(model())->rowOf(key);
}

void LookupCombo::showKey(const QVariant& key) {
    const QSignalBlocker block(this);
    const int i = indexOfKey(key);
    key_ = i < 0 ? QVariant() : itemData(i);
    // The entry's text goes into the box first: a combo handed another
    // index resets its completer's prefix to the new text, a search through
    // the entries that only typing needs (and typing sets the prefix
    // itself). Every move of a window shows its record's keys.
    if (QLineEdit* edit = lineEdit(); edit && i >= 0 && edit->text() != itemText(i))
        edit->setText(itemText(i));
    setCurrentIndex(i);
    if (i < 0)
        setEditText(QString());
    showStart();
}

void LookupCombo::bindField(data::Cursor* record, const QString& field) {
    record_ = record;
    recordField_ = field;
}

void LookupCombo::showRecord() {
    if (!record_ || !record_->hasCurrent()) {
        showKey(QVariant());
        return;
    }
    showKey(record_->value(recordField_));
}

void LookupCombo::choose(int index) {
    const QVariant k = index < 0 ? QVariant() : itemData(index);
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        if (index < 0)
            setEditText(QString());
        showStart();
    }
    if (sameKey(k, key_))
        return;
    key_ = k;
    writeToRecord();
    emit chosen(key_);
}

void LookupCombo::commitTyped() {
    const QString typed = trimBlanks(currentText());
    if (typed.isEmpty()) {
        choose(-1);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        if (trimBlanks(itemText(i)).compare(typed, Qt::CaseInsensitive) == 0) {
            // The entry already chosen keeps its own key, also when another
            // entry has the same name.
            if (key_.isValid() &&
                trimBlanks(itemText(indexOfKey(key_))).compare(typed, Qt::CaseInsensitive) == 0)
                choose(indexOfKey(key_));
            else
                choose(i);
            return;
        }
    }
    showKey(key_); // text naming no entry: back to the earlier choice
}

void LookupCombo::writeToRecord() {
    if (!record_ || !record_->hasCurrent())
        return;
    try {
        record_->setValue(recordField_, key_.isValid() ? key_ : QVariant());
    } catch (const DbError& e) {
        Messages::error(e);
    }
}

void LookupCombo::showPopup() {
    QAbstractItemView* list = view();
    // The entries' own width, the list's frame and a scroll bar: a name is
    // never cut in the list however narrow the box is.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int frame = 2 * list->frameWidth();
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + frame);
    list->setTextElideMode(Qt::ElideNone);
    QComboBox::showPopup();
}

void LookupCombo::focusOutEvent(QFocusEvent* e) {
    const auto reason = e->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason)
        commitTyped();
    QComboBox::focusOutEvent(e);
    showStart();
}

void LookupCombo::showStart() {
    // A name longer than the box shows its beginning, not its end, unless
    // the user is typing in it.
    if (QLineEdit* edit = lineEdit(); edit && !hasFocus())
        edit->setCursorPosition(0);
}

} // namespace dalvoria::ui

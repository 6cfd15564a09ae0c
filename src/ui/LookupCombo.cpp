#include "LookupCombo.h"

#include "Messages.h"
#include "Password.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>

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

} // namespace

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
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
    const auto rows = c.rows(0, c.recordCount());
    const QSignalBlocker block(this);
    clear();
    for (const auto& r : rows) {
        const QVariant& shownValue = r[shown];
        addItem(shownValue.isNull() ? QString() : shownValue.toString(), r[keyCol]);
    }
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
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

void LookupCombo::showKey(const QVariant& key) {
    const QSignalBlocker block(this);
    const int i = indexOfKey(key);
    key_ = i < 0 ? QVariant() : itemData(i);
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

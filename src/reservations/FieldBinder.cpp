/*
 * Keeps boxes and cursor fields in step in both directions: load copies the current record into
 * the boxes, and their change signals go back through write. Both directions share the counter
 * loading_; while it is above zero the signal handlers return early, so showing a record does not
 * write it back.
 */
#include "FieldBinder.h"

#include "data/DateText.h"

#include <QCheckBox>
#include <QLineEdit>

namespace dalvoria::reservations {

using data::Cursor;
using data::DbError;
using data::Money;

namespace {
// A count rather than a flag, so that nested guards work; the destructor lowers it even when
// reading the cursor throws.
struct LoadingGuard {
    int& n;
    explicit LoadingGuard(int& count) : n(count) { ++n; }
    ~LoadingGuard() { --n; }
};
} // namespace

FieldBinder::FieldBinder(Cursor& cursor, QObject* parent) : QObject(parent), cursor_(cursor) {}

void FieldBinder::bind(QLineEdit* box, const QString& field, Shown shown, bool writes) {
    texts_.push_back({box, field, shown, writes});
    // Returning before the connect is what makes the box display-only: not even a setText from
    // code reaches the cursor.
    if (!writes)
        return;
    connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (isLoading())
            return;
        // An emptied box stores null, not an empty text.
        write(field, text.isEmpty() ? QVariant() : QVariant(text));
    });
}

void FieldBinder::bind(QCheckBox* box, const QString& field) {
    checks_.push_back({box, field});
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (isLoading())
            return;
        write(field, on);
    });
}

void FieldBinder::write(const QString& field, const QVariant& value) {
    // With no canWrite set, writing is allowed.
    if (canWrite && !canWrite())
        return;
    try {
        cursor_.setValue(field, value);
        // Inside the try, so a DbError thrown by the handler also ends in onWriteError.
        if (onWritten)
            onWritten();
    } catch (const DbError& e) {
        if (onWriteError)
            onWriteError(e);
    }
}

QString FieldBinder::textOf(const QVariant& v, Shown shown) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (shown) {
    case Shown::Money:
        if (v.userType() == qMetaTypeId<Money>())
            return v.value<Money>().toString();
        if (auto m = Money::parse(v.toString()))
            return m->toString();
        return v.toString();
    case Shown::ShortDate:
        if (v.typeId() == QMetaType::QDate)
            return data::toShortDate(v.toDate());
        return v.toString();
    case Shown::Time:
        if (v.typeId() == QMetaType::QTime)
            return data::toTimeText(v.toTime());
        return v.toString();
    case Shown::Plain:
        break;
    }
    // Money without a currency format keeps four decimals, so nothing below a cent is hidden.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toPlainString(4);
    return v.toString();
}

void FieldBinder::load() {
    LoadingGuard guard(loading_);
    const bool has = cursor_.hasCurrent();
    for (const auto& b : texts_) {
        if (!b.box)
            continue;
        // A box lays its text out anew on every setText, the same text too;
        // moving to the next record leaves many boxes as they were. One the
        // user typed in is set all the same: that drops its undo steps,
        // which belong to the record left.
        const QString text = has ? textOf(cursor_.value(b.field), b.shown) : QString();
        if (b.box->text() != text || b.box->isUndoAvailable())
            b.box->setText(text);
        if (b.box->cursorPosition() != 0)
            b.box->setCursorPosition(0);
    }
    for (const auto& b : checks_) {
        if (!b.box)
            continue;
        // Without a record the box is cleared and the cursor is not read.
        b.box->setChecked(has && cursor_.value(b.field).toBool());
    }
}

void FieldBinder::showText(QLineEdit* box, const QString& text) {
    LoadingGuard guard(loading_);
    box->setText(text);
}

} // namespace dalvoria::reservations

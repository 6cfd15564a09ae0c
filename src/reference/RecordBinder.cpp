/*
 * Keeps a window's boxes and the cursor's pending record in step in both directions. load copies
 * the fields into the boxes; a change in a text, check or combo text box goes back through write,
 * with line edit text converted by typed first. The loading_ flag separates the two directions, so
 * that filling a box is not taken for typing. userChanged_ is set by changes and cleared by load.
 */
#include "RecordBinder.h"

#include "data/FieldValue.h"
#include "data/Schema.h"
#include "ui/LeaveCheck.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace dalvoria::reference {

using data::FieldType;

RecordBinder::RecordBinder(data::Cursor& cursor, const QString& table, QObject* parent)
    : QObject(parent), cursor_(cursor), table_(table) {}

void RecordBinder::bindText(QLineEdit* box, const QString& field, Form form) {
    bindings_.push_back({box, field, form, Binding::Kind::Text});
    // The box is already in bindings_, so load fills it, but no signal is connected and nothing is
    // written from it.
    if (form == Form::ReadOnly)
        return;
    connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (!loading_)
            write(field, typed(field, text));
    });
}

void RecordBinder::bindCheck(QAbstractButton* box, const QString& field) {
    bindings_.push_back({box, field, Form::Plain, Binding::Kind::Check});
    connect(box, &QAbstractButton::toggled, this, [this, field](bool on) {
        if (!loading_)
            write(field, on);
    });
}

void RecordBinder::bindComboText(QComboBox* box, const QString& field) {
    bindings_.push_back({box, field, Form::Plain, Binding::Kind::ComboText});
    connect(box, &QComboBox::editTextChanged, this, [this, field](const QString& text) {
        if (!loading_)
            write(field, text);
    });
}

void RecordBinder::bindLookup(ui::LookupCombo* combo, const QString& field) {
    bindings_.push_back({combo, field, Form::Plain, Binding::Kind::Lookup});
    // The combo is given the cursor and field itself; the binder just notes that a choice was
    // made.
    combo->bindField(&cursor_, field);
    connect(combo, &ui::LookupCombo::chosen, this, [this] {
        if (!loading_)
            userChanged_ = true;
    });
}

QVariant RecordBinder::typed(const QString& field, const QString& text) const {
    // A whole number typed with grouping ("1,200") is still that number.
    const auto def = data::Schema::instance().fieldOf(table_, field);
    if (def && (def->type == FieldType::Whole || def->type == FieldType::Long)) {
        // Whole values below two billion in size become numbers; "3.5" goes on as text.
        if (const auto v = ui::numericValue(text);
            v && *v == std::floor(*v) && std::fabs(*v) < 2.0e9)
            return QVariant(qint64(*v));
    }
    return text;
}

QString RecordBinder::shown(const QString& field, Form form) const {
    const QVariant v = cursor_.value(field);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<data::Money>())
        return form == Form::Money ? v.value<data::Money>().toString()
                                   : v.value<data::Money>().toPlainString(2);
    // A value of another type is parsed as money for display; if that fails, the cursor's own text
    // is shown.
    if (form == Form::Money) {
        if (const auto m = data::Money::parse(v.toString()))
            return m->toString();
    }
    return cursor_.text(field);
}

void RecordBinder::load() {
    // setText, setChecked and setEditText emit the signals connected above when they change a box.
    // Without the flag those fills would be written back and count as changes.
    loading_ = true;
    const bool has = cursor_.hasCurrent();
    for (const Binding& b : bindings_) {
        // The casts rely on the kind that each bind method stored with its widget.
        switch (b.kind) {
        case Binding::Kind::Text:
            static_cast<QLineEdit*>(b.widget)->setText(has ? shown(b.field, b.form) : QString());
            break;
        case Binding::Kind::Check:
            static_cast<QAbstractButton*>(b.widget)->setChecked(has &&
                                                                cursor_.value(b.field).toBool());
            break;
        case Binding::Kind::ComboText:
            static_cast<QComboBox*>(b.widget)->setEditText(has ? cursor_.text(b.field) : QString());
            break;
        case Binding::Kind::Lookup:
            static_cast<ui::LookupCombo*>(b.widget)->showRecord();
            break;
        }
    }
    loading_ = false;
    userChanged_ = false;
}

void RecordBinder::write(const QString& field, const QVariant& value) {
    // Set before the comparison, so typing a value and then restoring it still counts as a change.
    userChanged_ = true;
    try {
        // Typing back what the record already holds changes nothing.
        if (const auto def = data::Schema::instance().fieldOf(table_, field);
            def && cursor_.hasCurrent()) {
            // Compared in storage form, as typed text and the field's value can differ in type. If
            // either cannot be converted, the value goes on to the cursor.
            const auto now = data::toStorage(*def, cursor_.value(field));
            const auto next = data::toStorage(*def, value);
            if (now && next && *now == *next)
                return;
        }
        cursor_.setValue(field, value);
    } catch (const data::DbError& e) {
        if (onError)
            onError(e);
        else
            ui::Messages::error(e);
    }
}

} // namespace dalvoria::reference

/*
 * Keeps a window's boxes and the cursor's pending record in step, in both directions. Each bind
 * call records a widget with its field and, where the box may write, connects its change signal.
 * load() walks those bindings to fill the widgets, while a user's change goes through typed() or
 * the reader into write(). The setters in load() and showText() fire the same signals as typing
 * does, so the handlers ignore them while loading_ is above zero.
 */
#include "RecordBinder.h"

#include "LookupCombo.h"
#include "Messages.h"
#include "data/FieldValue.h"
#include "data/Schema.h"
#include "domain/Values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace dalvoria::ui {

using data::FieldType;

namespace {
// A count, not a flag, so that a showText() inside load() does not end the outer load early. The
// destructor lowers it also when a cursor read throws.
struct LoadingGuard {
    int& n;
    explicit LoadingGuard(int& count) : n(count) { ++n; }
    ~LoadingGuard() { --n; }
};

bool writes(RecordBinder::Form form) {
    return form != RecordBinder::Form::ReadOnly && form != RecordBinder::Form::ReadOnlyMoney;
}

bool asMoney(RecordBinder::Form form) {
    return form == RecordBinder::Form::Money || form == RecordBinder::Form::ReadOnlyMoney;
}
} // namespace

RecordBinder::RecordBinder(data::Cursor& cursor, const QString& table, QObject* parent)
    : QObject(parent), cursor_(cursor), table_(table) {}

void RecordBinder::bindText(QLineEdit* box, const QString& field, Form form, Reader read) {
    bindings_.push_back({box, field, form, Kind::Text});
    // The binding is already recorded here, so load() still fills a box that never writes.
    if (!writes(form) && !read)
        return;
    connect(box, &QLineEdit::textChanged, this, [this, field, read](const QString& text) {
        if (loading())
            return;
        // Tested before the reader: with emptyIsNull set, a reader never sees an empty text.
        if (emptyIsNull && text.isEmpty())
            write(field, QVariant());
        else
            write(field, read ? read(text) : typed(field, text));
    });
}

void RecordBinder::bindCheck(QAbstractButton* box, const QString& field) {
    bindings_.push_back({box, field, Form::Plain, Kind::Check});
    connect(box, &QAbstractButton::toggled, this, [this, field](bool on) {
        if (!loading())
            write(field, on);
    });
}

void RecordBinder::bindComboText(QComboBox* box, const QString& field) {
    bindings_.push_back({box, field, Form::Plain, Kind::ComboText});
    connect(box, &QComboBox::editTextChanged, this, [this, field](const QString& text) {
        if (!loading())
            write(field, text);
    });
}

void RecordBinder::bindLookup(LookupCombo* combo, const QString& field) {
    bindings_.push_back({combo, field, Form::Plain, Kind::Lookup});
    combo->bindField(&cursor_, field);
    // The combo was handed the cursor itself, so this handler only notes the change; write(), and
    // with it canWrite and onWritten, is not involved.
    connect(combo, &LookupCombo::chosen, this, [this] {
        if (!loading())
            userChanged_ = true;
    });
}

QVariant RecordBinder::typed(const QString& field, const QString& text) const {
    if (table_.isEmpty())
        return text;
    // A whole number typed with grouping ("1,200") is still that number.
    const auto def = data::Schema::instance().fieldOf(table_, field);
    if (def && (def->type == FieldType::Whole || def->type == FieldType::Long)) {
        if (const auto n = domain::wholeNumberOf(text))
            return QVariant(*n);
    }
    return text;
}

QString RecordBinder::shown(const QString& field, Form form) const {
    const QVariant v = cursor_.value(field);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<data::Money>())
        return asMoney(form) ? v.value<data::Money>().toString()
                             : v.value<data::Money>().toPlainString(plainMoneyPlaces);
    // A field that does not hold Money is still shown as currency when its text parses: 45 becomes
    // $45.00 in a US locale. Other text falls through to shownText().
    if (asMoney(form)) {
        if (const auto m = data::Money::parse(v.toString()))
            return m->toString();
    }
    return data::shownText(v);
}

std::vector<RecordBinder::BoundText> RecordBinder::boundTexts() const {
    std::vector<BoundText> out;
    for (const Binding& b : bindings_)
        if (b.kind == Kind::Text && b.widget)
            out.push_back({static_cast<QLineEdit*>(b.widget.data()), b.field, b.form});
    return out;
}

void RecordBinder::load() {
    LoadingGuard guard(loading_);
    const bool has = cursor_.hasCurrent();
    for (const Binding& b : bindings_) {
        // A widget destroyed before the binder leaves a null QPointer; its binding stays in the
        // list and is passed over.
        if (!b.widget)
            continue;
        switch (b.kind) {
        case Kind::Text: {
            auto* box = static_cast<QLineEdit*>(b.widget.data());
            // A box lays its text out anew on every setText, the same text
            // too; moving to the next record leaves many boxes as they were.
            // One the user typed in is set all the same: that drops its undo
            // steps, which belong to the record left.
            const QString text = has ? shown(b.field, b.form) : QString();
            if (box->text() != text || box->isUndoAvailable())
                box->setText(text);
            // setText() leaves the cursor at the end, where a text wider than the box would show
            // its tail; position 0 shows its beginning.
            if (box->cursorPosition() != 0)
                box->setCursorPosition(0);
            break;
        }
        case Kind::Check:
            static_cast<QAbstractButton*>(b.widget.data())
                ->setChecked(has && cursor_.value(b.field).toBool());
            break;
        case Kind::ComboText:
            static_cast<QComboBox*>(b.widget.data())
                ->setEditText(has ? cursor_.text(b.field) : QString());
            break;
        case Kind::Lookup:
            static_cast<LookupCombo*>(b.widget.data())->showRecord();
            break;
        }
    }
    userChanged_ = false;
}

void RecordBinder::showText(QLineEdit* box, const QString& text) {
    LoadingGuard guard(loading_);
    box->setText(text);
}

void RecordBinder::write(const QString& field, const QVariant& value) {
    if (canWrite && !canWrite())
        return;
    // Set before the comparison below, so retyping the same value counts as a user's change
    // although nothing reaches the cursor.
    userChanged_ = true;
    try {
        // Typing back what the record already holds changes nothing.
        if (const auto def =
                table_.isEmpty() ? std::nullopt : data::Schema::instance().fieldOf(table_, field);
            def && cursor_.hasCurrent()) {
            // Both sides are compared in storage form: "1,200" typed over a stored 1200 in a Long
            // field ends here, without setValue() or onWritten. If either side has no storage
            // form, the value goes to the cursor, whose DbError is caught below.
            const auto now = data::toStorage(*def, cursor_.value(field));
            const auto next = data::toStorage(*def, value);
            if (now && next && *now == *next)
                return;
        }
        cursor_.setValue(field, value);
        if (onWritten)
            onWritten();
    } catch (const data::DbError& e) {
        if (onError)
            onError(e);
        else
            Messages::error(e);
    }
}

} // namespace dalvoria::ui

/*
 * Gives input fields their key rules through one event filter per field. Each setter fetches or
 * creates the field's FieldKeysFilter and writes its part of the rules there, so rules set at
 * different times meet in one object. A key press runs through the length rule, the Enter action
 * and upper-casing; the first that takes the key swallows it, otherwise it reaches the field
 * untouched. The Enter helpers share a single action slot per field, so a later one replaces an
 * earlier one.
 */
#include "FieldKeys.h"

#include "MaskedDateEdit.h"
#include "Messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace dalvoria::ui {

namespace {

// FieldKeysFilter has no Q_OBJECT, so findChild cannot tell it from other QObject children by
// type; this name does, and no other direct child of a field may carry it.
constexpr char filterName[] = "dalvoria_fieldkeys";

// A combo box that is not editable has no line edit and gives null, so it counts as holding no
// text.
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le;
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->lineEdit();
    return nullptr;
}

QString textOf(QWidget* w) {
    if (auto* le = lineEditOf(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return te->toPlainText();
    return {};
}

void setTextOf(QWidget* w, const QString& text) {
    if (auto* le = lineEditOf(w))
        le->setText(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setPlainText(text);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setPlainText(text);
}

// QTextCursor gives a line break in the selection as one separator character, so this length
// agrees with the text from textOf.
int selectedLength(QWidget* w) {
    if (auto* le = lineEditOf(w))
        return int(le->selectedText().size());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return int(pe->textCursor().selectedText().size());
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return int(te->textCursor().selectedText().size());
    return 0;
}

bool isMultiLine(QWidget* w) {
    return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

bool isEnterKey(const QKeyEvent* ke) {
    return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
}

// Text that a key would put into the box: printable characters only, so
// that shortcuts (Ctrl+C, Ctrl+V), Backspace, Delete and Escape never count
// as making the text longer.
bool typesText(const QKeyEvent* ke) {
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // shortcuts and access keys
    const QString t = ke->text();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isPrint())
            return false;
    return true;
}

// Keys that "reach" a box in the sense of the length rule: whatever produces
// a character (printable or control), as a key-press handler sees them.
bool isCharacterKey(const QKeyEvent* ke) {
    if (isEnterKey(ke) || ke->key() == Qt::Key_Backspace)
        return true;
    // Delete can carry a control character as its text and would otherwise pass the test below.
    // Delete, and keys without text such as the arrows, therefore bypass the length rule even in
    // an overfull box.
    if (ke->key() == Qt::Key_Delete)
        return false;
    return !ke->text().isEmpty();
}

// The field is both parent and watched object, so the filter dies with it and field_ needs no
// guard.
class FieldKeysFilter : public QObject {
public:
    explicit FieldKeysFilter(QWidget* field) : QObject(field), field_(field) {
        setObjectName(filterName);
        field->installEventFilter(this);
    }

    int limit = 0;
    QString message;
    std::function<void()> enter;
    bool upper = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != field_ || e->type() != QEvent::KeyPress || resending_)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (limit > 0 && isCharacterKey(ke) && refusedByLength(ke))
            return true;
        if (enter && isEnterKey(ke)) {
            if (auto* masked = qobject_cast<MaskedDateEdit*>(field_))
                masked->setTyped(false);
            // The action may move the focus or close the window; keep a copy.
            auto action = enter;
            action();
            return true;
        }
        // Only a key whose text changes in upper case is replaced: "a" is swallowed and sent again
        // as "A", while "A" or "7" goes on as it came.
        if (upper && typesText(ke) && ke->text() != ke->text().toUpper()) {
            QKeyEvent upperKey(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->text().toUpper(),
                               ke->isAutoRepeat(), ushort(ke->count()));
            // sendEvent delivers before it returns, so the copy may live on the stack. The flag
            // lets it straight through, as the length rule has already judged this key.
            resending_ = true;
            QCoreApplication::sendEvent(field_, &upperKey);
            resending_ = false;
            return true;
        }
        return false;
    }

private:
    bool refusedByLength(const QKeyEvent* ke) {
        const QString text = textOf(field_);
        // An overfull box is dealt with before asking what the key adds, so Backspace is lost too.
        // With limit 30 and 34 characters pasted, the next character key only cuts the text to 30.
        if (text.size() > limit) {
            Messages::information(message);
            setTextOf(field_, text.left(limit));
            return true;
        }
        qsizetype added = 0;
        // Enter adds a character only in a multi-line box without an Enter action; with one, the
        // key never reaches the text.
        if (typesText(ke))
            added = ke->text().size();
        else if (isEnterKey(ke) && !enter && isMultiLine(field_))
            added = 1;
        if (added == 0)
            return false;
        // The typed text replaces the selection. With limit 30 and a full box, one letter gives 30
        // - 0 + 1 = 31 and is refused; with 4 characters selected it gives 27 and passes.
        if (text.size() - selectedLength(field_) + added > limit) {
            Messages::information(message);
            return true;
        }
        return false;
    }

    QWidget* field_;
    bool resending_ = false;
};

// Searches direct children only, so that a filter on a widget inside this one is not taken for its
// own.
FieldKeysFilter* filterOf(QWidget* w) {
    if (auto* f = w->findChild<FieldKeysFilter*>(filterName, Qt::FindDirectChildrenOnly))
        return f;
    return new FieldKeysFilter(w);
}

bool hasEnterAction(QWidget* w) {
    auto* f = w->findChild<FieldKeysFilter*>(filterName, Qt::FindDirectChildrenOnly);
    return f && f->enter;
}

// Visibility is asked relative to the window, so a field counts as visible before the window is
// shown, but not when it or a container around it is hidden. Null, as from a destroyed widget, is
// refused.
bool canTakeFocus(QWidget* w) {
    return w && w->isEnabled() && w->isVisibleTo(w->window()) && w->focusPolicy() != Qt::NoFocus;
}

// Check boxes and radio buttons are left out, so in an Enter order they pass the focus on like
// fields.
bool isPressable(QWidget* w) {
    return qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
}

} // namespace

void setLengthRule(QWidget* box, int limit, const QString& message) {
    auto* f = filterOf(box);
    f->limit = limit;
    f->message = message;
}

// An empty action takes the rule away, and Enter reaches the field again.
void setEnterAction(QWidget* field, std::function<void()> action) {
    filterOf(field)->enter = std::move(action);
}

namespace {
// Enter moves the focus as Tab does: the window shows where it went (the
// focus ring on a button that Enter would now press).
void focusByKeyboard(QWidget* w) {
    w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    w->setFocus(Qt::OtherFocusReason);
}
} // namespace

void moveOnEnter(QWidget* from, QWidget* to) {
    QPointer<QWidget> target(to);
    setEnterAction(from, [target] {
        if (target)
            focusByKeyboard(target);
    });
}

void setEnterOrder(const std::vector<QWidget*>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
        QWidget* w = order[i];
        if (isPressable(w)) {
            pressOnEnter(static_cast<QAbstractButton*>(w));
            continue;
        }
        // The followers are tested when Enter is pressed, not here, so later enabling or hiding
        // counts. In the order A, B, C with B disabled, Enter in A goes to C; if none can take the
        // focus, it stays and the key is still swallowed.
        std::vector<QPointer<QWidget>> rest(order.begin() + qsizetype(i) + 1, order.end());
        setEnterAction(w, [rest] {
            for (const auto& next : rest) {
                if (canTakeFocus(next)) {
                    focusByKeyboard(next);
                    return;
                }
            }
        });
    }
}

void setEnterOrder(std::initializer_list<QWidget*> order) {
    setEnterOrder(std::vector<QWidget*>(order));
}

void setUpperCaseTyping(QWidget* box) {
    filterOf(box)->upper = true;
}

void pressOnEnter(QAbstractButton* button) {
    QPointer<QAbstractButton> b(button);
    setEnterAction(button, [b] {
        if (b && b->isEnabled())
            b->click();
    });
}

// A button that already has an Enter action keeps it. Buttons added to root after this call are
// not covered.
void pressOnEnterAll(QWidget* root) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (isPressable(b) && !hasEnterAction(b))
            pressOnEnter(b);
}

} // namespace dalvoria::ui

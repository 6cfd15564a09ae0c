/*
 * Checks what was typed in a line edit when the focus leaves it, and reads numbers the way people
 * write amounts. An event filter owned by the box runs the check; runLeaveCheck runs the same one
 * on request. The text is parsed by numericValue, tested against the allowed range, and then
 * either accepted, rewritten as money where asked, or refused with a message and the configured
 * treatment of the box. A flag keeps a check from starting inside itself.
 */
#include "LeaveCheck.h"

#include "Messages.h"
#include "data/Money.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace dalvoria::ui {

namespace {

// The filter class has no Q_OBJECT, so findChild relies on this name to pick it out among the
// box's children.
constexpr char filterName[] = "dalvoria_leavecheck";

QString stripped(QString t, const QString& what) {
    if (!what.isEmpty() && t.startsWith(what))
        t = t.mid(what.size()).trimmed();
    return t;
}

class LeaveCheckFilter : public QObject {
public:
    LeaveCheckFilter(QLineEdit* box, LeaveCheck check)
        : QObject(box), box_(box), check_(std::move(check)) {
        setObjectName(filterName);
        box->installEventFilter(this);
    }

    void setCheck(LeaveCheck c) { check_ = std::move(c); }

    bool run() {
        // The message box or the focus change in refuse() can make the box lose focus again; that
        // nested call passes without a second message.
        if (running_)
            return true;
        running_ = true;
        const bool ok = apply();
        running_ = false;
        // Runs after a refusal too, and after running_ is cleared, so it sees the box's final text
        // and may start a check itself.
        if (check_.thenFn())
            check_.thenFn()();
        return ok;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == box_ && e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Only leaving for another field of the window counts; a message
            // box, a menu or another program taking the focus does not.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                run();
        }
        // The event is only observed; the line edit still gets it and does its own focus handling.
        return false;
    }

private:
    QString zeroText() const {
        return check_.moneyFormat() ? data::Money().toString() : QStringLiteral("0");
    }

    bool apply() {
        const QString text = box_->text();
        // Blank text is accepted under every setting; at most it is replaced by a zero.
        if (text.trimmed().isEmpty()) {
            if (check_.empty() == LeaveCheck::Empty::BecomesZero)
                box_->setText(zeroText());
            return true;
        }
        const auto value = numericValue(text);
        if (value && !inRange(*value, check_.range()))
            return refuse(check_.rangeInvalid(), check_.rangeMessage());
        if (value) {
            if (check_.moneyFormat()) {
                const auto m = data::Money::parse(text);
                // The typed text is parsed as money first; the double serves only for forms that
                // numericValue reads and Money::parse does not.
                box_->setText((m ? *m : data::Money::fromDouble(*value)).toString());
            }
            return true;
        }
        return refuse(check_.invalid(), check_.message());
    }

    bool refuse(LeaveCheck::Invalid invalid, const QString& message) {
        // Without a message there is no refusal: the text stays as typed and the check passes.
        if (message.isEmpty())
            return true;
        Messages::information(message);
        switch (invalid) {
        case LeaveCheck::Invalid::KeepsText:
            break;
        case LeaveCheck::Invalid::BecomesZero:
            box_->setText("0");
            break;
        case LeaveCheck::Invalid::BecomesZeroAndKeepsFocus:
            box_->setText("0");
            box_->setFocus(Qt::OtherFocusReason);
            break;
        case LeaveCheck::Invalid::KeepsTextAndFocus:
            box_->setFocus(Qt::OtherFocusReason);
            break;
        }
        return false;
    }

    QLineEdit* box_;
    LeaveCheck check_;
    bool running_ = false;
};

} // namespace

std::optional<double> numericValue(const QString& input) {
    const QLocale loc = data::Money::displayLocale();
    QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    // Accounting style: "(3.25)" reads as -3.25. The sign is kept in negative, so a second minus,
    // as in "(-3.25)", is turned down below.
    if (t.startsWith('(') && t.endsWith(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    const QString minus = loc.negativeSign();
    const QString plus = loc.positiveSign();
    auto takeSign = [&] {
        if (t.startsWith(minus) || t.startsWith('-')) {
            if (negative)
                return false;
            negative = true;
            t = t.mid(1).trimmed();
        } else if (t.startsWith(plus) || t.startsWith('+')) {
            t = t.mid(1).trimmed();
        }
        return true;
    };
    if (!takeSign())
        return std::nullopt;
    const QString symbol = loc.currencySymbol();
    const QString before = t;
    t = stripped(t, symbol);
    // The dollar sign is accepted as well where the locale uses another symbol, but only if that
    // symbol was not found in front.
    if (t == before && symbol != "$")
        t = stripped(t, "$");
    // A sign may stand on either side of the symbol: "-$3.25" and "$-3.25" both give -3.25, while
    // "-$-3.25" has two minuses and is no number.
    if (t != before && !takeSign()) // "$-3.25"
        return std::nullopt;
    // Taken off before the trailing minus is looked for, so a minus between the number and the
    // symbol is found too.
    if (t.endsWith(symbol) && !symbol.isEmpty()) // locales that put the symbol last
        t = t.left(t.size() - symbol.size()).trimmed();
    if (t.endsWith(minus) || t.endsWith('-')) { // "3.25-"
        if (negative)
            return std::nullopt;
        negative = true;
        t.chop(1);
    }
    if (t.isEmpty() || !(t[0].isDigit() || t[0] == loc.decimalPoint()[0]))
        return std::nullopt;
    bool ok = false;
    double v = loc.toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

bool inRange(double value, LeaveCheck::Range range) {
    switch (range) {
    case LeaveCheck::Range::Any:
        return true;
    case LeaveCheck::Range::NotNegative:
        return value >= 0;
    case LeaveCheck::Range::WholeNotNegative:
        // 3 equals its floor and passes; 2.5 has the floor 2 and fails.
        return value >= 0 && std::floor(value) == value;
    }
    return true;
}

bool isNumeric(const QString& text) {
    return numericValue(text).has_value();
}

void setLeaveCheck(QLineEdit* box, LeaveCheck check) {
    // A box has one filter at most; setting a check again replaces the old one, so leaving the box
    // never brings two messages.
    if (auto* f = box->findChild<LeaveCheckFilter*>(filterName, Qt::FindDirectChildrenOnly))
        f->setCheck(std::move(check));
    else
        new LeaveCheckFilter(box, std::move(check));
}

bool runLeaveCheck(QLineEdit* box) {
    auto* f = box->findChild<LeaveCheckFilter*>(filterName, Qt::FindDirectChildrenOnly);
    // A box without a check counts as passed.
    return f ? f->run() : true;
}

} // namespace dalvoria::ui

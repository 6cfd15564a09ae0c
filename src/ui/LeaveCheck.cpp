/*
 * Checks a line edit's text when the focus leaves it for another field, then formats, zeroes or
 * refuses it as the box's LeaveCheck says. The rule sits in an event filter that is a child of the
 * box, so it is destroyed with the box. Leaving the field and runLeaveCheck() both go through
 * run(), which applies the rule and then calls the follow-up function.
 */
#include "LeaveCheck.h"

#include "Messages.h"
#include "data/Money.h"
#include "domain/Values.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <cmath>

namespace dalvoria::ui {

namespace {

// The filter class has no Q_OBJECT, so findChild() cannot tell it from other QObject children by
// type; this name is what makes the match right.
constexpr char filterName[] = "dalvoria_leavecheck";

class LeaveCheckFilter : public QObject {
public:
    LeaveCheckFilter(QLineEdit* box, LeaveCheck check)
        : QObject(box), box_(box), check_(std::move(check)) {
        setObjectName(filterName);
        box->installEventFilter(this);
    }

    void setCheck(LeaveCheck c) { check_ = std::move(c); }

    bool run() {
        // A focus change caused by the check itself, such as moving the focus back, can lead here
        // again; the nested call returns true without a second message or follow-up.
        if (running_)
            return true;
        running_ = true;
        const bool ok = apply();
        running_ = false;
        // Called after a refusal too, once the text has been replaced, so a total is computed from
        // what the box now holds.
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
        // False lets the box handle its own focus event as well.
        return false;
    }

private:
    QString zeroText() const {
        return check_.moneyFormat() ? data::Money().toString() : QStringLiteral("0");
    }

    bool apply() {
        const QString text = box_->text();
        // Blank text is settled here and accepted whatever the range, since the number tests come
        // later.
        if (text.trimmed().isEmpty()) {
            if (check_.empty() == LeaveCheck::Empty::BecomesZero)
                box_->setText(zeroText());
            else if (check_.empty() == LeaveCheck::Empty::BecomesPlainZero)
                box_->setText(QStringLiteral("0"));
            return true;
        }
        const auto value = numericValue(text);
        if (value && !inRange(*value, check_.range()))
            return refuse(check_.rangeInvalid(), check_.rangeMessage());
        if (value) {
            if (check_.moneyFormat()) {
                // A text that numericValue() reads but Money::parse() does not is still formatted,
                // from the double.
                const auto m = data::Money::parse(text);
                box_->setText((m ? *m : data::Money::fromDouble(*value)).toString());
            }
            return true;
        }
        return refuse(check_.invalid(), check_.message());
    }

    bool refuse(LeaveCheck::Invalid invalid, const QString& message) {
        // Without a message nothing is refused: the text stays and counts as accepted, even when
        // it is outside the range.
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

std::optional<double> numericValue(const QString& text) {
    return domain::numberOf(text);
}

bool inRange(double value, LeaveCheck::Range range) {
    switch (range) {
    case LeaveCheck::Range::Any:
        return true;
    case LeaveCheck::Range::NotNegative:
        return value >= 0;
    case LeaveCheck::Range::Whole:
        // 2.0 equals its truncation and passes, 2.5 is cut to 2 and fails; -3 passes, as the sign
        // is not tested.
        return value == std::trunc(value);
    case LeaveCheck::Range::WholeNotNegative:
        return domain::isCount(value); // what a pax field stores
    }
    return true;
}

bool isNumeric(const QString& text) {
    return numericValue(text).has_value();
}

void setLeaveCheck(QLineEdit* box, LeaveCheck check) {
    // Changing the rule in place keeps one filter per box; a second would check the same leave
    // twice.
    if (auto* f = box->findChild<LeaveCheckFilter*>(filterName, Qt::FindDirectChildrenOnly))
        f->setCheck(std::move(check));
    else
        new LeaveCheckFilter(box, std::move(check));
}

bool runLeaveCheck(QLineEdit* box) {
    auto* f = box->findChild<LeaveCheckFilter*>(filterName, Qt::FindDirectChildrenOnly);
    return f ? f->run() : true;
}

} // namespace dalvoria::ui

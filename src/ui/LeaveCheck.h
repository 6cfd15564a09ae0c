#pragma once

// Money and number checks that run when the user leaves a field (focus moves
// to another field of the same window; switching to a message box or another
// program does not count), written once for every window. Each window
// describes its field's rule with a LeaveCheck:
//
//   // Tour price: empty or 0 shows $0.00; anything else not numeric is refused.
//   setLeaveCheck(tPrice, LeaveCheck().currencyFormat().emptyBecomesZero().refuse(
//       LeaveCheck::Invalid::BecomesZeroAndKeepsFocus,
//       "Please enter a number here, or leave it blank (or a 0 is ok ) to continue"));
//   // Additional charge: empty is 0; junk is 0 after the message; then the total.
//   setLeaveCheck(tAcharge, LeaveCheck().emptyBecomesZero()
//                               .refuse(LeaveCheck::Invalid::BecomesZero, "You have entered ...")
//                               .then([this] { Calculate_Total(); }));
//
// "Numeric" means what the office types as an amount or a count, read by
// domain::numberOf (domain/Values.h), as the values stored are.

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace dalvoria::ui {

bool isNumeric(const QString& text);
// The value of a numeric text; nullopt otherwise.
std::optional<double> numericValue(const QString& text);

class LeaveCheck {
public:
    enum class Empty {
        Stays,            // an empty text is accepted as it is
        BecomesZero,      // an empty text becomes 0 ("$0.00" with the currency format)
        BecomesPlainZero, // an empty text becomes "0", unformatted even in a currency field
    };
    enum class Invalid {
        KeepsText,   // the message, then the text stays as typed and the focus moves on
        BecomesZero, // the message, then "0"; the focus moves on
        BecomesZeroAndKeepsFocus, // the message, then "0", and the focus goes back into the field
        KeepsTextAndFocus,        // the message; the text stays and the focus goes back
    };
    // The numbers a field takes: a count of passengers is whole, not
    // negative and fits the field (domain::isCount), an amount paid is not
    // negative.
    enum class Range {
        Any,
        NotNegative,
        Whole, // no fraction (a whole-number column); its size is the column's to check
        WholeNotNegative,
    };

    // Show a numeric text again in the locale's currency format ($45.00).
    LeaveCheck& currencyFormat() {
        moneyFormat_ = true;
        return *this;
    }
    LeaveCheck& emptyBecomesZero() {
        empty_ = Empty::BecomesZero;
        return *this;
    }
    // Fields whose emptied text shows as a plain "0" (a total, an agency's
    // rate), though an amount typed there is shown in currency format.
    LeaveCheck& emptyBecomesPlainZero() {
        empty_ = Empty::BecomesPlainZero;
        return *this;
    }
    // Check that the text is numeric: otherwise show message and do what
    // invalid says. Without refuse() a text that is not numeric is left as
    // it is, with no message.
    LeaveCheck& refuse(Invalid invalid, const QString& message) {
        invalid_ = invalid;
        message_ = message;
        return *this;
    }
    // A numeric text outside range is refused too: with message and invalid,
    // or, without a message of its own, as refuse() says.
    LeaveCheck& within(Range range, Invalid invalid = Invalid::KeepsText,
                       const QString& message = {}) {
        range_ = range;
        rangeInvalid_ = invalid;
        rangeMessage_ = message;
        return *this;
    }
    // Runs after the check, in every case (e.g. to recompute a total).
    LeaveCheck& then(std::function<void()> fn) {
        then_ = std::move(fn);
        return *this;
    }

    bool moneyFormat() const { return moneyFormat_; }
    Empty empty() const { return empty_; }
    Invalid invalid() const { return invalid_; }
    const QString& message() const { return message_; }
    const std::function<void()>& thenFn() const { return then_; }
    Range range() const { return range_; }
    Invalid rangeInvalid() const { return rangeMessage_.isEmpty() ? invalid_ : rangeInvalid_; }
    const QString& rangeMessage() const {
        return rangeMessage_.isEmpty() ? message_ : rangeMessage_;
    }

private:
    bool moneyFormat_ = false;
    Empty empty_ = Empty::Stays;
    Invalid invalid_ = Invalid::KeepsText;
    QString message_;
    Range range_ = Range::Any;
    Invalid rangeInvalid_ = Invalid::KeepsText;
    QString rangeMessage_;
    std::function<void()> then_;
};

// Whether a number lies in range.
bool inRange(double value, LeaveCheck::Range range);

// Installs the check on box, replacing an earlier one.
void setLeaveCheck(QLineEdit* box, LeaveCheck check);
// Runs the box's check now, as leaving it would. Returns false when the text
// was refused (not numeric, or outside the field's range).
bool runLeaveCheck(QLineEdit* box);

} // namespace dalvoria::ui

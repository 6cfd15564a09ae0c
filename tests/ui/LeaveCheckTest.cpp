/*
 * Checks how typed amounts are read as numbers and what a line edit does with its text when the
 * focus leaves it. One table of cases feeds numericValue and isNumeric; a second pairs a
 * LeaveCheck, built by the small factory functions, with typed text and the expected text, message
 * and focus. Each row of the second runs in a fresh window, where moving the focus to a second
 * field triggers the check and scripted messages record what the user would be told. A last test
 * activates another window instead, which must not trigger it.
 */
#include "ui/LeaveCheck.h"

#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace dalvoria::ui;
using Invalid = LeaveCheck::Invalid;

namespace {

struct NumericCase {
    const char* text;
    // Empty when the text must be refused; isNumeric has to agree with whether a value is present.
    std::optional<double> value;
};

class NumericTextTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericTextTest, readsAmountsAsTheOfficeTypesThem) {
    const NumericCase& c = GetParam();
    // Comparing doubles exactly works because the values in the table, such as 45.5 and -3.25, are
    // exact in binary.
    EXPECT_EQ(numericValue(c.text), c.value) << c.text;
    EXPECT_EQ(isNumeric(c.text), c.value.has_value()) << c.text;
}

// Parentheses negate, so "(12.00)" is -12, but they do not combine with a minus sign: "(-3)" is
// refused. The minus may stand on either side of the dollar sign, and a lone "$" is no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericTextTest,
    ::testing::Values(NumericCase{"45", 45.0}, NumericCase{" 7 ", 7.0}, NumericCase{"45.5", 45.5},
                      NumericCase{"$45.00", 45.0}, NumericCase{"1,234.50", 1234.5},
                      NumericCase{"$1,234.50", 1234.5}, NumericCase{"-3", -3.0},
                      NumericCase{"-$3.25", -3.25}, NumericCase{"$-3.25", -3.25},
                      NumericCase{"(12.00)", -12.0}, NumericCase{"($12.00)", -12.0},
                      NumericCase{".5", 0.5}, NumericCase{"+2", 2.0}, NumericCase{"", std::nullopt},
                      NumericCase{"abc", std::nullopt}, NumericCase{"two", std::nullopt},
                      NumericCase{"12abc", std::nullopt}, NumericCase{"$", std::nullopt},
                      NumericCase{"--3", std::nullopt}, NumericCase{"(-3)", std::nullopt},
                      NumericCase{"1.2.3", std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct LeaveCase {
    const char* what;
    LeaveCheck check;
    QString typed;
    QString after;
    bool message;
    // True where a refusal must hold the focus in the box instead of letting it go to the next
    // field.
    bool keepsFocus;
};

// The same string is handed to the checks and expected back, so the wording must come through
// unaltered.
const QString message = "Please enter a number here, or leave it blank (or a 0 is ok ) to continue";

// Junk turns into a bare "0" that skips the currency format, while empty text becomes "$0.00".
LeaveCheck moneyRefusing() {
    return LeaveCheck().currencyFormat().emptyBecomesZero().refuse(
        Invalid::BecomesZeroAndKeepsFocus, message);
}
// Without emptyBecomesZero an empty box stays empty and raises no message.
LeaveCheck numberRefusing() {
    return LeaveCheck().refuse(Invalid::BecomesZeroAndKeepsFocus, message);
}
// Zeroes junk as the two above do, but lets the focus move on.
LeaveCheck chargeZeroing() {
    return LeaveCheck().emptyBecomesZero().refuse(Invalid::BecomesZero, message);
}
// Junk is reported yet left for correction: "12x" stays "12x" and the focus still moves on.
LeaveCheck totalKeeping() {
    return LeaveCheck().currencyFormat().emptyBecomesZero().refuse(Invalid::KeepsText, message);
}
// With no refuse step, "abc" stays as typed and nothing is said.
LeaveCheck unchecked() {
    return LeaveCheck().currencyFormat().emptyBecomesZero();
}

class LeaveCheckTest : public ::testing::TestWithParam<LeaveCase> {
protected:
    void SetUp() override { resetUiState(); }
    void TearDown() override { discardAllWindows(); }
    // As a member it is in place before SetUp and outlasts TearDown, so messages are still caught
    // while the windows are discarded.
    ScopedScriptedMessages msgs;
};

TEST_P(LeaveCheckTest, leavingTheField) {
    const LeaveCase& c = GetParam();
    auto* w = new Window;
    auto* layout = new QVBoxLayout(w);
    auto* box = new QLineEdit;
    auto* next = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(next);
    int thenRuns = 0;
    // The parameter is const, so the check is copied before the counting callback is attached to
    // it.
    LeaveCheck check = c.check;
    setLeaveCheck(box, check.then([&] { ++thenRuns; }));
    ASSERT_TRUE(showAndActivate(w));
    box->setFocus();
    box->setText(c.typed);

    // The check runs during this focus change, which is why the results can be read straight
    // afterwards. The reason given is that of a user pressing Tab.
    next->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(box->text(), c.after) << c.what;
    EXPECT_EQ(msgs->texts(), c.message ? QStringList{message} : QStringList{}) << c.what;
    EXPECT_EQ(box->hasFocus(), c.keepsFocus) << c.what;
    // The follow-up runs once for refused text as well as for accepted text.
    EXPECT_EQ(thenRuns, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveCheckTest,
    ::testing::Values(
        LeaveCase{"money: an amount is shown in the currency format", moneyRefusing(), "1234.5",
                  "$1,234.50", false, false},
        LeaveCase{"money: empty becomes zero", moneyRefusing(), "", "$0.00", false, false},
        LeaveCase{"money: zero is shown as zero", moneyRefusing(), " 0 ", "$0.00", false, false},
        LeaveCase{"money: junk is refused and becomes an unformatted 0", moneyRefusing(), "abc",
                  "0", true, true},
        LeaveCase{"number: empty stays empty", numberRefusing(), "", "", false, false},
        LeaveCase{"number: a number is left as typed", numberRefusing(), "12", "12", false, false},
        LeaveCase{"number: words are refused", numberRefusing(), "two", "0", true, true},
        LeaveCase{"charge: empty becomes 0", chargeZeroing(), "", "0", false, false},
        LeaveCase{"charge: junk becomes 0 and the focus moves on", chargeZeroing(), "abc", "0",
                  true, false},
        LeaveCase{"total: junk stays as typed", totalKeeping(), "12x", "12x", true, false},
        LeaveCase{"total: an amount is formatted", totalKeeping(), "120", "$120.00", false, false},
        LeaveCase{"unchecked: junk stays without a message", unchecked(), "abc", "abc", false,
                  false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Activating another window also takes the focus from the box, but "two", which this check would
// refuse, must survive without a message. Otherwise looking something up elsewhere would zero a
// half-finished entry.
TEST(LeaveCheckSwitchTest, switchingToAnotherWindowIsNotLeavingTheField) {
    resetUiState();
    ScopedScriptedMessages msgs;
    auto* w = new Window;
    auto* layout = new QVBoxLayout(w);
    auto* box = new QLineEdit;
    layout->addWidget(box);
    setLeaveCheck(box, numberRefusing());
    ASSERT_TRUE(showAndActivate(w));
    box->setFocus();
    box->setText("two");
    auto* other = new QWidget;
    ASSERT_TRUE(showAndActivate(other));
    EXPECT_EQ(box->text(), "two");
    EXPECT_TRUE(msgs->texts().isEmpty());
    // A plain TEST has no TearDown, so the windows are dropped by hand while msgs is still alive.
    discardAllWindows();
}

} // namespace

/*
 * Checks how a masked date field turns keystrokes, pastes and stored dates into a shown text, a
 * validity and an optional date. A table of typed strings covers the mask and the choice of
 * century; separate tests cover showing, clearing, pasting and the flag that tells typing from
 * other changes. Tests that send keys first show and activate the field.
 */
#include "ui/MaskedDateEdit.h"

#include "ui/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

namespace {

// One row of the typing table. Rows that are not valid leave date as a null QDate, which is not
// compared: the test then expects date() to hold nothing.
struct TypedDate {
    const char* typed;
    int validity;
    QDate date;        // when valid
    const char* shown; // what the field shows after the typing
};

class MaskedDateTypingTest : public ::testing::TestWithParam<TypedDate> {
protected:
    void SetUp() override { resetUiState(); }
    void TearDown() override { discardAllWindows(); }
};

TEST_P(MaskedDateTypingTest, readsWhatWasTyped) {
    const TypedDate& c = GetParam();
    auto* field = new MaskedDateEdit;
    ASSERT_TRUE(showAndActivate(field));
    field->setFocus();
    // Typing has to begin at the first month place, so the cursor is put there without selecting.
    field->home(false);
    // "<" stands for Backspace.
    for (QChar k : QString(c.typed)) {
        if (k == '<')
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, QString(k));
    }
    EXPECT_EQ(field->isValidDate(), c.validity) << c.typed;
    EXPECT_EQ(field->displayText(), c.shown) << c.typed;
    if (c.validity == MaskedDateEdit::Valid)
        EXPECT_EQ(field->date(), c.date) << c.typed;
    else
        EXPECT_EQ(field->date(), std::nullopt) << c.typed;
}

// Two-digit years split between 29 and 30: 29 gives 2029, 30 gives 1930. Four digits are taken
// literally, so 01/01/1929 stays 1929. A third year digit leaves the year unfinished, so "1215202"
// is not valid although "121520" would be. Letters are dropped and typed slashes add no digits.
// Impossible dates such as 02/30 stay visible but yield no date.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedDateTypingTest,
    ::testing::Values(
        TypedDate{"", MaskedDateEdit::NoDigits, {}, "__/__/__"},
        TypedDate{"1215", MaskedDateEdit::NotValid, {}, "12/15/__"},
        TypedDate{"121598", MaskedDateEdit::Valid, QDate(1998, 12, 15), "12/15/98"},
        TypedDate{"12/15/98", MaskedDateEdit::Valid, QDate(1998, 12, 15), "12/15/98"},
        TypedDate{"011527", MaskedDateEdit::Valid, QDate(2027, 1, 15), "01/15/27"},
        TypedDate{"010129", MaskedDateEdit::Valid, QDate(2029, 1, 1), "01/01/29"},
        TypedDate{"010130", MaskedDateEdit::Valid, QDate(1930, 1, 1), "01/01/30"},
        TypedDate{"023026", MaskedDateEdit::NotValid, {}, "02/30/26"},
        TypedDate{"131526", MaskedDateEdit::NotValid, {}, "13/15/26"},
        TypedDate{"ab0704cd26", MaskedDateEdit::Valid, QDate(2026, 7, 4), "07/04/26"},
        TypedDate{"12/15/2026", MaskedDateEdit::Valid, QDate(2026, 12, 15), "12/15/2026"},
        TypedDate{"12152026", MaskedDateEdit::Valid, QDate(2026, 12, 15), "12/15/2026"},
        TypedDate{"01/01/1929", MaskedDateEdit::Valid, QDate(1929, 1, 1), "01/01/1929"},
        TypedDate{"1215202", MaskedDateEdit::NotValid, {}, "12/15/202_"},
        // Two places rubbed out of a four-digit year: two again.
        TypedDate{"12152026<<", MaskedDateEdit::Valid, QDate(2020, 12, 15), "12/15/20"},
        TypedDate{"12152026<7", MaskedDateEdit::Valid, QDate(2027, 12, 15), "12/15/2027"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The field is never shown here, since the calls set it directly without key events. After
// clearDate() the empty mask has two year places, and showing a date again must keep it that way.
TEST(MaskedDateEditTest, showsAStoredDateAsSixDigitsWithoutCountingAsTyped) {
    MaskedDateEdit field;
    field.showDate(QDate(1998, 12, 15));
    EXPECT_EQ(field.text(), "12/15/98");
    EXPECT_EQ(field.digits(), "121598");
    EXPECT_FALSE(field.typed());
    field.clearDate();
    EXPECT_EQ(field.isValidDate(), MaskedDateEdit::NoDigits);
    EXPECT_EQ(field.displayText(), "__/__/__");
    field.showDate(QDate(2027, 1, 15)); // no room kept for two more year digits
    EXPECT_EQ(field.displayText(), "01/15/27");
}

TEST(MaskedDateEditTest, aPastedDateKeepsItsFourDigitYear) {
    resetUiState();
    auto* field = new MaskedDateEdit;
    ASSERT_TRUE(showAndActivate(field));
    field->home(false);
    QApplication::clipboard()->setText("12/15/2026");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->date(), QDate(2026, 12, 15));
    QApplication::clipboard()->setText("121598");
    // The selection makes the second paste replace the first date. Its six digits carry no
    // slashes, and the year shrinks from four places back to two.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->displayText(), "12/15/98");
    discardAllWindows();
}

TEST(MaskedDateEditTest, typingSetsTheTypedFlagButMovingTheCursorDoesNot) {
    resetUiState();
    auto* field = new MaskedDateEdit;
    ASSERT_TRUE(showAndActivate(field));
    // The arrow key is tested before the digit, because once typed() is true it could no longer
    // show that moving the cursor leaves it alone.
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_FALSE(field->typed());
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_TRUE(field->typed());
    discardAllWindows();
}

} // namespace

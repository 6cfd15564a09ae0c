/*
 * Checks a masked date field by sending it key strokes and by setting dates from code. The typed
 * cases compare the reported validity and the resulting date; the other tests read the shown text
 * and the flag that separates typing from a stored date being shown. Tests that send keys first
 * show the field as an active window.
 */
#include "ui/MaskedDateEdit.h"

#include "ui/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

namespace {

struct TypedDate {
    const char* typed;
    // Tells a field without digits from one whose digits form no date.
    int validity;
    QDate date; // when valid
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
    // Puts the cursor at the start without selecting, so the digits fill the mask from the month
    // on.
    field->home(false);
    QTest::keyClicks(field, c.typed);
    EXPECT_EQ(field->isValidDate(), c.validity) << c.typed;
    if (c.validity == MaskedDateEdit::Valid)
        EXPECT_EQ(field->date(), c.date) << c.typed;
    else
        EXPECT_EQ(field->date(), std::nullopt) << c.typed;
}

// Two-digit years turn at 30: "010129" gives 2029 and "010130" gives 1930, while four digits are
// taken as they stand, so "01/01/1929" is 1929. Seven digits leave the year unfinished. Letters
// are dropped: "ab0704cd26" reads as 070426.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedDateTypingTest,
    ::testing::Values(TypedDate{"", MaskedDateEdit::NoDigits, {}},
                      TypedDate{"1215", MaskedDateEdit::NotValid, {}},
                      TypedDate{"121598", MaskedDateEdit::Valid, QDate(1998, 12, 15)},
                      TypedDate{"12/15/98", MaskedDateEdit::Valid, QDate(1998, 12, 15)},
                      TypedDate{"010129", MaskedDateEdit::Valid, QDate(2029, 1, 1)},
                      TypedDate{"010130", MaskedDateEdit::Valid, QDate(1930, 1, 1)},
                      TypedDate{"023026", MaskedDateEdit::NotValid, {}},
                      TypedDate{"131526", MaskedDateEdit::NotValid, {}},
                      TypedDate{"ab0704cd26", MaskedDateEdit::Valid, QDate(2026, 7, 4)},
                      TypedDate{"12/15/2026", MaskedDateEdit::Valid, QDate(2026, 12, 15)},
                      TypedDate{"12152026", MaskedDateEdit::Valid, QDate(2026, 12, 15)},
                      TypedDate{"01/01/1929", MaskedDateEdit::Valid, QDate(1929, 1, 1)},
                      TypedDate{"1215202", MaskedDateEdit::NotValid, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MaskedDateEditTest, showsAStoredDateAsSixDigitsWithoutCountingAsTyped) {
    MaskedDateEdit field;
    field.showDate(QDate(1998, 12, 15));
    EXPECT_EQ(field.text(), "12/15/98");
    EXPECT_EQ(field.digits(), "121598");
    EXPECT_FALSE(field.typed());
    field.clearDate();
    EXPECT_EQ(field.isValidDate(), MaskedDateEdit::NoDigits);
    // The mask keeps room for a four-digit year, although a stored date shows only two.
    EXPECT_EQ(field.displayText(), "__/__/____");
}

TEST(MaskedDateEditTest, typingSetsTheTypedFlagButMovingTheCursorDoesNot) {
    resetUiState();
    auto* field = new MaskedDateEdit;
    ASSERT_TRUE(showAndActivate(field));
    // An arrow key leaves the text alone, so the flag stays off until the digit arrives.
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_FALSE(field->typed());
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_TRUE(field->typed());
    discardAllWindows();
}

} // namespace

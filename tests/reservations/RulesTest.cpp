// The reservation window's small rules, without widgets: masked dates and
// the two readers of the entry settings (money totals and the commission
// rule are domain rules: tests/domain).

#include "QtPrinters.h"
#include "reservations/DateEntry.h"
#include "reservations/EntrySettings.h"

#include <gtest/gtest.h>

namespace dalvoria::reservations {
namespace {

// date counts only where DateValid is expected; the other cases leave it as an invalid QDate that
// is not compared.
struct DateCase {
    const char* shown;
    int expected;
    QDate date;
};

class IsValidDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsValidDateTest, readsTheMaskAsMonthDayYear) {
    const DateCase& c = GetParam();
    EXPECT_EQ(IsValidDate(c.shown, 6), c.expected) << c.shown;
    const auto d = maskedDate(c.shown);
    // The two functions must agree: maskedDate gives a date exactly when IsValidDate answers
    // DateValid, and nothing for an empty mask as well as for a wrong date.
    EXPECT_EQ(d.has_value(), c.expected == DateValid) << c.shown;
    if (d) {
        EXPECT_EQ(*d, c.date) << c.shown;
    }
}

// The cases sit on the edges. Year 29 is 2029, 30 is 1930 and 00 is 2000. February 29 exists in
// 2000 but not in 2001 or 2100, as a century needs to be divisible by 400. The year 0226 is
// refused although it has four digits.
INSTANTIATE_TEST_SUITE_P(
    MaskedDates, IsValidDateTest,
    ::testing::Values(DateCase{"__/__/__", DateEmpty, {}}, DateCase{"//", DateEmpty, {}},
                      DateCase{"12/1_/__", DateInvalid, {}}, DateCase{"12/15/9_", DateInvalid, {}},
                      DateCase{"02/30/99", DateInvalid, {}}, DateCase{"13/01/99", DateInvalid, {}},
                      DateCase{"00/10/99", DateInvalid, {}}, DateCase{"02/29/01", DateInvalid, {}},
                      DateCase{"12/15/98", DateValid, QDate(1998, 12, 15)},
                      DateCase{"06/15/29", DateValid, QDate(2029, 6, 15)},
                      DateCase{"06/15/30", DateValid, QDate(1930, 6, 15)},
                      DateCase{"01/01/00", DateValid, QDate(2000, 1, 1)},
                      DateCase{"02/29/00", DateValid, QDate(2000, 2, 29)},
                      DateCase{"12/31/99", DateValid, QDate(1999, 12, 31)},
                      DateCase{"12/15/2026", DateValid, QDate(2026, 12, 15)},
                      DateCase{"06/15/1929", DateValid, QDate(1929, 6, 15)},
                      DateCase{"02/29/2100", DateInvalid, {}},
                      DateCase{"12/15/202_", DateInvalid, {}},
                      DateCase{"12/15/0226", DateInvalid, {}}));

TEST(EntrySettingsTest, theTwoReadersTreatOtherCharactersOppositely) {
    // Positions count from 1: "x" is at 5, "d" at 13 and "z" at 14. Only "d" disables and only "e"
    // shows as enabled, so for "x" and "z" both readers say false, as they do for 0 and 15 outside
    // the text.
    const QString s = "eeeexeeeeeeedz";
    struct Case {
        int position;
        bool disabledForEntry;
        bool shownEnabled;
    } cases[] = {
        {1, false, true},   {5, false, false},  {13, true, false},
        {14, false, false}, {15, false, false}, {0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDisabledForEntry(s, c.position), c.disabledForEntry) << c.position;
        EXPECT_EQ(isShownEnabled(s, c.position), c.shownEnabled) << c.position;
    }
    // A shorter value: missing positions leave the field enabled but show as disabled.
    EXPECT_FALSE(isDisabledForEntry("ddd", 4));
    EXPECT_FALSE(isShownEnabled("eee", 4));
}

TEST(EntrySettingsTest, choicesReplaceInPlaceKeepTheRestAndPadShortValues) {
    std::array<bool, settingCount> on{};
    on.fill(true);
    // The array counts from 0 and the text from 1, so index 4 is position 5.
    on[4] = false;  // position 5
    on[11] = false; // position 12
    EXPECT_EQ(withChoices("eeeexeeeeeeeee", on), "eeeedeeeeeedee");
    EXPECT_EQ(withChoices("", on), "eeeedeeeeeedee");
    EXPECT_EQ(withChoices("ddd", on), "eeeedeeeeeedee");
    // Only the first 14 characters are replaced; the 15th, a "d", and the "XY" after it stay as
    // they were.
    EXPECT_EQ(withChoices("dddddddddddddddXY", on), "eeeedeeeeeedeedXY");
}

} // namespace
} // namespace dalvoria::reservations

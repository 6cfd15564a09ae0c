// The reservation window's small rules, without widgets: masked dates, the
// two readers of the entry settings, money totals and the commission rule.

#include "QtPrinters.h"
#include "reservations/Charges.h"
#include "reservations/Commission.h"
#include "reservations/DateEntry.h"
#include "reservations/EntrySettings.h"

#include <gtest/gtest.h>

namespace dalvoria::reservations {
namespace {

using data::Money;

// The date matters only where expected is DateValid. The other rows leave it as an invalid QDate,
// and the test does not compare it.
struct DateCase {
    const char* shown;
    int expected;
    QDate date;
};

class IsValidDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsValidDateTest, readsTheMaskAsMonthDayYear) {
    const DateCase& c = GetParam();
    EXPECT_EQ(IsValidDate(c.shown, 6), c.expected) << c.shown;
    // Two functions read the same mask and have to agree: maskedDate gives a date exactly when
    // IsValidDate reports DateValid. Empty and invalid masks both give no value.
    const auto d = maskedDate(c.shown);
    EXPECT_EQ(d.has_value(), c.expected == DateValid) << c.shown;
    if (d) {
        EXPECT_EQ(*d, c.date) << c.shown;
    }
}

// Underscores are places not filled in. A blank mask is empty, not invalid, but a single digit
// makes it an attempt at a date. 02/29/00 is valid because 2000 was a leap year; 02/29/2100 is
// not, since 2100 is not divisible by 400. A year of 29 gives 2029 and 30 gives 1930, while 0226
// is refused although it has four digits.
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
    // Positions count from 1: x is at 5, d at 13 and z at 14, and the remaining places hold e.
    // Positions 0 and 15 lie outside the string.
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
        // One reader answers true for d and the other for e, so neither is the opposite of the
        // other: x, z and positions outside the string give false from both.
        EXPECT_EQ(isDisabledForEntry(s, c.position), c.disabledForEntry) << c.position;
        EXPECT_EQ(isShownEnabled(s, c.position), c.shownEnabled) << c.position;
    }
    // A shorter value: missing positions leave the field enabled but show as disabled.
    EXPECT_FALSE(isDisabledForEntry("ddd", 4));
    EXPECT_FALSE(isShownEnabled("eee", 4));
}

TEST(EntrySettingsTest, choicesReplaceInPlaceKeepTheRestAndPadShortValues) {
    // The array counts from 0 and the string from 1, so on[4] is position 5.
    std::array<bool, settingCount> on{};
    on.fill(true);
    on[4] = false;  // position 5
    on[11] = false; // position 12
    // The choices overwrite whatever was there: the x at position 5 becomes d.
    EXPECT_EQ(withChoices("eeeexeeeeeeeee", on), "eeeedeeeeeedee");
    EXPECT_EQ(withChoices("", on), "eeeedeeeeeedee");
    EXPECT_EQ(withChoices("ddd", on), "eeeedeeeeeedee");
    // The choices cover fourteen positions. The fifteenth d and the XY after it lie beyond them
    // and are kept.
    EXPECT_EQ(withChoices("dddddddddddddddXY", on), "eeeedeeeeeedeedXY");
}

TEST(ChargesTest, reservationTotalAddsLinesAndANumericChargeExactly) {
    // The charge is text: "$1,234.50" is read with its sign and comma, while an empty or lettered
    // charge adds nothing. In the first case 45.00 + 67.50 + 10.00 makes 122.50. A raw value
    // counts ten-thousandths, so 12345 is 1.2345 and shows as $1.23.
    struct Case {
        std::vector<Money> lines;
        const char* charge;
        const char* shown;
    } cases[] = {
        {{Money::fromCents(4500), Money::fromCents(6750)}, "10", "$122.50"},
        {{}, "15", "$15.00"},
        {{Money::fromCents(13500)}, "", "$135.00"},
        {{Money::fromCents(13500)}, "abc", "$135.00"},
        {{Money::fromCents(10), Money::fromCents(20)}, "$0.00", "$0.30"},
        {{Money::fromRaw(12345)}, "", "$1.23"},
        {{Money::fromCents(100000)}, "$1,234.50", "$2,234.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reservationTotal(c.lines, c.charge).toString(), c.shown) << c.charge;
    // Ten thousand dimes are a thousand dollars exactly.
    std::vector<Money> dimes(10000, Money::fromCents(10));
    // Compared as Money and not as text, so rounding for display cannot hide a small drift in the
    // sum.
    EXPECT_EQ(reservationTotal(dimes, ""), Money::fromUnits(1000));
}

TEST(ChargesTest, lineTotalIsPriceTimesPaxOrNothingForLetters) {
    // No value and zero are different results: a pax of 0 gives a real total of zero, while a
    // price or pax that is no number gives nullopt. A fractional pax is accepted, as 10.00 x 2.5 =
    // 25.00.
    struct Case {
        const char* price;
        const char* pax;
        std::optional<Money> total;
    } cases[] = {
        {"$45.00", "3", Money::fromCents(13500)},
        {"45", "0", Money()},
        {"$33.33", "3", Money::fromCents(9999)},
        {"$10.00", "2.5", Money::fromCents(2500)},
        {"$45.00", "two", std::nullopt},
        {"abc", "3", std::nullopt},
        {"", "3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineTotal(c.price, c.pax), c.total) << c.price << " x " << c.pax;
}

TEST(CommissionTest, followsTheAgencysTypeExactly) {
    // An invalid QVariant, used for a value that is not set. It differs from the empty string,
    // which has a case of its own below.
    const QVariant never;
    // "Flat rate" multiplies the rate by the pax and ignores the total: 5.00 x 3 = 15.00 although
    // the total is 99. An empty type earns nothing. The other types, even "flat rate" in small
    // letters or one not set, take the percentage of the total. A missing rate or percentage gives
    // zero.
    struct Case {
        const char* what;
        QVariant type;
        QVariant pct;
        QVariant rate;
        double pax;
        Money total;
        Money expected;
    } cases[] = {
        {"flat 5.00 x 3", "Flat rate", 10.0, QVariant::fromValue(Money::fromUnits(5)), 3,
         Money::fromUnits(99), Money::fromUnits(15)},
        {"flat without a rate", "Flat rate", 10.0, never, 3, Money::fromUnits(99), Money()},
        {"10 % of 67.50", "Percentage", 10.0, never, 2, Money::fromCents(6750),
         Money::fromRaw(67500)},
        {"15 % of 33.33 keeps four decimals", "Percentage", 15.0, never, 1, Money::fromCents(3333),
         Money::fromRaw(49995)},
        {"empty type", QString(""), 10.0, QVariant::fromValue(Money::fromUnits(5)), 3,
         Money::fromUnits(100), Money()},
        {"type never set takes the percentage", never, 10.0, never, 3, Money::fromUnits(100),
         Money::fromUnits(10)},
        {"other letter case takes the percentage", "flat rate", 10.0,
         QVariant::fromValue(Money::fromUnits(5)), 3, Money::fromUnits(120), Money::fromUnits(12)},
        {"percentage without a pct", "Percentage", never, never, 3, Money::fromUnits(120), Money()},
        {"typed-over total drives the percentage", "Percentage", 10.0, never, 3,
         Money::fromUnits(120), Money::fromUnits(12)},
        {"unknown type takes the percentage", "Net", 12.5, never, 1, Money::fromUnits(80),
         Money::fromUnits(10)},
    };
    // Raw values are compared to keep all four decimals: 15 % of 33.33 is 4.9995, raw 49995, which
    // a display in cents would round.
    for (const Case& c : cases)
        EXPECT_EQ(lineCommission({c.type, c.pct, c.rate}, c.pax, c.total).raw(), c.expected.raw())
            << c.what;
}

} // namespace
} // namespace dalvoria::reservations

/*
 * Pins down how text becomes money, dates and times of day, and how those are shown again. Money
 * is held as whole ten-thousandths of a unit, so 45.00 is 450000, and the arithmetic tests compare
 * exact integers or exact text. Dates and times run as tables of text and expected value, where a
 * default QDate or QTime marks text that must be refused. The locale is always named, so the
 * machine's own settings do not decide a result.
 */
#include "QtPrinters.h"
#include "ReadCases.h"
#include "data/DateText.h"
#include "data/Money.h"

#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::expectReads;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);

struct MoneyCase {
    const char* text;
    // No value means the text must be refused, which is not the same as zero: "0.00004" reads as
    // 0, while "" and "$" read as nothing.
    std::optional<std::int64_t> raw;
};

class MoneyParse : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyParse, readsLocaleTextExactly) {
    const auto& c = GetParam();
    const auto m = Money::parse(QString::fromUtf8(c.text), us);
    // An ASSERT, because the test must stop here on a mismatch: with a value expected but none
    // read, the m-> below would dereference an empty optional.
    ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.text;
    if (c.raw) {
        EXPECT_EQ(m->raw(), *c.raw) << c.text;
    }
}

// The fifth decimal rounds the stored value: 0.00005 is half a ten-thousandth and becomes 1,
// 0.00004 becomes 0. Parentheses read as a minus sign, and a text with anything left over, such as
// "12a", is refused whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyParse,
    ::testing::Values(MoneyCase{"45", 450000}, MoneyCase{"45.5", 455000},
                      MoneyCase{"$45.00", 450000}, MoneyCase{"$1,234.56", 12345600},
                      MoneyCase{" 7 ", 70000}, MoneyCase{"-$3.25", -32500},
                      MoneyCase{"($12.00)", -120000}, MoneyCase{".05", 500},
                      MoneyCase{"4.9995", 49995}, MoneyCase{"0.00005", 1}, MoneyCase{"0.00004", 0},
                      MoneyCase{"", std::nullopt}, MoneyCase{"abc", std::nullopt},
                      MoneyCase{"12a", std::nullopt}, MoneyCase{"1.2.3", std::nullopt},
                      MoneyCase{"$", std::nullopt}, MoneyCase{",5", std::nullopt}));

TEST(Money, showsInLocaleCurrencyFormat) {
    EXPECT_EQ(Money::fromUnits(45).toString(us), "$45.00");
    EXPECT_EQ(Money::fromRaw(12345600).toString(us), "$1,234.56");
    EXPECT_EQ(Money::fromRaw(-32500).toString(us), "($3.25)"); // the locale's own negative form
    // 4.9995 is 499.95 cents, so showing two decimals rounds it up to 500 cents.
    EXPECT_EQ(Money::fromRaw(49995).toString(us), "$5.00");
    EXPECT_EQ(Money::fromRaw(0).toString(us), "$0.00");
    EXPECT_EQ(Money::fromRaw(-49).toString(us), "$0.00");   // under half a cent
    EXPECT_EQ(Money::fromRaw(-50).toString(us), "($0.01)"); // half a cent away from zero
    EXPECT_EQ(Money::fromRaw(50).toString(us), "$0.01");
    EXPECT_EQ(Money::fromRaw(12345678900000).toString(us), "$1,234,567,890.00");
    EXPECT_EQ(Money::fromRaw(-12345678905000).toString(us), "($1,234,567,890.50)");
}

// Shown from the amount's integer ten-thousandths, the text is the one the
// locale's currency format gives the amount in cents, for each locale a
// user may run the program in.
TEST(Money, showsWhatTheLocaleCurrencyFormatShows) {
    // The small values sit on both sides of half a cent (49 and 50) and at one and a half cents
    // (150), with each sign; the large ones bring in the locales' digit grouping.
    const std::int64_t amounts[] = {0,
                                    1,
                                    49,
                                    50,
                                    -49,
                                    -50,
                                    5000,
                                    -5000,
                                    12345600,
                                    -12345600,
                                    99999999,
                                    1234567890000,
                                    -1234567890000,
                                    9999999999999,
                                    10000,
                                    -10000,
                                    150,
                                    -150};
    for (const QLocale& locale :
         {us, QLocale(QLocale::English, QLocale::UnitedKingdom),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
          QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::Japanese, QLocale::Japan),
          QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Hindi, QLocale::India),
          QLocale::c()}) {
        for (std::int64_t raw : amounts) {
            const Money m = Money::fromRaw(raw);
            // After rounding, raw is a multiple of 100, so the integer division loses nothing and
            // the double holds the whole cents exactly; 150 gives 200 and then 2 cents.
            const double cents = double(m.roundedToCents().raw() / 100);
            EXPECT_EQ(m.toString(locale),
                      locale.toCurrencyString(cents / 100.0, locale.currencySymbol(), 2))
                << locale.name().toStdString() << " " << raw;
        }
    }
}

TEST(Money, sumsHaveNoDrift) {
    Money sum;
    // 0.10 has no exact binary form, so a sum kept in floating point would drift; here each step
    // adds exactly 1000, and 1000 steps give 1000000.
    for (int i = 0; i < 1000; ++i)
        sum += *Money::parse("0.10", us);
    EXPECT_EQ(sum, Money::fromUnits(100));
}

// The result is rounded to a whole ten-thousandth, not to a cent: 15 % of 33.33 stays 4.9995, and
// 33.3333 % of 10 raw is 3.33, kept as 3.
TEST(Money, percentKeepsFourDecimals) {
    struct Case {
        std::int64_t raw;
        double pct;
        std::int64_t expected;
    } cases[] = {
        {333300, 15, 49995}, {1000000, 12.5, 125000}, {10, 33.3333, 3}, {-333300, 15, -49995}};
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).percentOf(c.pct).raw(), c.expected)
            << c.raw << " " << c.pct;
}

TEST(Money, plainTextAndRounding) {
    EXPECT_EQ(Money::fromRaw(49995).toPlainString(4), "4.9995");
    EXPECT_EQ(Money::fromRaw(49995).toPlainString(2), "5.00");
    // -4.9949 is -499.49 cents, less than half a cent past -499, so it rounds to -49900.
    EXPECT_EQ(Money::fromRaw(-49949).roundedToCents().raw(), -49900);
}

// Two-digit years up to 29 fall in the 2000s and from 30 in the 1900s, while four digits are taken
// as written. Days that do not exist, such as 02/29/25, and one-digit years are refused, not
// adjusted.
TEST(DateText, readsMonthDayYearWithTheCenturyRule) {
    expectReads<QDate>(
        {
            {"12/15/26", QDate(2026, 12, 15)},
            {"01/01/00", QDate(2000, 1, 1)},
            {"12/31/29", QDate(2029, 12, 31)},
            {"01/01/30", QDate(1930, 1, 1)},
            {"06/30/99", QDate(1999, 6, 30)},
            {"121526", QDate(2026, 12, 15)},
            {"2/29/2024", QDate(2024, 2, 29)},
            {"1/5/26", QDate(2026, 1, 5)},
            {"02/29/25", QDate()},
            {"13/01/26", QDate()},
            {"00/10/26", QDate()},
            {"12/1", QDate()},
            {"", QDate()},
            {"ab/cd/ef", QDate()},
            {"12/15/2", QDate()},
        },
        [](const QString& text) { return parseUsDate(text); });
}

TEST(DateText, writesTheShownForms) {
    const QDate d(2026, 1, 5);
    EXPECT_EQ(toMaskDigits(d), "010526");
    EXPECT_EQ(toMmDdYy(d), "01/05/26");
    EXPECT_EQ(toShortDate(d), "1/5/2026");
    EXPECT_EQ(toLongDate(d), "Monday, January 5, 2026");
    EXPECT_EQ(weekdayShortName(QDate(2026, 12, 13)), "Sun");
    EXPECT_EQ(weekdayShortName(QDate(2026, 12, 19)), "Sat");
}

// Without am or pm the hour is taken as on a 24-hour clock, so "2:15" is in the night. 12am is
// midnight and 12pm noon, and an hour above 12 with pm is refused.
TEST(DateText, readsDepartureTimes) {
    expectReads<QTime>(
        {
            {"1pm", QTime(13, 0)},
            {"2:15", QTime(2, 15)},
            {"8a", QTime(8, 0)},
            {"3:00", QTime(3, 0)},
            {"13:30", QTime(13, 30)},
            {"12am", QTime(0, 0)},
            {"12pm", QTime(12, 0)},
            {"1:05 PM", QTime(13, 5)},
            {"8 a.m.", QTime(8, 0)},
            {"0:45", QTime(0, 45)},
            {"23:59:30", QTime(23, 59, 30)},
            {"13pm", QTime()},
            {"25:00", QTime()},
            {"2:60", QTime()},
            {"noon", QTime()},
            {"", QTime()},
        },
        [](const QString& text) { return parseTimeOfDay(text); });
    EXPECT_EQ(toTimeText(QTime(13, 0)), "1:00 PM");
}

} // namespace

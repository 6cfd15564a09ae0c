// The domain rules, without widgets or a database: how pax, amounts and
// times read from what was typed (the same reading for the box, the total
// and the stored value), a line's total and commission, the reservation's
// total.

#include "QtPrinters.h"
#include "data/FieldValue.h"
#include "data/Schema.h"
#include "domain/Commission.h"
#include "domain/Drafts.h"
#include "domain/Values.h"

#include <gtest/gtest.h>

namespace dalvoria::domain {
namespace {

using data::Money;

// What a box's text stores in a field of the table, or nullopt when the save
// would refuse it: the storage conversion the cursor applies on update.
std::optional<QVariant> storedAs(const QString& table, const QString& field, const QVariant& v) {
    // A field missing from the schema is a mistake in the test: it is reported here and then
    // treated as refused, so that def is not read while empty.
    const auto def = data::Schema::instance().fieldOf(table, field);
    EXPECT_TRUE(def) << field;
    return def ? data::toStorage(*def, v) : std::nullopt;
}

// A pax text is accepted when the pax box is left exactly when the line's
// save stores it, and what the total is computed from is what is stored.
struct PaxCase {
    // The text as typed, a literal that outlives the test run.
    const char* text;
    std::optional<qint64> pax; // accepted at the box and stored as this
    bool numeric;              // else the price-or-pax message and the total stays
};

// Holds no state; each typed text becomes a test of its own, so one wrong reading does not hide
// the others.
class PaxTextTest : public ::testing::TestWithParam<PaxCase> {};

TEST_P(PaxTextTest, theBoxTheTotalAndTheSaveReadThePaxAlike) {
    const PaxCase& c = GetParam();
    // The texts are the price, the pax and the total, in that order. The price stays at $45.00, so
    // only the pax decides the outcome.
    const LineDraft line({"$45.00", c.text, ""});
    EXPECT_EQ(line.pax(), c.pax);
    // Three readings, not two: "3" is a count, "2.5" is a number but no count, and "two" is no
    // number at all.
    EXPECT_EQ(line.paxReading(), c.pax       ? LineDraft::Pax::Count
                                 : c.numeric ? LineDraft::Pax::NotACount
                                             : LineDraft::Pax::NotNumeric);
    // "1,200" gives 45 x 1200, or $54,000. "2.5" gives nothing, since the draft multiplies only by
    // a count.
    EXPECT_EQ(line.priceTimesPax(),
              c.pax ? std::optional<Money>(Money::fromUnits(45 * *c.pax)) : std::nullopt);
    // "Ok " refuses what is no count before storing; the field refuses the rest.
    const auto stored = line.paxReading() == LineDraft::Pax::NotACount
                            ? std::nullopt
                            : storedAs("Res2", "r2Pax", paxField(c.text));
    // "2.5" ends as refused through the reading above, while "two" goes on to the field's own
    // conversion, which has to refuse it.
    EXPECT_EQ(stored.has_value(), c.pax.has_value()) << "the save agrees with the box";
    // The values are compared only when both are there; a mismatch in presence has already been
    // reported.
    if (stored && c.pax) {
        EXPECT_EQ(stored->toLongLong(), *c.pax);
    }
    // The reservation's pickup pax is the same kind of count.
    EXPECT_EQ(ReservationDraft({{}, {}, c.text}).pickupPax(), c.pax);
}

// Covers the edges of a count: zero is one, "2.0" is whole and so is one, "(3)" is a negative in
// brackets, and 3000000000 is above 2,147,483,647, the most a signed 32-bit integer holds. The
// tests are named by index, because the texts have characters a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Texts, PaxTextTest,
    ::testing::Values(PaxCase{"3", 3, true}, PaxCase{" 7 ", 7, true}, PaxCase{"0", 0, true},
                      PaxCase{"1,200", 1200, true}, PaxCase{"1200", 1200, true},
                      PaxCase{"12,000", 12000, true}, PaxCase{"2.0", 2, true},
                      PaxCase{"2.5", std::nullopt, true}, PaxCase{"-3", std::nullopt, true},
                      PaxCase{"(3)", std::nullopt, true}, PaxCase{"3000000000", std::nullopt, true},
                      PaxCase{"two", std::nullopt, false}, PaxCase{"3 pax", std::nullopt, false},
                      PaxCase{"1.2.3", std::nullopt, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Amounts: the value read for a total or a sum is the value stored.
TEST(AmountTextTest, whatIsReadIsWhatIsStored) {
    // Amounts are exact to four decimals, so "4.99951" becomes 4.9995, raw 49995. Brackets and a
    // leading minus both make an amount negative. A lone "$" or letters after the digits give no
    // amount, not zero.
    struct Case {
        const char* text;
        std::optional<Money> amount;
    } cases[] = {
        {"45", Money::fromUnits(45)},
        {"$1,234.50", Money::fromCents(123450)},
        {"(12.00)", Money::fromUnits(-12)},
        {"-$3.25", Money::fromCents(-325)},
        {"4.99951", Money::fromRaw(49995)},
        {"1e3", Money::fromUnits(1000)},
        {"abc", std::nullopt},
        {"$", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(amountOf(c.text), c.amount) << c.text;
        // Goes through the r2Total field, so the raw number compared below is the one the table
        // would hold.
        const auto stored = storedAs("Res2", "r2Total", amountField(c.text));
        EXPECT_EQ(stored.has_value(), c.amount.has_value()) << c.text;
        if (stored && c.amount) {
            EXPECT_EQ(stored->toLongLong(), c.amount->raw()) << c.text;
        }
    }
    // A price is stored as it is shown: at whole cents.
    EXPECT_EQ(priceField("$33.335").value<Money>(), Money::fromCents(3334));
    // Blank differs from unreadable: the field value is an invalid QVariant, not a zero amount.
    EXPECT_FALSE(amountField("  ").isValid()) << "a blank box stores nothing";
}

// timeOf serves the box and timeField the stored value; the loop checks that both accept and
// refuse the same texts.
TEST(TimeTextTest, aDepartureTimeIsReadOnceForTheBoxAndTheField) {
    // "2:15" stays 2:15 in the morning, with no guess at the afternoon. "6/15/24" is accepted and
    // reads as midnight, so a date typed here is not refused.
    struct Case {
        const char* text;
        std::optional<QTime> time;
    } cases[] = {
        {"1pm", QTime(13, 0)}, {"2:15", QTime(2, 15)},   {"8a", QTime(8, 0)},
        {"3:00", QTime(3, 0)}, {"6/15/24", QTime(0, 0)}, {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeOf(c.text), c.time) << c.text;
        // Only acceptance is compared here; the time itself is checked by the line before.
        EXPECT_EQ(storedAs("Res2", "r2Time", timeField(c.text)).has_value(), c.time.has_value())
            << c.text;
    }
}

TEST(ChargesTest, reservationTotalAddsLinesAndANumericChargeExactly) {
    // The charge is text as typed, and a blank or "abc" adds nothing instead of spoiling the
    // total. In the first case 45.00 + 67.50 + 10 gives $122.50. Raw 12345 is 1.2345 and is shown
    // as $1.23.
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
    // Adding 0.10 ten thousand times in binary floating point would drift from 1000; the amounts
    // compare equal only because they are added as whole raw units.
    EXPECT_EQ(reservationTotal(dimes, ""), Money::fromUnits(1000));
}

TEST(ChargesTest, lineTotalIsPriceTimesPaxOrNothingForLetters) {
    // Zero pax gives a zero total, while an unreadable price or pax gives none. Here 2.5 pax is
    // multiplied out to $25.00, unlike the draft's priceTimesPax, which takes only a count.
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
    // An invalid QVariant stands for a field that was never set. It is not the same as the empty
    // string: an empty type means no commission, a type never set takes the percentage.
    const QVariant never;
    // Flat multiplies the rate by the pax and ignores the total, so 5.00 x 3 is 15.00 whatever the
    // 99.00 says. Otherwise the percentage is taken of the total: 12.5 % of 80.00 is 10.00. A
    // missing rate or percentage gives zero. The type is matched with its letter case, so "flat
    // rate" is not flat.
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
    // Compared as raw numbers, so the last decimals count: 15 % of 33.33 is 4.9995 and must not
    // become 5.00.
    for (const Case& c : cases)
        EXPECT_EQ(lineCommission({c.type, c.pct, c.rate}, c.pax, c.total).raw(), c.expected.raw())
            << c.what;
}

TEST(CommissionTest, theRuleIsClassifiedOnceAndSaysWhatItReads) {
    const QVariant never;
    const QVariant rate = QVariant::fromValue(Money::fromUnits(5));
    // What is read depends on the settings as well as the rule. A flat type without a rate, or a
    // percentage type without a percentage, comes to zero for any line, so it needs neither the
    // pax nor the total.
    struct Case {
        QVariant type;
        QVariant pct;
        QVariant rate;
        CommissionRule rule;
        bool readsPax;
        bool readsTotal;
    } cases[] = {
        {QString(""), 10.0, rate, CommissionRule::None, false, false},
        {"Flat rate", 10.0, rate, CommissionRule::Flat, true, false},
        {"Flat rate", 10.0, never, CommissionRule::Flat, false, false},
        {"flat rate", 10.0, rate, CommissionRule::Percentage, false, true},
        {"Percentage", 10.0, rate, CommissionRule::Percentage, false, true},
        {"Percentage", never, rate, CommissionRule::Percentage, false, false},
        {never, 10.0, never, CommissionRule::Percentage, false, true},
    };
    for (const Case& c : cases) {
        // One settings object is put to all the functions, so the rule, the two answers on what it
        // reads and the commission itself cannot drift apart unnoticed.
        const CommissionSettings s{c.type, c.pct, c.rate};
        EXPECT_EQ(commissionRule(s), c.rule) << c.type.toString();
        EXPECT_EQ(commissionReadsPax(s), c.readsPax) << c.type.toString();
        EXPECT_EQ(commissionReadsTotal(s), c.readsTotal) << c.type.toString();
        // A line whose pax and total read as nothing has a commission only
        // when the rule reads neither.
        EXPECT_EQ(lineCommission(s, std::nullopt, std::nullopt).has_value(),
                  !c.readsPax && !c.readsTotal);
    }
}

TEST(CommissionTest, aDraftsCommissionReadsThePaxAndTheTotalAsTyped) {
    // Each setting leaves unset the value its rule does not use, the percentage for flat and the
    // rate for the percentage.
    const CommissionSettings flat{"Flat rate", {}, QVariant::fromValue(Money::fromUnits(5))};
    const CommissionSettings pct{"Percentage", 10.0, {}};
    // The thousands separator is read as in the pax box, so this is 1200 x 5.00. The blank total
    // does no harm, as the flat rule does not read it.
    EXPECT_EQ(LineDraft({"$45.00", "1,200", ""}).commission(flat), Money::fromUnits(6000));
    // Price times pax would be $135.00 and give 13.50; the typed $120.00 gives 12.00.
    EXPECT_EQ(LineDraft({"$45.00", "3", "$120.00"}).commission(pct), Money::fromUnits(12))
        << "a typed-over total drives the percentage";
    // The total is readable, but the flat rule needs the pax, so there is no commission at all,
    // which is not the same as a zero one. The next line is the reverse case.
    EXPECT_EQ(LineDraft({"$45.00", "two", "$120.00"}).commission(flat), std::nullopt);
    EXPECT_EQ(LineDraft({"$45.00", "3", "abc"}).commission(pct), std::nullopt);
}

TEST(RepriceTest, aNewPaxGivesPriceTimesPaxAndTheCommissionOfThatTotal) {
    const QVariant never;
    // The agency's settings are optional. Without them the total is still worked out but the
    // commission comes back empty, while an agency that pays none gives a zero commission.
    struct Case {
        const char* what;
        std::optional<CommissionSettings> agency;
        Money price;
        qint64 pax;
        Money total;
        std::optional<Money> commission;
    } cases[] = {
        {"10 %", CommissionSettings{"Percentage", 10.0, never}, Money::fromUnits(45), 6,
         Money::fromUnits(270), Money::fromUnits(27)},
        {"15 % keeps four decimals", CommissionSettings{"Percentage", 15.0, never},
         Money::fromCents(3333), 1, Money::fromCents(3333), Money::fromRaw(49995)},
        {"flat 5.00",
         CommissionSettings{"Flat rate", 10.0, QVariant::fromValue(Money::fromUnits(5))},
         Money::fromCents(6750), 4, Money::fromUnits(270), Money::fromUnits(20)},
        {"no commission", CommissionSettings{QString(""), 10.0, never}, Money::fromUnits(45), 2,
         Money::fromUnits(90), Money()},
        {"no pax", CommissionSettings{"Percentage", 10.0, never}, Money::fromUnits(45), 0, Money(),
         Money()},
        {"agency gone: the commission stays", std::nullopt, Money::fromUnits(45), 2,
         Money::fromUnits(90), std::nullopt},
    };
    // Traced for the flat case: 67.50 x 4 gives a total of 270.00, and 5.00 x 4 a commission of
    // 20.00. With 10 %, 45.00 x 6 is 270.00 and the commission 27.00, taken from the new total.
    for (const Case& c : cases) {
        const Repriced r = repricedForPax(c.price, c.pax, c.agency);
        EXPECT_EQ(r.total, c.total) << c.what;
        // Both sides are optionals, so an empty commission matches only an empty one and never a
        // zero amount.
        EXPECT_EQ(r.commission, c.commission) << c.what;
    }
}

} // namespace
} // namespace dalvoria::domain

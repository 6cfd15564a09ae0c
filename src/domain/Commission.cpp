/*
 * Turns an agency's settings and one line's pax or total into a commission. commissionRule picks
 * the rule, commissionReadsPax and commissionReadsTotal add whether its rate or pct is set, and
 * both lineCommission overloads branch on those two, so a missing setting ends in 0.
 */
#include "Commission.h"

#include <cmath>

namespace dalvoria::domain {

using data::Money;

namespace {
bool hasValue(const QVariant& v) {
    return v.isValid() && !v.isNull();
}

Money moneyOf(const QVariant& v) {
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    if (auto m = Money::parse(v.toString()))
        return *m;
    return Money::fromDouble(v.toDouble());
}
} // namespace

CommissionRule commissionRule(const CommissionSettings& s) {
    // A type never set also converts to an empty text, so without hasValue it would give None
    // instead of Percentage.
    if (hasValue(s.type) && s.type.toString().isEmpty())
        return CommissionRule::None;
    if (hasValue(s.type) && s.type.toString() == QLatin1String(flatRateType))
        return CommissionRule::Flat;
    return CommissionRule::Percentage;
}

bool commissionReadsPax(const CommissionSettings& s) {
    return commissionRule(s) == CommissionRule::Flat && hasValue(s.rate);
}

bool commissionReadsTotal(const CommissionSettings& s) {
    return commissionRule(s) == CommissionRule::Percentage && hasValue(s.pct);
}

Money lineCommission(const CommissionSettings& s, double pax, Money total) {
    if (commissionReadsPax(s)) {
        const Money rate = moneyOf(s.rate);
        // A whole pax is multiplied as an integer; casting 2.5 would pay for 2, so fractions go
        // through double.
        if (pax == std::floor(pax) && std::fabs(pax) < 1e9)
            return rate * std::int64_t(pax);
        return Money::fromDouble(rate.toDouble() * pax);
    }
    if (commissionReadsTotal(s))
        return total.percentOf(s.pct.toDouble());
    return Money();
}

std::optional<Money> lineCommission(const CommissionSettings& s, std::optional<qint64> pax,
                                    std::optional<Money> total) {
    if ((commissionReadsPax(s) && !pax) || (commissionReadsTotal(s) && !total))
        return std::nullopt;
    // A value still missing here is one the rule does not read, so the zero has no effect.
    return lineCommission(s, double(pax.value_or(0)), total.value_or(Money()));
}

} // namespace dalvoria::domain

/*
 * Works out one line's commission by testing in turn for an emptied type, the flat rate, and then
 * a percentage for whatever is left.
 */
#include "Commission.h"

#include <cmath>

namespace dalvoria::reservations {

using data::Money;

namespace {
bool hasValue(const QVariant& v) {
    return v.isValid() && !v.isNull();
}

// Takes a Money value as it is and tries text exactly before falling back to double.
Money moneyOf(const QVariant& v) {
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    if (auto m = Money::parse(v.toString()))
        return *m;
    return Money::fromDouble(v.toDouble());
}
} // namespace

Money lineCommission(const CommissionSettings& s, double pax, Money total) {
    if (hasValue(s.type) && s.type.toString().isEmpty())
        return Money();
    if (hasValue(s.type) && s.type.toString() == QLatin1String(flatRateType)) {
        if (!hasValue(s.rate))
            return Money();
        const Money rate = moneyOf(s.rate);
        // The bound keeps the cast within 64 bits; a fractional pax is multiplied as double.
        if (pax == std::floor(pax) && std::fabs(pax) < 1e9)
            return rate * std::int64_t(pax);
        return Money::fromDouble(rate.toDouble() * pax);
    }
    if (!hasValue(s.pct))
        return Money();
    return total.percentOf(s.pct.toDouble());
}

} // namespace dalvoria::reservations

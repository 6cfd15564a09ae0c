/*
 * Turns field texts into Money and adds them up. Both totals read their amounts through amountOf,
 * so a price and an additional charge accept the same spellings.
 */
#include "Charges.h"

#include "ui/LeaveCheck.h"

#include <cmath>

namespace dalvoria::reservations {

using data::Money;

std::optional<Money> amountOf(const QString& text) {
    const auto value = ui::numericValue(text);
    if (!value)
        return std::nullopt;
    // The exact reading goes first; the double serves for numeric texts that Money::parse does not
    // take.
    if (auto exact = Money::parse(text))
        return *exact;
    if (!std::isfinite(*value) || std::fabs(*value) > 9.0e13)
        return std::nullopt;
    return Money::fromDouble(*value);
}

std::optional<Money> lineTotal(const QString& priceText, const QString& paxText) {
    const auto price = amountOf(priceText);
    const auto pax = ui::numericValue(paxText);
    if (!price || !pax || !std::isfinite(*pax) || std::fabs(*pax) > 1e9)
        return std::nullopt;
    // A whole pax stays in Money, so 33.33 x 3 is exactly 99.99; a pax such as 2.5 goes through
    // double.
    if (*pax == std::floor(*pax))
        return (*price * std::int64_t(*pax)).roundedToCents();
    return Money::fromDouble(price->toDouble() * *pax).roundedToCents();
}

Money reservationTotal(const std::vector<Money>& lineTotals, const QString& achargeText) {
    Money sum;
    for (const Money& m : lineTotals)
        sum += m;
    if (auto charge = amountOf(achargeText))
        sum += *charge;
    return sum;
}

} // namespace dalvoria::reservations

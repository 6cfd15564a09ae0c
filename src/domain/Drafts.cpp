/*
 * Reads the typed texts once, in the draft constructors, and then calculates from the kept values.
 * Line totals go through lineTotal, which rounds to cents, and commissions through lineCommission,
 * which does not. An unreadable text is kept as nullopt, and totalOf counts such a charge as zero.
 */
#include "Drafts.h"

#include "Values.h"

#include <cmath>

namespace dalvoria::domain {

using data::Money;

Money lineTotal(Money price, qint64 pax) {
    return (price * pax).roundedToCents();
}

std::optional<Money> lineTotal(const QString& priceText, const QString& paxText) {
    const auto price = amountOf(priceText);
    const auto pax = numberOf(paxText);
    // Tested before the cast to qint64 below, which is undefined for a value out of range.
    if (!price || !pax || !std::isfinite(*pax) || std::fabs(*pax) > 1e9)
        return std::nullopt;
    if (*pax == std::floor(*pax))
        return lineTotal(*price, qint64(*pax));
    return Money::fromDouble(price->toDouble() * *pax).roundedToCents();
}

// numeric_ is kept apart from pax_ because 2.5 is numeric yet no count: paxReading then gives
// NotACount, not NotNumeric.
LineDraft::LineDraft(const LineTexts& t)
    : numeric_(numberOf(t.price) && numberOf(t.pax)), price_(amountOf(t.price)), pax_(paxOf(t.pax)),
      total_(amountOf(t.total)) {}

LineDraft::Pax LineDraft::paxReading() const {
    if (!numeric_)
        return Pax::NotNumeric;
    return pax_ ? Pax::Count : Pax::NotACount;
}

std::optional<Money> LineDraft::priceTimesPax() const {
    // A price can be numeric and still too large for amountOf, so price_ is tested even when the
    // pax is a count.
    if (paxReading() != Pax::Count || !price_)
        return std::nullopt;
    // Beyond what a money field holds, the product is no total.
    if (std::fabs(price_->toDouble() * double(*pax_)) > 9.0e13)
        return std::nullopt;
    return lineTotal(*price_, *pax_);
}

std::optional<Money> LineDraft::commission(const CommissionSettings& agency) const {
    return lineCommission(agency, pax_, total_);
}

Repriced repricedForPax(Money price, qint64 pax, const std::optional<CommissionSettings>& agency) {
    Repriced r{lineTotal(price, pax), std::nullopt};
    // The commission is taken from the rounded total: 3 at 11.11 make 33.33, and 15 per cent of
    // that is 4.9995.
    if (agency)
        r.commission = lineCommission(*agency, double(pax), r.total);
    return r;
}

ReservationDraft::ReservationDraft(const ReservationTexts& t)
    : acharge_(amountOf(t.acharge)), total_(amountOf(t.total)), pickupPax_(paxOf(t.pickupPax)) {}

Money ReservationDraft::totalOf(const std::vector<Money>& lineTotals) const {
    Money sum;
    for (const Money& m : lineTotals)
        sum += m;
    return sum + acharge_.value_or(Money());
}

Money reservationTotal(const std::vector<Money>& lineTotals, const QString& achargeText) {
    return ReservationDraft({achargeText, {}, {}}).totalOf(lineTotals);
}

} // namespace dalvoria::domain

#pragma once

// Money rules of a reservation: a detail line's total from its price and
// pax, and the reservation's total from its lines and additional charge.
// Money arithmetic throughout, so sums never drift.

#include "data/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace dalvoria::reservations {

// The value of a text the office typed as an amount ("45", "$1,234.50",
// "(3.00)"); nullopt when it is not numeric.
std::optional<data::Money> amountOf(const QString& text);

// Price x pax for the texts of the price and pax fields; nullopt when
// either is not numeric. Shown (and so stored) rounded to cents.
std::optional<data::Money> lineTotal(const QString& priceText, const QString& paxText);

// The sum of the lines' totals plus the additional charge when its text is
// numeric (anything else adds nothing).
data::Money reservationTotal(const std::vector<data::Money>& lineTotals,
                             const QString& achargeText);

} // namespace dalvoria::reservations

#pragma once

// The commission owed to the selling agency for one detail line, from the
// agency's settings as they are when the line is saved.

#include "data/Money.h"

#include <QVariant>

namespace dalvoria::reservations {

struct CommissionSettings {
    QVariant type; // Agency.aComm: an invalid/null QVariant when never set, "" when emptied
    QVariant pct;  // Agency.aPct, a percentage (10 means 10 per cent); null when not set
    QVariant rate; // Agency.aRate (data::Money) per passenger; null when not set
};

inline constexpr char flatRateType[] = "Flat rate";

// - type "" (the empty text): 0;
// - type exactly "Flat rate" (letter case included): rate x pax, 0 without a rate;
// - any other type, "Percentage", other spellings and a type never set:
//   total x pct / 100, 0 without a pct.
// Kept at the money field's four decimals, not rounded to cents
// (15 % of 33.33 is 4.9995).
data::Money lineCommission(const CommissionSettings& settings, double pax, data::Money total);

} // namespace dalvoria::reservations

#pragma once

// The commission owed to the selling agency for one detail line, from the
// agency's settings as they are when the line is saved. The one rule: the
// detail editor and the group schedule both price a line through it.

#include "data/Money.h"

#include <QVariant>
#include <optional>

namespace dalvoria::domain {

struct CommissionSettings {
    QVariant type; // Agency.aComm: an invalid/null QVariant when never set, "" when emptied
    QVariant pct;  // Agency.aPct, a percentage (10 means 10 per cent); null when not set
    QVariant rate; // Agency.aRate (data::Money) per passenger; null when not set
};

inline constexpr char flatRateType[] = "Flat rate";

// - type "" (the empty text): none, 0;
// - type exactly "Flat rate" (letter case included): rate x pax, 0 without a rate;
// - any other type, "Percentage", other spellings and a type never set:
//   total x pct / 100, 0 without a pct.
enum class CommissionRule { None, Flat, Percentage };
CommissionRule commissionRule(const CommissionSettings& settings);

// What the rule reads from the line: the pax (a flat rate that has a rate)
// or the total (a percentage that has a pct); neither for the rest.
bool commissionReadsPax(const CommissionSettings& settings);
bool commissionReadsTotal(const CommissionSettings& settings);

// Kept at the money field's four decimals, not rounded to cents
// (15 % of 33.33 is 4.9995).
data::Money lineCommission(const CommissionSettings& settings, double pax, data::Money total);

// The same for a line whose pax or total may not read as a value: nullopt
// when the rule needs the one that is missing.
std::optional<data::Money> lineCommission(const CommissionSettings& settings,
                                          std::optional<qint64> pax,
                                          std::optional<data::Money> total);

} // namespace dalvoria::domain

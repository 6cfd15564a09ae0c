#pragma once

// Reading the reservation window's masked dates ("##/##/##").

#include <QDate>
#include <QString>
#include <optional>

namespace dalvoria::reservations {

// What IsValidDate gives.
inline constexpr int DateEmpty = 1;   // no digit entered
inline constexpr int DateInvalid = 0; // fewer digits than the mask holds, or not a calendar date
inline constexpr int DateValid = 2;   // every digit entered and mm/dd/yy is a real date

// shownText is the field's text as shown ("12/1_/__"); digitCount the number
// of digits that fills the mask (6 for "##/##/##").
int IsValidDate(const QString& shownText, int digitCount = 6);

// The date of a complete mm/dd/yy text (00-29 -> 2000-2029, 30-99 ->
// 1930-1999); nullopt unless IsValidDate gives DateValid.
std::optional<QDate> maskedDate(const QString& shownText, int digitCount = 6);

} // namespace dalvoria::reservations

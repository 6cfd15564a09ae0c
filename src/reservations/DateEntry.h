#pragma once

// Reading the reservation window's masked dates: mm/dd/yy, or mm/dd/yyyy
// with the year typed whole.

#include <QDate>
#include <QString>
#include <optional>

namespace dalvoria::reservations {

// What IsValidDate gives.
inline constexpr int DateEmpty = 1;   // no digit entered
inline constexpr int DateInvalid = 0; // a digit count other than 6 or 8, or not a calendar date
inline constexpr int DateValid = 2;   // mm/dd/yy or mm/dd/yyyy is a real date

// shownText is the field's text as shown ("12/1_/____"); digitCount the
// number of digits with a two-digit year (6); two more digits give the year
// whole.
int IsValidDate(const QString& shownText, int digitCount = 6);

// The date of a complete mm/dd/yy text (00-29 -> 2000-2029, 30-99 ->
// 1930-1999) or mm/dd/yyyy text (a year from 1000 on); nullopt unless
// IsValidDate gives DateValid.
std::optional<QDate> maskedDate(const QString& shownText, int digitCount = 6);

} // namespace dalvoria::reservations

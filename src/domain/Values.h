#pragma once

// Reading what the office types: numbers, amounts, passenger counts and
// times of day. Every box, total and save reads a text through these, so a
// text accepted when a box is left is the value that is stored.
//
// "Numeric" means a number in the display locale: an optional sign, digits
// with optional digit grouping and decimal point, an optional currency
// symbol, or parentheses for a negative amount: "45", "1,234.50", "$45.00",
// "-3", "(12.00)", " 7 ".

#include "data/Money.h"

#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace dalvoria::domain {

// The value of a numeric text; nullopt otherwise (the empty text too).
std::optional<double> numberOf(const QString& text);

// A whole number that a long field holds (-2^31 .. 2^31-1).
bool isWhole(double value);
// A count of passengers: whole, not negative, within a long field.
bool isCount(double value);

// A numeric text with a whole value within a long field ("1,200" is 1200).
std::optional<qint64> wholeNumberOf(const QString& text);
// A numeric text that is a count of passengers ("1,200" is 1200; "2.5",
// "-3" and "(3)" are none).
std::optional<qint64> paxOf(const QString& text);

// An amount of money: the exact value of what was typed or shown
// ("$1,234.50", "(3.00)"), rounded to the stored four decimals; nullopt
// when the text is not numeric or beyond what the field holds.
std::optional<data::Money> amountOf(const QString& text);

// A departure time as the office types it: an hour, optionally with
// minutes (and seconds), optionally followed by am/pm or a/p ("1pm",
// "2:15", "8a"); a date alone reads as midnight, as the locale's date
// recognition would take it.
std::optional<QTime> timeOf(const QString& text);

// What a box stores for its text: NULL for a blank text, the value read,
// or the text as typed when it reads as nothing (the save refuses it).
QVariant amountField(const QString& text);
QVariant priceField(const QString& text); // an amount at whole cents, as it is shown
QVariant paxField(const QString& text);
QVariant timeField(const QString& text);

} // namespace dalvoria::domain

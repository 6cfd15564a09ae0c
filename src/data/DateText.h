#pragma once

// Readings and writings of dates and times as the office types and reads them.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace dalvoria::data {

// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
int expandTwoDigitYear(int yy);

// "mm/dd/yy" (also "m/d/yy", "mm/dd/yyyy", and the six digits of the masked
// field "mmddyy" with or without slashes). Nullopt when not a real date.
std::optional<QDate> parseUsDate(const QString& text);

// The mask's six digits for a stored date: 2026-12-15 -> "121526".
QString toMaskDigits(const QDate& d);
// "12/15/26"
QString toMmDdYy(const QDate& d);
// The short date form m/d/yyyy: "12/5/2026".
QString toShortDate(const QDate& d);
// The long date form: "Tuesday, December 15, 2026".
QString toLongDate(const QDate& d);

// "Sun" ... "Sat" for the date's weekday.
QString weekdayShortName(const QDate& d);

// Departure times: "1pm", "2:15", "8a", "3:00", "13:30", "1:05 PM".
// Without a suffix the hour is read on the 24-hour clock. Nullopt when the
// text is not a time of day.
std::optional<QTime> parseTimeOfDay(const QString& text);
// "1:00 PM"
QString toTimeText(const QTime& t);

// Storage encodings.
QString toStorageDate(const QDate& d); // 'YYYY-MM-DD'
std::optional<QDate> fromStorageDate(const QString& s);
QString toStorageTime(const QTime& t); // 'HH:MM:SS'
std::optional<QTime> fromStorageTime(const QString& s);

} // namespace dalvoria::data

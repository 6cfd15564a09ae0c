#include "DateEntry.h"

#include "data/DateText.h"

namespace dalvoria::reservations {

namespace {
QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// The date of a text of 6 digits (two-digit year) or 8 (the year as typed).
std::optional<QDate> readDigits(const QString& d, int digitCount) {
    if (digitCount != 6 || (d.size() != 6 && d.size() != 8))
        return std::nullopt;
    const int month = d.mid(0, 2).toInt();
    const int day = d.mid(2, 2).toInt();
    const int year =
        d.size() == 6 ? data::expandTwoDigitYear(d.mid(4, 2).toInt()) : d.mid(4).toInt();
    // A four-digit year starts at 1000: "0226" is a typing slip, not a year.
    if (year < 1000 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace

int IsValidDate(const QString& shownText, int digitCount) {
    const QString d = digitsOf(shownText);
    if (d.isEmpty())
        return DateEmpty;
    return readDigits(d, digitCount) ? DateValid : DateInvalid;
}

std::optional<QDate> maskedDate(const QString& shownText, int digitCount) {
    return readDigits(digitsOf(shownText), digitCount);
}

} // namespace dalvoria::reservations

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
} // namespace

int IsValidDate(const QString& shownText, int digitCount) {
    const QString d = digitsOf(shownText);
    if (d.isEmpty())
        return DateEmpty;
    if (d.size() != digitCount || digitCount != 6)
        return DateInvalid;
    const int month = d.mid(0, 2).toInt();
    const int day = d.mid(2, 2).toInt();
    const int year = data::expandTwoDigitYear(d.mid(4, 2).toInt());
    return QDate::isValid(year, month, day) ? DateValid : DateInvalid;
}

std::optional<QDate> maskedDate(const QString& shownText, int digitCount) {
    if (IsValidDate(shownText, digitCount) != DateValid)
        return std::nullopt;
    const QString d = digitsOf(shownText);
    return QDate(data::expandTwoDigitYear(d.mid(4, 2).toInt()), d.mid(0, 2).toInt(),
                 d.mid(2, 2).toInt());
}

} // namespace dalvoria::reservations

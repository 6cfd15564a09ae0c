/*
 * Turns typed or stored text into QDate and QTime values and writes them back as text. The parsers
 * of typed text first match a strict pattern, then let Qt judge whether the numbers form a real
 * date or time, and give nullopt when either step fails. The writers for display give empty text
 * for an invalid value.
 */
#include "DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace dalvoria::data {

namespace {
const QLocale& usLocale() {
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}
} // namespace

int expandTwoDigitYear(int yy) {
    return yy < 30 ? 2000 + yy : 1900 + yy;
}

std::optional<QDate> parseUsDate(const QString& text) {
    const QString s = text.trimmed();
    int m = 0, d = 0, y = 0;
    static const QRegularExpression slashed(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})$)");
    // Without slashes, month and day need both digits, since nothing else shows where one ends:
    // "121526" splits into 12, 15 and 26.
    static const QRegularExpression digits(R"(^(\d{2})(\d{2})(\d{2}|\d{4})$)");
    QRegularExpressionMatch match = slashed.match(s);
    if (!match.hasMatch())
        match = digits.match(s);
    if (!match.hasMatch())
        return std::nullopt;
    m = match.captured(1).toInt();
    d = match.captured(2).toInt();
    const QString ys = match.captured(3);
    // The length of the typed year decides: "26" becomes 2026, while "1926" is taken as it stands.
    y = ys.size() == 2 ? expandTwoDigitYear(ys.toInt()) : ys.toInt();
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString toMaskDigits(const QDate& d) {
    return d.isValid() ? d.toString("MMddyy") : QString();
}
QString toMmDdYy(const QDate& d) {
    return d.isValid() ? d.toString("MM/dd/yy") : QString();
}
QString toShortDate(const QDate& d) {
    return d.isValid() ? d.toString("M/d/yyyy") : QString();
}
QString toLongDate(const QDate& d) {
    return d.isValid() ? usLocale().toString(d, "dddd, MMMM d, yyyy") : QString();
}

QString weekdayShortName(const QDate& d) {
    static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Qt numbers Monday 1 to Sunday 7 and gives 0 for an invalid date, so the validity test must
    // come before the index.
    return d.isValid() ? QString::fromLatin1(names[d.dayOfWeek() - 1]) : QString();
}

std::optional<QTime> parseTimeOfDay(const QString& text) {
    static const QRegularExpression re(
        R"(^(\d{1,2})(?:[:.](\d{2}))?(?::(\d{2}))?\s*(?:([aApP])\.?\s*(?:[mM]\.?)?)?$)");
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString suffix = m.captured(4).toLower();
    // With a suffix the hour must be 1 to 12, so "13pm" and "0am" are refused. 12a becomes hour 0,
    // 12p stays 12 and 1p becomes 13.
    if (!suffix.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        if (suffix == "a")
            h = (h == 12) ? 0 : h;
        else
            h = (h == 12) ? 12 : h + 12;
    }
    const QTime t(h, min, sec);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString toTimeText(const QTime& t) {
    return t.isValid() ? usLocale().toString(t, "h:mm AP") : QString();
}

QString toStorageDate(const QDate& d) {
    return d.toString(Qt::ISODate);
}

std::optional<QDate> fromStorageDate(const QString& s) {
    // Only the first ten characters are read, so anything after the date is ignored.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString toStorageTime(const QTime& t) {
    return t.toString("HH:mm:ss");
}

std::optional<QTime> fromStorageTime(const QString& s) {
    QTime t = QTime::fromString(s, "HH:mm:ss");
    if (!t.isValid())
        t = QTime::fromString(s, "HH:mm");
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace dalvoria::data

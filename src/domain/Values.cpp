/*
 * Reads typed texts into values in layers. numberOf decides whether a text is numeric at all;
 * wholeNumberOf, paxOf and amountOf narrow its result, while timeOf reads separately. The field
 * functions pass the text and its reading to fieldOf, which makes the QVariant to store.
 */
#include "Values.h"

#include "data/DateText.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace dalvoria::domain {

using data::Money;

namespace {

QString stripped(QString t, const QString& what) {
    if (!what.isEmpty() && t.startsWith(what))
        t = t.mid(what.size()).trimmed();
    return t;
}

template <class T> QVariant fieldOf(const QString& text, const std::optional<T>& value) {
    if (text.trimmed().isEmpty())
        return {};
    if (!value)
        return text;
    if constexpr (std::is_same_v<T, Money>)
        return QVariant::fromValue(*value);
    else
        return QVariant(*value);
}

} // namespace

std::optional<double> numberOf(const QString& input) {
    const QLocale loc = Money::displayLocale();
    QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith('(') && t.endsWith(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    const QString minus = loc.negativeSign();
    const QString plus = loc.positiveSign();
    // Takes one leading sign and fails only on a second minus, so (-3) is refused.
    auto takeSign = [&] {
        if (t.startsWith(minus) || t.startsWith('-')) {
            if (negative)
                return false;
            negative = true;
            t = t.mid(1).trimmed();
        } else if (t.startsWith(plus) || t.startsWith('+')) {
            t = t.mid(1).trimmed();
        }
        return true;
    };
    if (!takeSign())
        return std::nullopt;
    const QString symbol = loc.currencySymbol();
    const QString before = t;
    t = stripped(t, symbol);
    if (t == before && symbol != "$")
        t = stripped(t, "$");
    // A sign is looked for again only when a symbol was removed; otherwise a second one, as in
    // --3, stays and fails the digit test below.
    if (t != before && !takeSign()) // "$-3.25"
        return std::nullopt;
    if (t.endsWith(symbol) && !symbol.isEmpty()) // locales that put the symbol last
        t = t.left(t.size() - symbol.size()).trimmed();
    if (t.endsWith(minus) || t.endsWith('-')) { // "3.25-"
        if (negative)
            return std::nullopt;
        negative = true;
        t.chop(1);
    }
    if (t.isEmpty() || !(t[0].isDigit() || t[0] == loc.decimalPoint()[0]))
        return std::nullopt;
    bool ok = false;
    double v = loc.toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

// The range test also keeps the casts to qint64 in wholeNumberOf and paxOf well defined.
bool isWhole(double value) {
    return std::isfinite(value) && std::floor(value) == value &&
           value >= double(std::numeric_limits<qint32>::min()) &&
           value <= double(std::numeric_limits<qint32>::max());
}

bool isCount(double value) {
    return isWhole(value) && value >= 0;
}

std::optional<qint64> wholeNumberOf(const QString& text) {
    const auto v = numberOf(text);
    if (!v || !isWhole(*v))
        return std::nullopt;
    return qint64(*v);
}

std::optional<qint64> paxOf(const QString& text) {
    const auto v = numberOf(text);
    if (!v || !isCount(*v))
        return std::nullopt;
    return qint64(*v);
}

std::optional<Money> amountOf(const QString& text) {
    const auto value = numberOf(text);
    if (!value)
        return std::nullopt;
    // The parsed value is preferred because it avoids the detour through double; numberOf has
    // already settled that the text is numeric.
    if (auto exact = Money::parse(text))
        return *exact;
    if (!std::isfinite(*value) || std::fabs(*value) > 9.0e13)
        return std::nullopt;
    return Money::fromDouble(*value);
}

std::optional<QTime> timeOf(const QString& text) {
    if (auto t = data::parseTimeOfDay(text))
        return t;
    if (data::parseUsDate(text.trimmed()))
        return QTime(0, 0);
    return std::nullopt;
}

QVariant amountField(const QString& text) {
    return fieldOf(text, amountOf(text));
}

QVariant priceField(const QString& text) {
    const auto amount = amountOf(text);
    // An amount that does not read must stay nullopt so that fieldOf returns the typed text;
    // 12.345 becomes 12.35.
    return fieldOf(text, amount ? std::optional<Money>(amount->roundedToCents()) : std::nullopt);
}

QVariant paxField(const QString& text) {
    return fieldOf(text, paxOf(text));
}

QVariant timeField(const QString& text) {
    return fieldOf(text, timeOf(text));
}

} // namespace dalvoria::domain

#include "Money.h"

#include <algorithm>
#include <cmath>

namespace dalvoria::data {

namespace {

// Percent products of large amounts overflow 64 bits.
__extension__ typedef __int128 Int128;

// Divides rounding half away from zero.
std::int64_t divRound(std::int64_t num, std::int64_t den) {
    // C++ division truncates toward zero and the remainder takes the sign of num, so the
    // correction goes by that sign: 125 / 10 gives 13 and -125 / 10 gives -13. den must be
    // positive.
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}

} // namespace

Money Money::fromDouble(double value) {
    // The scaled value must fit in 64 bits, or the result of llround is unspecified; callers have
    // to limit the range first.
    return Money(std::int64_t(std::llround(value * double(scale))));
}

QLocale Money::displayLocale() {
    QLocale sys = QLocale::system();
    if (sys.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return sys;
}

std::optional<Money> Money::parse(const QString& input, const QLocale& locale) {
    QString s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    // Brackets mark a negative amount, as in bookkeeping: "(12.50)" is -12.50.
    if (s.startsWith('(') && s.endsWith(')')) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    const QString symbol = locale.currencySymbol();
    auto stripSymbol = [&](QString& t) {
        if (!symbol.isEmpty())
            t.remove(symbol);
        t.remove('$');
        t = t.trimmed();
    };
    stripSymbol(s);
    if (s.startsWith('-') || s.startsWith('+')) {
        // A minus flips the sign instead of setting it, so "(-5)" comes out as plus 5. A plus
        // changes nothing.
        negative = negative != s.startsWith('-');
        s = s.mid(1).trimmed();
        stripSymbol(s);
    }
    if (s.endsWith('-')) { // some locales put the sign last
        negative = !negative;
        s.chop(1);
        s = s.trimmed();
    }
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString intPart, fracPart;
    bool seenPoint = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            (seenPoint ? fracPart : intPart) += c;
        } else if (!seenPoint && s.mid(i, point.size()) == point) {
            seenPoint = true;
            // Separators may be longer than one character; the loop's own ++i steps over the last
            // one.
            i += int(point.size()) - 1;
        } else if (!seenPoint && !group.isEmpty() && s.mid(i, group.size()) == group &&
                   !intPart.isEmpty()) {
            // Group separators are skipped after the first digit and before the decimal point,
            // wherever they stand, so "1,23" reads as 123.
            i += int(group.size()) - 1;
        } else {
            return std::nullopt;
        }
    }
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    // Fourteen digits times the scale stay below 1e18, well inside 64 bits.
    if (intPart.size() > 14)
        return std::nullopt; // beyond what the storage holds exactly
    std::int64_t units = intPart.isEmpty() ? 0 : intPart.toLongLong();
    // Keep five decimals, then round to four.
    QString frac5 = (fracPart + "00000").left(5);
    // "1.23456" gives 23456, rounded to 2346. A fraction of .99995 rounds to 10000, a whole unit,
    // which the addition below carries over.
    std::int64_t fifth = divRound(frac5.toLongLong(), 10);
    std::int64_t raw = units * scale + fifth;
    return Money(negative ? -raw : raw);
}

namespace {

// A locale's currency form, read once from its own format of a probe
// amount: what stands before and after the number, for either sign.
// Formatting a double through the locale's currency format was a seventh of
// a report's time and part of every money box and grid cell shown.
struct CurrencyForm {
    QLocale locale;
    QString before[2], after[2]; // [0] positive, [1] negative
    bool usable = false;
};

// The number part of an amount of cents, digits and grouping as the
// locale's number format writes them.
QString numberOf(const QLocale& locale, std::int64_t cents) {
    const std::int64_t units = cents / 100, fraction = cents % 100;
    QString text = locale.toString(qlonglong(units));
    text += locale.decimalPoint();
    if (fraction < 10)
        text += locale.zeroDigit();
    text += locale.toString(qlonglong(fraction));
    return text;
}

CurrencyForm formOf(const QLocale& locale) {
    CurrencyForm form{locale, {}, {}, false};
    constexpr std::int64_t probe = 1234567; // 12,345.67: grouped, both decimals
    const QString number = numberOf(locale, probe);
    if (number != locale.toString(double(probe) / 100.0, 'f', 2))
        return form;
    for (int negative = 0; negative < 2; ++negative) {
        const QString shown = locale.toCurrencyString(
            (negative ? -1.0 : 1.0) * double(probe) / 100.0, locale.currencySymbol(), 2);
        const qsizetype at = shown.indexOf(number);
        if (at < 0 || shown.indexOf(number, at + 1) >= 0)
            return form;
        form.before[negative] = shown.left(at);
        form.after[negative] = shown.mid(at + number.size());
    }
    form.usable = true;
    return form;
}

} // namespace

QString Money::toString(const QLocale& locale) const {
    const std::int64_t cents = divRound(raw_, 100);
    thread_local CurrencyForm form = formOf(locale);
    if (form.locale != locale)
        form = formOf(locale);
    // Beyond 2^53 cents a double no longer holds every amount; the locale
    // would not show those exactly either.
    constexpr std::int64_t exactInDouble = std::int64_t(1) << 53;
    if (!form.usable || cents >= exactInDouble || cents <= -exactInDouble)
        return locale.toCurrencyString(double(cents) / 100.0, locale.currencySymbol(), 2);
    const int negative = cents < 0 ? 1 : 0;
    return form.before[negative] + numberOf(locale, negative ? -cents : cents) +
           form.after[negative];
}

QString Money::toPlainString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    std::int64_t v = divRound(raw_, div);
    // The sign is taken after rounding, so -0.004 with two decimals prints "0.00" without a minus.
    // Removing it keeps the quotient and remainder positive; -0.05 would otherwise lose its sign
    // in the whole part.
    const bool neg = v < 0;
    if (neg)
        v = -v;
    std::int64_t p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    QString out = QString::number(v / p);
    if (decimals > 0)
        out += '.' + QString::number(v % p).rightJustified(decimals, '0');
    return neg ? '-' + out : out;
}

Money Money::roundedToCents() const {
    return Money(divRound(raw_, 100) * 100);
}

Money Money::percentOf(double percent) const {
    // Work in millionths of a percent so that ordinary rates (15, 12.5,
    // 7.25) multiply exactly.
    const std::int64_t ppm = std::llround(percent * 1'000'000.0);
    const Int128 product = Int128(raw_) * ppm;
    const Int128 den = Int128(100) * 1'000'000;
    // The same rounding as divRound, repeated because that works in 64 bits. 7.25 percent of 0.10
    // is 1000 * 7250000 / 100000000 = 72.5, rounded to 73, or 0.0073. The result keeps four
    // decimals; rounding to cents is left to the caller.
    Int128 q = product / den;
    Int128 r = product % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += (product < 0) ? -1 : 1;
    return Money(std::int64_t(q));
}

} // namespace dalvoria::data

#pragma once

// An exact money amount in ten-thousandths of the currency unit, the way it
// is stored. Sums and products never drift.

#include <QLocale>
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace dalvoria::data {

class Money {
public:
    static constexpr std::int64_t scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * 100); }
    static constexpr Money fromUnits(std::int64_t units) { return Money(units * scale); }
    // Rounds half away from zero to four decimals.
    static Money fromDouble(double value);

    // Reads what a user typed or what the locale's currency format showed:
    // "45", "45.5", "$1,234.50", "(12.00)", "-$3.25", " 7 ". Empty text and
    // anything that is not an amount give nullopt.
    static std::optional<Money> parse(const QString& text, const QLocale& locale = displayLocale());

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / scale; }

    // The locale's currency format with two decimals: 45 shows as "$45.00" in en_US.
    QString toString(const QLocale& locale = displayLocale()) const;
    // Plain decimal text with the given decimals and a '.' point: "4.9995".
    QString toPlainString(int decimals = 2) const;

    // Rounded to whole cents, half away from zero.
    Money roundedToCents() const;

    Money operator+(Money o) const { return Money(raw_ + o.raw_); }
    Money operator-(Money o) const { return Money(raw_ - o.raw_); }
    Money operator-() const { return Money(-raw_); }
    Money& operator+=(Money o) {
        raw_ += o.raw_;
        return *this;
    }
    Money& operator-=(Money o) {
        raw_ -= o.raw_;
        return *this;
    }
    Money operator*(std::int64_t n) const { return Money(raw_ * n); }
    // amount * percent / 100, rounded half away from zero to four decimals.
    Money percentOf(double percent) const;

    auto operator<=>(const Money&) const = default;
    bool operator==(const Money&) const = default;

    // The locale used to show money: the system's, or en_US where the system
    // locale is C/POSIX.
    static QLocale displayLocale();

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

} // namespace dalvoria::data

Q_DECLARE_METATYPE(dalvoria::data::Money)

/*
 * Converts stored field values into printed text and into typed spreadsheet cells, and keeps
 * column totals that agree with the printed figures. The field type says how a value is stored,
 * and the column format says how it is shown; the two vary independently. formatValue and xlsValue
 * share the same helpers for money, dates and times, so paper and sheet read a value alike.
 * ColumnTotal rounds each value as it is added, not the sum at the end.
 */
#include "ValueFormat.h"

#include "data/DateText.h"
#include "data/Money.h"

#include <cmath>

namespace dalvoria::reports {

using data::FieldType;
using data::Money;

namespace {

// 2 prints as "2" and 2.5 as "2.50". The limit keeps the cast within qint64 and below 2^53, up to
// which doubles hold each whole number.
QString plainNumber(double d) {
    if (std::floor(d) == d && std::fabs(d) < 9e15)
        return QString::number(qint64(d));
    return QString::number(d, 'f', 2);
}

// The value in the unit the user thinks in: money in currency units.
double numberOf(const QVariant& v, FieldType type) {
    // Currency is stored as a whole count of ten-thousandths, so a stored 12500 is 1.25.
    if (type == FieldType::Currency)
        return double(v.toLongLong()) / double(Money::scale);
    return v.toDouble();
}

// Only a currency field holds raw units; a plain number shown as currency is already in whole
// units.
Money moneyOf(const QVariant& v, FieldType type) {
    if (type == FieldType::Currency)
        return Money::fromRaw(v.toLongLong());
    return Money::fromDouble(v.toDouble());
}

} // namespace

ColumnFormat defaultFormat(data::FieldType type) {
    switch (type) {
    case FieldType::Currency:
        return ColumnFormat::Currency;
    case FieldType::Date:
        return ColumnFormat::Date;
    case FieldType::Time:
        return ColumnFormat::Time;
    case FieldType::YesNo:
        return ColumnFormat::YesNo;
    case FieldType::Text:
        return ColumnFormat::Text;
    default:
        return ColumnFormat::Number;
    }
}

namespace {

// A stored time of day, or a stored moment (UTC ISO text, as check-ins keep
// it) at the office's local time.
std::optional<QTime> timeOf(const QString& stored) {
    if (const auto t = data::fromStorageTime(stored))
        return t;
    // The shortest accepted moment, yyyy-mm-ddThh:mm:ss, has 19 characters with the T at index 10.
    // Checking the size first also keeps that index in range.
    if (stored.size() < 19 || stored[10] != u'T')
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(stored, Qt::ISODate);
    // Only the time of day is kept, so a moment late in the UTC day may belong to another local
    // date.
    return at.isValid() ? std::optional<QTime>(at.toLocalTime().time()) : std::nullopt;
}

} // namespace

// A null gives empty text in each format, even Box. A date or time that cannot be read is shown as
// stored instead of being dropped.
QString formatValue(const QVariant& v, FieldType type, ColumnFormat format) {
    if (v.isNull())
        return {};
    switch (format) {
    case ColumnFormat::Text:
        // Without this the raw count of ten-thousandths would be printed.
        if (type == FieldType::Currency)
            return moneyOf(v, type).toPlainString(2);
        return v.toString();
    case ColumnFormat::Currency:
        return moneyOf(v, type).toString(Money::displayLocale());
    case ColumnFormat::Date:
        if (const auto d = data::fromStorageDate(v.toString()))
            return data::toShortDate(*d);
        return v.toString();
    case ColumnFormat::Time:
        if (const auto t = timeOf(v.toString()))
            return data::toTimeText(*t);
        return v.toString();
    case ColumnFormat::Number:
        return plainNumber(numberOf(v, type));
    case ColumnFormat::YesNo:
        return v.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case ColumnFormat::Code:
        return v.toString();
    case ColumnFormat::Box:
        return QStringLiteral("\u2610");
    }
    return v.toString();
}

// Follows the same choices as formatValue but keeps values typed so the sheet can calculate with
// them. An unreadable date or time becomes a text cell.
XlsValue xlsValue(const QVariant& v, FieldType type, ColumnFormat format) {
    if (v.isNull())
        return {};
    switch (format) {
    case ColumnFormat::Text:
    case ColumnFormat::Code:
        return XlsValue::ofText(formatValue(v, type, format));
    case ColumnFormat::Currency:
        // At the cent the report prints, so that the sheet's sums foot with
        // the report's totals.
        return XlsValue::ofMoney(moneyOf(v, type).roundedToCents().toDouble());
    case ColumnFormat::Date:
        if (const auto d = data::fromStorageDate(v.toString()))
            return XlsValue::ofDate(*d);
        return XlsValue::ofText(v.toString());
    case ColumnFormat::Time:
        if (const auto t = timeOf(v.toString()))
            return XlsValue::ofTime(*t);
        return XlsValue::ofText(v.toString());
    case ColumnFormat::Number:
        return XlsValue::ofNumber(numberOf(v, type));
    case ColumnFormat::YesNo:
        return XlsValue::ofBoolean(v.toLongLong() != 0);
    case ColumnFormat::Box:
        return {}; // ticked on paper
    }
    return {};
}

void ColumnTotal::add(const QVariant& v, FieldType type, int sign) {
    // Counted before the null check, so empty values count as well. Taking a value out leaves the
    // count alone, since its replacement is not a further record.
    if (sign > 0)
        ++count_;
    if (v.isNull())
        return;
    // One currency value makes the whole sum read as money, so a total must be fed from a single
    // column and reset before it serves another.
    if (type == FieldType::Currency) {
        money_ = true;
        // Two amounts of 1.004 print as 1.00 each and total 2.00, where rounding the exact sum
        // would give 2.01.
        wholeSum_ += sign * Money::fromRaw(v.toLongLong()).roundedToCents().raw();
        return;
    }
    if (type == FieldType::Number) {
        const double d = v.toDouble();
        const bool whole = std::floor(d) == d;
        // Three values of 0.333 add 0.33 each and give 0.99, like the printed figures.
        realSum_ += sign * (whole ? d : std::round(d * 100) / 100);
        fractional_ = fractional_ || !whole;
        return;
    }
    wholeSum_ += sign * v.toLongLong();
}

QString ColumnTotal::text(TotalKind kind, ColumnFormat format) const {
    if (kind == TotalKind::Count)
        return QString::number(count_);
    if (kind != TotalKind::Sum)
        return {};
    if (money_) {
        const Money m = Money::fromRaw(wholeSum_);
        return format == ColumnFormat::Currency ? m.toString(Money::displayLocale())
                                                : plainNumber(m.toDouble());
    }
    const double sum = double(wholeSum_) + realSum_;
    if (format == ColumnFormat::Currency)
        return Money::fromDouble(sum).toString(Money::displayLocale());
    // Once a fraction was added the total keeps two decimals: 1.5 and 1.5 give "3.00", in line
    // with the column above.
    return fractional_ ? QString::number(sum, 'f', 2) : plainNumber(sum);
}

// The same sum as text(), but unformatted, as the cell's own format does the showing.
XlsValue ColumnTotal::xls(TotalKind kind, ColumnFormat format) const {
    if (kind == TotalKind::Count)
        return XlsValue::ofNumber(double(count_));
    if (kind != TotalKind::Sum)
        return {};
    const double sum = money_ ? Money::fromRaw(wholeSum_).toDouble() : double(wholeSum_) + realSum_;
    return format == ColumnFormat::Currency ? XlsValue::ofMoney(sum) : XlsValue::ofNumber(sum);
}

} // namespace dalvoria::reports

/*
 * Converts values between what the user types or sees and what a database column holds. toStorage
 * first settles emptiness, then passes the value to the helper for the field's type, which accepts
 * typed variants as well as text and gives nullopt for what it cannot read. fromStorage makes the
 * way back, and shownText turns the resulting logical value into display text. Currency travels as
 * the raw integer of Money, dates and times as text, and yes/no as 0 or 1.
 */
#include "FieldValue.h"

#include "DateText.h"
#include "Money.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace dalvoria::data {

namespace {

// Counts a text of blanks as empty, which suits every type but Text; toStorage has its own test
// for that one.
bool isEmptyValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

std::optional<qint64> toInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // An unsigned value above the signed maximum would turn negative in the cast, so it is
        // refused first.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Accepts whole numbers only: 3.0 passes, 3.5 does not. The limit lies just under 2^53, up
        // to which a double holds every integer exactly.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return qint64(d);
    }
    default:
        break;
    }
    if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>()) {
        const Money m = v.value<Money>();
        // An amount converts only when it has no fraction: 12.00 gives 12, while 12.50 is refused
        // rather than rounded.
        if (m.raw() % Money::scale != 0)
            return std::nullopt;
        return m.raw() / Money::scale;
    }
    bool ok = false;
    // Plain digits with an optional sign are expected here; "1,200" and "12.5" are both refused.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> toNumber(const QVariant& v) {
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    bool ok = false;
    // The display locale is tried first and the plain notation only when that fails. The order
    // matters where the dot groups thousands: there "1.500" means 1500, not 1.5.
    double d = Money::displayLocale().toDouble(s, &ok);
    if (!ok)
        d = s.toDouble(&ok);
    // Texts such as "inf" or "nan" can parse as doubles, so success alone is not enough.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<Money> toMoney(const QVariant& v) {
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Money::fromUnits(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Money keeps four decimals, so the largest amount let through becomes 9.0e17 when scaled,
        // which still fits in 64 bits.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e13)
            return std::nullopt;
        return Money::fromDouble(d);
    }
    default:
        break;
    }
    return Money::parse(v.toString());
}

std::optional<QDate> toDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().isValid() ? std::optional<QDate>(v.toDateTime().date())
                                               : std::nullopt;
    const QString s = v.toString().trimmed();
    // fromStorageDate looks at the first ten characters only. The length test keeps a longer text,
    // such as a date with something typed after it, from passing as a plain date.
    if (auto iso = fromStorageDate(s); iso && s.size() == 10)
        return iso;
    return parseUsDate(s);
}

std::optional<QTime> toTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().isValid() ? std::optional<QTime>(v.toTime()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time().isValid() ? std::optional<QTime>(v.toDateTime().time())
                                               : std::nullopt;
    const QString s = v.toString().trimmed();
    // The storage form is tried before the looser typed forms, so "13:30:00" is settled here and
    // "1pm" by parseTimeOfDay.
    if (auto t = fromStorageTime(s))
        return t;
    return parseTimeOfDay(s);
}

std::optional<bool> toYesNo(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Any whole number other than 0 means yes, also when it comes as text, so both "1" and "-1"
    // are true. The words are compared only when no integer can be read.
    if (auto n = toInteger(v))
        return *n != 0;
    const QString s = v.toString().trimmed().toLower();
    if (s == "true" || s == "yes")
        return true;
    if (s == "false" || s == "no")
        return false;
    return std::nullopt;
}

} // namespace

std::optional<QVariant> toStorage(const FieldDef& field, const QVariant& value) {
    // An emptied box stores nothing; a text of blanks is still text.
    const bool empty = field.type == FieldType::Text
                           ? (!value.isValid() || value.isNull() || value.toString().isEmpty())
                           : isEmptyValue(value);
    // An invalid QVariant inside the optional means "store NULL" and is a success; nullopt means
    // the value was refused. Callers must keep the two apart.
    if (empty)
        return field.type == FieldType::YesNo ? QVariant(qint64(0)) : QVariant();
    switch (field.type) {
    case FieldType::Counter:
    case FieldType::Long: {
        auto n = toInteger(value);
        // The helper works in 64 bits, so the 32-bit range is enforced here: 2147483647 is stored
        // and 2147483648 refused.
        if (!n || *n < std::numeric_limits<qint32>::min() ||
            *n > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return QVariant(*n);
    }
    case FieldType::Whole: {
        auto n = toInteger(value);
        if (!n || *n < std::numeric_limits<qint32>::min() ||
            *n > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return QVariant(*n);
    }
    case FieldType::Currency: {
        auto m = toMoney(value);
        if (!m)
            return std::nullopt;
        // Stores the scaled integer, not a decimal number: 12.50 is written as 125000. fromStorage
        // must read it back with fromRaw.
        return QVariant(qint64(m->raw()));
    }
    case FieldType::Number: {
        auto d = toNumber(value);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldType::Date: {
        auto d = toDate(value);
        if (!d)
            return std::nullopt;
        return QVariant(toStorageDate(*d));
    }
    case FieldType::Time: {
        auto t = toTime(value);
        if (!t)
            return std::nullopt;
        return QVariant(toStorageTime(*t));
    }
    case FieldType::YesNo: {
        auto b = toYesNo(value);
        if (!b)
            return std::nullopt;
        return QVariant(qint64(*b ? 1 : 0));
    }
    case FieldType::Text: {
        // An amount put in a text field is written with two decimals and without currency symbol
        // or grouping, so the text does not depend on the locale.
        const QString s = value.userType() == qMetaTypeId<Money>()
                              ? value.value<Money>().toPlainString(2)
                              : value.toString();
        // Counts Unicode code points, not UTF-16 units, so a character outside the basic plane
        // takes one place instead of two. A width of 0 sets no limit.
        if (field.width > 0 && s.toUcs4().size() > field.width)
            return std::nullopt;
        return QVariant(s);
    }
    }
    return std::nullopt;
}

QVariant fromStorage(FieldType type, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) {
        // A yes/no field has no third state: NULL reads as false, matching the 0 that toStorage
        // writes for an empty value.
        if (type == FieldType::YesNo)
            return QVariant(false);
        return QVariant();
    }
    switch (type) {
    case FieldType::Counter:
    case FieldType::Long:
    case FieldType::Whole:
        return QVariant(stored.toLongLong());
    case FieldType::Currency:
        return QVariant::fromValue(Money::fromRaw(stored.toLongLong()));
    case FieldType::Number:
        return QVariant(stored.toDouble());
    // A stored text that is not a date reads as an invalid QVariant, just like NULL, so the caller
    // cannot tell the two apart. Times behave the same way.
    case FieldType::Date:
        if (auto d = fromStorageDate(stored.toString()))
            return QVariant(*d);
        return QVariant();
    case FieldType::Time:
        if (auto t = fromStorageTime(stored.toString()))
            return QVariant(*t);
        return QVariant();
    case FieldType::YesNo:
        return QVariant(stored.toLongLong() != 0);
    case FieldType::Text:
        return QVariant(stored.toString());
    }
    // Reached only by a type value that none of the cases names; the stored value then passes
    // through unconverted.
    return stored;
}

QString typeName(FieldType type) {
    switch (type) {
    case FieldType::Counter:
        return "counter";
    case FieldType::Long:
        return "long integer";
    case FieldType::Whole:
        return "whole number";
    case FieldType::Currency:
        return "currency";
    case FieldType::Number:
        return "number";
    case FieldType::Date:
        return "date";
    case FieldType::Time:
        return "time";
    case FieldType::YesNo:
        return "yes/no";
    case FieldType::Text:
        return "text";
    }
    return "value";
}

QString shownText(const QVariant& v, const QString& yes, const QString& no) {
    if (!v.isValid() || v.isNull())
        return {};
    // Money is a user-defined type with no case among the built-in type ids below, so it is tested
    // for separately.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return toShortDate(v.toDate());
    case QMetaType::QTime:
        return toTimeText(v.toTime());
    case QMetaType::Bool:
        return v.toBool() ? yes : no;
    default:
        return v.toString();
    }
}

} // namespace dalvoria::data

#pragma once

// Conversions between a field's logical value (what windows read and set)
// and its storage encoding (what SQLite holds).

#include "Schema.h"

#include <QVariant>
#include <optional>

namespace dalvoria::data {

// Storage value for a logical or typed value; nullopt when the value cannot
// be stored in a field of this type (letters in a currency field, a date
// that is not a date, a text longer than the width). Empty text and invalid
// variants store as NULL (yes/no as 0).
std::optional<QVariant> toStorage(const FieldDef& field, const QVariant& value);

// Logical value of a stored one: Money, QDate, QTime, bool, qint64, double,
// QString; NULL as an invalid QVariant.
QVariant fromStorage(FieldType type, const QVariant& stored);

// Human-readable type name for messages ("currency", "date", ...).
QString typeName(FieldType type);

} // namespace dalvoria::data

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

// The shown form of a logical value: money in the locale's currency format,
// dates m/d/yyyy, times "1:00 PM", yes/no as the two words given; NULL as
// empty text. Fields (Cursor::text) and grid cells (CursorModel) differ only
// in the yes/no words.
QString shownText(const QVariant& value, const QString& yes = QStringLiteral("True"),
                  const QString& no = QStringLiteral("False"));

// Human-readable type name for messages ("currency", "date", ...).
QString typeName(FieldType type);

} // namespace dalvoria::data

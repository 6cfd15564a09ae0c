#pragma once

// A field of a table or saved query as the schema declares it, reached by a
// name written in any letter case.

#include "data/Schema.h"

#include <QString>
#include <optional>

namespace dalvoria::reports {

struct FieldRef {
    QString table; // the schema's spelling
    QString field; // the schema's spelling
    data::FieldType type = data::FieldType::Text;

    // The column as the report's query names it; both names come from the
    // schema, never from the text that named them.
    QString sql() const { return table + "." + field; }
    QString braced() const { return "{" + table + "." + field + "}"; }
    bool operator==(const FieldRef& o) const { return table == o.table && field == o.field; }
};

// The canonical name of a table or saved query, or an empty string.
QString canonicalTable(const QString& name);
// Nullopt when the table or saved query or its field is unknown.
std::optional<FieldRef> resolveField(const QString& table, const QString& field);

} // namespace dalvoria::reports

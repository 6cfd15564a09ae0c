/*
 * Maps a table and field name from a report to the schema's spelling and type, trying tables
 * before saved queries; a secret table resolves to nothing.
 */
#include "FieldRef.h"

namespace dalvoria::reports {

QString canonicalTable(const QString& name) {
    const auto& s = data::Schema::instance();
    if (const auto* t = s.table(name))
        return t->secret ? QString() : t->name;
    if (const auto* v = s.view(name))
        return v->name;
    return {};
}

std::optional<FieldRef> resolveField(const QString& table, const QString& field) {
    const auto& s = data::Schema::instance();
    if (const auto* t = s.table(table)) {
        if (t->secret)
            return std::nullopt;
        if (const auto* f = t->field(field))
            return FieldRef{t->name, f->name, f->type};
        return std::nullopt;
    }
    if (const auto* v = s.view(table)) {
        // A saved query's column takes its type from the table field behind it, so without that
        // field it stays unresolved.
        if (const auto* c = v->column(field)) {
            if (auto def = s.fieldOf(c->table, c->field))
                return FieldRef{v->name, c->field, def->type};
        }
    }
    return std::nullopt;
}

} // namespace dalvoria::reports

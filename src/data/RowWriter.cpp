#include "RowWriter.h"

#include <QSqlQuery>

namespace dalvoria::data::cursor {

namespace {

// " AND name IS ?" for each value, its values appended to params.
QString sameAs(const FieldValues& values, QVariantList& params) {
    QString sql;
    for (const auto& [name, v] : values) {
        sql += " AND " + name + " IS ?";
        params << v;
    }
    return sql;
}

} // namespace

qint64 RowWriter::insert(const TableDef& t, qint64 key,
                         const std::function<std::optional<QVariant>(const FieldDef&)>& valueOf) {
    QStringList names, marks;
    QVariantList params;
    if (const FieldDef* counter = t.counter()) {
        names << counter->name;
        marks << "?";
        params << key;
    }
    for (const auto& f : t.fields) {
        if (f.type == FieldType::Counter)
            continue;
        const std::optional<QVariant> v = valueOf(f);
        if (!v || v->isNull() || !v->isValid())
            continue;
        names << f.name;
        marks << "?";
        params << *v;
    }
    QSqlQuery q = conn.exec(
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, names.join(", "), marks.join(", ")),
        params);
    return t.counter() ? key : q.lastInsertId().toLongLong();
}

int RowWriter::update(const TableDef& t, const FieldValues& sets, const QVariant& key,
                      const FieldValues& unchanged) {
    QStringList assignments;
    QVariantList params;
    for (const auto& [name, v] : sets) {
        assignments << name + " = ?";
        params << v;
    }
    params << key;
    const QString where = t.keyColumn() + " = ?" + sameAs(unchanged, params);
    return conn
        .exec(QString("UPDATE %1 SET %2 WHERE %3").arg(t.name, assignments.join(", "), where),
              params)
        .numRowsAffected();
}

bool RowWriter::holds(const TableDef& t, const QVariant& key, const FieldValues& values) {
    QVariantList params{key};
    const QString where = t.keyColumn() + " = ?" + sameAs(values, params);
    return conn.scalar(QString("SELECT 1 FROM %1 WHERE %2").arg(t.name, where), params).isValid();
}

bool RowWriter::remove(const TableDef& t, const QVariant& key) {
    return conn.exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(t.name, t.keyColumn()), {key})
               .numRowsAffected() > 0;
}

} // namespace dalvoria::data::cursor

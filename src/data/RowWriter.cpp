/*
 * Writes one row at a time to a table described by a TableDef, assembling the SQL from the
 * schema's names and binding every value. Insert, update and delete share one path: the history
 * table is refused, the periods check runs before the row is touched, the statement is executed,
 * and only then are the dates that check returned passed to dropKept and the change entered in the
 * history. The old values a history entry needs are gathered before the write, since they cannot
 * be read afterwards.
 */
#include "RowWriter.h"

#include "ClosedPeriods.h"
#include "History.h"

#include <QSqlQuery>

namespace dalvoria::data::cursor {

namespace {

// " AND name IS ?" for each value, its values appended to params.
QString sameAs(const FieldValues& values, QVariantList& params) {
    // IS is used because = never matches a null in SQL, so a field that was null and still is
    // would look changed. The values are appended behind what params already holds, so the caller
    // must have pushed the parameters of the earlier placeholders first.
    QString sql;
    for (const auto& [name, v] : values) {
        sql += " AND " + name + " IS ?";
        params << v;
    }
    return sql;
}

// The change history is written by the data layer alone.
void refuseHistory(const TableDef& t) {
    if (t.name == history::table)
        throw DbError(err::ReadOnly, "The change history cannot be edited or deleted.");
}

// The result points into values and is good only while that vector lives unchanged. A null pointer
// means the field is absent, which differs from a field present with a null value.
const QVariant* valueIn(const FieldValues& values, const QString& name) {
    for (const auto& [n, v] : values)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace

qint64 RowWriter::insert(const TableDef& t, qint64 key,
                         const std::function<std::optional<QVariant>(const FieldDef&)>& valueOf) {
    refuseHistory(t);
    QStringList names, marks;
    QVariantList params;
    FieldValues stored;
    if (const FieldDef* counter = t.counter()) {
        names << counter->name;
        marks << "?";
        params << key;
    }
    for (const auto& f : t.fields) {
        if (f.type == FieldType::Counter)
            continue;
        const std::optional<QVariant> v = valueOf(f);
        // A null field is left out of the statement and of stored, so the column gets its default
        // and neither the periods check nor the history sees it.
        if (!v || v->isNull() || !v->isValid())
            continue;
        names << f.name;
        marks << "?";
        params << *v;
        stored.emplace_back(f.name, *v);
    }
    const std::vector<QDate> kept = periods::checkInsert(conn, t, stored);
    QSqlQuery q = conn.exec(
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, names.join(", "), marks.join(", ")),
        params);
    // The database's own row id is asked for only when t has no counter; otherwise the key was
    // bound explicitly above.
    const qint64 storedKey = t.counter() ? key : q.lastInsertId().toLongLong();
    periods::dropKept(conn, kept);
    history::recordInsert(conn, t, storedKey, stored);
    return storedKey;
}

int RowWriter::update(const TableDef& t, const FieldValues& sets, const QVariant& key,
                      const FieldValues& unchanged) {
    refuseHistory(t);
    const std::vector<QDate> kept = periods::checkUpdate(conn, t, key, sets);
    // The values before, for the history: those the row must still hold,
    // else read (in the transaction, before the row is written).
    FieldValues before;
    QVariant parent;
    const bool tracked = history::tracked(t);
    if (tracked) {
        const FieldDef* p = history::parentField(t);
        QStringList missing;
        for (const auto& [name, v] : sets)
            if (const QVariant* old = valueIn(unchanged, name))
                before.emplace_back(name, *old);
            else
                missing << name;
        // A parent value the caller already holds saves reading it. Otherwise it joins the missing
        // old values, so at most one extra read is made.
        const QVariant* knownParent = p ? valueIn(unchanged, p->name) : nullptr;
        if (knownParent)
            parent = *knownParent;
        else if (p)
            missing << p->name;
        if (!missing.isEmpty()) {
            const FieldValues read = periods::readRow(conn, t, key, missing);
            for (const auto& [name, v] : read)
                if (p && name == p->name && !knownParent)
                    parent = v;
                else
                    before.emplace_back(name, v);
        }
    }
    QStringList assignments;
    QVariantList params;
    for (const auto& [name, v] : sets) {
        assignments << name + " = ?";
        params << v;
    }
    // Placeholders are bound by position: the new values, then the key, then the values that must
    // be unchanged. The key must therefore be pushed before sameAs appends to params.
    params << key;
    const QString where = t.keyColumn() + " = ?" + sameAs(unchanged, params);
    const int changed =
        conn.exec(QString("UPDATE %1 SET %2 WHERE %3").arg(t.name, assignments.join(", "), where),
                  params)
            .numRowsAffected();
    // Zero rows means that the key is gone or that a value in unchanged no longer matches. Nothing
    // was written then, so the kept dates and the history are left alone.
    if (changed > 0)
        periods::dropKept(conn, kept);
    if (tracked && changed == 1)
        history::recordUpdate(conn, t, key, before, sets, parent);
    return changed;
}

bool RowWriter::holds(const TableDef& t, const QVariant& key, const FieldValues& values) {
    QVariantList params{key};
    const QString where = t.keyColumn() + " = ?" + sameAs(values, params);
    return conn.scalar(QString("SELECT 1 FROM %1 WHERE %2").arg(t.name, where), params).isValid();
}

bool RowWriter::remove(const TableDef& t, const QVariant& key) {
    refuseHistory(t);
    const auto remove = [&] {
        const std::vector<QDate> kept = periods::checkDelete(conn, t, key);
        const bool gone =
            conn.exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(t.name, t.keyColumn()), {key})
                .numRowsAffected() > 0;
        if (gone)
            periods::dropKept(conn, kept);
        return gone;
    };
    if (!history::tracked(t))
        return remove();
    bool removed = false;
    // The whole row is read before the DELETE, and the entry is made only if a row really went.
    const auto withEntry = [&] {
        QStringList names;
        for (const auto& f : t.fields)
            if (f.type != FieldType::Counter)
                names << f.name;
        const FieldValues before = periods::readRow(conn, t, key, names);
        removed = remove();
        if (removed)
            history::recordDelete(conn, t, key, before);
    };
    // A caller's open transaction is joined. Without one, a new one is opened so that the deletion
    // and its history entry are committed together or not at all.
    if (conn.inTransaction())
        withEntry();
    else
        conn.transaction(withEntry);
    return removed;
}

} // namespace dalvoria::data::cursor

#pragma once

// The record cursor's writing (internal to src/data): the INSERT, UPDATE and
// DELETE of one table's row, each built in one place from the table's
// schema, on the cursor's connection.

#include "Connection.h"
#include "Schema.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dalvoria::data::cursor {

// A field's canonical name and the value it is given.
using FieldValues = std::vector<std::pair<QString, QVariant>>;

struct RowWriter {
    Connection& conn;

    // Inserts a row of t: its counter (when it has one) as key, then every
    // field of t, in the schema's order, that valueOf gives a non-null value
    // (nullopt: the source has no such field). Returns the row's key: key
    // where t has a counter, else the one the database gave it.
    qint64 insert(const TableDef& t, qint64 key,
                  const std::function<std::optional<QVariant>(const FieldDef&)>& valueOf);
    // Sets the fields of t's row of key where it still holds every value of
    // unchanged (none: whatever it holds); the number of rows changed.
    int update(const TableDef& t, const FieldValues& sets, const QVariant& key,
               const FieldValues& unchanged);
    // Whether t has a row of key holding every value of values.
    bool holds(const TableDef& t, const QVariant& key, const FieldValues& values = {});
    // Deletes t's row of key; false when there was none.
    bool remove(const TableDef& t, const QVariant& key);
};

} // namespace dalvoria::data::cursor

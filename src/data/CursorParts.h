#pragma once

// What the pieces of the record cursor share (internal to src/data): a
// column of a source, a condition with its bound values, where a cursor
// stands, and the retry of a read over a lost connection.

#include "Database.h"
#include "Schema.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace dalvoria::data::cursor {

struct Column {
    QString name;
    std::optional<FieldDef> def; // nullopt for computed columns
};

// A condition with its bound values.
struct Cond {
    QString sql;
    QVariantList params;
};

inline Cond operator&&(const Cond& a, const Cond& b) {
    if (a.sql.isEmpty())
        return b;
    if (b.sql.isEmpty())
        return a;
    return {"(" + a.sql + ") AND (" + b.sql + ")", a.params + b.params};
}

enum class Place { Bof, Row, Eof };
enum class FindFrom { First, Last, Next, Previous };

// Runs op, a read or a move, on the cursor's connection. A connection to
// the server found lost is made again first; one lost while op runs is made
// again and op runs once more from its start (a move changes the cursor only
// once its reads are done). Inside a caller's transaction nothing is made
// again: what it wrote went with the old connection.
template <class Op> auto reconnecting(Connection& conn, Op&& op) -> decltype(op()) {
    if (conn.inTransaction())
        return op();
    if (!conn.reconnectIfLost()) {
        try {
            return op();
        } catch (const DbError&) {
            if (conn.inTransaction() || !conn.connectionLost())
                throw;
        }
        conn.reconnectIfLost();
    }
    return op();
}

} // namespace dalvoria::data::cursor

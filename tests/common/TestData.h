#pragma once

// Small helpers the test folders share: a record written through the data
// layer, and a file's digest to prove it was left untouched.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace dalvoria::test {

// Adds a record to table through a cursor with the given fields; returns its
// counter (0 for a table without one).
qint64 givenRecord(const QString& table, const QVariantMap& fields);

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray digestOf(const QString& path);

} // namespace dalvoria::test

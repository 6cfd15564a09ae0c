#pragma once

// Copies the whole database of one data directory into another, of either
// kind: Tour.mdb and Tour_arc.mdb, or a server database and its archive
// schema. This is how an office moves up to a server, and how it takes a
// file copy of its server.
//
// The target must be empty: a folder without Tour.mdb, Tour_arc.mdb or
// dalvoria.ini (the files are made), or a folder whose dalvoria.ini names a
// server database that "dalvoria init --server" made and nobody has used
// yet. Every row is copied, keys included, and each counter goes on from
// where the source's would; then every table's row count and checksum are
// compared between source and target. The server target is filled in one
// transaction; files are built under temporary names and put in place only
// once verified. On any failure the target is left as it was.

#include <QString>
#include <functional>
#include <vector>

namespace dalvoria::data {

struct TransferredTable {
    QString name; // "Res", or "archive.Res" for the archive's
    qint64 rows = 0;
    QString checksum; // hex SHA-256 over the rows in key order
};

// progress is told each table as it starts (may be empty). Throws DbError
// (3204 for a target that is not empty; the message names what was found).
std::vector<TransferredTable>
transferData(const QString& fromDir, const QString& toDir,
             const std::function<void(const QString&)>& progress = {});

} // namespace dalvoria::data

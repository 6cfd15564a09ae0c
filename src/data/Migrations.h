#pragma once

// Schema migrations: the numbered steps that bring a database of an older
// schema version up to the one this program writes (Schema::version).
//
// A step is plain SQL written once, when its version is made, and never
// changed afterwards: the declaration in Schema.cpp moves on, the steps are
// the history of how a database got there. Each step has its SQL for a file
// (Tour.mdb; Tour_arc.mdb mirrors every table and gets the same) and for the
// server's main and archive schemas. Tables whose rows RowCounts keeps get
// their count and triggers from Schema::rowCountStatementsFor on a file that
// has the counts (a file made before them gets all of them at open).
//
// Database::open (read-write) migrates: every pending step in one write
// transaction per file or server, taken before anything else is written.
// Before a file is migrated a copy of it is kept beside it, named by the
// version it holds (Tour.mdb.v1), made with SQLite's online backup and
// verified as "dalvoria backup" verifies its copies. A failure rolls the
// transaction back, so the file (or the server) is as it was, removes the
// copy and says so, naming the file. On a server the transaction first locks
// dalvoriainfo, so that of two programs starting at once one migrates and the
// other finds the work done; the version is written where every release
// reads it (dalvoriainfo 'schema'), so an older program refuses the database
// (3041). Readers (reports, check, backup) read an older database as it is:
// every table they read exists in every version.

#include "DbError.h"
#include "Server.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dalvoria::data {

struct Migration {
    int version;         // the version the step brings a database to
    QString description; // what it adds, for "dalvoria migrate"
    QStringList file;    // Tour.mdb and Tour_arc.mdb
    QStringList server;  // the server's main schema
    QStringList serverArchive;
    QStringList countedTables; // new tables whose rows RowCounts keeps (on a file)
};

// Every step, in order of version.
const std::vector<Migration>& migrations();
// The steps that bring a database of version from up to the known version.
std::vector<const Migration*> pendingMigrations(int from);

// The schema version this program knows: Schema::version, unless a test set
// another to play an older program.
int knownSchemaVersion();
void setKnownSchemaVersionForTests(int version); // 0: Schema::version again

// The name of the copy kept before migrating path of version from:
// "Tour.mdb.v1", or "Tour.mdb.v1-2" ... where an earlier copy is there.
QString keptCopyPath(const QString& path, int from);

// One database brought up to date.
struct MigrationDone {
    QString what; // the file's path, or the server as describe() names it
    int from = 0;
    int to = 0;
    QString keptCopy; // the verified copy (files only)
    int tables = 0;   // tables and rows of the copy
    qint64 rows = 0;
};
// What the last Database::open migrated (empty when nothing was older).
const std::vector<MigrationDone>& migrationsDone();
void clearMigrationsDone();

// Migrates the file open on db (a read-write connection of its own, no
// transaction open) from version from. Throws a DbError naming the file
// when it fails, after rolling back: the file is then as it was.
void migrateFile(QSqlDatabase& db, const QString& path, int from);
// The same for a server database (both its schemas), from version from.
void migrateServer(QSqlDatabase& db, const ServerAddress& server, int from);

// For the tests that fail a migration half-way: called after each statement
// of a step has run (inside the transaction) with the file's path or the
// server's description, the step's version and the statement's index; a
// throw fails the migration there.
void setMigrationStatementHook(
    std::function<void(const QString& what, int version, int statement)> hook);

} // namespace dalvoria::data

#pragma once

// The database on a PostgreSQL server, for an office of several clerks.
//
// A data directory names its server in dalvoria.ini ("[database]
// url=postgresql://..."); everything else about the server stays inside
// data/: the connection, the schema in the server's SQL, its error codes and
// the few places where its SQL differs from the file's. The password is never
// read from the ini file (nor from a URL given on the command line): libpq
// takes it from ~/.pgpass or PGPASSWORD, so it never lands in a file of ours
// or in a message.

#include "DbError.h"
#include "Schema.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace dalvoria::data {

inline constexpr char serverSettingsFileName[] = "dalvoria.ini";

// The oldest server release the schema and its SQL are written for.
inline constexpr int oldestServerVersion = 150000;

struct ServerAddress {
    QString url; // as given, with no password in it
    QString host;
    QString port;
    QString database;
    QString user;
    QStringList options; // further libpq keyword='value' pairs

    // "the PostgreSQL server at HOST (database NAME)": for messages; never
    // holds a password.
    QString describe() const;
    // Parses a libpq connection URI or keyword/value string. Refuses (3051)
    // one that is not understood or that holds a password.
    static ServerAddress parse(const QString& url);
};

// The server named by dir's dalvoria.ini, or nullopt when dir has none.
// Throws 3051 when the file cannot be read or names no usable server.
std::optional<ServerAddress> serverOfDataDirectory(const QString& dir);
// Writes dir's dalvoria.ini naming the server (a new file: refuses one that
// exists with 3204).
void writeServerSettings(const QString& dir, const ServerAddress& server);

// Refuses (3051, naming the server) a release older than
// oldestServerVersion; release is the server's server_version_num (0 when
// it could not be read).
void requireSupportedRelease(const ServerAddress& server, int release);

// Opens db (a fresh QPSQL connection) on the server and checks its release.
// A failure throws with a message that names the server, never the password.
void openServerConnection(QSqlDatabase& db, const ServerAddress& server);

// The statements our SQL needs on the server: the few spots where the file's
// dialect differs are rewritten (case-insensitive ordering, "IS ?", ifnull,
// LIKE, the main/arc schema names, INSERT OR IGNORE).
QString serverSql(const QString& sql);
// Values bound as the file's driver stores them (yes/no as 0/1, dates and
// times as their text).
QVariantList serverParams(const QVariantList& params);

// The server's column type for a field type.
QString serverType(FieldType t);

// A failed statement on the server as a numbered error, by its SQLSTATE.
DbError serverError(const QSqlError& e, const QString& where);

// Whether a failed statement's error says that the connection to the server
// is gone: SQLSTATE class 08, the session ended by the server (57P01 to
// 57P03: a shutdown, a restart, an administrator), or libpq's own words for
// a connection that broke (which carry no SQLSTATE).
bool isLostConnection(const QSqlError& e);
// libpq's last message on a QPSQL driver's connection, its first line
// ("no connection to the server" when it says nothing).
QString connectionMessage(const QSqlDriver* driver);
// The lost connection as the user is told of it (3051).
DbError lostConnectionError(const QString& where, const QString& reason);

// The schema of a fresh server database in execution order: the folding
// function, tables with sequences and checks, named indexes, row counts,
// saved queries as views, and the archive schema's tables.
QStringList serverSchemaStatements(const QString& foldingCollation);
// The name of the schema holding the archive's tables.
inline constexpr char archiveSchema[] = "archive";

} // namespace dalvoria::data

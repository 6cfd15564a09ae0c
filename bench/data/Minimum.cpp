/*
 * Runs prepared SQL straight through the C API of SQLite or libpq, against the database that the
 * program has open through Qt. A Connection picks the engine once, from the type of Qt's driver
 * handle, and a Statement follows that choice when it prepares, runs and drops its SQL. Results
 * are read and handed to DoNotOptimize, so that the compiler can't drop the reads. One Connection
 * is kept for the whole program and replaced when Qt's handle changes. Statements hold a reference
 * to their Connection, so they have to be destroyed before it is.
 */
#include "Minimum.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Server.h"

#include <QDate>
#include <QSqlDriver>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace dalvoria::bench::minimum {

namespace {

// The handle comes as a QVariant holding a driver-specific pointer, so its type name is compared
// before the cast. Another engine's handle gives null, which lets the caller try one type after
// another.
template <typename T> T handleOf(const QSqlDatabase& db, const char* type) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), type) == 0)
        return *static_cast<T const*>(v.constData());
    return nullptr;
}

// The same error number serves for connecting, preparing and running; what failed can be told only
// from the text, which joins the SQL and the engine's message.
data::DbError failure(const std::string& sql, const char* why) {
    return data::DbError(
        data::err::CannotOpenFile,
        QString("%1: %2").arg(QString::fromStdString(sql), QString::fromUtf8(why)));
}

// ? placeholders as $1, $2, ... (none of our statements has a ? in a literal).
std::string numbered(const QString& sql) {
    // Numbers run from left to right, in the order the values are bound: "SET rNotes = ? WHERE rID
    // = ?" becomes "SET rNotes = $1 WHERE rID = $2".
    std::string out;
    int n = 0;
    for (const char ch : sql.toStdString()) {
        if (ch == '?')
            out += "$" + std::to_string(++n);
        else
            out += ch;
    }
    return out;
}

} // namespace

Value valueOf(const QVariant& v) {
    if (v.isNull())
        return std::monostate{};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toStdString();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return std::int64_t(v.toLongLong());
    default:
        return v.toString().toStdString();
    }
}

// Leaves exactly one of file_ and pg_ set, or throws. The SQLite handle is borrowed from Qt, while
// the libpq connection is opened here and owned.
Connection::Connection(const QSqlDatabase& db) {
    file_ = handleOf<sqlite3*>(db, "sqlite3*");
    if (file_)
        return;
    // Qt names the type as the header it was built against spells it.
    PGconn* qt = handleOf<PGconn*>(db, "PGconn*");
    if (!qt)
        qt = handleOf<PGconn*>(db, "pg_conn*");
    if (!qt)
        throw failure("minimum", "the connection is neither a file nor a server");
    // The same server, database and user as the program's connection.
    PQconninfoOption* options = PQconninfo(qt);
    std::vector<const char*> keys, values;
    // The option array ends at an entry with a null keyword. Unset and empty options are left out,
    // so libpq applies its own defaults to them.
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && *o->val) {
            keys.push_back(o->keyword);
            values.push_back(o->val);
        }
    // PQconnectdbParams takes no length and stops at the null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pg_ = PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(options);
    if (PQstatus(pg_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. The
        // destructor doesn't run when a constructor throws, hence the closing here.
        const std::string why = PQerrorMessage(pg_);
        PQfinish(pg_);
        pg_ = nullptr;
        throw failure("minimum: connect", why.c_str());
    }
}

Connection::~Connection() {
    if (pg_)
        PQfinish(pg_);
}

Statement::Statement(Connection& c, const QString& sql) : c_(c) {
    if (c_.isServer()) {
        // The server's dialect as the program sends it, rewritten once here.
        sql_ = numbered(data::serverSql(sql));
        name_ = c_.nextName();
        // No parameter types are given, so the server infers them from where each placeholder
        // stands.
        PGresult* r = PQprepare(c_.server(), name_.c_str(), sql_.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw failure(sql_, PQerrorMessage(c_.server()));
        return;
    }
    sql_ = sql.toStdString();
    // The persistent flag tells SQLite that the statement will be kept and reused many times.
    if (sqlite3_prepare_v3(c_.file(), sql_.c_str(), int(sql_.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK)
        throw failure(sql_, sqlite3_errmsg(c_.file()));
}

Statement::~Statement() {
    if (stmt_)
        sqlite3_finalize(stmt_);
    // A name is set only on the server. Prepared statements there last as long as their session,
    // and the shared connection outlives a single benchmark, so each is dropped by name.
    if (!name_.empty()) {
        const std::string drop = "DEALLOCATE " + name_;
        PQclear(PQexec(c_.server(), drop.c_str()));
    }
}

// Values go by position, one for each placeholder. SQLite keeps bindings from one run to the next,
// so a shorter list would not clear the rest to NULL.
std::int64_t Statement::run(const std::vector<Value>& values) {
    std::int64_t rows = 0;
    first_ = 0;
    if (stmt_) {
        for (int i = 0; i < int(values.size()); ++i) {
            const Value& v = values[size_t(i)];
            if (const auto* n = std::get_if<std::int64_t>(&v))
                sqlite3_bind_int64(stmt_, i + 1, *n);
            else if (const auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(stmt_, i + 1, *d);
            else if (const auto* s = std::get_if<std::string>(&v))
                sqlite3_bind_text(stmt_, i + 1, s->data(), int(s->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(stmt_, i + 1);
        }
        int rc;
        const int columns = sqlite3_column_count(stmt_);
        // Stepping does the work for statements without rows as well: an UPDATE goes straight to
        // SQLITE_DONE and returns 0, not the number of rows changed.
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            for (int col = 0; col < columns; ++col) {
                switch (sqlite3_column_type(stmt_, col)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 n = sqlite3_column_int64(stmt_, col);
                    if (rows == 0 && col == 0)
                        first_ = n;
                    benchmark::DoNotOptimize(n);
                    break;
                }
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt_, col));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt_, col));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(stmt_, col));
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(stmt_, col));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(stmt_, col));
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        // Reset comes before the check so that a failed statement is also ready to run again and
        // doesn't hold its read open.
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE)
            throw failure(sql_, sqlite3_errmsg(c_.file()));
        return rows;
    }
    // Text parameters and text results: the server's own formatting either way.
    std::vector<std::string> texts(values.size());
    // Entries start as null pointers, which libpq sends as NULL. An empty string still gets a
    // pointer and so stays empty text. texts has its full size beforehand, because growing it
    // could move the strings that params points into.
    std::vector<const char*> params(values.size(), nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (const auto* n = std::get_if<std::int64_t>(&v))
            texts[i] = std::to_string(*n);
        else if (const auto* d = std::get_if<double>(&v))
            texts[i] = std::to_string(*d);
        else if (const auto* s = std::get_if<std::string>(&v))
            texts[i] = *s;
        if (!std::holds_alternative<std::monostate>(v))
            params[i] = texts[i].c_str();
    }
    PGresult* r = PQexecPrepared(c_.server(), name_.c_str(), int(params.size()), params.data(),
                                 nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const std::string why = PQerrorMessage(c_.server());
        PQclear(r);
        throw failure(sql_, why.c_str());
    }
    rows = PQntuples(r);
    const int fields = PQnfields(r);
    for (int row = 0; row < rows; ++row)
        for (int f = 0; f < fields; ++f) {
            if (PQgetisnull(r, row, f))
                continue;
            const char* text = PQgetvalue(r, row, f);
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(PQgetlength(r, row, f));
        }
    // strtoll takes the leading digits of whatever text came back: "42" gives 42, a date
    // "2027-01-15" gives 2027, and a word gives 0. On a file, only an integer column sets first_.
    if (rows > 0 && fields > 0 && !PQgetisnull(r, 0, 0))
        first_ = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
    PQclear(r);
    return rows;
}

namespace {

std::unique_ptr<Connection> current;
// Only compared with the present handle, never followed, so it may outlast the connection it came
// from.
const void* currentHandle = nullptr;

const void* qtHandle() {
    const QSqlDatabase db = data::Database::connection();
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Both engines' handles are plain pointers, so the value is read as an untyped one without
    // asking which engine it is.
    return v.isValid() ? *static_cast<void* const*>(v.constData()) : nullptr;
}

} // namespace

Connection& programConnection() {
    const void* h = qtHandle();
    if (!current || h != currentHandle) {
        // The old connection is closed before the new one opens. If opening throws, current stays
        // empty and the next call tries again.
        current.reset();
        current = std::make_unique<Connection>(data::Database::connection());
        currentHandle = h;
    }
    return *current;
}

// A new database's handle can land at the address of the old one, which the comparison above would
// take for no change; forgetting first forces a fresh Connection.
void forgetProgramConnection() {
    current.reset();
    currentHandle = nullptr;
}

} // namespace dalvoria::bench::minimum

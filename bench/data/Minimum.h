#pragma once

// The least work an operation needs, as a floor under the program's figure:
// statements prepared once, outside the timed loop, and stepped through
// SQLite's C API (libpq on the server), every value of every row read.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace dalvoria::bench::minimum {

// A bound value: NULL, an integer, a double or UTF-8 text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// A Qt value as bound: a date as its ISO text, numbers as numbers, the rest
// as text.
Value valueOf(const QVariant& v);

// The database a statement runs on: the SQLite handle of a Qt connection to
// a file (the program's own, so its settings and page cache are the
// program's), or a libpq connection of its own to the same server database
// as a Qt connection to the server (Qt's may hold a result it is reading).
class Connection {
public:
    explicit Connection(const QSqlDatabase& db);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isServer() const { return pg_ != nullptr; }
    sqlite3* file() const { return file_; }
    pg_conn* server() const { return pg_; }
    // A name for the next prepared statement on the server.
    std::string nextName() { return "dalvoria_min_" + std::to_string(++statements_); }

private:
    sqlite3* file_ = nullptr;
    pg_conn* pg_ = nullptr;
    int statements_ = 0;
};

// One statement prepared once. The SQL is the file's, with ? placeholders;
// on the server it is rewritten as the program rewrites it, the
// placeholders numbered $1, $2, ...
class Statement {
public:
    Statement(Connection& c, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values, runs the statement, reads every value of every row
    // (sqlite3_column_* by the value's type; PQgetvalue and PQgetlength of
    // each field) and returns the number of rows. Throws data::DbError.
    std::int64_t run(const std::vector<Value>& values = {});
    // The first column of the first row of the last run as an integer (0
    // when there was none).
    std::int64_t firstInteger() const { return first_; }

private:
    Connection& c_;
    std::string sql_;
    std::string name_;
    sqlite3_stmt* stmt_ = nullptr;
    std::int64_t first_ = 0;
};

// The current engine's copy as the program opened it (file or server).
Connection& programConnection();
// Drops programConnection() (before the program's database changes).
void forgetProgramConnection();

} // namespace dalvoria::bench::minimum

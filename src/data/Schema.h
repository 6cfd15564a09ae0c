#pragma once

// The database schema, declared once as data. DDL, the width and required
// checks, the named-index registry used by seek, and the report engine's
// field list are all derived from this declaration.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dalvoria::data {

enum class FieldType {
    Counter,  // INTEGER PRIMARY KEY AUTOINCREMENT, assigned when a record is begun
    Long,     // INTEGER reference to another table's counter
    Whole,    // INTEGER count
    Currency, // INTEGER, ten-thousandths of the currency unit
    Number,   // REAL
    Date,     // TEXT 'YYYY-MM-DD'
    Time,     // TEXT 'HH:MM:SS'
    YesNo,    // INTEGER 0/1
    Text,     // TEXT, width-checked when width > 0
};

struct FieldDef {
    QString name;
    FieldType type;
    int width = 0; // text width; 0 = unbounded
    bool required = false;
};

struct IndexDef {
    QString name;  // the name windows use ("ID", "TourDate", ...)
    QString field; // the indexed field
    bool primary = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
    // The schema version that added the table: an older database lacks it
    // until it is migrated, and is judged without it.
    int since = 1;
    // Whether archiving copies its rows (the reference data the archived
    // reservations name); the archive has every table either way.
    bool archived = true;
    // Whether the table holds what no report, look-up or export may read
    // (the office's check-in key); backup and transfer carry it all the same.
    bool secret = false;

    const FieldDef* field(const QString& name) const; // case-insensitive
    int fieldIndex(const QString& name) const;        // -1 when unknown
    const IndexDef* index(const QString& name) const; // case-insensitive
    // The counter field, or nullptr for a table without one (Company).
    const FieldDef* counter() const;
    // The column that identifies a row: the counter, or SQLite's rowid.
    QString keyColumn() const;
};

// A saved query: a view over the tables, with a unique key column so that
// cursors can navigate it by key.
struct ViewColumn {
    QString table;
    QString field;
};

struct ViewDef {
    QString name;
    std::vector<ViewColumn> columns;
    QString from;  // FROM ... joins (SQL written by us)
    QString where; // condition, may be empty
    QString keyField;

    const ViewColumn* column(const QString& name) const; // case-insensitive
    // CREATE VIEW, as both engines read it.
    QString createStatement() const;
};

class Schema {
public:
    static const Schema& instance();

    // The version this program writes (PRAGMA user_version on a file, the
    // 'schema' entry of dalvoriainfo on a server); Migrations.h brings an
    // older database up to it.
    static constexpr int version = 7;

    const std::vector<TableDef>& tables() const { return tables_; }
    const std::vector<ViewDef>& views() const { return views_; }

    const TableDef* table(const QString& name) const; // case-insensitive
    const ViewDef* view(const QString& name) const;   // case-insensitive

    // The declared type of a field of a table or view; nullopt when unknown.
    std::optional<FieldDef> fieldOf(const QString& tableOrView, const QString& field) const;
    // A field by name in any table (same-named fields share their type).
    const FieldDef* anyField(const QString& field) const;

    // DDL for a fresh database, in execution order.
    QStringList createStatements() const;
    // The table of row counts and the triggers that keep it, for a database
    // that lacks them.
    QStringList rowCountStatements() const;
    // The row count and its triggers for one table, in a database that has
    // the table of row counts.
    static QStringList rowCountStatementsFor(const QString& table);
    static constexpr char rowCountTable[] = "RowCounts";
    // SQLite's physical name of a named index.
    static QString physicalIndexName(const TableDef& t, const IndexDef& i);

private:
    Schema();
    std::vector<TableDef> tables_;
    std::vector<ViewDef> views_;
};

// How one database engine writes a column of the schema: its types for
// values stored as whole numbers (counters, references, money, yes/no), as
// reals and as text, and the clauses of a counter, a text width and a
// yes/no field.
struct ColumnDialect {
    QString integerType;
    QString realType;
    QString textType;
    QString counterClause;
    QString widthCheck; // %1 the field, %2 its width
    QString yesNoCheck; // %1 the field
};
// The embedded engine's.
const ColumnDialect& sqliteDialect();

// The column's type in dialect, by how its values are stored.
QString columnType(FieldType t, const ColumnDialect& dialect);
// "name TYPE" with the clauses its type, width and required flag call for.
QString columnDefinition(const FieldDef& f, const ColumnDialect& dialect);

} // namespace dalvoria::data

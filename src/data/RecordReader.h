#pragma once

// The record cursor's reading (internal to src/data): the source resolved
// against the schema, the record the cursor stands on, and every read and
// move by key, in an index's order or over rows read into memory. It knows
// nothing of edits: the cursor asks it to move only once a pending change is
// settled.

#include "Cursor.h"
#include "CursorParts.h"
#include "Statements.h"

#include <QHash>
#include <QSqlQuery>
#include <optional>
#include <vector>

namespace dalvoria::data::cursor {

struct RecordReader {
    // The connection the source is read from and its rows are written to.
    Connection* conn = nullptr;
    Source src;

    // Resolved source.
    bool keyset = true;
    const TableDef* table = nullptr;
    const ViewDef* view = nullptr;
    QString relation; // canonical name
    QString keyCol;
    const FieldDef* orderField = nullptr; // the chosen index's field
    std::vector<Column> cols;
    QString colsOf;                           // Sql sources: the text cols were read from
    std::vector<const TableDef*> writeTables; // tables a row may be written to
    bool resolved = false;                    // src's name, condition and index are resolved

    // Current record.
    Place place = Place::Bof;
    QVariantList row; // stored values, in column order
    qint64 key = 0;
    QVariant orderVal;

    // Sql sources: the rows read into memory.
    std::vector<QVariantList> data;
    qint64 at = -1;

    mutable std::optional<qint64> count;
    mutable std::optional<qint64> position;

    // A position being counted a slice of keys at a time, for the record it
    // was begun on: the rows before it (or after it, from the nearer end)
    // whose key lies in [next, last] are still to be counted.
    struct PositionCount {
        qint64 key = 0;
        QVariant orderVal;
        Cond cond; // what a counted row meets besides its key
        qint64 next = 0, last = -1, width = 0, counted = 0;
        bool fromEnd = false;
        qint64 rows = 0; // the record count at the start (fromEnd)
        QString stamp;   // the database's changes at the start
    };
    mutable std::optional<PositionCount> positionCount;
    bool noMatch = false;

    // Where the cursor stands, kept to go back to (a find without a match,
    // a new record dropped).
    struct Standing {
        Place place;
        QVariantList row;
        qint64 key;
        QVariant orderVal;
        qint64 at;
        std::optional<qint64> position;
    };
    Standing standing() const { return {place, row, key, orderVal, at, position}; }
    void standAgain(const Standing& s);

    // --- resolution -------------------------------------------------------

    // Points the reader at source, resolving it anew unless only its bound
    // values differ; then reads it and stands on the first record.
    void open(const Source& source);
    void resolve();
    void resolveTable(const Schema& schema);
    void resolveSql(const Schema& schema);
    void applyIndex(const QString& name);

    // --- keyset SQL ---------------------------------------------------------

    bool textOrder() const { return orderField && orderField->type == FieldType::Text; }
    QString orderExpr() const;
    QString orderBy(bool desc) const;
    // Keyset sources: every read of a row names the key and the columns;
    // made once per source.
    QString selectCols;
    const QString& selectList() const { return selectCols; }
    void makeSelectList();
    Cond base() const { return {src.condition, src.params}; }
    // SELECT what of the source's relation WHERE its condition and cond.
    QString selectWhere(const QString& what, const Cond& c) const;

    mutable Statements statements;
    Statements::Read run(const QString& sql, const QVariantList& params) const;
    qint64 countOf(const QString& sql, const QVariantList& params) const;

    // Loads the first row meeting cond in the given direction; false when none.
    bool fetch(const Cond& cond, bool desc, qint64 offset = 0);

    void takeRow(const QSqlQuery& q);

    // Rows strictly after (or before) the current one in the cursor's order.
    Cond beyond(bool forward) const;

    // Moves one step by key; uses the index for each step.
    bool step(bool forward);

    // Counts from the nearer end: the records after the current one when
    // they are few (the usual case, near the newest reservations), else
    // those before it.
    qint64 positionByCounting() const;

    qint64 countWhere(const Cond& cond) const;

    // --- in-memory sources ---------------------------------------------------

    void readAll();
    void readColumns(const QSqlRecord& rec);

    void standAt(qint64 i);

    // Rows are matched in memory for finds: the condition is run against a
    // one-row VALUES table so that our SQL conditions work the same way.
    bool rowMeets(const QVariantList& r, const Cond& cond) const;

    // --- moves (the pending change already settled) ---------------------------

    void toFirst();
    void toLast();
    void standOnLast(); // the last record (a table source with none: empty)
    void toNext();
    void toPrevious();
    bool toPosition(qint64 position); // false when no row is there
    void toBookmark(Bookmark b);      // 3021 when it names no record
    // Stands on the first match from where from says; on none stays.
    bool findFrom(FindFrom from, const Cond& cond);
    bool findInMemory(FindFrom from, const Cond& cond);
    bool seekKey(const QVariant& keyValue);
    // After the current record was deleted: the next, else the last.
    void afterRemove();

    // --- counts and positions --------------------------------------------------

    qint64 recordCount() const;
    bool isRecordCountKnown() const;
    std::optional<qint64> recordCountBelow(qint64 limit) const;
    std::optional<std::pair<qint64, qint64>> keyRange() const;
    std::optional<qint64> keyAtEnd(bool last) const;
    qint64 countKeyRange(qint64 from, qint64 to) const;
    qint64 currentPosition() const;
    std::optional<qint64> knownPosition() const;
    bool countPosition(int ms, qint64 firstSliceKeys);
    void beginPositionCount(qint64 firstSliceKeys);
    bool isOnLast() const;
    std::vector<QVariantList> rows(qint64 offset, qint64 n) const;
    QVariantList column(int i) const;

    // --- fields ---------------------------------------------------------------

    // Kept under the spelling asked for: a window showing a record asks for
    // each of its fields by name, and folding the case over every column
    // each time costs more than the look-up.
    mutable QHash<QString, int> columnOf;
    int columnIndex(const QString& name) const;

    int requireColumn(const QString& name) const;

    QVariant logical(int i, const QVariant& stored) const;

    // The table a column of this source is written to, with the key column
    // of that table in this source; nullptr when the column is not writable.
    const TableDef* ownerOf(int i, int* keyIndex) const;
    // The table this source's deletes and new records go to, with its key
    // column in this source (-1 for a table source's own key).
    const TableDef* deleteTable(int* keyIndex) const;

    // --- position bookkeeping -------------------------------------------------

    void invalidate();

    void setEmpty();

    void requireCurrent() const;

    QVariant storedKeyOf(const TableDef* t, int keyIndex) const;

    // Re-reads the current row by its key; false when it is gone.
    bool refreshRowByKey();

    // SQL sources: re-reads from t the columns of the current row it holds.
    void refreshOwned(const TableDef* t, const QVariant& k);

    // The current record is gone (deleted by someone else): stand on the
    // next one, else the last, else nothing.
    void leaveGoneRow();

    // Names a record in a conflict message: table, key and the text a clerk
    // knows it by, the field of the table's "Name" index (a reservation's
    // guest, not its weekday), else its first text.
    QString describe(const TableDef* t, const QVariant& k) const;
};

} // namespace dalvoria::data::cursor

#pragma once

// A record cursor: the one way windows reach data. A scrollable set of
// records with a current record, an edit state and the Reposition,
// Validate and Error notifications.
//
// Sources:
//  - a table or saved query, navigated by key (never loaded whole), optionally
//    in a named index's order and narrowed by a condition with bound values;
//  - an SQL text written by us with bound values, read into memory (look-up
//    lists and groupings are small).
//
// Field names are matched without regard to case. Values are returned in
// their logical type: Currency as Money, Date as QDate, Time as QTime, YesNo
// as bool, Counter/Long/Whole as qint64, Number as double, Text as QString;
// null as an invalid QVariant.

#include "DbError.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace dalvoria::data {

// The action a Validate notification reports; setting it to Cancel stops it.
enum class Action {
    Cancel = 0,
    MoveFirst = 1,
    MovePrevious = 2,
    MoveNext = 3,
    MoveLast = 4,
    AddNew = 5,
    Update = 6,
    Delete = 7,
    Find = 8,
    Bookmark = 9,
    Close = 10,
    Requery = 11,
};

enum class EditMode { None = 0, Editing = 1, Adding = 2 };

struct Source {
    enum class Kind { Table, Sql };
    Kind kind = Kind::Table;
    QString name;       // table or saved query (Kind::Table); SQL text (Kind::Sql)
    QString condition;  // Kind::Table: narrowing condition over the source's fields
    QVariantList params;
    QString index;      // Kind::Table: named index giving the order; empty = key order
    QStringList updateTables; // Kind::Sql: tables its rows may be written to (default: its FROM/JOIN tables)

    static Source table(const QString& name, const QString& index = {});
    static Source filtered(const QString& name, const QString& condition, const QVariantList& params,
                           const QString& index = {});
    static Source sql(const QString& text, const QVariantList& params = {});
};

using Bookmark = qint64; // the record's key

class Cursor {
public:
    // Opens the source on the program's connection; throws DbError 3011 for
    // an unknown table or query, 3075 for a bad SQL text. The cursor stands
    // on the first record (or BOF/EOF when empty).
    explicit Cursor(const Source& source);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const Source& source() const;
    // Points the cursor at another source and reads it (refresh at first record).
    void setSource(const Source& source);

    // Navigation. Each runs Validate first when an edit is pending and
    // returns false when Validate cancelled it or the implicit save failed
    // (the Error notification told why; the pending change is kept).
    bool moveFirst();
    bool moveLast();
    bool moveNext();     // past the last record: EOF
    bool movePrevious(); // before the first record: BOF
    bool requery();      // re-reads the source, then first record
    bool isBof() const;
    bool isEof() const;
    bool hasCurrent() const; // neither BOF nor EOF, or a new record being added
    // Exact number of records in the source.
    qint64 recordCount() const;
    // 0-based position of the current record; -1 on a new record not yet saved
    // or with no current record.
    qint64 absolutePosition() const;
    bool setAbsolutePosition(qint64 position);

    // Key of the current record, usable as a bookmark.
    std::optional<Bookmark> bookmark() const;
    bool gotoBookmark(Bookmark b);

    // Finds by a condition (SQL written by us over the source's fields with
    // bound values). On no match the current record stays and noMatch() is
    // true.
    bool findFirst(const QString& condition, const QVariantList& params = {});
    bool findLast(const QString& condition, const QVariantList& params = {});
    bool findNext(const QString& condition, const QVariantList& params = {});
    bool findPrevious(const QString& condition, const QVariantList& params = {});
    bool noMatch() const;

    // Table sources: choose a named index (3015 when the table has no such
    // index) and seek "=" one key, converted to the indexed field's type;
    // lands on the first match in index order.
    void setIndex(const QString& indexName);
    QString index() const;
    bool seek(const QVariant& key);

    // Fields.
    int fieldCount() const;
    QString fieldName(int i) const;
    bool hasField(const QString& name) const;
    QVariant value(const QString& name) const; // 3265 for an unknown field
    QString text(const QString& name) const;   // shown form: money as plain "12.50", dates m/d/yyyy
    Money money(const QString& name) const;    // 0 when null
    qint64 integer(const QString& name) const; // 0 when null
    QDate date(const QString& name) const;
    bool isNull(const QString& name) const;

    // Editing. setValue begins an edit of the current record when none is in
    // progress. Values are checked on update: 3426 when one cannot be stored
    // (too long, wrong type), 3314 when a required field is empty.
    EditMode editMode() const;
    void edit();
    void addNew(); // the counter is reserved now and readable at once
    void setValue(const QString& name, const QVariant& value);
    bool isDirty() const; // a field was set since the edit began
    void update();        // 3020 without an edit in progress
    // Saves as a bound window does: Validate(Update), then update; false when
    // Validate cancelled or the save failed (the Error notification told why).
    bool updateRecord();
    void cancelUpdate();  // 3020 without an edit in progress
    void remove();        // deletes the current record, then stands on the next (or last)
    // Writes a pending change as a move would (Validate, then update); false
    // when Validate cancelled or the save failed. Call when the window closes.
    bool close();

    // Rows [offset, offset + count) of the source in its order, for grids.
    // Each row holds the values in field order.
    std::vector<QVariantList> rows(qint64 offset, qint64 count) const;

    // Notifications.
    std::function<void()> onReposition;
    // Before moving off a record, updating through updateRecord() or closing
    // with an edit in progress. Set action to Cancel to stop; set save to
    // false to discard the pending change instead of writing it.
    std::function<void(Action& action, bool& save)> onValidate;
    // When the cursor's own save (on a move, updateRecord() or close()) fails.
    std::function<void(const DbError& error)> onError;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dalvoria::data

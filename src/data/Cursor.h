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
#include <utility>

namespace dalvoria::data {

class Connection;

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
    QString name;      // table or saved query (Kind::Table); SQL text (Kind::Sql)
    QString condition; // Kind::Table: narrowing condition over the source's fields
    QVariantList params;
    QString index;            // Kind::Table: named index giving the order; empty = key order
    QStringList updateTables; // Kind::Sql: tables its rows may be written to (default: its
                              // FROM/JOIN tables)

    static Source table(const QString& name, const QString& index = {});
    static Source filtered(const QString& name, const QString& condition,
                           const QVariantList& params, const QString& index = {});
    static Source sql(const QString& text, const QVariantList& params = {});
};

using Bookmark = qint64; // the record's key

// How a save ended. A record changed or deleted by someone else since this
// cursor read it is never saved over silently: the conflict resolver (the
// program installs one that asks the user) decides.
enum class SaveOutcome {
    Saved,         // stored as edited
    NothingToSave, // no edit in progress, or Validate asked to drop it
    SavedOver,     // changed by someone else; the user kept their changes
    TookTheirs,    // changed by someone else; reloaded, the user's changes dropped
    SavedAsNew,    // deleted by someone else; stored as a new record (new key)
    Dropped,       // deleted by someone else; the user's changes dropped
    KeptPending,   // conflict; the user went back to the form, changes still pending
    Cancelled,     // Validate cancelled
    Failed,        // the database refused; error tells why
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::optional<DbError> error; // Failed only
    // No change is left pending: the caller may go on (move, close).
    bool ok() const {
        return outcome != SaveOutcome::KeptPending && outcome != SaveOutcome::Cancelled &&
               outcome != SaveOutcome::Failed;
    }
    operator bool() const { return ok(); } // NOLINT: callers test it as the old bool
};

// A record that someone else changed or deleted after this cursor read it.
struct SaveConflict {
    enum class Kind { Changed, Deleted };
    Kind kind = Kind::Changed;
    QString table;  // the table whose row was changed or deleted
    qint64 key = 0; // its key
    QString record; // names it for a message: "Hotel 12 \"Grand Hotel\""
};

enum class ConflictChoice {
    KeepMine,   // Changed: save over theirs
    TakeTheirs, // Changed: reload, dropping mine
    BackToForm, // either: keep my changes pending, save nothing now
    StoreAsNew, // Deleted: store mine as a new record
    Drop,       // Deleted: drop my changes
};
using ConflictResolver = std::function<ConflictChoice(const SaveConflict&)>;

class Cursor {
public:
    // Opens the source on the program's connection (Database::program()),
    // or on connection, which reads and saves in transactions of its own;
    // throws DbError 3011 for an unknown table or query, 3075 for a bad SQL
    // text. The cursor stands on the first record (or BOF/EOF when empty).
    explicit Cursor(const Source& source);
    Cursor(const Source& source, Connection& connection);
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
    // Whether recordCount() answers without counting rows: a kept row count,
    // rows read into memory, or a count taken before.
    bool isRecordCountKnown() const;
    // For counting a long source a slice at a time between a window's events
    // (see CursorModel): the lowest and highest key of the source (nullopt
    // when it is empty or read into memory), and the number of its records
    // whose key lies in [from, to).
    // The exact count when the source holds fewer than limit records (kept
    // for recordCount()), else nullopt, without counting past the limit.
    std::optional<qint64> recordCountBelow(qint64 limit) const;
    std::optional<std::pair<qint64, qint64>> keyRange() const;
    qint64 countKeyRange(qint64 from, qint64 to) const;
    // 0-based position of the current record; -1 on a new record not yet saved
    // or with no current record.
    qint64 absolutePosition() const;
    bool setAbsolutePosition(qint64 position);
    // For a window that shows the position without waiting for a count of
    // the whole table: the position when it is known without counting (kept
    // through moves, or counted before), else nullopt; countPosition goes on
    // counting it a slice of keys at a time for about ms milliseconds (at
    // least one slice) and is true once it is known. A count during which
    // anyone saved starts again, so the position it gives is exact.
    // firstSliceKeys sets the first slice's width (tests).
    std::optional<qint64> knownPosition() const;
    bool countPosition(int ms, qint64 firstSliceKeys = 16384);
    // Whether the current record is the last one, without counting.
    bool isOnLastRecord() const;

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
    // A save reports its failure in one way only: update() by throwing,
    // updateRecord() and close() in the result they return, which the caller
    // must look at. A move's own save (which the move cannot return) is told
    // to onError.
    //
    // Saves the edit. Throws 3020 without an edit in progress, the database's
    // error when it refuses, and on a conflict the user answered with "back to
    // the form" (or with no resolver installed) 3197 (changed by someone else)
    // or 3167 (deleted by someone else), the edit still pending.
    SaveOutcome update();
    // Saves as a bound window does: Validate(Update), then update. Never
    // throws: a failure is in the result's error.
    [[nodiscard]] SaveResult updateRecord();
    void cancelUpdate(); // 3020 without an edit in progress
    // Deletes the current record, then stands on the next (or last). False
    // when someone else had deleted it already (it is gone either way).
    bool remove();
    // Writes a pending change as a move would (Validate, then update); not ok
    // when Validate cancelled, the save failed or the user kept the change
    // pending (a failure in the result's error). Call when the window closes.
    [[nodiscard]] SaveResult close();
    // The result of the last save this cursor attempted (update, a move's
    // implicit save, updateRecord, close).
    const SaveResult& lastSave() const;

    // The one resolver for every cursor, installed by the program's ui layer;
    // without one a conflict fails with 3197 / 3167 and keeps the edit.
    static void setConflictResolver(ConflictResolver resolver);

    // Rows [offset, offset + count) of the source in its order, for grids.
    // Each row holds the values in field order.
    std::vector<QVariantList> rows(qint64 offset, qint64 count) const;
    // Every record's value of field i (0-based, field order), in the source's
    // order: a look-up list's entries without a copy of each row.
    QVariantList column(int i) const;

    // Notifications.
    std::function<void()> onReposition;
    // Before moving off a record, updating through updateRecord() or closing
    // with an edit in progress. Set action to Cancel to stop; set save to
    // false to discard the pending change instead of writing it.
    std::function<void(Action& action, bool& save)> onValidate;
    // When the save a move makes first fails (the move then does not happen).
    std::function<void(const DbError& error)> onError;
    // Writes that belong with the record's own, as a reservation's detail
    // lines do: run inside every save's transaction (however the save came
    // about) after the record's row is written, given the record's key; a
    // throw rolls the whole save back and fails it. onStored runs once such
    // a save is committed.
    std::function<void(qint64 key)> alsoStore;
    std::function<void()> onStored;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dalvoria::data

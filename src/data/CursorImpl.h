#pragma once

// The record cursor's inside (internal to src/data): the face (Cursor.cpp)
// and the save (CursorSave.cpp) over its pieces, the reader of records and
// the edit buffer. The rows themselves are written by RowWriter.

#include "Cursor.h"
#include "EditBuffer.h"
#include "RecordReader.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace dalvoria::data {

struct Cursor::Impl : cursor::RecordReader, cursor::EditBuffer {
    Cursor* self;
    Impl(Cursor* c, Connection& connection) : self(c) { conn = &connection; }

    void reposition();
    // Runs Validate and the implicit save; not ok when the move must not happen.
    SaveResult leave(Action action);
    // The same before a move: false when the move must not happen.
    bool leaveFor(Action action);
    // Drops the pending change; a new record's place goes back to the one
    // shown before it.
    void dropEdit();
    bool find(cursor::FindFrom from, const cursor::Cond& cond);

    // --- saving (CursorSave.cpp) ---

    // The pending change, converted and grouped by the table holding it.
    struct Change {
        std::map<int, QVariant> stored;
        std::map<const TableDef*, std::vector<int>> byTable;
        std::map<const TableDef*, int> keyIndexOf;
    };
    // A row someone else changed or deleted, found by a save.
    struct Conflict {
        SaveConflict conflict;
        const TableDef* table = nullptr;
    };

    SaveResult saved();
    SaveOutcome save();
    SaveOutcome store();
    Change prepare() const;
    QVariant valueAfter(const Change& change, int i) const;
    void checkRequired(const Change& change, const TableDef* t, bool adding) const;
    bool storedBefore(const Change& change);
    SaveOutcome storeNew(const Change& change);
    SaveOutcome storeEdit(Change& change);
    std::optional<Conflict> writeRows(const Change& change,
                                      const std::set<const TableDef*>& overwrite);
    std::optional<SaveOutcome> settle(const Conflict& c, ConflictChoice choice, Change& change,
                                      std::set<const TableDef*>& overwrite, SaveOutcome& outcome);
    std::optional<SaveOutcome> storeAsNew(const TableDef* t, Change& change, SaveOutcome& outcome);
    void finishSave(const std::map<int, QVariant>& stored, bool wasAdding);
    // The key of the record being saved, in its table (for alsoStore).
    qint64 savedKey() const;
    void readBackSaved(bool wasAdding);

    SaveResult last;
    bool keptPending = false; // the last store() failed because the user kept the edit
    // The connection was lost while this edit's COMMIT was on its way: the
    // server may hold it already, so the next save reads before it writes.
    bool commitUnknown = false;
};

// The one resolver for every cursor (Cursor::setConflictResolver).
ConflictResolver& installedResolver();

} // namespace dalvoria::data

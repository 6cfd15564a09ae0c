#pragma once

// The record cursor's edit buffer (internal to src/data): the values set
// since an edit began, as the caller gave them, and their conversion to what
// the fields store, checked before anything is written.

#include "Cursor.h"
#include "CursorParts.h"
#include "RecordReader.h"

#include <map>
#include <optional>
#include <vector>

namespace dalvoria::data::cursor {

struct EditBuffer {
    EditMode mode = EditMode::None;
    std::map<int, QVariant> pending; // column -> value as the caller gave it
    bool dirty = false;
    // What was current before addNew, restored when the new record is dropped.
    std::optional<RecordReader::Standing> beforeAdd;

    void begin(EditMode m);
    // Keeps the logical form where the value converts, so a reader gets what
    // the field will hold; a value that does not convert stays as given and
    // fails when stored.
    void set(int column, const std::optional<FieldDef>& def, const QVariant& v);
    const QVariant* pendingValue(int column) const;
    // Ends the edit; returns where the cursor stood before a new record.
    std::optional<RecordReader::Standing> clear();

    // The pending values converted for storing; 3426 for one that cannot be
    // stored, 3027 for a column that is not a field.
    std::map<int, QVariant> converted(const std::vector<Column>& cols) const;
};

} // namespace dalvoria::data::cursor

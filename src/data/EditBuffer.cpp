/*
 * Holds the values set during one edit, keyed by column, until they are stored or dropped. begin()
 * empties the buffer, set() fills it, and converted() turns the contents into storage form without
 * changing them. clear() ends the edit, after which pendingValue() finds nothing.
 */
#include "EditBuffer.h"

#include "FieldValue.h"
#include "UserText.h"

namespace dalvoria::data::cursor {

// Leaves beforeAdd alone, so a position saved there outlasts this call.
void EditBuffer::begin(EditMode m) {
    mode = m;
    pending.clear();
    dirty = false;
}

void EditBuffer::set(int column, const std::optional<FieldDef>& def, const QVariant& v) {
    QVariant given = v;
    // Text skips the round trip through storage form and stays as given, even where it converts.
    if (def)
        if (auto stored = toStorage(*def, v); stored && def->type != FieldType::Text)
            given = fromStorage(def->type, *stored);
    pending[column] = given;
    dirty = true;
}

// The pointer leads into pending: adding other columns leaves it valid, but begin() or clear()
// ends it.
const QVariant* EditBuffer::pendingValue(int column) const {
    if (mode == EditMode::None)
        return nullptr;
    const auto it = pending.find(column);
    return it == pending.end() ? nullptr : &it->second;
}

std::optional<RecordReader::Standing> EditBuffer::clear() {
    // Read before mode is reset, because beforeAdd is handed back only when a new record is
    // dropped.
    const bool wasAdding = mode == EditMode::Adding;
    mode = EditMode::None;
    pending.clear();
    dirty = false;
    std::optional<RecordReader::Standing> before;
    if (wasAdding)
        before.swap(beforeAdd);
    beforeAdd.reset();
    return before;
}

std::map<int, QVariant> EditBuffer::converted(const std::vector<Column>& cols) const {
    std::map<int, QVariant> stored;
    for (const auto& [i, v] : pending) {
        // Each pending key must be a valid index into cols; nothing checks it here.
        const Column& c = cols[size_t(i)];
        if (!c.def)
            throw DbError(err::ReadOnly, QString("The field '%1' cannot be updated.").arg(c.name));
        const std::optional<QVariant> s = toStorage(*c.def, v);
        if (!s) {
            QString why = c.def->type == FieldType::Text
                              ? QString("it is longer than the %1 characters the field holds")
                                    .arg(c.def->width)
                              : QString("it is not a %1").arg(typeName(c.def->type));
            throw DbError(err::ValueCannotBeStored,
                          QString("The value '%1' cannot be stored in the field '%2': %3.")
                              .arg(quoteUserText(v.toString(), 60), c.name, why));
        }
        stored[i] = *s;
    }
    return stored;
}

} // namespace dalvoria::data::cursor

// The record cursor's save: the pending change checked, written row by row
// through RowWriter in one transaction, and a row someone else changed or
// deleted since it was read handed to the conflict resolver.

#include "CursorImpl.h"
#include "Database.h"
#include "RowWriter.h"

namespace dalvoria::data {

using cursor::FieldValues;
using cursor::Place;
using cursor::RowWriter;

namespace {

// Thrown inside the save's transaction to roll it back on a conflict.
struct ConflictFound {};

} // namespace

ConflictResolver& installedResolver() {
    static ConflictResolver r;
    return r;
}

// update()'s save, its outcome kept for lastSave().
SaveResult Cursor::Impl::saved() {
    keptPending = false;
    try {
        last = {save(), {}};
    } catch (const DbError& e) {
        last = {keptPending ? SaveOutcome::KeptPending : SaveOutcome::Failed, e};
    }
    return last;
}

// A connection to the server found lost is made again before the save. One
// lost during the save is made again and the save runs once more: a
// transaction cut off before its COMMIT left nothing behind; one cut off
// during its COMMIT may have been stored, so the save runs again only after
// reading whether it was (commitUnknown), never blindly.
SaveOutcome Cursor::Impl::save() {
    if (conn->inTransaction())
        return store();
    const bool reconnected = conn->reconnectIfLost();
    try {
        return store();
    } catch (const DbError&) {
        // mode None: stored, and only the reading back failed.
        if (conn->inTransaction() || !conn->connectionLost() || mode == EditMode::None)
            throw;
        if (conn->commitOutcomeUnknown())
            commitUnknown = true;
        if (reconnected)
            throw;
    }
    conn->reconnectIfLost();
    return store();
}

SaveOutcome Cursor::Impl::store() {
    if (mode == EditMode::None)
        throw DbError(err::UpdateWithoutEdit, "There is no edit in progress to save or cancel.");
    Change change = prepare();
    if (commitUnknown) {
        const bool already = storedBefore(change);
        commitUnknown = false;
        if (already) {
            finishSave(change.stored, mode == EditMode::Adding);
            return SaveOutcome::Saved;
        }
    }
    return mode == EditMode::Adding ? storeNew(change) : storeEdit(change);
}

// Converts and checks every changed value before writing anything, and
// groups the changes by the table that holds them.
Cursor::Impl::Change Cursor::Impl::prepare() const {
    Change change;
    change.stored = converted(cols);
    for (const auto& [i, s] : change.stored) {
        int k = -1;
        const TableDef* t = ownerOf(i, &k);
        if (!t)
            throw DbError(err::ReadOnly,
                          QString("The field '%1' cannot be updated.").arg(cols[size_t(i)].name));
        change.byTable[t].push_back(i);
        change.keyIndexOf[t] = k;
    }
    return change;
}

QVariant Cursor::Impl::valueAfter(const Change& change, int i) const {
    const auto it = change.stored.find(i);
    return it != change.stored.end() ? it->second : row[i];
}

void Cursor::Impl::checkRequired(const Change& change, const TableDef* t, bool adding) const {
    for (const auto& f : t->fields) {
        if (!f.required)
            continue;
        const int i = columnIndex(f.name);
        const QVariant v = i < 0 ? QVariant() : valueAfter(change, i);
        const bool empty = i < 0 ? adding : (v.isNull() || !v.isValid());
        if (empty && (adding || (i >= 0 && change.stored.count(i))))
            throw DbError(err::RequiredFieldEmpty,
                          QString("The field '%1.%2' is required: enter a value in it.")
                              .arg(t->name, f.name));
    }
}

// Whether the server holds this edit already: a new record under its
// reserved key, or every table's row with the values this save writes.
bool Cursor::Impl::storedBefore(const Change& change) {
    if (mode == EditMode::Adding) {
        const TableDef* t = writeTables.front();
        const FieldDef* counter = t->counter();
        if (!counter)
            throw DbError(err::CannotOpenFile,
                          "The connection to the server was lost while the new record was being "
                          "stored, and whether the server stored it cannot be told. Look for it "
                          "before you enter it again.");
        return RowWriter{*conn}.holds(*t, keyset ? QVariant(key) : row[columnIndex(counter->name)]);
    }
    for (const auto& [t, idxs] : change.byTable) {
        FieldValues values;
        for (int i : idxs)
            values.emplace_back(t->field(cols[size_t(i)].name)->name, change.stored.at(i));
        if (!RowWriter{*conn}.holds(*t, storedKeyOf(t, change.keyIndexOf.at(t)), values))
            return false;
    }
    return true;
}

SaveOutcome Cursor::Impl::storeNew(const Change& change) {
    conn->transaction([&] {
        const TableDef* t = writeTables.front();
        checkRequired(change, t, true);
        const FieldDef* counter = t->counter();
        const qint64 reserved = !counter ? 0
                                : keyset ? key
                                         : row[columnIndex(counter->name)].toLongLong();
        const qint64 k = RowWriter{*conn}.insert(*t, reserved, [&](const FieldDef& f) {
            const int i = columnIndex(f.name);
            return i < 0 ? std::nullopt : std::optional<QVariant>(valueAfter(change, i));
        });
        if (!counter && keyset)
            key = k;
        if (self->alsoStore)
            self->alsoStore(counter ? reserved : k);
    });
    finishSave(change.stored, true);
    return SaveOutcome::Saved;
}

// Each table's row is written only where it still holds what this cursor
// read (every column of it that the cursor shows), so that a record changed
// or deleted by someone else since is never saved over silently.
SaveOutcome Cursor::Impl::storeEdit(Change& change) {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::set<const TableDef*> overwrite; // the user chose to keep their changes
    for (int round = 0; round < 8; ++round) {
        const std::optional<Conflict> found = writeRows(change, overwrite);
        if (!found) {
            finishSave(change.stored, false);
            return outcome;
        }
        // Asked outside the transaction: no lock is held while the user decides.
        const ConflictResolver& resolver = installedResolver();
        const ConflictChoice choice =
            resolver ? resolver(found->conflict) : ConflictChoice::BackToForm;
        if (const auto done = settle(*found, choice, change, overwrite, outcome))
            return *done;
    }
    keptPending = true;
    throw DbError(err::RecordChanged,
                  "The record keeps being changed by someone else. Your changes were not saved; "
                  "they are still in the form.");
}

std::optional<Cursor::Impl::Conflict>
Cursor::Impl::writeRows(const Change& change, const std::set<const TableDef*>& overwrite) {
    std::optional<Conflict> found;
    try {
        conn->transaction([&] {
            for (const auto& [t, idxs] : change.byTable) {
                checkRequired(change, t, false);
                const QVariant k = storedKeyOf(t, change.keyIndexOf.at(t));
                if (!k.isValid() || k.isNull())
                    throw DbError(
                        err::ReadOnly,
                        QString("The record of '%1' cannot be updated here.").arg(t->name));
                FieldValues sets, unchanged;
                for (int i : idxs)
                    sets.emplace_back(t->field(cols[size_t(i)].name)->name, change.stored.at(i));
                if (!overwrite.count(t))
                    for (int i = 0; i < int(cols.size()); ++i)
                        if (cols[size_t(i)].def && ownerOf(i, nullptr) == t)
                            unchanged.emplace_back(t->field(cols[size_t(i)].name)->name, row[i]);
                if (RowWriter{*conn}.update(*t, sets, k, unchanged) == 1)
                    continue;
                const bool exists = RowWriter{*conn}.holds(*t, k);
                found =
                    Conflict{{exists ? SaveConflict::Kind::Changed : SaveConflict::Kind::Deleted,
                              t->name, k.toLongLong(), describe(t, k)},
                             t};
                throw ConflictFound{};
            }
            if (self->alsoStore)
                self->alsoStore(savedKey());
        });
    } catch (const ConflictFound&) {
    }
    return found;
}

// Does what the user chose for a conflict: an outcome when the save is done,
// nullopt to write again, 3197 / 3167 when the change stays in the form.
std::optional<SaveOutcome> Cursor::Impl::settle(const Conflict& c, ConflictChoice choice,
                                                Change& change,
                                                std::set<const TableDef*>& overwrite,
                                                SaveOutcome& outcome) {
    const bool changed = c.conflict.kind == SaveConflict::Kind::Changed;
    if (changed && choice == ConflictChoice::KeepMine) {
        overwrite.insert(c.table);
        outcome = SaveOutcome::SavedOver;
        return std::nullopt;
    }
    if (changed && choice == ConflictChoice::TakeTheirs) {
        dropEdit();
        invalidate();
        if (keyset) {
            if (!refreshRowByKey())
                leaveGoneRow();
        } else {
            refreshOwned(c.table, c.conflict.key);
        }
        reposition();
        return SaveOutcome::TookTheirs;
    }
    if (!changed && choice == ConflictChoice::Drop) {
        dropEdit();
        leaveGoneRow();
        reposition();
        return SaveOutcome::Dropped;
    }
    if (!changed && choice == ConflictChoice::StoreAsNew)
        return storeAsNew(c.table, change, outcome);
    // Back to the form; without a resolver (no user to ask) it is a failure.
    keptPending = bool(installedResolver());
    throw DbError(
        changed ? err::RecordChanged : err::RecordDeleted,
        QString("%1 was %2 by someone else after you began editing it. Your changes were not "
                "saved; they are still in the form.")
            .arg(c.conflict.record, changed ? "changed" : "deleted"));
}

// A new record of t with everything the form holds for it, under a new key:
// the old key may be in the archive by now.
std::optional<SaveOutcome> Cursor::Impl::storeAsNew(const TableDef* t, Change& change,
                                                    SaveOutcome& outcome) {
    qint64 newKey = 0;
    conn->transaction([&] {
        checkRequired(change, t, true);
        const qint64 reserved = t->counter() ? conn->reserveCounter(t->name) : 0;
        newKey = RowWriter{*conn}.insert(*t, reserved, [&](const FieldDef& f) {
            const int i = columnIndex(f.name);
            if (i < 0 || !cols[size_t(i)].def || ownerOf(i, nullptr) != t)
                return std::optional<QVariant>();
            return std::optional<QVariant>(valueAfter(change, i));
        });
        if (self->alsoStore && change.byTable.size() == 1)
            self->alsoStore(newKey);
    });
    // The form now stands on the new record; what was stored there is no
    // longer pending.
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[size_t(i)].def && ownerOf(i, nullptr) == t) {
            row[i] = valueAfter(change, i);
            pending.erase(i);
            change.stored.erase(i);
        }
    if (const FieldDef* counter = t->counter(); counter && columnIndex(counter->name) >= 0)
        row[columnIndex(counter->name)] = newKey;
    if (keyset && (t == table || keyCol.compare(t->keyColumn(), Qt::CaseInsensitive) == 0))
        key = newKey;
    change.byTable.erase(t);
    outcome = SaveOutcome::SavedAsNew;
    if (!change.byTable.empty())
        return std::nullopt;
    invalidate();
    finishSave(change.stored, false);
    return outcome;
}

void Cursor::Impl::finishSave(const std::map<int, QVariant>& stored, bool wasAdding) {
    for (const auto& [i, s] : stored)
        row[i] = s;
    clear();
    commitUnknown = false;
    readBackSaved(wasAdding);
    if (self->onStored)
        self->onStored();
}

qint64 Cursor::Impl::savedKey() const {
    if (keyset)
        return key;
    const TableDef* t = writeTables.empty() ? nullptr : writeTables.front();
    const int k = t && t->counter() ? columnIndex(t->counter()->name) : -1;
    return k >= 0 ? row[k].toLongLong() : 0;
}

// The save is stored: reading it back cut off by a lost connection leaves
// the row as written, and the next read connects again.
void Cursor::Impl::readBackSaved(bool wasAdding) {
    const auto readBack = [this](const std::function<void()>& read) {
        try {
            read();
        } catch (const DbError&) {
            if (!conn->connectionLost())
                throw;
        }
    };
    if (keyset) {
        const QVariant orderBefore = orderVal;
        const std::optional<qint64> positionBefore = position;
        readBack([this] { refreshRowByKey(); });
        place = Place::Row;
        if (orderField)
            orderVal = row[columnIndex(orderField->name)];
        // An edit that left the record's place in the order keeps its position.
        if (wasAdding || orderVal != orderBefore)
            position.reset();
        else
            position = positionBefore;
        if (wasAdding && count)
            ++*count;
    } else if (wasAdding) {
        data.push_back(row);
        standAt(qint64(data.size()) - 1);
    } else {
        data[size_t(at)] = row;
        // Columns saved over or changed elsewhere are read back, so that the
        // next save compares against what the table now holds.
        for (const TableDef* t : writeTables) {
            int k = -1;
            for (int i = 0; i < int(cols.size()); ++i)
                if (ownerOf(i, &k) == t)
                    break;
            if (k >= 0)
                readBack([&] { refreshOwned(t, row[k]); });
        }
    }
}

} // namespace dalvoria::data

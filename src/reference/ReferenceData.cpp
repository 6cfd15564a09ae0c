/*
 * Looks up references through table indexes and deletes records by key. deleteOrphans combines the
 * two for all records of one owner, skipping those still referred to.
 */
#include "ReferenceData.h"

#include "data/Cursor.h"
#include "data/Database.h"

namespace dalvoria::reference {

using data::Cursor;
using data::Source;

std::optional<QString> firstReference(const std::vector<ReferenceRule>& rules,
                                      const QVariant& key) {
    for (const ReferenceRule& r : rules) {
        Cursor refs(Source::table(r.table, r.index));
        if (refs.seek(key))
            return r.message;
    }
    return std::nullopt;
}

bool deleteRecord(const QString& table, const QString& keyField, const QVariant& key) {
    Cursor records(Source::table(table));
    // The key is bound as a parameter, but keyField becomes part of the condition's text, so it
    // has to be a field name.
    if (!records.findFirst(keyField + " = ?", {key}))
        return false;
    records.remove();
    return true;
}

int deleteOrphans(const QString& table, const QString& ownerField, const QVariant& owner,
                  const QString& keyField, const QString& refTable, const QString& refIndex) {
    Cursor children(Source::filtered(table, ownerField + " = ?", {owner}));
    // The keys are collected before any deletion, so the loop over children does not run across
    // records being removed.
    std::vector<QVariant> keys;
    for (; !children.isEof(); children.moveNext())
        keys.push_back(children.value(keyField));
    int deleted = 0;
    data::Database::transaction([&] {
        for (const QVariant& k : keys) {
            Cursor refs(Source::table(refTable, refIndex));
            // Of keys 4, 5 and 6 with 5 referred to, 4 and 6 are deleted and 2 is returned.
            if (refs.seek(k))
                continue;
            if (deleteRecord(table, keyField, k))
                ++deleted;
        }
    });
    return deleted;
}

} // namespace dalvoria::reference

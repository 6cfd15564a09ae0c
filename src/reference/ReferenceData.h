#pragma once

// The checks that guard deleting reference data, and the one-record
// deletions themselves. No widgets: the list windows call these.

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace dalvoria::reference {

// "table's index holds the key": a record of table refers to the one being
// deleted; message is what the user is told then.
struct ReferenceRule {
    QString table;
    QString index;
    QString message;
};

// Runs the rules in their order; the message of the first rule whose table
// refers to key, or nullopt when nothing refers to it. Throws data::DbError.
std::optional<QString> firstReference(const std::vector<ReferenceRule>& rules, const QVariant& key);

// Deletes the record of table whose keyField equals key. False when there is
// no such record. Throws data::DbError.
bool deleteRecord(const QString& table, const QString& keyField, const QVariant& key);

// Deletes the records of table whose ownerField equals owner and that no
// record of refTable refers to through refIndex (refField). Used when a new
// tour or agency is discarded after specials or agents were stored for it,
// so that none is left behind pointing at a record that never came to be.
// Returns the number deleted. Throws data::DbError.
int deleteOrphans(const QString& table, const QString& ownerField, const QVariant& owner,
                  const QString& keyField, const QString& refTable, const QString& refIndex);

} // namespace dalvoria::reference

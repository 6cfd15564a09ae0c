#pragma once

// The change history: who changed which record of the tracked tables, when,
// and each field's value before and after, in the stored form. Entries are
// written by the data layer in the change's own transaction (RowWriter and
// the writes below), so a change is never stored without its entry nor an
// entry without its change. Nothing in the program edits or deletes them;
// archiving moves a reservation's entries with it.

#include "Connection.h"
#include "Schema.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace dalvoria::data {

// Who makes the changes from now on: the logged-in employee, or for
// command-line work the operating-system user and the command.
struct Actor {
    qint64 employee = 0; // 0: not an employee (command-line work)
    QString who;
    QString via; // "dalvoria import ..." for a command; empty in the windows
};
void setActor(const Actor& actor);
// The one set, else the operating-system user and the program's command.
Actor actor();

namespace history {

using FieldValues = std::vector<std::pair<QString, QVariant>>;

constexpr char table[] = "History";

// Whether changes of t are kept (and the open database has the history).
bool tracked(const TableDef& t);
// A field whose value is never written into an entry (a password's hash):
// the entry says only that it changed.
bool secret(const TableDef& t, const QString& field);
// The field naming the record a row belongs to (a line's reservation, an
// agent's agency, a special's tour), or nullptr.
const FieldDef* parentField(const TableDef& t);

// Entries for a change just made on conn, inside its transaction. before and after
// hold the stored values; fields whose value did not change are left out, and
// an update that changed nothing writes no entry.
void recordInsert(Connection& conn, const TableDef& t, qint64 key, const FieldValues& after);
void recordUpdate(Connection& conn, const TableDef& t, const QVariant& key,
                  const FieldValues& before, const FieldValues& after, const QVariant& parent);
void recordDelete(Connection& conn, const TableDef& t, const QVariant& key,
                  const FieldValues& before);

// Writes the entries gathered in conn's open transaction (Connection::commit,
// just before the COMMIT).
void writePending(Connection& conn);

// Writes outside the record cursor on the program's connection, each with
// its entry in one transaction (the caller's, when one is open). A row of a
// table with a counter takes the key values give it, else a new one.
qint64 insertRecord(const QString& table, const FieldValues& values);
void updateRecord(const QString& table, qint64 key, const FieldValues& sets);
bool deleteRecord(const QString& table, qint64 key);

struct FieldChange {
    QString field;
    QVariant before; // stored form, null when empty
    QVariant after;
    bool secret = false; // only that it changed
};

struct Entry {
    qint64 id = 0;
    QDateTime when; // UTC
    qint64 employee = 0;
    QString who;
    QString via;
    QString table;
    qint64 key = 0;
    qint64 parent = 0;
    QString action; // "add", "edit", "delete"
    std::vector<FieldChange> fields;
};

// The entries of one record, newest first; with its own rows (a
// reservation's lines, an agency's agents, a tour's specials).
std::vector<Entry> ofRecord(const QString& table, qint64 key);
// A reservation's entries with its lines'.
std::vector<Entry> ofReservation(qint64 reservation);

struct JournalQuery {
    QDateTime from; // UTC, inclusive; invalid: from the first
    QDateTime to;   // UTC, exclusive; invalid: to the last
    std::optional<qint64> employee;
    QString table; // empty: every table
};
// Entries in the order they were made.
std::vector<Entry> journal(const JournalQuery& q);

// Converts a value read from an entry to the field's stored type.
QVariant storedValue(const TableDef& t, const QString& field, const QVariant& text);

} // namespace history
} // namespace dalvoria::data

#pragma once

// The detail lines of the reservation on screen as the clerk sees them: the
// lines stored for it, with the lines added, changed and deleted since it
// was last stored. The changes are stored with the reservation itself, in
// the transaction of its save (the reservation cursor's alsoStore calls
// store()), so that no moment leaves a line without its reservation, or a
// saved reservation without the lines the clerk saw saved.

#include "data/Cursor.h"

#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace dalvoria::reservations {

class ReservationLines {
public:
    // The stored lines, as the cursor reads them (every field, by number);
    // every change is dropped.
    void read(const data::Cursor& stored);
    // The stored lines read again (a line someone else added shows), the
    // changes kept.
    void reread(const data::Cursor& stored);

    const QStringList& fields() const { return fields_; }
    // The lines shown, in order: the stored ones, then those added. Each row
    // holds the values in fields() order.
    std::vector<QVariantList> rows() const;
    int count() const;
    QVariant value(int row, const QString& field) const;

    // Whether anything is to be stored with the reservation.
    bool hasChanges() const;
    // Whether the line shows values that are not stored (added or changed).
    bool isPending(qint64 id) const;
    // Whether the line is stored (it may also be changed here).
    bool isStored(qint64 id) const;
    // The values shown for a line; nullopt when it is not shown.
    std::optional<QVariantList> line(qint64 id) const;
    // A line as the detail editor hands it over, its fields by name; a line
    // not shown yet is added after the others.
    void put(qint64 id, const QStringList& names, const QVariantList& values);
    // Takes a shown line out; false when none is shown under id.
    bool remove(qint64 id);

    // Writes the changes inside the open transaction, the added lines linked
    // to reservation. Throws DbError: 3197 or 3167 for a stored line that
    // someone else changed or deleted since it was read.
    void store(qint64 reservation);
    // The save that ran store() is committed: what is shown is stored.
    void stored();

private:
    struct Line {
        qint64 id = 0;
        QVariantList values;
        QVariantList original; // as stored when read; empty for an added line
        bool deleted = false;
    };
    int fieldIndex(const QString& name) const;
    std::vector<Line>::iterator find(qint64 id);
    std::vector<Line>::const_iterator find(qint64 id) const;
    void storeChanged(const Line& l);

    QStringList fields_;
    std::vector<Line> lines_;
    // What the last store() gave the added lines: their index and number.
    std::vector<std::pair<size_t, qint64>> storedAs_;
};

} // namespace dalvoria::reservations

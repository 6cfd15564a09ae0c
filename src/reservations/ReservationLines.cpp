/*
 * Keeps a reservation's detail lines in memory while they are edited and writes the differences to
 * Res2. Each line holds the row as read (original) and as edited (values); an empty original marks
 * a line not yet in the table, and a flag marks a stored line to be deleted. read or reread fills
 * the list, put and remove change it, store writes it, and stored then makes the written state the
 * new baseline. Between store and stored the list must not be reordered, because new ids are kept
 * by position.
 */
#include "ReservationLines.h"

#include "data/Database.h"
#include "data/KillPoint.h"

#include <algorithm>

namespace dalvoria::reservations {

using data::Cursor;
using data::DbError;
using data::Source;

int ReservationLines::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ReservationLines::read(const Cursor& stored) {
    lines_.clear();
    storedAs_.clear();
    reread(stored);
}

// Rebuilds the list in the cursor's order. A line whose id is already in the list keeps its values
// and deleted mark, and lines not yet stored follow at the end; read empties the list first, so
// there nothing is carried over.
void ReservationLines::reread(const Cursor& stored) {
    fields_.clear();
    for (int i = 0; i < stored.fieldCount(); ++i)
        fields_ << stored.fieldName(i);
    const int idColumn = fieldIndex("r2ID");
    std::vector<Line> fresh;
    for (QVariantList& row : stored.rows(0, stored.recordCount())) {
        Line l;
        l.id = row.value(idColumn).toLongLong();
        l.original = row;
        l.values = std::move(row);
        if (auto kept = find(l.id); kept != lines_.end()) {
            l.values = kept->values;
            l.deleted = kept->deleted;
        }
        fresh.push_back(std::move(l));
    }
    for (Line& l : lines_)
        if (l.original.isEmpty())
            fresh.push_back(std::move(l));
    lines_ = std::move(fresh);
}

std::vector<QVariantList> ReservationLines::rows() const {
    std::vector<QVariantList> out;
    for (const Line& l : lines_)
        if (!l.deleted)
            out.push_back(l.values);
    return out;
}

int ReservationLines::count() const {
    return int(
        std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return !l.deleted; }));
}

// row counts visible lines only: with the second of three lines deleted, row 1 is the third line.
// An unknown field or a row past the end gives an invalid QVariant.
QVariant ReservationLines::value(int row, const QString& field) const {
    const int i = fieldIndex(field);
    int at = 0;
    for (const Line& l : lines_) {
        if (l.deleted)
            continue;
        if (at++ == row)
            return i < 0 ? QVariant() : l.values.value(i);
    }
    return {};
}

std::vector<ReservationLines::Line>::iterator ReservationLines::find(qint64 id) {
    return std::find_if(lines_.begin(), lines_.end(), [id](const Line& l) { return l.id == id; });
}

std::vector<ReservationLines::Line>::const_iterator ReservationLines::find(qint64 id) const {
    return std::find_if(lines_.begin(), lines_.end(), [id](const Line& l) { return l.id == id; });
}

// A new line that was removed again has left the list, so it counts as no change.
bool ReservationLines::hasChanges() const {
    return std::any_of(lines_.begin(), lines_.end(), [](const Line& l) {
        return l.deleted || l.original.isEmpty() || l.values != l.original;
    });
}

bool ReservationLines::isPending(qint64 id) const {
    const auto l = find(id);
    return l != lines_.end() && !l->deleted && (l->original.isEmpty() || l->values != l->original);
}

bool ReservationLines::isStored(qint64 id) const {
    const auto l = find(id);
    return l != lines_.end() && !l->original.isEmpty();
}

std::optional<QVariantList> ReservationLines::line(qint64 id) const {
    const auto l = find(id);
    if (l == lines_.end() || l->deleted)
        return std::nullopt;
    return l->values;
}

// Replaces the whole line, not just the given fields: a field missing from names becomes an
// invalid value, and a name not in fields_ is ignored. While no fields are known yet, names itself
// sets their order.
void ReservationLines::put(qint64 id, const QStringList& names, const QVariantList& given) {
    if (fields_.isEmpty())
        fields_ = names;
    QVariantList values;
    for (const QString& f : fields_) {
        int at = -1;
        for (int i = 0; i < names.size() && at < 0; ++i)
            if (names[i].compare(f, Qt::CaseInsensitive) == 0)
                at = i;
        values << (at < 0 ? QVariant() : given.value(at));
    }
    if (const int i = fieldIndex("r2ID"); i >= 0)
        values[i] = id;
    if (auto l = find(id); l != lines_.end()) {
        // original stays as it was, so store() still compares against what was read; clearing the
        // mark brings a removed line back.
        l->values = std::move(values);
        l->deleted = false;
        return;
    }
    Line added;
    added.id = id;
    added.values = std::move(values);
    lines_.push_back(std::move(added));
}

bool ReservationLines::remove(qint64 id) {
    auto l = find(id);
    if (l == lines_.end() || l->deleted)
        return false;
    // A line never stored can simply vanish; a stored one stays in the list, marked, so that
    // store() knows which row to delete.
    if (l->original.isEmpty())
        lines_.erase(l);
    else
        l->deleted = true;
    return true;
}

// A stored line is written only where it still holds what was read, as
// every save of the program is: someone else's change is never saved over.
void ReservationLines::storeChanged(const Line& l) {
    Cursor c(Source::filtered("Res2", "r2ID = ?", {l.id}));
    const QString named = QString("The detail line %1 (%2)")
                              .arg(l.id)
                              .arg(l.original.value(fieldIndex("r2Descrip")).toString());
    if (!c.hasCurrent())
        throw DbError(data::err::RecordDeleted,
                      named + " was deleted by someone else after you began editing it. Your "
                              "changes were not saved; they are still in the form.");
    // The fields are all compared before the first one is set, so someone else's change to a field
    // the clerk left alone stops the save too.
    for (int i = 0; i < fields_.size(); ++i)
        if (c.value(fields_[i]) != l.original.value(i))
            throw DbError(data::err::RecordChanged,
                          named + " was changed by someone else after you began editing it. Your "
                                  "changes were not saved; they are still in the form.");
    for (int i = 0; i < fields_.size(); ++i)
        if (l.values.value(i) != l.original.value(i))
            c.setValue(fields_[i], l.values.value(i));
    if (c.editMode() != data::EditMode::None)
        c.update();
}

// Leaves lines_ untouched, so when a step throws, each line is still pending in memory. The ids of
// added lines wait in storedAs_ until stored() applies them.
void ReservationLines::store(qint64 reservation) {
    storedAs_.clear();
    std::optional<Cursor> adding;
    for (size_t n = 0; n < lines_.size(); ++n) {
        const Line& l = lines_[n];
        if (l.deleted) {
            if (!l.original.isEmpty())
                data::Database::exec("DELETE FROM Res2 WHERE r2ID = ?", {l.id});
        } else if (l.original.isEmpty()) {
            if (!adding)
                adding.emplace(Source::table("Res2"));
            adding->addNew();
            for (int i = 0; i < fields_.size(); ++i) {
                const QVariant& v = l.values.value(i);
                // The line's own r2ID is not written; the new row's id is read back after
                // update(). Empty values are left unset.
                if (fields_[i].compare("r2ID", Qt::CaseInsensitive) != 0 && v.isValid() &&
                    !v.isNull())
                    adding->setValue(fields_[i], v);
            }
            adding->setValue("r2Link", reservation);
            adding->update();
            storedAs_.emplace_back(n, adding->integer("r2ID"));
        } else if (l.values != l.original) {
            storeChanged(l);
        }
        data::killPoint("line written with its reservation");
    }
}

void ReservationLines::stored() {
    for (const auto& [n, id] : storedAs_) {
        if (n >= lines_.size())
            continue;
        lines_[n].id = id;
        if (const int i = fieldIndex("r2ID"); i >= 0)
            lines_[n].values[i] = id;
    }
    storedAs_.clear();
    std::erase_if(lines_, [](const Line& l) { return l.deleted; });
    for (Line& l : lines_)
        l.original = l.values;
}

} // namespace dalvoria::reservations

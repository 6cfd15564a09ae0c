// The record reader's moves, counts and row reads (RecordReader.h); the
// source, the current row and its refreshing are in RecordReader.cpp.

#include "FieldValue.h"
#include "RecordReader.h"
#include "UserText.h"

#include <QElapsedTimer>
#include <algorithm>

namespace dalvoria::data::cursor {

// --- moves ----------------------------------------------------------------------

void RecordReader::toFirst() {
    noMatch = false;
    if (keyset) {
        // With a key, one row is read from the front of the order. Its position is 0 without any
        // counting.
        if (fetch({}, false))
            position = 0;
        else
            setEmpty();
    } else {
        standAt(0);
        if (data.empty())
            setEmpty();
    }
}

void RecordReader::toLast() {
    noMatch = false;
    standOnLast();
    if (!keyset && data.empty())
        setEmpty();
}

// For a keyset the first row of the reversed order is the last one, and its position comes from
// recordCount, which may have to run a count. An empty source ends in setEmpty; in memory
// standAt(-1) leaves Bof, which toLast turns into setEmpty.
void RecordReader::standOnLast() {
    if (keyset) {
        if (fetch({}, true))
            position = recordCount() - 1;
        else
            setEmpty();
    } else {
        standAt(qint64(data.size()) - 1);
    }
}

void RecordReader::toNext() {
    if (place == Place::Bof) {
        toFirst();
    } else if (keyset) {
        // A known position moves on by one with the row. An unknown one stays unknown, so stepping
        // through a large source never starts a count.
        const std::optional<qint64> pos = position;
        if (step(true)) {
            position = pos ? std::optional<qint64>(*pos + 1) : std::nullopt;
        } else {
            // key and orderVal keep the values of the row just left; only place, row and position
            // tell that there is no current record.
            place = Place::Eof;
            row.clear();
            position.reset();
        }
    } else {
        standAt(at + 1);
    }
}

void RecordReader::toPrevious() {
    if (place == Place::Eof) {
        standOnLast();
    } else if (keyset) {
        const std::optional<qint64> pos = position;
        if (step(false)) {
            position = pos ? std::optional<qint64>(*pos - 1) : std::nullopt;
        } else {
            place = Place::Bof;
            row.clear();
            position.reset();
        }
    } else {
        standAt(at - 1);
    }
}

// With a key the row is read by OFFSET in the current order. When there is no row that far along,
// the answer is false and the record stood on is unchanged, because fetch changes nothing on
// failure.
bool RecordReader::toPosition(qint64 p) {
    noMatch = false;
    if (keyset) {
        if (!fetch({}, false, p))
            return false;
        position = p;
    } else {
        standAt(p);
    }
    return true;
}

// A bookmark is the key of the row for a keyset and the index into data in memory. The keyset
// lookup uses the key alone, without base(), and leaves the position unknown until it is asked
// for.
void RecordReader::toBookmark(Bookmark b) {
    if (keyset) {
        Statements::Read q = run(selectWhere(selectList(), {keyCol + " = ?", {}}), {b});
        if (!q.next())
            throw DbError(err::NoCurrentRecord, "The bookmark names no record of this source.");
        takeRow(q.query());
        position.reset();
    } else {
        if (b < 0 || b >= qint64(data.size()))
            throw DbError(err::NoCurrentRecord, "The bookmark names no record of this source.");
        standAt(b);
    }
}

// Next and Previous search only the rows beyond the current one. From Bof, Next searches the whole
// source, as Previous does from Eof; Next from Eof and Previous from Bof get a condition that no
// row meets.
bool RecordReader::findFrom(FindFrom from, const Cond& cond) {
    if (!keyset) {
        const bool found = findInMemory(from, cond);
        noMatch = !found;
        return found;
    }
    const bool forward = from == FindFrom::First || from == FindFrom::Next;
    Cond c = cond;
    if ((from == FindFrom::Next || from == FindFrom::Previous) && place == Place::Row)
        c = beyond(forward) && cond;
    else if (from == FindFrom::Next && place == Place::Eof)
        c = {"1 = 0", {}};
    else if (from == FindFrom::Previous && place == Place::Bof)
        c = {"1 = 0", {}};
    // Keep the current record when nothing matches.
    const Standing before = standing();
    const bool found = fetch(c, !forward);
    // The match may lie any number of rows away, so its position is dropped and counted only if
    // someone asks.
    if (found)
        position.reset();
    else
        standAgain(before);
    noMatch = !found;
    return found;
}

// Tests row after row through rowMeets, one statement for each. The ends need no special case: at
// is -1 at Bof, so Next begins at 0, and with no rows the loop does not run. The current row moves
// only on a match.
bool RecordReader::findInMemory(FindFrom from, const Cond& cond) {
    const qint64 n = qint64(data.size());
    const qint64 stepBy = from == FindFrom::First || from == FindFrom::Next ? 1 : -1;
    qint64 i = 0;
    switch (from) {
    case FindFrom::First:
        i = 0;
        break;
    case FindFrom::Last:
        i = n - 1;
        break;
    case FindFrom::Next:
        i = at + 1;
        break;
    case FindFrom::Previous:
        i = at - 1;
        break;
    }
    for (; i >= 0 && i < n; i += stepBy)
        if (rowMeets(data[size_t(i)], cond)) {
            standAt(i);
            return true;
        }
    return false;
}

// Needs a table source opened with an index, whose field is the one compared. A value that cannot
// be stored in that field, or is null, counts as no match. Text is compared without regard to
// case, and of several equal rows the first in the current order is taken.
bool RecordReader::seekKey(const QVariant& keyValue) {
    const FieldDef* f = table->field(table->index(src.index)->field);
    const std::optional<QVariant> stored = toStorage(*f, keyValue);
    bool found = false;
    if (stored && !stored->isNull()) {
        const QString col = f->type == FieldType::Text ? f->name + " COLLATE NOCASE" : f->name;
        const Standing before = standing();
        found = fetch({col + " = ?", {*stored}}, false);
        if (found)
            position.reset();
        else
            standAgain(before);
    }
    noMatch = !found;
    return found;
}

// Called once the current row is gone from the database. key and orderVal still describe it, so
// step can find its successor, which takes over its position: after removing position 4 of 10, the
// next row stands at 4 and the count is 9. Without a successor the new last row is taken.
void RecordReader::afterRemove() {
    if (keyset) {
        if (count)
            --*count;
        const std::optional<qint64> pos = position;
        if (step(true)) {
            position = pos;
        } else if (fetch({}, true)) {
            position = recordCount() - 1;
        } else {
            setEmpty();
        }
    } else {
        data.erase(data.begin() + at);
        // The erase has moved the next row into place at, so the index stays; only when the last
        // row went does it fall back by one.
        standAt(std::min<qint64>(at, qint64(data.size()) - 1));
        if (data.empty())
            setEmpty();
    }
}

// --- counts and positions --------------------------------------------------------

qint64 RecordReader::recordCount() const {
    // In memory the rows are simply counted. A whole table without a condition asks the connection
    // for its count; a view or a condition needs a counting query. The result is kept until
    // invalidate or a new position count drops it.
    if (!keyset)
        return qint64(data.size());
    if (!count)
        count = (table && src.condition.isEmpty()) ? conn->rowCount(table->name) : countWhere({});
    return *count;
}

bool RecordReader::isRecordCountKnown() const {
    return !keyset || count || (table && src.condition.isEmpty());
}

// Tells whether there are fewer than limit rows without counting far past it. With limit 1000 and
// 5000 rows the query stops at 1000 and the answer is nullopt; with 300 rows the answer is 300,
// which is exact and therefore kept as the count.
std::optional<qint64> RecordReader::recordCountBelow(qint64 limit) const {
    if (isRecordCountKnown()) {
        const qint64 n = recordCount();
        return n < limit ? std::optional<qint64>(n) : std::nullopt;
    }
    const Cond c = base();
    const QString sql = "SELECT count(*) FROM (" + selectWhere("1", c) +
                        QString(" LIMIT %1) AS limited").arg(limit);
    const qint64 n = countOf(sql, c.params);
    if (n >= limit)
        return std::nullopt;
    count = n;
    return n;
}

// Two queries: a lone min or max is found through the key at once, both
// together may be a scan.
std::optional<std::pair<qint64, qint64>> RecordReader::keyRange() const {
    if (!keyset)
        return std::nullopt;
    const std::optional<qint64> lo = keyAtEnd(false);
    if (!lo)
        return std::nullopt;
    // The rows may vanish between the two queries; the lowest key then serves as the highest too.
    return std::make_pair(*lo, keyAtEnd(true).value_or(*lo));
}

std::optional<qint64> RecordReader::keyAtEnd(bool last) const {
    const Cond c = base();
    const QString sql =
        selectWhere(keyCol, c) + " ORDER BY " + keyCol + (last ? " DESC" : "") + " LIMIT 1";
    Statements::Read q = run(sql, c.params);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// The range takes in from but not to, so adjoining ranges count no row twice.
qint64 RecordReader::countKeyRange(qint64 from, qint64 to) const {
    if (!keyset) {
        const int k = columnIndex(keyCol);
        if (k < 0)
            return 0;
        return std::count_if(data.begin(), data.end(), [&](const QVariantList& r) {
            const qint64 v = r[k].toLongLong();
            return v >= from && v < to;
        });
    }
    return countWhere({keyCol + " >= ? AND " + keyCol + " < ?", {from, to}});
}

// Gives -1 when no record is current. An unknown position is counted here, which can take long on
// a large source; knownPosition answers without counting.
qint64 RecordReader::currentPosition() const {
    if (place != Place::Row)
        return -1;
    if (!keyset)
        return at;
    if (!position)
        position = positionByCounting();
    return *position;
}

std::optional<qint64> RecordReader::knownPosition() const {
    if (place != Place::Row)
        return -1;
    if (!keyset)
        return at;
    return position;
}

void RecordReader::beginPositionCount(qint64 firstSliceKeys) {
    // The key and order value of the current row go with the count, so that countPosition can tell
    // when the record has changed and begin anew.
    PositionCount pc;
    pc.key = key;
    pc.orderVal = orderVal;
    // Read before the range: a save after it changes the stamp.
    pc.stamp = conn->changeStamp();
    pc.width = std::max<qint64>(1, firstSliceKeys);
    const auto keys = keyRange().value_or(std::make_pair(key, key));
    // A kept count is read again with the range, so that "N of M" tells of
    // the same rows (others may have saved since it was read).
    const bool keptCount = table && src.condition.isEmpty();
    if (keptCount) {
        count.reset();
        pc.rows = recordCount();
    }
    if (orderField) {
        // Any key may come before it in another order: every key is
        // counted, each row tested against the order.
        pc.cond = beyond(false);
        pc.next = keys.first;
        pc.last = keys.second;
    } else {
        // In key order the keys alone tell before from after; with a kept
        // count the rows after it do as well, when they are fewer.
        pc.fromEnd = keptCount && key - keys.first > keys.second - key;
        // With keys 1 to 1000 and the current key 900, 899 keys lie before and 100 after, so only
        // 901 to 1000 are counted.
        if (pc.fromEnd) {
            pc.next = key + 1;
            pc.last = keys.second;
        } else {
            pc.next = keys.first;
            pc.last = key - 1;
        }
    }
    positionCount = std::move(pc);
}

// Counts slice by slice until about ms milliseconds have passed. False means the position is not
// known yet: the caller calls again, and the count goes on where it stopped as long as the same
// row is current.
bool RecordReader::countPosition(int ms, qint64 firstSliceKeys) {
    if (knownPosition())
        return true;
    if (!positionCount || positionCount->key != key || positionCount->orderVal != orderVal)
        beginPositionCount(firstSliceKeys);
    QElapsedTimer clock;
    clock.start();
    PositionCount& pc = *positionCount;
    while (pc.next <= pc.last) {
        // The upper bound is exclusive, so the last slice ends at last + 1: from 901 to 1000 with
        // width 300, to becomes 1001.
        const qint64 to = pc.last - pc.next < pc.width ? pc.last + 1 : pc.next + pc.width;
        QElapsedTimer slice;
        slice.start();
        pc.counted +=
            countWhere(pc.cond && Cond{keyCol + " >= ? AND " + keyCol + " < ?", {pc.next, to}});
        pc.next = to;
        // Each slice aimed at a third of the time given, as the grid's count.
        const qint64 took = std::max<qint64>(1, slice.nsecsElapsed() / 1000);
        // took is in microseconds, and ms * 333 is a third of the time given in the same unit.
        // With width 1000, ms 30 and a slice of 5000 microseconds, the next width is 1998. It
        // grows at most fourfold at a time.
        pc.width = std::min(pc.width * 4, std::max<qint64>(64, pc.width * ms * 333 / took));
        if (clock.elapsed() >= ms)
            break;
    }
    if (pc.next <= pc.last)
        return false;
    if (conn->changeStamp() != pc.stamp) {
        // Someone saved while it was counted: the slices counted before the
        // save may be wrong now.
        positionCount.reset();
        return false;
    }
    // Counted from the end, 950 rows with 95 after the current one give position 854.
    position = pc.fromEnd ? pc.rows - 1 - pc.counted : pc.counted;
    positionCount.reset();
    return true;
}

bool RecordReader::isOnLast() const {
    if (!keyset)
        return at == qint64(data.size()) - 1;
    if (position && isRecordCountKnown())
        return *position == recordCount() - 1;
    // Without a known position and count, one row beyond the current one is enough to know, so the
    // query stops at the first.
    const Cond c = base() && beyond(true);
    return countOf("SELECT count(*) FROM (" + selectWhere("1", c) + " LIMIT 1) AS beyond",
                   c.params) == 0;
}

std::vector<QVariantList> RecordReader::rows(qint64 offset, qint64 n) const {
    std::vector<QVariantList> out;
    if (offset < 0 || n <= 0)
        return out;
    const int columns = int(cols.size());
    auto convert = [&](const QVariantList& stored) {
        QVariantList r;
        r.reserve(columns);
        for (int i = 0; i < columns; ++i)
            r << logical(i, stored[i]);
        return r;
    };
    if (!keyset) {
        // An offset past the end would make the difference negative; the clamp turns that into 0.
        out.reserve(size_t(std::clamp(qint64(data.size()) - offset, qint64(0), n)));
        for (qint64 i = offset; i < offset + n && i < qint64(data.size()); ++i)
            out.push_back(convert(data[size_t(i)]));
        return out;
    }
    const Cond c = base();
    const QString sql = selectWhere(selectList(), c) + " ORDER BY " + orderBy(false) +
                        QString(" LIMIT %1 OFFSET %2").arg(n).arg(offset);
    Statements::Read q = run(sql, c.params);
    while (q.next()) {
        QVariantList stored;
        stored.reserve(columns);
        // Column 0 of the select list is the key, so the source's columns begin at 1.
        for (int i = 0; i < columns; ++i)
            stored << q.value(i + 1);
        out.push_back(convert(stored));
    }
    return out;
}

QVariantList RecordReader::column(int i) const {
    if (i < 0 || i >= int(cols.size()))
        return {};
    QVariantList out;
    if (keyset) {
        const auto all = rows(0, recordCount());
        out.reserve(qsizetype(all.size()));
        for (const QVariantList& r : all)
            out << r[i];
        return out;
    }
    out.reserve(qsizetype(data.size()));
    for (const QVariantList& stored : data)
        out << logical(i, stored[i]);
    return out;
}

// Gives the table whose row a delete removes. keyIndex stays -1 for a table source, whose key is
// held in key; otherwise it is the column holding that table's counter. nullptr means that no such
// column is among the columns.
const TableDef* RecordReader::deleteTable(int* keyIndex) const {
    *keyIndex = -1;
    if (keyset && table)
        return table;
    for (const TableDef* w : writeTables)
        if (w->counter() && (*keyIndex = columnIndex(w->counter()->name)) >= 0)
            return w;
    return nullptr;
}

} // namespace dalvoria::data::cursor

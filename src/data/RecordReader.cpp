/*
 * Turns a source into columns, writable tables and a current row. A table or view is read by key,
 * one row at a time through fetch and step; the rows of an SQL statement are all held in data and
 * reached through standAt. open resolves the source's shape if it has changed, drops the kept
 * counts and positions, and stands on the first row. Conditions and ORDER BY share one order, with
 * the key as the last criterion, so that moving and counting agree. Counts and positions are
 * worked out when needed and kept until they are dropped.
 */
#include "RecordReader.h"

#include "FieldValue.h"
#include "UserText.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

namespace dalvoria::data::cursor {

void RecordReader::resolve() {
    const Schema& schema = Schema::instance();
    table = nullptr;
    view = nullptr;
    orderField = nullptr;
    cols.clear();
    columnOf.clear();
    colsOf.clear();
    writeTables.clear();
    // For an SQL source the columns stay empty here; clearing colsOf makes readAll take them from
    // the statement's result.
    data.clear();
    keyset = src.kind == Source::Kind::Table;
    if (keyset)
        resolveTable(schema);
    else
        resolveSql(schema);
}

void RecordReader::resolveTable(const Schema& schema) {
    // A table is looked up first, so a view of the same name would not be reached.
    table = schema.table(src.name);
    view = table ? nullptr : schema.view(src.name);
    if (!table && !view)
        throw DbError(err::NoSuchTable,
                      QString("There is no table or saved query named '%1'.").arg(src.name));
    if (table) {
        relation = table->name;
        keyCol = table->keyColumn();
        for (const auto& f : table->fields)
            cols.push_back({f.name, f});
        writeTables.push_back(table);
    } else {
        relation = view->name;
        keyCol = view->keyField;
        for (const auto& c : view->columns) {
            // A view's column takes its type from the table it comes from, which logical needs to
            // convert the stored value.
            cols.push_back({c.field, schema.fieldOf(c.table, c.field)});
            const TableDef* t = schema.table(c.table);
            // Each table is listed once, in the order its columns appear; ownerOf takes the first
            // one that fits.
            if (std::find(writeTables.begin(), writeTables.end(), t) == writeTables.end())
                writeTables.push_back(t);
        }
    }
    applyIndex(src.index);
    makeSelectList();
}

void RecordReader::resolveSql(const Schema& schema) {
    relation.clear();
    keyCol.clear();
    QStringList names = src.updateTables;
    // Tables named by the caller are used as they are. Otherwise the names after FROM and JOIN are
    // picked out of the text: "FROM A JOIN [B]" gives A and B. Names the schema does not know are
    // passed over.
    if (names.isEmpty()) {
        static const QRegularExpression re(R"(\b(?:FROM|JOIN)\s+\[?([A-Za-z_][A-Za-z0-9_]*))",
                                           QRegularExpression::CaseInsensitiveOption);
        auto it = re.globalMatch(src.name);
        while (it.hasNext())
            names << it.next().captured(1);
    }
    for (const QString& n : names)
        if (const TableDef* t = schema.table(n))
            writeTables.push_back(t);
}

void RecordReader::applyIndex(const QString& name) {
    orderField = nullptr;
    if (name.isEmpty())
        return;
    if (!table)
        throw DbError(err::NoIndex, QString("'%1' is not an index of '%2'.").arg(name, relation));
    const IndexDef* idx = table->index(name);
    if (!idx)
        throw DbError(err::NoIndex, QString("'%1' is not an index in this table.").arg(name));
    // The primary index means key order, for which orderField stays null; the order and step code
    // then use the key alone.
    if (!idx->primary)
        orderField = table->field(idx->field);
}

// Sorting and comparing must use this same expression. If ORDER BY folded case and the comparisons
// in step did not, a move could skip rows or repeat them.
QString RecordReader::orderExpr() const {
    return textOrder() ? orderField->name + " COLLATE NOCASE" : orderField->name;
}

// The key breaks ties and runs in the same direction, so no two rows are equal in the order and
// the descending order is the exact reverse.
QString RecordReader::orderBy(bool desc) const {
    const QString dir = desc ? " DESC" : "";
    if (!orderField)
        return keyCol + dir;
    return orderExpr() + dir + ", " + keyCol + dir;
}

void RecordReader::makeSelectList() {
    QStringList names;
    // The key comes first even where it is also a column of the source; takeRow and rows rely on
    // that layout.
    names << keyCol;
    for (const auto& c : cols)
        names << c.name;
    selectCols = names.join(", ");
}

Statements::Read RecordReader::run(const QString& sql, const QVariantList& params) const {
    return statements.run(*conn, sql, params);
}

qint64 RecordReader::countOf(const QString& sql, const QVariantList& params) const {
    Statements::Read q = run(sql, params);
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Reads the first row that meets the source's own condition and cond, or the last one with desc.
// When there is none, the current row and its key stay untouched, which the callers rely on to
// stay where they are or to try another condition.
bool RecordReader::fetch(const Cond& cond, bool desc, qint64 offset) {
    const Cond c = base() && cond;
    QString sql = selectWhere(selectList(), c) + " ORDER BY " + orderBy(desc) + " LIMIT 1";
    if (offset > 0)
        sql += " OFFSET " + QString::number(offset);
    Statements::Read q = run(sql, c.params);
    if (!q.next())
        return false;
    takeRow(q.query());
    return true;
}

QString RecordReader::selectWhere(const QString& what, const Cond& c) const {
    QString sql = "SELECT " + what + " FROM " + relation;
    if (!c.sql.isEmpty())
        sql += " WHERE " + c.sql;
    return sql;
}

// Changes the row but not position, which the caller must set or reset.
void RecordReader::takeRow(const QSqlQuery& q) {
    key = q.value(0).toLongLong();
    row.clear();
    for (int i = 0; i < int(cols.size()); ++i)
        row << q.value(i + 1);
    // Kept as stored, not converted, because it goes back into SQL as a parameter to be compared
    // with the column.
    orderVal = orderField ? row[columnIndex(orderField->name)] : QVariant();
    place = Place::Row;
}

// The condition for all rows after the current one in the order, or all before it. Forward from
// value B and key 7 it asks for B with a key above 7, or a value above B.
Cond RecordReader::beyond(bool forward) const {
    const QString lt = forward ? ">" : "<";
    if (!orderField)
        return {keyCol + " " + lt + " ?", {key}};
    const QString o = orderExpr();
    if (orderVal.isNull()) {
        // NULLs sort first.
        if (forward)
            return {"(" + orderField->name + " IS NULL AND " + keyCol + " > ?) OR " +
                        orderField->name + " IS NOT NULL",
                    {key}};
        return {orderField->name + " IS NULL AND " + keyCol + " < ?", {key}};
    }
    QString sql = "(" + o + " = ? AND " + keyCol + " " + lt + " ?) OR " + o + " " + lt + " ?";
    // A comparison with NULL is never true, so the rows without a value, which come before all
    // others, must be added by name.
    if (!forward)
        sql += " OR " + orderField->name + " IS NULL";
    return {sql, {orderVal, key, orderVal}};
}

// Goes to the neighbouring row by asking for the nearest group first: the same value with the next
// key, then the next value. Of (B,5), (B,7) and (C,2), a step from (B,5) finds (B,7), and the next
// one finds (C,2). Asking for greater values first would skip (B,7).
bool RecordReader::step(bool forward) {
    if (!orderField)
        return fetch({keyCol + (forward ? " > ?" : " < ?"), {key}}, !forward);
    const QString o = orderExpr();
    const QString lt = forward ? ">" : "<";
    if (orderVal.isNull()) {
        if (fetch({orderField->name + " IS NULL AND " + keyCol + " " + lt + " ?", {key}}, !forward))
            return true;
        // After the last row without a value come the rows that have one; backward there is
        // nothing before the first of them.
        return forward && fetch({orderField->name + " IS NOT NULL", {}}, false);
    }
    if (fetch({o + " = ? AND " + keyCol + " " + lt + " ?", {orderVal, key}}, !forward))
        return true;
    if (fetch({o + " " + lt + " ?", {orderVal}}, !forward))
        return true;
    // Going back past the smallest value leads to the rows without one, the highest key first.
    return !forward && fetch({orderField->name + " IS NULL", {}}, true);
}

qint64 RecordReader::positionByCounting() const {
    if (!orderField && isRecordCountKnown()) {
        // In key order the nearer end is told by the keys: count the
        // fewer rows.
        const auto keys = keyRange();
        // With keys 1 to 1000 and key 900, the rows after are the fewer. If the count is 950 and
        // 95 come after, the position is 950 - 1 - 95 = 854.
        if (keys && key - keys->first > keys->second - key)
            return recordCount() - 1 - countWhere(beyond(true));
        return countWhere(beyond(false));
    }
    constexpr int nearEnd = 2000;
    const Cond c = base() && beyond(true);
    const QString sql = "SELECT count(*) FROM (" + selectWhere("1", c) +
                        QString(" LIMIT %1) AS nearEnd").arg(nearEnd);
    // The count of the rows after stops at nearEnd. Below that it is exact and gives the position
    // from the end; on reaching it the number is only a lower bound, so the rows before are
    // counted instead.
    const qint64 after = countOf(sql, c.params);
    if (after < nearEnd)
        return recordCount() - 1 - after;
    return countWhere(beyond(false));
}

qint64 RecordReader::countWhere(const Cond& cond) const {
    const Cond c = base() && cond;
    return countOf(selectWhere("count(*)", c), c.params);
}

void RecordReader::readAll() {
    Statements::Read q = run(src.name, src.params);
    // The columns are those of the statement: read again (a requery, the
    // same text with other values) they are the same.
    const QSqlRecord rec = q.query().record();
    // colsOf holds the text the columns were read for. If the text or the number of columns
    // differs, they are read anew.
    if (colsOf != src.name || int(cols.size()) != rec.count())
        readColumns(rec);
    const int n = int(cols.size());
    data.clear();
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        data.push_back(std::move(r));
    }
}

void RecordReader::readColumns(const QSqlRecord& rec) {
    // Set again only at the end, so that columns read half-way are not taken for complete ones.
    // The indexes in columnOf belong to the old columns and go with them.
    colsOf.clear();
    const Schema& schema = Schema::instance();
    cols.clear();
    columnOf.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        std::optional<FieldDef> def;
        // The tables the source writes to are asked first, then the whole schema. A column found
        // in neither, such as a computed one, has no definition and its values are passed on as
        // they come.
        for (const TableDef* t : writeTables)
            if (const FieldDef* f = t->field(name)) {
                def = *f;
                break;
            }
        if (!def)
            if (const FieldDef* f = schema.anyField(name))
                def = *f;
        if (def)
            def->name = name;
        cols.push_back({name, def});
    }
    colsOf = src.name;
}

// Moves within data. An index outside is brought to -1 or to the number of rows, so one step back
// from either end lands on a row: with 3 rows, 5 becomes 3 with Eof, and 3 - 1 is the last row.
void RecordReader::standAt(qint64 i) {
    if (i < 0) {
        at = -1;
        place = Place::Bof;
        row.clear();
    } else if (i >= qint64(data.size())) {
        at = qint64(data.size());
        place = Place::Eof;
        row.clear();
    } else {
        at = i;
        place = Place::Row;
        row = data[size_t(i)];
    }
}

// Lets the database judge a row held in memory: its values become a one-row subquery under the
// column names, and cond is applied to that. Comparisons thus follow the database's rules and not
// Qt's.
bool RecordReader::rowMeets(const QVariantList& r, const Cond& cond) const {
    QStringList names;
    QVariantList params;
    for (size_t i = 0; i < cols.size(); ++i) {
        // A server must be told each value's type; the file takes them as
        // they come.
        const QString value = conn->onServer() && cols[i].def
                                  ? "CAST(? AS " + serverType(cols[i].def->type) + ")"
                                  : QString("?");
        // The server folds unquoted names to lower case.
        const QString name = conn->onServer() ? cols[i].name.toLower() : cols[i].name;
        names << value + " AS \"" + QString(name).replace('"', "\"\"") + "\"";
        params << r[int(i)];
    }
    const QString sql =
        "SELECT 1 FROM (SELECT " + names.join(", ") + ") AS thisRow WHERE " + cond.sql;
    // The row's values come first because their placeholders stand before those of the condition.
    QSqlQuery q = conn->exec(sql, params + cond.params);
    return conn->next(q);
}

int RecordReader::columnIndex(const QString& name) const {
    const auto kept = columnOf.constFind(name);
    if (kept != columnOf.constEnd())
        return *kept;
    // Names are compared without regard to case, and the first of two equal names wins. A name
    // that is not found is remembered too, as -1.
    int found = -1;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            found = int(i);
            break;
        }
    columnOf.insert(name, found);
    return found;
}

int RecordReader::requireColumn(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(err::NoSuchField,
                      QString("'%1' is not a field of this record source.").arg(name));
    return i;
}

QVariant RecordReader::logical(int i, const QVariant& stored) const {
    return cols[size_t(i)].def ? fromStorage(cols[size_t(i)].def->type, stored) : stored;
}

// A table owns a column when it has a field of that name and its row can be identified, by its
// counter among the columns or by the key of a table source. keyIndex is written only when an
// owner is found, and is -1 where the key is not among the columns.
const TableDef* RecordReader::ownerOf(int i, int* keyIndex) const {
    for (const TableDef* t : writeTables) {
        if (!t->field(cols[size_t(i)].name))
            continue;
        const int k = t->counter() ? columnIndex(t->counter()->name) : -1;
        if (k >= 0 || (keyset && t == table)) {
            if (keyIndex)
                *keyIndex = k;
            return t;
        }
    }
    return nullptr;
}

void RecordReader::invalidate() {
    count.reset();
    position.reset();
    // Begun for another source or order.
    positionCount.reset();
}

void RecordReader::setEmpty() {
    place = Place::Eof;
    row.clear();
    // An empty source has a known count of 0, so nothing needs to be counted for it.
    count = 0;
    position.reset();
    at = 0;
}

void RecordReader::requireCurrent() const {
    if (place != Place::Row)
        throw DbError(err::NoCurrentRecord, "No current record.");
}

// Gives a null value when the row holds no key for the table. With a keyIndex the row must be
// filled, so a record must be current.
QVariant RecordReader::storedKeyOf(const TableDef* t, int keyIndex) const {
    if (keyIndex >= 0)
        return row[keyIndex];
    if (keyset && t == table)
        return key;
    return QVariant();
}

// Looks the row up by key alone, so a record that no longer meets the source's condition stays
// current. False means that it is gone; row then still holds the old values.
bool RecordReader::refreshRowByKey() {
    if (!keyset)
        return true;
    Statements::Read q = run(selectWhere(selectList(), {keyCol + " = ?", {}}), {key});
    if (!q.next())
        return false;
    takeRow(q.query());
    return true;
}

// Reads again only the columns that belong to t, from the table itself. The values a joined row
// takes from other tables stay as they were.
void RecordReader::refreshOwned(const TableDef* t, const QVariant& k) {
    std::vector<int> idx;
    QStringList names;
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[size_t(i)].def && ownerOf(i, nullptr) == t) {
            idx.push_back(i);
            names << t->field(cols[size_t(i)].name)->name;
        }
    if (idx.empty())
        return;
    QSqlQuery q = conn->exec("SELECT " + names.join(", ") + " FROM " + t->name + " WHERE " +
                                 t->keyColumn() + " = ?",
                             {k});
    if (!conn->next(q))
        return;
    for (size_t n = 0; n < idx.size(); ++n)
        row[idx[n]] = q.value(int(n));
    // The row in data must follow, or coming back to it would show the old values. For a keyset
    // data is empty and only row changes.
    if (at >= 0 && at < qint64(data.size()))
        data[size_t(at)] = row;
}

// A row that still exists is read again and stays current. Otherwise the next one is taken, else
// the last, else the source is empty. step still works because key and orderVal keep the values of
// the missing row.
void RecordReader::leaveGoneRow() {
    invalidate();
    if (keyset) {
        if (refreshRowByKey())
            return;
        if (!step(true) && !fetch({}, true))
            setEmpty();
    } else {
        if (at >= 0 && at < qint64(data.size()))
            data.erase(data.begin() + at);
        standAt(std::min<qint64>(at, qint64(data.size()) - 1));
        if (data.empty())
            setEmpty();
    }
}

// Names a record for messages by table and key, with a text from the row if there is one, as in
// Tour 12 "Alps". The field of the index called Name is preferred, then the first text column that
// is not blank.
QString RecordReader::describe(const TableDef* t, const QVariant& k) const {
    const QString out = t->name + " " + k.toString();
    const IndexDef* byName = t->index("Name");
    int first = -1;
    for (int i = 0; i < int(cols.size()); ++i) {
        const Column& c = cols[size_t(i)];
        if (!c.def || c.def->type != FieldType::Text || ownerOf(i, nullptr) != t ||
            i >= row.size() || row[i].toString().trimmed().isEmpty())
            continue;
        if (byName && c.def->name.compare(byName->field, Qt::CaseInsensitive) == 0) {
            first = i;
            break;
        }
        if (first < 0)
            first = i;
    }
    if (first < 0)
        return out;
    return out + " \"" + quoteUserText(row[first].toString(), 60) + "\"";
}

// Undoes a move that found nothing. count and noMatch are not part of it.
void RecordReader::standAgain(const Standing& s) {
    place = s.place;
    row = s.row;
    key = s.key;
    orderVal = s.orderVal;
    at = s.at;
    position = s.position;
}

void RecordReader::open(const Source& source) {
    // The same source with other values (the lines of another reservation)
    // keeps what was resolved and the statements prepared for it.
    const Source& was = src;
    const bool sameShape = resolved && source.kind == was.kind && source.name == was.name &&
                           source.condition == was.condition && source.index == was.index &&
                           source.updateTables == was.updateTables;
    // was refers to src itself, so the comparison above has to come before this assignment.
    src = source;
    if (!sameShape) {
        // Cleared before resolve, which may throw; the next open then resolves again even for the
        // same source.
        resolved = false;
        resolve();
        resolved = true;
    }
    // Other parameter values select other rows, so the count and position go even when the shape
    // is the same.
    invalidate();
    if (!keyset)
        readAll();
    toFirst();
}

} // namespace dalvoria::data::cursor

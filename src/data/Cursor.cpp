#include "Cursor.h"

#include "Database.h"
#include "DateText.h"
#include "FieldValue.h"
#include "Schema.h"
#include "UserText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <set>

namespace dalvoria::data {

Source Source::table(const QString& name, const QString& index) {
    Source s;
    s.kind = Kind::Table;
    s.name = name;
    s.index = index;
    return s;
}

Source Source::filtered(const QString& name, const QString& condition, const QVariantList& params,
                        const QString& index) {
    Source s = table(name, index);
    s.condition = condition;
    s.params = params;
    return s;
}

Source Source::sql(const QString& text, const QVariantList& params) {
    Source s;
    s.kind = Kind::Sql;
    s.name = text;
    s.params = params;
    return s;
}

namespace {

struct Column {
    QString name;
    std::optional<FieldDef> def; // nullopt for computed columns
};

// A condition with its bound values.
struct Cond {
    QString sql;
    QVariantList params;
};

Cond operator&&(const Cond& a, const Cond& b) {
    if (a.sql.isEmpty())
        return b;
    if (b.sql.isEmpty())
        return a;
    return {"(" + a.sql + ") AND (" + b.sql + ")", a.params + b.params};
}

// The reads a cursor runs, kept prepared: a move runs the same few
// statements with other values, and preparing each anew (SQLite's parser)
// took a sixth of a navigator move. A statement is finished as soon as it
// has been read, so that no read lock outlives the read.
class Statements {
    struct Kept {
        QString sql;
        QSqlQuery query;
        bool inUse = false;
    };

public:
    // A statement being read; finished when it goes out of scope.
    class Read {
    public:
        Read(const Read&) = delete;
        Read& operator=(const Read&) = delete;
        ~Read() {
            kept_->query.finish();
            kept_->inUse = false;
            if (failed_)
                owner_->forget(kept_);
        }
        // Database::next: a failed read throws, and the statement is
        // prepared afresh next time.
        bool next() {
            try {
                return Database::next(kept_->query);
            } catch (const DbError&) {
                failed_ = true;
                throw;
            }
        }
        QVariant value(int i) const { return kept_->query.value(i); }
        const QSqlQuery& query() const { return kept_->query; }

    private:
        friend class Statements;
        Read(Statements* owner, Kept* kept) : owner_(owner), kept_(kept) { kept_->inUse = true; }
        Statements* owner_;
        Kept* kept_;
        bool failed_ = false;
    };

    Read run(const QString& sql, const QVariantList& params) {
        const QSqlDatabase db = Database::connection();
        Kept* k = nullptr;
        for (const auto& e : kept_)
            if (!e->inUse && e->sql == sql) {
                k = e.get();
                break;
            }
        // A statement of a connection closed since (its driver is gone)
        // cannot run again.
        if (k && k->query.driver() != db.driver()) {
            forget(k);
            k = nullptr;
        }
        if (!k) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!Database::prepare(q, sql))
                throw Database::errorFrom(q, sql);
            dropOldest();
            kept_.push_back(std::make_unique<Kept>(Kept{sql, std::move(q)}));
            k = kept_.back().get();
        }
        Database::bind(k->query, params);
        if (!k->query.exec()) {
            const DbError e = Database::errorFrom(k->query, sql);
            forget(k);
            throw e;
        }
        return Read(this, k);
    }

private:
    // A cursor runs a handful of statements again and again; those of a
    // jump (an offset, a find) come and go.
    static constexpr size_t maxKept = 12;

    void dropOldest() {
        if (kept_.size() < maxKept)
            return;
        const auto idle =
            std::find_if(kept_.begin(), kept_.end(), [](const auto& e) { return !e->inUse; });
        if (idle != kept_.end())
            kept_.erase(idle);
    }
    void forget(const Kept* k) {
        kept_.erase(
            std::find_if(kept_.begin(), kept_.end(), [k](const auto& e) { return e.get() == k; }));
    }

    std::vector<std::unique_ptr<Kept>> kept_;
};

// Runs op, a read or a move, on the program's connection. A connection to
// the server found lost is made again first; one lost while op runs is made
// again and op runs once more from its start (a move changes the cursor only
// once its reads are done). Inside a caller's transaction nothing is made
// again: what it wrote went with the old connection.
template <class Op> auto reconnecting(Op&& op) -> decltype(op()) {
    if (Database::inTransaction())
        return op();
    if (!Database::reconnectIfLost()) {
        try {
            return op();
        } catch (const DbError&) {
            if (Database::inTransaction() || !Database::connectionLost())
                throw;
        }
        Database::reconnectIfLost();
    }
    return op();
}

enum class Place { Bof, Row, Eof };
enum class FindFrom { First, Last, Next, Previous };

} // namespace

struct Cursor::Impl {
    Cursor* self;
    Source src;

    // Resolved source.
    bool keyset = true;
    const TableDef* table = nullptr;
    const ViewDef* view = nullptr;
    QString relation; // canonical name
    QString keyCol;
    const FieldDef* orderField = nullptr; // the chosen index's field
    std::vector<Column> cols;
    QString colsOf;                           // Sql sources: the text cols were read from
    std::vector<const TableDef*> writeTables; // tables a row may be written to
    bool resolved = false;                    // src's name, condition and index are resolved

    // Current record.
    Place place = Place::Bof;
    QVariantList row; // stored values, in column order
    qint64 key = 0;
    QVariant orderVal;

    // Sql sources: the rows read into memory.
    std::vector<QVariantList> data;
    qint64 at = -1;

    mutable std::optional<qint64> count;
    mutable std::optional<qint64> position;
    bool noMatch = false;

    // Edit buffer.
    EditMode mode = EditMode::None;
    std::map<int, QVariant> pending; // column -> value as the caller gave it
    bool dirty = false;
    // What was current before addNew, restored when the new record is dropped.
    struct Saved {
        Place place;
        QVariantList row;
        qint64 key;
        QVariant orderVal;
        qint64 at;
        std::optional<qint64> position;
    };
    std::optional<Saved> beforeAdd;

    explicit Impl(Cursor* c) : self(c) {}

    bool find(FindFrom from, const Cond& cond);

    // --- resolution -------------------------------------------------------

    void resolve() {
        const Schema& schema = Schema::instance();
        table = nullptr;
        view = nullptr;
        orderField = nullptr;
        cols.clear();
        columnOf.clear();
        colsOf.clear();
        writeTables.clear();
        data.clear();
        keyset = src.kind == Source::Kind::Table;
        if (keyset) {
            table = schema.table(src.name);
            view = table ? nullptr : schema.view(src.name);
            if (!table && !view)
                throw DbError(
                    err::NoSuchTable,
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
                    cols.push_back({c.field, schema.fieldOf(c.table, c.field)});
                    const TableDef* t = schema.table(c.table);
                    if (std::find(writeTables.begin(), writeTables.end(), t) == writeTables.end())
                        writeTables.push_back(t);
                }
            }
            applyIndex(src.index);
            makeSelectList();
        } else {
            relation.clear();
            keyCol.clear();
            QStringList names = src.updateTables;
            if (names.isEmpty()) {
                static const QRegularExpression re(
                    R"(\b(?:FROM|JOIN)\s+\[?([A-Za-z_][A-Za-z0-9_]*))",
                    QRegularExpression::CaseInsensitiveOption);
                auto it = re.globalMatch(src.name);
                while (it.hasNext())
                    names << it.next().captured(1);
            }
            for (const QString& n : names)
                if (const TableDef* t = schema.table(n))
                    writeTables.push_back(t);
        }
    }

    void applyIndex(const QString& name) {
        orderField = nullptr;
        if (name.isEmpty())
            return;
        if (!table)
            throw DbError(err::NoIndex,
                          QString("'%1' is not an index of '%2'.").arg(name, relation));
        const IndexDef* idx = table->index(name);
        if (!idx)
            throw DbError(err::NoIndex, QString("'%1' is not an index in this table.").arg(name));
        if (!idx->primary)
            orderField = table->field(idx->field);
    }

    // --- keyset SQL ---------------------------------------------------------

    bool textOrder() const { return orderField && orderField->type == FieldType::Text; }
    QString orderExpr() const {
        return textOrder() ? orderField->name + " COLLATE NOCASE" : orderField->name;
    }
    QString orderBy(bool desc) const {
        const QString dir = desc ? " DESC" : "";
        if (!orderField)
            return keyCol + dir;
        return orderExpr() + dir + ", " + keyCol + dir;
    }
    // Keyset sources: every read of a row names the key and the columns;
    // made once per source.
    QString selectCols;
    const QString& selectList() const { return selectCols; }
    void makeSelectList() {
        QStringList names;
        names << keyCol;
        for (const auto& c : cols)
            names << c.name;
        selectCols = names.join(", ");
    }
    Cond base() const { return {src.condition, src.params}; }

    mutable Statements statements;
    Statements::Read run(const QString& sql, const QVariantList& params) const {
        return statements.run(sql, params);
    }
    qint64 countOf(const QString& sql, const QVariantList& params) const {
        Statements::Read q = run(sql, params);
        return q.next() ? q.value(0).toLongLong() : 0;
    }

    // Loads the first row meeting cond in the given direction; false when none.
    bool fetch(const Cond& cond, bool desc, qint64 offset = 0) {
        const Cond c = base() && cond;
        QString sql = "SELECT " + selectList() + " FROM " + relation;
        if (!c.sql.isEmpty())
            sql += " WHERE " + c.sql;
        sql += " ORDER BY " + orderBy(desc) + " LIMIT 1";
        if (offset > 0)
            sql += " OFFSET " + QString::number(offset);
        Statements::Read q = run(sql, c.params);
        if (!q.next())
            return false;
        takeRow(q.query());
        return true;
    }

    void takeRow(const QSqlQuery& q) {
        key = q.value(0).toLongLong();
        row.clear();
        for (int i = 0; i < int(cols.size()); ++i)
            row << q.value(i + 1);
        orderVal = orderField ? row[columnIndex(orderField->name)] : QVariant();
        place = Place::Row;
    }

    // Rows strictly after (or before) the current one in the cursor's order.
    Cond beyond(bool forward) const {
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
        if (!forward)
            sql += " OR " + orderField->name + " IS NULL";
        return {sql, {orderVal, key, orderVal}};
    }

    // Moves one step by key; uses the index for each step.
    bool step(bool forward) {
        if (!orderField)
            return fetch({keyCol + (forward ? " > ?" : " < ?"), {key}}, !forward);
        const QString o = orderExpr();
        const QString lt = forward ? ">" : "<";
        if (orderVal.isNull()) {
            if (fetch({orderField->name + " IS NULL AND " + keyCol + " " + lt + " ?", {key}},
                      !forward))
                return true;
            return forward && fetch({orderField->name + " IS NOT NULL", {}}, false);
        }
        if (fetch({o + " = ? AND " + keyCol + " " + lt + " ?", {orderVal, key}}, !forward))
            return true;
        if (fetch({o + " " + lt + " ?", {orderVal}}, !forward))
            return true;
        return !forward && fetch({orderField->name + " IS NULL", {}}, true);
    }

    // Counts from the nearer end: the records after the current one when
    // they are few (the usual case, near the newest reservations), else
    // those before it.
    qint64 positionByCounting() const {
        if (!orderField && self->isRecordCountKnown()) {
            // In key order the nearer end is told by the keys: count the
            // fewer rows.
            const auto keys = self->keyRange();
            if (keys && key - keys->first > keys->second - key)
                return self->recordCount() - 1 - countWhere(beyond(true));
            return countWhere(beyond(false));
        }
        constexpr int nearEnd = 2000;
        const Cond c = base() && beyond(true);
        QString sql = "SELECT count(*) FROM (SELECT 1 FROM " + relation;
        if (!c.sql.isEmpty())
            sql += " WHERE " + c.sql;
        sql += QString(" LIMIT %1) AS nearEnd").arg(nearEnd);
        const qint64 after = countOf(sql, c.params);
        if (after < nearEnd)
            return self->recordCount() - 1 - after;
        return countWhere(beyond(false));
    }

    qint64 countWhere(const Cond& cond) const {
        const Cond c = base() && cond;
        QString sql = "SELECT count(*) FROM " + relation;
        if (!c.sql.isEmpty())
            sql += " WHERE " + c.sql;
        return countOf(sql, c.params);
    }

    // --- in-memory sources ---------------------------------------------------

    void readAll() {
        Statements::Read q = run(src.name, src.params);
        const QSqlRecord rec = q.query().record();
        // The columns are those of the statement: read again (a requery, the
        // same text with other values) they are the same.
        if (colsOf != src.name || int(cols.size()) != rec.count()) {
            colsOf.clear();
            const Schema& schema = Schema::instance();
            cols.clear();
            columnOf.clear();
            for (int i = 0; i < rec.count(); ++i) {
                const QString name = rec.fieldName(i);
                std::optional<FieldDef> def;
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

    void standAt(qint64 i) {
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

    // Rows are matched in memory for finds: the condition is run against a
    // one-row VALUES table so that our SQL conditions work the same way.
    bool rowMeets(const QVariantList& r, const Cond& cond) const {
        QStringList names;
        QVariantList params;
        for (size_t i = 0; i < cols.size(); ++i) {
            // A server must be told each value's type; the file takes them as
            // they come.
            const QString value = onServer() && cols[i].def
                                      ? "CAST(? AS " + serverType(cols[i].def->type) + ")"
                                      : QString("?");
            // The server folds unquoted names to lower case.
            const QString name = onServer() ? cols[i].name.toLower() : cols[i].name;
            names << value + " AS \"" + QString(name).replace('"', "\"\"") + "\"";
            params << r[int(i)];
        }
        const QString sql =
            "SELECT 1 FROM (SELECT " + names.join(", ") + ") AS thisRow WHERE " + cond.sql;
        QSqlQuery q = Database::exec(sql, params + cond.params);
        return Database::next(q);
    }

    // --- fields ---------------------------------------------------------------

    // Kept under the spelling asked for: a window showing a record asks for
    // each of its fields by name, and folding the case over every column
    // each time costs more than the look-up.
    mutable QHash<QString, int> columnOf;
    int columnIndex(const QString& name) const {
        const auto kept = columnOf.constFind(name);
        if (kept != columnOf.constEnd())
            return *kept;
        int found = -1;
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                found = int(i);
                break;
            }
        columnOf.insert(name, found);
        return found;
    }

    int requireColumn(const QString& name) const {
        const int i = columnIndex(name);
        if (i < 0)
            throw DbError(err::NoSuchField,
                          QString("'%1' is not a field of this record source.").arg(name));
        return i;
    }

    QVariant logical(int i, const QVariant& stored) const {
        return cols[size_t(i)].def ? fromStorage(cols[size_t(i)].def->type, stored) : stored;
    }

    // The table a column of this source is written to, with the key column
    // of that table in this source; nullptr when the column is not writable.
    const TableDef* ownerOf(int i, int* keyIndex) const {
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

    // The key of the record being saved, in its table.
    qint64 recordKey() const {
        if (keyset)
            return key;
        const TableDef* t = writeTables.empty() ? nullptr : writeTables.front();
        const int k = t && t->counter() ? columnIndex(t->counter()->name) : -1;
        return k >= 0 ? row[k].toLongLong() : 0;
    }

    // --- position bookkeeping -------------------------------------------------

    void invalidate() {
        count.reset();
        position.reset();
    }

    void reposition() {
        if (self->onReposition)
            self->onReposition();
    }

    // Runs Validate and the implicit save; not ok when the move must not happen.
    SaveResult leave(Action action) {
        if (mode == EditMode::None)
            return {SaveOutcome::NothingToSave, {}};
        Action act = action;
        bool save = dirty;
        if (self->onValidate)
            self->onValidate(act, save);
        if (act == Action::Cancel)
            return last = {SaveOutcome::Cancelled, {}};
        if (!save) {
            dropEdit();
            return last = {SaveOutcome::NothingToSave, {}};
        }
        try {
            self->update();
        } catch (const DbError& e) {
            // A conflict the user chose to keep pending is no error to report.
            if (!keptPending && self->onError)
                self->onError(e);
        }
        return last;
    }

    void dropEdit() {
        const bool wasAdding = mode == EditMode::Adding;
        mode = EditMode::None;
        commitUnknown = false;
        pending.clear();
        dirty = false;
        if (wasAdding && beforeAdd) {
            place = beforeAdd->place;
            row = beforeAdd->row;
            key = beforeAdd->key;
            orderVal = beforeAdd->orderVal;
            at = beforeAdd->at;
            position = beforeAdd->position;
            beforeAdd.reset();
        }
    }

    void toFirst() {
        noMatch = false;
        if (keyset) {
            if (fetch({}, false))
                position = 0;
            else
                setEmpty();
        } else {
            standAt(data.empty() ? 0 : 0);
            if (data.empty())
                setEmpty();
        }
    }

    void setEmpty() {
        place = Place::Eof;
        row.clear();
        count = 0;
        position.reset();
        at = 0;
    }

    void requireCurrent() const {
        if (place != Place::Row)
            throw DbError(err::NoCurrentRecord, "No current record.");
    }

    QVariant storedKeyOf(const TableDef* t, int keyIndex) const {
        if (keyIndex >= 0)
            return row[keyIndex];
        if (keyset && t == table)
            return key;
        return QVariant();
    }

    // Re-reads the current row by its key; false when it is gone.
    bool refreshRowByKey() {
        if (!keyset)
            return true;
        Statements::Read q = run(
            "SELECT " + selectList() + " FROM " + relation + " WHERE " + keyCol + " = ?", {key});
        if (!q.next())
            return false;
        takeRow(q.query());
        return true;
    }

    // SQL sources: re-reads from t the columns of the current row it holds.
    void refreshOwned(const TableDef* t, const QVariant& k) {
        std::vector<int> idx;
        QStringList names;
        for (int i = 0; i < int(cols.size()); ++i)
            if (cols[size_t(i)].def && ownerOf(i, nullptr) == t) {
                idx.push_back(i);
                names << t->field(cols[size_t(i)].name)->name;
            }
        if (idx.empty())
            return;
        QSqlQuery q = Database::exec("SELECT " + names.join(", ") + " FROM " + t->name + " WHERE " +
                                         t->keyColumn() + " = ?",
                                     {k});
        if (!Database::next(q))
            return;
        for (size_t n = 0; n < idx.size(); ++n)
            row[idx[n]] = q.value(int(n));
        if (at >= 0 && at < qint64(data.size()))
            data[size_t(at)] = row;
    }

    // The current record is gone (deleted by someone else): stand on the
    // next one, else the last, else nothing.
    void leaveGoneRow() {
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

    // Names a record in a conflict message: table, key and the text a clerk
    // knows it by, the field of the table's "Name" index (a reservation's
    // guest, not its weekday), else its first text.
    QString describe(const TableDef* t, const QVariant& k) const {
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

    SaveOutcome save();
    SaveOutcome store();
    bool storedBefore(const std::map<int, QVariant>& stored,
                      const std::map<const TableDef*, std::vector<int>>& byTable,
                      std::map<const TableDef*, int>& keyIndexOf);
    void finishSave(const std::map<int, QVariant>& stored, bool wasAdding);
    SaveResult last;
    bool keptPending = false; // the last store() failed because the user kept the edit
    // The connection was lost while this edit's COMMIT was on its way: the
    // server may hold it already, so the next save reads before it writes.
    bool commitUnknown = false;
};

// --- construction -------------------------------------------------------------

Cursor::Cursor(const Source& source) : d(std::make_unique<Impl>(this)) {
    setSource(source);
}

Cursor::~Cursor() = default;

const Source& Cursor::source() const {
    return d->src;
}

void Cursor::setSource(const Source& source) {
    return reconnecting([&]() -> void {
        d->dropEdit();
        // The same source with other values (the lines of another reservation)
        // keeps what was resolved and the statements prepared for it.
        const Source& was = d->src;
        const bool sameShape = d->resolved && source.kind == was.kind && source.name == was.name &&
                               source.condition == was.condition && source.index == was.index &&
                               source.updateTables == was.updateTables;
        d->src = source;
        if (!sameShape) {
            d->resolved = false;
            d->resolve();
            d->resolved = true;
        }
        d->invalidate();
        if (!d->keyset)
            d->readAll();
        d->toFirst();
        d->reposition();
    });
}

// --- navigation ---------------------------------------------------------------

bool Cursor::moveFirst() {
    return reconnecting([&]() -> bool {
        if (!d->leave(Action::MoveFirst))
            return false;
        d->toFirst();
        d->reposition();
        return true;
    });
}

bool Cursor::moveLast() {
    return reconnecting([&]() -> bool {
        if (!d->leave(Action::MoveLast))
            return false;
        d->noMatch = false;
        if (d->keyset) {
            if (d->fetch({}, true)) {
                d->position = recordCount() - 1;
            } else {
                d->setEmpty();
            }
        } else {
            d->standAt(qint64(d->data.size()) - 1);
            if (d->data.empty())
                d->setEmpty();
        }
        d->reposition();
        return true;
    });
}

bool Cursor::moveNext() {
    return reconnecting([&]() -> bool {
        if (d->place == Place::Eof && d->mode == EditMode::None)
            return true;
        if (!d->leave(Action::MoveNext))
            return false;
        if (d->place == Place::Bof) {
            d->toFirst();
        } else if (d->keyset) {
            const std::optional<qint64> pos = d->position;
            if (d->step(true)) {
                d->position = pos ? std::optional<qint64>(*pos + 1) : std::nullopt;
            } else {
                d->place = Place::Eof;
                d->row.clear();
                d->position.reset();
            }
        } else {
            d->standAt(d->at + 1);
        }
        d->reposition();
        return true;
    });
}

bool Cursor::movePrevious() {
    return reconnecting([&]() -> bool {
        if (d->place == Place::Bof && d->mode == EditMode::None)
            return true;
        if (!d->leave(Action::MovePrevious))
            return false;
        if (d->place == Place::Eof) {
            if (d->keyset) {
                if (d->fetch({}, true))
                    d->position = recordCount() - 1;
                else
                    d->setEmpty();
            } else {
                d->standAt(qint64(d->data.size()) - 1);
            }
        } else if (d->keyset) {
            const std::optional<qint64> pos = d->position;
            if (d->step(false)) {
                d->position = pos ? std::optional<qint64>(*pos - 1) : std::nullopt;
            } else {
                d->place = Place::Bof;
                d->row.clear();
                d->position.reset();
            }
        } else {
            d->standAt(d->at - 1);
        }
        d->reposition();
        return true;
    });
}

bool Cursor::requery() {
    return reconnecting([&]() -> bool {
        if (!d->leave(Action::Requery))
            return false;
        d->invalidate();
        if (!d->keyset)
            d->readAll();
        d->toFirst();
        d->reposition();
        return true;
    });
}

bool Cursor::isBof() const {
    return d->mode != EditMode::Adding && d->place == Place::Bof;
}
bool Cursor::isEof() const {
    return d->mode != EditMode::Adding && d->place == Place::Eof;
}
bool Cursor::hasCurrent() const {
    return d->mode == EditMode::Adding || d->place == Place::Row;
}

qint64 Cursor::recordCount() const {
    return reconnecting([&]() -> qint64 {
        if (!d->keyset)
            return qint64(d->data.size());
        if (!d->count)
            d->count = (d->table && d->src.condition.isEmpty()) ? Database::rowCount(d->table->name)
                                                                : d->countWhere({});
        return *d->count;
    });
}

bool Cursor::isRecordCountKnown() const {
    return !d->keyset || d->count || (d->table && d->src.condition.isEmpty());
}

std::optional<qint64> Cursor::recordCountBelow(qint64 limit) const {
    return reconnecting([&]() -> std::optional<qint64> {
        if (isRecordCountKnown()) {
            const qint64 n = recordCount();
            return n < limit ? std::optional<qint64>(n) : std::nullopt;
        }
        const Cond c = d->base();
        QString sql = "SELECT count(*) FROM (SELECT 1 FROM " + d->relation;
        if (!c.sql.isEmpty())
            sql += " WHERE " + c.sql;
        sql += QString(" LIMIT %1) AS limited").arg(limit);
        const qint64 n = d->countOf(sql, c.params);
        if (n >= limit)
            return std::nullopt;
        d->count = n;
        return n;
    });
}

std::optional<std::pair<qint64, qint64>> Cursor::keyRange() const {
    return reconnecting([&]() -> std::optional<std::pair<qint64, qint64>> {
        if (!d->keyset)
            return std::nullopt;
        // Two queries: a lone min or max is found through the key at once, both
        // together may be a scan.
        auto end = [&](bool desc) -> std::optional<qint64> {
            const Cond c = d->base();
            QString sql = "SELECT " + d->keyCol + " FROM " + d->relation;
            if (!c.sql.isEmpty())
                sql += " WHERE " + c.sql;
            sql += " ORDER BY " + d->keyCol + (desc ? " DESC" : "") + " LIMIT 1";
            Statements::Read q = d->run(sql, c.params);
            if (!q.next())
                return std::nullopt;
            return q.value(0).toLongLong();
        };
        const std::optional<qint64> lo = end(false);
        if (!lo)
            return std::nullopt;
        return std::make_pair(*lo, end(true).value_or(*lo));
    });
}

qint64 Cursor::countKeyRange(qint64 from, qint64 to) const {
    return reconnecting([&]() -> qint64 {
        if (!d->keyset) {
            const int k = d->columnIndex(d->keyCol);
            if (k < 0)
                return 0;
            return std::count_if(d->data.begin(), d->data.end(), [&](const QVariantList& r) {
                const qint64 v = r[k].toLongLong();
                return v >= from && v < to;
            });
        }
        return d->countWhere({d->keyCol + " >= ? AND " + d->keyCol + " < ?", {from, to}});
    });
}

qint64 Cursor::absolutePosition() const {
    return reconnecting([&]() -> qint64 {
        if (d->mode == EditMode::Adding || d->place != Place::Row)
            return -1;
        if (!d->keyset)
            return d->at;
        if (!d->position)
            d->position = d->positionByCounting();
        return *d->position;
    });
}

bool Cursor::setAbsolutePosition(qint64 position) {
    return reconnecting([&]() -> bool {
        // A row past the end is not found by its offset either, so a count not
        // yet taken is not taken here (a grid counting its rows in slices).
        if (position < 0 || (isRecordCountKnown() && position >= recordCount()))
            return false;
        if (!d->leave(Action::Bookmark))
            return false;
        d->noMatch = false;
        if (d->keyset) {
            if (!d->fetch({}, false, position))
                return false;
            d->position = position;
        } else {
            d->standAt(position);
        }
        d->reposition();
        return true;
    });
}

std::optional<Bookmark> Cursor::bookmark() const {
    if (d->place != Place::Row || d->mode == EditMode::Adding)
        return std::nullopt;
    return d->keyset ? d->key : d->at;
}

bool Cursor::gotoBookmark(Bookmark b) {
    return reconnecting([&]() -> bool {
        if (!d->leave(Action::Bookmark))
            return false;
        if (d->keyset) {
            Statements::Read q = d->run("SELECT " + d->selectList() + " FROM " + d->relation +
                                            " WHERE " + d->keyCol + " = ?",
                                        {b});
            if (!q.next())
                throw DbError(err::NoCurrentRecord, "The bookmark names no record of this source.");
            d->takeRow(q.query());
            d->position.reset();
        } else {
            if (b < 0 || b >= qint64(d->data.size()))
                throw DbError(err::NoCurrentRecord, "The bookmark names no record of this source.");
            d->standAt(b);
        }
        d->reposition();
        return true;
    });
}

// --- finding --------------------------------------------------------------------

bool Cursor::Impl::find(FindFrom from, const Cond& cond) {
    return reconnecting([&]() -> bool {
        Impl& d = *this;
        if (!d.leave(Action::Find))
            return false;
        const bool forward = from == FindFrom::First || from == FindFrom::Next;
        bool found = false;
        if (d.keyset) {
            Cond c = cond;
            if ((from == FindFrom::Next || from == FindFrom::Previous) && d.place == Place::Row)
                c = d.beyond(forward) && cond;
            else if (from == FindFrom::Next && d.place == Place::Eof)
                c = {"1 = 0", {}};
            else if (from == FindFrom::Previous && d.place == Place::Bof)
                c = {"1 = 0", {}};
            // Keep the current record when nothing matches.
            Place place = d.place;
            QVariantList row = d.row;
            qint64 key = d.key;
            QVariant orderVal = d.orderVal;
            found = d.fetch(c, !forward);
            if (found) {
                d.position.reset();
            } else {
                d.place = place;
                d.row = row;
                d.key = key;
                d.orderVal = orderVal;
            }
        } else {
            const qint64 n = qint64(d.data.size());
            qint64 i = 0;
            qint64 stepBy = forward ? 1 : -1;
            switch (from) {
            case FindFrom::First:
                i = 0;
                break;
            case FindFrom::Last:
                i = n - 1;
                break;
            case FindFrom::Next:
                i = d.at + 1;
                break;
            case FindFrom::Previous:
                i = d.at - 1;
                break;
            }
            for (; i >= 0 && i < n; i += stepBy) {
                if (d.rowMeets(d.data[size_t(i)], cond)) {
                    d.standAt(i);
                    found = true;
                    break;
                }
            }
        }
        d.noMatch = !found;
        if (found)
            d.reposition();
        return found;
    });
}

bool Cursor::findFirst(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::First, {c, p});
}
bool Cursor::findLast(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::Last, {c, p});
}
bool Cursor::findNext(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::Next, {c, p});
}
bool Cursor::findPrevious(const QString& c, const QVariantList& p) {
    return d->find(FindFrom::Previous, {c, p});
}
bool Cursor::noMatch() const {
    return d->noMatch;
}

// --- index and seek ---------------------------------------------------------------

void Cursor::setIndex(const QString& indexName) {
    return reconnecting([&]() -> void {
        if (!d->leave(Action::Requery))
            return;
        d->applyIndex(indexName);
        d->src.index = indexName;
        d->invalidate();
        d->toFirst();
        d->reposition();
    });
}

QString Cursor::index() const {
    return d->src.index;
}

bool Cursor::seek(const QVariant& keyValue) {
    return reconnecting([&]() -> bool {
        if (!d->keyset || d->src.index.isEmpty())
            throw DbError(err::NoIndex, "Seek needs a current index, and none is set.");
        const IndexDef* idx = d->table->index(d->src.index);
        const FieldDef* f = d->table->field(idx->field);
        if (!d->leave(Action::Find))
            return false;
        const std::optional<QVariant> stored = toStorage(*f, keyValue);
        bool found = false;
        if (stored && !stored->isNull()) {
            const QString col = f->type == FieldType::Text ? f->name + " COLLATE NOCASE" : f->name;
            Cond c{col + " = ?", {*stored}};
            Place place = d->place;
            QVariantList row = d->row;
            qint64 key = d->key;
            QVariant orderVal = d->orderVal;
            found = d->fetch(c, false);
            if (found) {
                d->position.reset();
            } else {
                d->place = place;
                d->row = row;
                d->key = key;
                d->orderVal = orderVal;
            }
        }
        d->noMatch = !found;
        if (found)
            d->reposition();
        return found;
    });
}

// --- fields -----------------------------------------------------------------------

int Cursor::fieldCount() const {
    return int(d->cols.size());
}
QString Cursor::fieldName(int i) const {
    return d->cols.at(size_t(i)).name;
}
bool Cursor::hasField(const QString& name) const {
    return d->columnIndex(name) >= 0;
}

QVariant Cursor::value(const QString& name) const {
    const int i = d->requireColumn(name);
    if (d->mode != EditMode::None) {
        auto it = d->pending.find(i);
        if (it != d->pending.end())
            return it->second;
    }
    if (d->place != Place::Row && d->mode != EditMode::Adding)
        throw DbError(err::NoCurrentRecord, "No current record.");
    return d->logical(i, d->row[i]);
}

bool Cursor::isNull(const QString& name) const {
    const QVariant v = value(name);
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString Cursor::text(const QString& name) const {
    return shownText(value(name));
}

Money Cursor::money(const QString& name) const {
    const QVariant v = value(name);
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    if (!v.isValid() || v.isNull())
        return {};
    return Money::parse(v.toString()).value_or(Money());
}

qint64 Cursor::integer(const QString& name) const {
    const QVariant v = value(name);
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().raw() / Money::scale;
    return v.toLongLong();
}

QDate Cursor::date(const QString& name) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return parseUsDate(v.toString()).value_or(QDate());
}

// --- editing -----------------------------------------------------------------------

EditMode Cursor::editMode() const {
    return d->mode;
}
bool Cursor::isDirty() const {
    return d->dirty;
}

void Cursor::edit() {
    if (d->mode != EditMode::None)
        return;
    d->requireCurrent();
    d->mode = EditMode::Editing;
    d->pending.clear();
    d->dirty = false;
}

void Cursor::addNew() {
    if (!d->leave(Action::AddNew))
        return;
    const TableDef* t = d->writeTables.empty() ? nullptr : d->writeTables.front();
    if (!t)
        throw DbError(err::ReadOnly, "This record source cannot take new records.");
    // The counter first: when it cannot be reserved, the record shown stays.
    const FieldDef* counter = t->counter();
    const qint64 k = counter ? reconnecting([&] { return Database::reserveCounter(t->name); }) : 0;
    d->beforeAdd = Impl::Saved{d->place, d->row, d->key, d->orderVal, d->at, d->position};
    QVariantList blank;
    for (const auto& c : d->cols)
        blank << ((c.def && c.def->type == FieldType::YesNo) ? QVariant(qint64(0)) : QVariant());
    d->row = blank;
    d->pending.clear();
    d->dirty = false;
    if (counter) {
        const int ki = d->columnIndex(counter->name);
        if (ki >= 0)
            d->row[ki] = k;
        if (d->keyset)
            d->key = k;
    }
    d->mode = EditMode::Adding;
    d->reposition();
}

void Cursor::setValue(const QString& name, const QVariant& v) {
    const int i = d->requireColumn(name);
    if (d->mode == EditMode::None)
        edit();
    QVariant given = v;
    // Keep the logical form where the value converts, so a reader gets what
    // the field will hold; a value that does not convert stays as given and
    // fails at update.
    if (d->cols[size_t(i)].def) {
        const FieldDef& f = *d->cols[size_t(i)].def;
        if (auto stored = toStorage(f, v); stored && f.type != FieldType::Text)
            given = fromStorage(f.type, *stored);
    }
    d->pending[i] = given;
    d->dirty = true;
}

namespace {

ConflictResolver& installedResolver() {
    static ConflictResolver r;
    return r;
}

// Thrown inside the save's transaction to roll it back on a conflict.
struct ConflictFound {};

} // namespace

void Cursor::setConflictResolver(ConflictResolver resolver) {
    installedResolver() = std::move(resolver);
}

const SaveResult& Cursor::lastSave() const {
    return d->last;
}

SaveOutcome Cursor::update() {
    d->keptPending = false;
    try {
        const SaveOutcome o = d->save();
        d->last = {o, {}};
        return o;
    } catch (const DbError& e) {
        d->last = {d->keptPending ? SaveOutcome::KeptPending : SaveOutcome::Failed, e};
        throw;
    }
}

// A connection to the server found lost is made again before the save. One
// lost during the save is made again and the save runs once more: a
// transaction cut off before its COMMIT left nothing behind; one cut off
// during its COMMIT may have been stored, so the save runs again only after
// reading whether it was (commitUnknown), never blindly.
SaveOutcome Cursor::Impl::save() {
    if (Database::inTransaction())
        return store();
    const bool reconnected = Database::reconnectIfLost();
    try {
        return store();
    } catch (const DbError&) {
        // mode None: stored, and only the reading back failed.
        if (Database::inTransaction() || !Database::connectionLost() || mode == EditMode::None)
            throw;
        if (Database::commitOutcomeUnknown())
            commitUnknown = true;
        if (reconnected)
            throw;
    }
    Database::reconnectIfLost();
    return store();
}

// Whether the server holds this edit already: a new record under its
// reserved key, or every table's row with the values this save writes.
bool Cursor::Impl::storedBefore(const std::map<int, QVariant>& stored,
                                const std::map<const TableDef*, std::vector<int>>& byTable,
                                std::map<const TableDef*, int>& keyIndexOf) {
    if (mode == EditMode::Adding) {
        const TableDef* t = writeTables.front();
        const FieldDef* counter = t->counter();
        if (!counter)
            throw DbError(err::CannotOpenFile,
                          "The connection to the server was lost while the new record was being "
                          "stored, and whether the server stored it cannot be told. Look for it "
                          "before you enter it again.");
        const QVariant k = keyset ? QVariant(key) : row[columnIndex(counter->name)];
        return Database::scalar(
                   QString("SELECT 1 FROM %1 WHERE %2 = ?").arg(t->name, t->keyColumn()), {k})
            .isValid();
    }
    for (const auto& [t, idxs] : byTable) {
        QString where = t->keyColumn() + " = ?";
        QVariantList params{storedKeyOf(t, keyIndexOf[t])};
        for (int i : idxs) {
            where += " AND " + t->field(cols[size_t(i)].name)->name + " IS ?";
            params << stored.at(i);
        }
        if (!Database::scalar(QString("SELECT 1 FROM %1 WHERE %2").arg(t->name, where), params)
                 .isValid())
            return false;
    }
    return true;
}

SaveOutcome Cursor::Impl::store() {
    if (mode == EditMode::None)
        throw DbError(err::UpdateWithoutEdit, "There is no edit in progress to save or cancel.");
    // Convert and check every changed value before writing anything.
    std::map<int, QVariant> stored;
    for (const auto& [i, v] : pending) {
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
    // Group the changes by the table that holds them.
    std::map<const TableDef*, std::vector<int>> byTable;
    std::map<const TableDef*, int> keyIndexOf;
    for (const auto& [i, s] : stored) {
        int k = -1;
        const TableDef* t = ownerOf(i, &k);
        if (!t)
            throw DbError(err::ReadOnly,
                          QString("The field '%1' cannot be updated.").arg(cols[size_t(i)].name));
        byTable[t].push_back(i);
        keyIndexOf[t] = k;
    }
    if (commitUnknown) {
        const bool already = storedBefore(stored, byTable, keyIndexOf);
        commitUnknown = false;
        if (already) {
            finishSave(stored, mode == EditMode::Adding);
            return SaveOutcome::Saved;
        }
    }
    auto valueAfter = [&](int i) { return stored.count(i) ? stored[i] : row[i]; };
    auto required = [&](const TableDef* t, bool adding) {
        for (const auto& f : t->fields) {
            if (!f.required)
                continue;
            const int i = columnIndex(f.name);
            const bool empty =
                i < 0 ? adding : (valueAfter(i).isNull() || !valueAfter(i).isValid());
            if (empty && (adding || (i >= 0 && stored.count(i))))
                throw DbError(err::RequiredFieldEmpty,
                              QString("The field '%1.%2' is required: enter a value in it.")
                                  .arg(t->name, f.name));
        }
    };

    if (mode == EditMode::Adding) {
        Database::transaction([&] {
            const TableDef* t = writeTables.front();
            required(t, true);
            QStringList names, marks;
            QVariantList params;
            if (const FieldDef* counter = t->counter()) {
                names << counter->name;
                marks << "?";
                params << (keyset ? QVariant(key) : row[columnIndex(counter->name)]);
            }
            for (const auto& f : t->fields) {
                if (f.type == FieldType::Counter)
                    continue;
                const int i = columnIndex(f.name);
                if (i < 0)
                    continue;
                const QVariant v = valueAfter(i);
                if (v.isNull() || !v.isValid())
                    continue;
                names << f.name;
                marks << "?";
                params << v;
            }
            QSqlQuery q = Database::exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(t->name, names.join(", "), marks.join(", ")),
                                         params);
            if (!t->counter() && keyset)
                key = q.lastInsertId().toLongLong();
            if (self->alsoStore)
                self->alsoStore(t->counter() ? params.value(0).toLongLong() : key);
        });
        finishSave(stored, true);
        return SaveOutcome::Saved;
    }

    // Each table's row is written only where it still holds what this cursor
    // read (every column of it that the cursor shows), so that a record
    // changed or deleted by someone else since is never saved over silently.
    SaveOutcome outcome = SaveOutcome::Saved;
    std::set<const TableDef*> overwrite; // the user chose to keep their changes
    for (int round = 0; round < 8; ++round) {
        std::optional<SaveConflict> conflict;
        const TableDef* conflictTable = nullptr;
        try {
            Database::transaction([&] {
                for (const auto& [t, idxs] : byTable) {
                    required(t, false);
                    const QVariant k = storedKeyOf(t, keyIndexOf[t]);
                    if (!k.isValid() || k.isNull())
                        throw DbError(
                            err::ReadOnly,
                            QString("The record of '%1' cannot be updated here.").arg(t->name));
                    QStringList sets;
                    QVariantList params;
                    for (int i : idxs) {
                        sets << t->field(cols[size_t(i)].name)->name + " = ?";
                        params << stored[i];
                    }
                    QString where = t->keyColumn() + " = ?";
                    params << k;
                    if (!overwrite.count(t))
                        for (int i = 0; i < int(cols.size()); ++i)
                            if (cols[size_t(i)].def && ownerOf(i, nullptr) == t) {
                                where += " AND " + t->field(cols[size_t(i)].name)->name + " IS ?";
                                params << row[i];
                            }
                    const int changed = Database::exec(QString("UPDATE %1 SET %2 WHERE %3")
                                                           .arg(t->name, sets.join(", "), where),
                                                       params)
                                            .numRowsAffected();
                    if (changed == 1)
                        continue;
                    const bool exists =
                        Database::scalar(
                            QString("SELECT 1 FROM %1 WHERE %2 = ?").arg(t->name, t->keyColumn()),
                            {k})
                            .isValid();
                    conflict = SaveConflict{exists ? SaveConflict::Kind::Changed
                                                   : SaveConflict::Kind::Deleted,
                                            t->name, k.toLongLong(), describe(t, k)};
                    conflictTable = t;
                    throw ConflictFound{};
                }
                if (self->alsoStore)
                    self->alsoStore(recordKey());
            });
            finishSave(stored, false);
            return outcome;
        } catch (const ConflictFound&) {
        }

        // Asked outside the transaction: no lock is held while the user decides.
        const ConflictResolver& resolver = installedResolver();
        const ConflictChoice choice = resolver ? resolver(*conflict) : ConflictChoice::BackToForm;
        const bool changed = conflict->kind == SaveConflict::Kind::Changed;
        if (changed && choice == ConflictChoice::KeepMine) {
            overwrite.insert(conflictTable);
            outcome = SaveOutcome::SavedOver;
            continue;
        }
        if (changed && choice == ConflictChoice::TakeTheirs) {
            const QVariant k = conflict->key;
            dropEdit();
            invalidate();
            if (keyset) {
                if (!refreshRowByKey())
                    leaveGoneRow();
            } else {
                refreshOwned(conflictTable, k);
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
        if (!changed && choice == ConflictChoice::StoreAsNew) {
            // A new record of that table with everything the form holds for
            // it, under a new key: the old key may be in the archive by now.
            const TableDef* t = conflictTable;
            QStringList names, marks;
            QVariantList params;
            qint64 newKey = 0;
            int counterIndex = -1;
            Database::transaction([&] {
                if (const FieldDef* counter = t->counter()) {
                    newKey = Database::reserveCounter(t->name);
                    names << counter->name;
                    marks << "?";
                    params << newKey;
                    counterIndex = columnIndex(counter->name);
                }
                for (int i = 0; i < int(cols.size()); ++i) {
                    const Column& c = cols[size_t(i)];
                    if (!c.def || ownerOf(i, nullptr) != t || c.def->type == FieldType::Counter)
                        continue;
                    const QVariant v = valueAfter(i);
                    if (v.isNull() || !v.isValid())
                        continue;
                    names << t->field(c.name)->name;
                    marks << "?";
                    params << v;
                }
                required(t, true);
                QSqlQuery q = Database::exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(t->name, names.join(", "), marks.join(", ")),
                                             params);
                if (!t->counter())
                    newKey = q.lastInsertId().toLongLong();
                if (self->alsoStore && byTable.size() == 1)
                    self->alsoStore(newKey);
            });
            // The form now stands on the new record; what was stored there is
            // no longer pending.
            for (int i = 0; i < int(cols.size()); ++i)
                if (cols[size_t(i)].def && ownerOf(i, nullptr) == t) {
                    row[i] = valueAfter(i);
                    pending.erase(i);
                    stored.erase(i);
                }
            if (counterIndex >= 0)
                row[counterIndex] = newKey;
            if (keyset && (t == table || keyCol.compare(t->keyColumn(), Qt::CaseInsensitive) == 0))
                key = newKey;
            byTable.erase(t);
            outcome = SaveOutcome::SavedAsNew;
            if (byTable.empty()) {
                invalidate();
                finishSave(stored, false);
                return outcome;
            }
            continue;
        }
        // Back to the form; without a resolver (no user to ask) it is a failure.
        keptPending = bool(resolver);
        throw DbError(
            changed ? err::RecordChanged : err::RecordDeleted,
            QString("%1 was %2 by someone else after you began editing it. Your changes were not "
                    "saved; they are still in the form.")
                .arg(conflict->record, changed ? "changed" : "deleted"));
    }
    keptPending = true;
    throw DbError(err::RecordChanged,
                  "The record keeps being changed by someone else. Your changes were not saved; "
                  "they are still in the form.");
}

void Cursor::Impl::finishSave(const std::map<int, QVariant>& stored, bool wasAdding) {
    for (const auto& [i, s] : stored)
        row[i] = s;
    mode = EditMode::None;
    pending.clear();
    dirty = false;
    beforeAdd.reset();
    commitUnknown = false;
    // The save is stored: reading it back cut off by a lost connection
    // leaves the row as written, and the next read connects again.
    const auto readBack = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const DbError&) {
            if (!Database::connectionLost())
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
    if (self->onStored)
        self->onStored();
}

SaveResult Cursor::updateRecord() {
    if (d->mode == EditMode::None)
        return {SaveOutcome::NothingToSave, {}};
    return d->leave(Action::Update);
}

void Cursor::cancelUpdate() {
    if (d->mode == EditMode::None)
        throw DbError(err::UpdateWithoutEdit, "There is no edit in progress to save or cancel.");
    const bool wasAdding = d->mode == EditMode::Adding;
    d->dropEdit();
    if (wasAdding)
        d->reposition();
}

bool Cursor::remove() {
    if (d->mode == EditMode::Adding) {
        cancelUpdate();
        return true;
    }
    d->requireCurrent();
    if (d->mode == EditMode::Editing)
        d->dropEdit();
    const TableDef* t = d->keyset ? d->table : nullptr;
    int k = -1;
    if (!t) {
        for (const TableDef* w : d->writeTables)
            if (w->counter() && (k = d->columnIndex(w->counter()->name)) >= 0) {
                t = w;
                break;
            }
    }
    if (!t)
        throw DbError(err::ReadOnly, "Records of this source cannot be deleted.");
    const QVariant key = d->keyset ? QVariant(d->key) : d->row[k];
    // Nothing deleted: someone else deleted it first. It is gone either way,
    // and the counts read before no longer hold.
    const bool deleted =
        Database::exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(t->name, t->keyColumn()), {key})
            .numRowsAffected() > 0;
    if (!deleted)
        d->invalidate();
    if (d->keyset) {
        if (d->count)
            --*d->count;
        const std::optional<qint64> pos = d->position;
        if (d->step(true)) {
            d->position = pos;
        } else if (d->fetch({}, true)) {
            d->position = recordCount() - 1;
        } else {
            d->setEmpty();
        }
    } else {
        d->data.erase(d->data.begin() + d->at);
        d->standAt(std::min<qint64>(d->at, qint64(d->data.size()) - 1));
        if (d->data.empty())
            d->setEmpty();
    }
    d->reposition();
    return deleted;
}

SaveResult Cursor::close() {
    return d->leave(Action::Close);
}

std::vector<QVariantList> Cursor::rows(qint64 offset, qint64 n) const {
    return reconnecting([&]() -> std::vector<QVariantList> {
        std::vector<QVariantList> out;
        if (offset < 0 || n <= 0)
            return out;
        const int columns = int(d->cols.size());
        auto convert = [&](const QVariantList& stored) {
            QVariantList r;
            r.reserve(columns);
            for (int i = 0; i < columns; ++i)
                r << d->logical(i, stored[i]);
            return r;
        };
        if (!d->keyset) {
            out.reserve(size_t(std::clamp(qint64(d->data.size()) - offset, qint64(0), n)));
            for (qint64 i = offset; i < offset + n && i < qint64(d->data.size()); ++i)
                out.push_back(convert(d->data[size_t(i)]));
            return out;
        }
        const Cond c = d->base();
        QString sql = "SELECT " + d->selectList() + " FROM " + d->relation;
        if (!c.sql.isEmpty())
            sql += " WHERE " + c.sql;
        sql += " ORDER BY " + d->orderBy(false) + QString(" LIMIT %1 OFFSET %2").arg(n).arg(offset);
        Statements::Read q = d->run(sql, c.params);
        while (q.next()) {
            QVariantList stored;
            stored.reserve(columns);
            for (int i = 0; i < columns; ++i)
                stored << q.value(i + 1);
            out.push_back(convert(stored));
        }
        return out;
    });
}

QVariantList Cursor::column(int i) const {
    return reconnecting([&]() -> QVariantList {
        if (i < 0 || i >= int(d->cols.size()))
            return {};
        QVariantList out;
        if (d->keyset) {
            const auto all = rows(0, recordCount());
            out.reserve(qsizetype(all.size()));
            for (const QVariantList& r : all)
                out << r[i];
            return out;
        }
        out.reserve(qsizetype(d->data.size()));
        for (const QVariantList& stored : d->data)
            out << d->logical(i, stored[i]);
        return out;
    });
}

} // namespace dalvoria::data

/*
 * Records each change to a tracked table as one row of History and reads those rows back, live and
 * archived together, as a single list. The record functions turn stored values into JSON and pass
 * it to write, which queues the row on the connection while a transaction is open; writePending
 * then empties that queue in batches, so it has to run before the commit. The insert, update and
 * delete helpers reach the database through RowWriter. The readers build one condition with its
 * parameters, run it on both the live table and the archive, and merge the results by hID. The
 * current actor is shared by the whole process.
 */
#include "History.h"

#include "Database.h"
#include "KillPoint.h"
#include "Migrations.h"
#include "RowWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace dalvoria::data {

namespace {

using history::FieldValues;

// Empty until setActor is called; while it is empty, actor() works out an answer afresh at each
// call.
std::optional<Actor> chosen;

// The version that added the history table.
constexpr int historySince = 3;

// One table whose changes are kept, and how its rows hang under another record. Both parent
// members are null for a table that stands alone.
struct Tracked {
    const char* table;
    const char* parent;      // field naming the owning record, or nullptr
    const char* parentTable; // the owning record's table
};

// ofRecord follows these links at most two levels up, as from CommissionPaymentLine through
// CommissionPayment to Agency. A deeper chain would need another case there.
constexpr Tracked trackedTables[] = {
    {"Res", nullptr, nullptr},
    {"Res2", "r2Link", "Res"},
    {"Agency", nullptr, nullptr},
    {"AgencyEmployee", "AeAgency", "Agency"},
    {"Tour", nullptr, nullptr},
    {"Special", "sTour", "Tour"},
    {"Employee", nullptr, nullptr},
    {"Company", nullptr, nullptr},
    // The agencies' accounts (schema 4) and check-ins (schema 5).
    {"AgencyPayment", "apAgency", "Agency"},
    {"CommissionPayment", "cpAgency", "Agency"},
    {"CommissionPaymentLine", "cplPayment", "CommissionPayment"},
    {"AgencyAdjustment", "aaAgency", "Agency"},
    {"CheckIn", "ciRes", "Res"},
    // Closed months and their kept balances (schema 6).
    {"ClosedPeriod", nullptr, nullptr},
    {"ClosedPeriodSum", "psPeriod", "ClosedPeriod"},
};

// The result points into the constant table above, so it stays valid for the whole run; an
// untracked name gives nullptr.
const Tracked* trackedOf(const QString& name) {
    for (const Tracked& t : trackedTables)
        if (name.compare(t.table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Uses the effective user, so a program run under another identity is recorded under that one. The
// USER variable serves only when the system has no entry for the id.
QString osUser() {
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

// The stored form as text: whole numbers and money as their integers, reals
// in full, dates and times as stored; null stays null (nullopt).
using Text = std::optional<QString>;

Text storedText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits bring any double back exactly when the text is read again;
        // 0.1 is written as 0.10000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return QString::number(v.toBool() ? 1 : 0);
    default:
        return v.toString();
    }
}

// Returns a pointer into values, valid only while that vector is unchanged. The first match wins,
// and nullptr means the field was not given, which differs from a field given as null.
const QVariant* find(const FieldValues& values, const QString& name) {
    for (const auto& [n, v] : values)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// The entry's fields as compact JSON, written here rather than through
// QJsonDocument (after the INSERT, the largest part of an entry's cost) and
// byte for byte as QJsonDocument wrote them: keys in sorted order, the same
// escapes.
class FieldsJson {
public:
    // A null pointer leaves its key out, while a pointer to an empty Text writes null. An edit
    // from empty to 5 thus gives "n":"5","o":null, and an insert has no "o" at all. Adding the
    // keys in the order changed, f, n, o keeps them sorted.
    void add(const TableDef& t, const QString& name, const Text* before, const Text* after) {
        out_ += out_.isEmpty() ? QLatin1String("[{") : QLatin1String(",{");
        // The values are dropped here, before anything is appended, so a secret field leaves only
        // its name and the mark in the entry, for inserts and deletes as well as edits.
        if (history::secret(t, name)) {
            out_ += QLatin1String(R"("changed":true,"f":)");
            string(name);
        } else {
            out_ += QLatin1String(R"("f":)");
            string(name);
            if (after) {
                out_ += QLatin1String(R"(,"n":)");
                value(*after);
            }
            if (before) {
                out_ += QLatin1String(R"(,"o":)");
                value(*before);
            }
        }
        out_ += QLatin1Char('}');
    }
    bool isEmpty() const { return out_.isEmpty(); }
    // The closing bracket goes on a copy, so out_ stays open for further fields. An entry without
    // fields still gets a valid empty array.
    QString text() const { return out_.isEmpty() ? QStringLiteral("[]") : out_ + QLatin1Char(']'); }

private:
    void value(const Text& v) {
        if (v)
            string(*v);
        else
            out_ += QLatin1String("null");
    }
    void hex4(char16_t u) {
        static const char digits[] = "0123456789abcdef";
        out_ += QLatin1String(R"(\u)");
        for (int shift = 12; shift >= 0; shift -= 4)
            out_ += QLatin1Char(digits[(u >> shift) & 0xf]);
    }
    void string(const QString& s) {
        out_ += QLatin1Char('"');
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = s[i].unicode();
            const char* escape = nullptr;
            switch (u) {
            case u'"':
                escape = R"(\")";
                break;
            case u'\\':
                escape = R"(\\)";
                break;
            case u'\b':
                escape = R"(\b)";
                break;
            case u'\f':
                escape = R"(\f)";
                break;
            case u'\n':
                escape = R"(\n)";
                break;
            case u'\r':
                escape = R"(\r)";
                break;
            case u'\t':
                escape = R"(\t)";
                break;
            default:
                break;
            }
            // The short escapes come first because characters such as the line feed are also below
            // 0x20. A valid surrogate pair is copied as two units, with ++i stepping over the
            // second so that it is not taken for a lone one.
            if (escape)
                out_ += QLatin1String(escape);
            else if (u < 0x20)
                hex4(u);
            else if (QChar::isHighSurrogate(u) && i + 1 < n && s[i + 1].isLowSurrogate()) {
                out_ += s[i];
                out_ += s[++i];
            } else if (QChar::isSurrogate(u))
                hex4(u); // alone it is no character: UTF-8 cannot hold it
            else
                out_ += QChar(u);
        }
        out_ += QLatin1Char('"');
    }
    QString out_;
};

// The order here must match the row built in write, since the values are bound by position.
constexpr char insertColumns[] =
    "INSERT INTO History (hWhen, hEmployee, hWho, hVia, hTable, hKey, hParent, hAction, hFields) "
    "VALUES ";
constexpr int entryColumns = 9;
// Entries per statement: a save's few in one, a long import's in a few.
constexpr size_t entriesPerStatement = 16;

// Writes entries [from, to) of rows in one INSERT, prepared once per size.
void insertEntries(Connection& conn, const std::vector<QVariantList>& rows, size_t from,
                   size_t to) {
    // The text depends only on the number of rows, so equal batch sizes share one statement. The
    // range must not be empty, or nothing would follow VALUES.
    QString sql = QLatin1String(insertColumns);
    QVariantList params;
    params.reserve(qsizetype((to - from) * entryColumns));
    for (size_t i = from; i < to; ++i) {
        sql += i == from ? QLatin1String("(?, ?, ?, ?, ?, ?, ?, ?, ?)")
                         : QLatin1String(", (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        params += rows[i];
    }
    conn.execKept(sql, params);
}

void write(Connection& conn, const TableDef& t, const char* action, const QVariant& key,
           const QVariant& parent, const FieldsJson& fields) {
    const Actor a = actor();
    // The time is that of the change, not of the commit. Employee 0, an empty via and a missing
    // parent are stored as NULL, and entryFrom turns the missing numbers back into 0.
    QVariantList row{QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                     a.employee ? QVariant(a.employee) : QVariant(),
                     a.who.left(100),
                     a.via.isEmpty() ? QVariant() : QVariant(a.via.left(100)),
                     t.name,
                     key,
                     parent.isNull() ? QVariant() : parent,
                     QString::fromLatin1(action),
                     fields.text()};
    if (conn.inTransaction()) {
        // Written with the transaction's other entries just before it commits.
        conn.pendingHistory().push_back(std::move(row));
        return;
    }
    killPoint("history: change written");
    insertEntries(conn, {row}, 0, 1);
}

// Runs fn in the program connection's open transaction, or in one of its own.
template <typename Fn> auto inTransaction(Fn&& fn) {
    // fn must return a default-constructible value, because out exists before the transaction
    // runs. When a transaction is already open, committing it is left to whoever opened it.
    Connection& conn = Database::program();
    if (conn.inTransaction())
        return fn(conn);
    decltype(fn(conn)) out{};
    conn.transaction([&] { out = fn(conn); });
    return out;
}

const TableDef& tableNamed(const QString& name) {
    const TableDef* t = Schema::instance().table(name);
    if (!t)
        throw DbError(err::NoSuchTable, QString("The table '%1' does not exist.").arg(name));
    return *t;
}

// Reads columns by position, so it depends on the select list in entriesSql.
history::Entry entryFrom(const QSqlQuery& q) {
    history::Entry e;
    e.id = q.value(0).toLongLong();
    e.when = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
    e.employee = q.value(2).toLongLong();
    e.who = q.value(3).toString();
    e.via = q.value(4).toString();
    e.table = q.value(5).toString();
    e.key = q.value(6).toLongLong();
    e.parent = q.value(7).toLongLong();
    e.action = q.value(8).toString();
    // Text that does not parse as a JSON array yields no fields, and the entry itself is still
    // returned.
    const QJsonArray fields = QJsonDocument::fromJson(q.value(9).toString().toUtf8()).array();
    for (const QJsonValue& f : fields) {
        const QJsonObject o = f.toObject();
        history::FieldChange c;
        c.field = o["f"].toString();
        c.secret = o["changed"].toBool();
        // Only a string counts as a value: a JSON null and an absent key both leave the variant
        // invalid, which stands for an empty field.
        if (o["o"].isString())
            c.before = o["o"].toString();
        if (o["n"].isString())
            c.after = o["n"].toString();
        e.fields.push_back(std::move(c));
    }
    return e;
}

// The entries' query on table (History, or the server's archive of it);
// "History" in where names the same table.
QString entriesSql(const QString& table, QString where) {
    // Redirects the subquery that ofRecord puts into its condition. It matches the exact text
    // "FROM History", so a subquery has to be spelled that way to read the archive.
    if (table != "History")
        where.replace("FROM History", "FROM " + table);
    return "SELECT hID, hWhen, hEmployee, hWho, hVia, hTable, hKey, hParent, hAction, hFields "
           "FROM " +
           table + (where.isEmpty() ? QString() : " WHERE " + where);
}

// The entries the archive holds: the server's archive schema, or Tour_arc.mdb
// beside the file (none when there is no archive file, or one from before
// the history).
std::vector<history::Entry> archived(const QString& where, const QVariantList& params) {
    std::vector<history::Entry> out;
    Connection& conn = Database::program();
    if (conn.onServer()) {
        QSqlQuery q =
            conn.exec(entriesSql(QString(archiveSchema) + "." + history::table, where), params);
        while (conn.next(q))
            out.push_back(entryFrom(q));
        return out;
    }
    const QString arc = conn.archivePath();
    if (conn.path().isEmpty() || !QFileInfo::exists(arc))
        return out;
    const QString name = "dalvoria-history-archive";
    {
        // The inner block ends the lifetime of db and q before removeDatabase, since Qt requires
        // that no connection or query object still use the name. Clearing q first also releases
        // its statement before the close.
        QSqlDatabase db = Database::openReader(arc, name);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const bool has = q.exec("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                "'History'") &&
                         q.next();
        if (has) {
            if (!q.prepare(entriesSql(history::table, where)))
                throw conn.errorOn(q, arc);
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            if (!q.exec())
                throw conn.errorOn(q, arc);
            while (q.next())
                out.push_back(entryFrom(q));
            // next() returns false both at the end and on an error, so the error has to be asked
            // for, or a broken read would pass as a short history.
            if (q.lastError().isValid())
                throw conn.errorOn(q, arc);
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The entries of where, the archived ones with them (an entry in both, of an
// archive run cut off between its copy and its delete, once), by hID.
std::vector<history::Entry> read(const QString& where, const QVariantList& params,
                                 const QString& order) {
    std::vector<history::Entry> out;
    QSqlQuery q = Database::exec(entriesSql(history::table, where), params);
    while (Database::next(q))
        out.push_back(entryFrom(q));
    // The same condition and parameters go to both places. Live entries are taken first, so for an
    // hID found in both the live one is kept.
    std::vector<history::Entry> old = archived(where, params);
    std::set<qint64> seen;
    for (const history::Entry& e : out)
        seen.insert(e.id);
    for (history::Entry& e : old)
        if (!seen.count(e.id))
            out.push_back(std::move(e));
    const bool newestFirst = order == "DESC";
    // Neither query has an ORDER BY and the archived entries were appended at the end, so the
    // merged list is sorted here. Any order other than "DESC" means oldest first.
    std::sort(out.begin(), out.end(), [&](const history::Entry& a, const history::Entry& b) {
        return newestFirst ? a.id > b.id : a.id < b.id;
    });
    return out;
}

} // namespace

void setActor(const Actor& a) {
    chosen = a;
}

Actor actor() {
    if (chosen)
        return *chosen;
    const QStringList args = QCoreApplication::arguments();
    QString via = "dalvoria";
    // Only the first argument is added, and only when it is not an option: "dalvoria import file"
    // is recorded as "dalvoria import".
    if (args.size() > 1 && !args[1].startsWith('-'))
        via += " " + args[1];
    return {0, osUser(), via};
}

namespace history {

// The version test keeps a database from before the history usable: its changes are made without
// an entry rather than failing on an absent table.
bool tracked(const TableDef& t) {
    return trackedOf(t.name) && knownSchemaVersion() >= historySince;
}

bool secret(const TableDef& t, const QString& field) {
    return t.name == "Employee" && field.compare("eWord", Qt::CaseInsensitive) == 0;
}

const FieldDef* parentField(const TableDef& t) {
    const Tracked* k = trackedOf(t.name);
    return k && k->parent ? t.field(k->parent) : nullptr;
}

// Forty queued entries go out as 16, 16 and 8. The queue is cleared only after the last batch has
// been inserted.
void writePending(Connection& conn) {
    std::vector<QVariantList>& rows = conn.pendingHistory();
    killPoint("history: change written");
    for (size_t from = 0; from < rows.size(); from += entriesPerStatement)
        insertEntries(conn, rows, from, std::min(rows.size(), from + entriesPerStatement));
    rows.clear();
}

// Empty fields are left out, yet an entry is written even when all are empty, so the creation of
// the record is still known. The parent comes from the new values.
void recordInsert(Connection& conn, const TableDef& t, qint64 key, const FieldValues& after) {
    if (!tracked(t))
        return;
    FieldsJson fields;
    for (const auto& [name, v] : after)
        if (const Text n = storedText(v))
            fields.add(t, name, nullptr, &n);
    const FieldDef* p = parentField(t);
    const QVariant* parent = p ? find(after, p->name) : nullptr;
    write(conn, t, "add", key, parent ? *parent : QVariant(), fields);
}

// Only fields in after are compared, and one missing from before counts as empty. Comparing stored
// text makes true and 1 equal, so a mere difference of variant type is no change. The parent is
// passed in because after may hold only the changed fields.
void recordUpdate(Connection& conn, const TableDef& t, const QVariant& key,
                  const FieldValues& before, const FieldValues& after, const QVariant& parent) {
    if (!tracked(t))
        return;
    FieldsJson fields;
    for (const auto& [name, v] : after) {
        const QVariant* old = find(before, name);
        const Text o = old ? storedText(*old) : std::nullopt;
        const Text n = storedText(v);
        if (o != n)
            fields.add(t, name, &o, &n);
    }
    if (!fields.isEmpty())
        write(conn, t, "edit", key, parent, fields);
}

// Keeps the non-empty values the record had, and finds the parent among them, as the row itself is
// going away.
void recordDelete(Connection& conn, const TableDef& t, const QVariant& key,
                  const FieldValues& before) {
    if (!tracked(t))
        return;
    FieldsJson fields;
    for (const auto& [name, v] : before)
        if (const Text o = storedText(v))
            fields.add(t, name, &o, nullptr);
    const FieldDef* p = parentField(t);
    const QVariant* parent = p ? find(before, p->name) : nullptr;
    write(conn, t, "delete", key, parent ? *parent : QVariant(), fields);
}

qint64 insertRecord(const QString& table, const FieldValues& values) {
    const TableDef& t = tableNamed(table);
    return inTransaction([&](Connection& conn) {
        // A counter key given by the caller is used as it is; otherwise one is reserved inside the
        // same transaction. A table without a counter passes 0.
        const QVariant* given = t.counter() ? find(values, t.counter()->name) : nullptr;
        const qint64 reserved = given         ? given->toLongLong()
                                : t.counter() ? conn.reserveCounter(t.name)
                                              : 0;
        return cursor::RowWriter{conn}.insert(t, reserved, [&](const FieldDef& f) {
            // nullopt tells RowWriter that the field was not given, while a null variant is a
            // value that was given.
            const QVariant* v = find(values, f.name);
            return v ? std::optional<QVariant>(*v) : std::nullopt;
        });
    });
}

void updateRecord(const QString& table, qint64 key, const FieldValues& sets) {
    const TableDef& t = tableNamed(table);
    FieldValues named;
    // Field names take the schema's spelling; a name the schema lacks is passed on unchanged for
    // RowWriter to handle.
    for (const auto& [n, v] : sets)
        named.emplace_back(t.field(n) ? t.field(n)->name : n, v);
    inTransaction(
        [&](Connection& conn) { return cursor::RowWriter{conn}.update(t, named, key, {}); });
}

bool deleteRecord(const QString& table, qint64 key) {
    const TableDef& t = tableNamed(table);
    return cursor::RowWriter{Database::program()}.remove(t, key);
}

std::vector<Entry> ofRecord(const QString& table, qint64 key) {
    const TableDef& t = tableNamed(table);
    QString where = "(hTable = ? AND hKey = ?)";
    QVariantList params{t.name, key};
    // For an Agency this adds its employees, payments and adjustments by hParent, and the
    // commission lines through their payments. Each added condition must append its parameters in
    // the order of its question marks.
    for (const Tracked& k : trackedTables) {
        if (!k.parentTable)
            continue;
        if (t.name == k.parentTable) {
            where += " OR (hTable = ? AND hParent = ?)";
            params << QString(k.table) << key;
        } else if (const Tracked* p = trackedOf(k.parentTable);
                   p && p->parentTable && t.name == p->parentTable) {
            // Rows of its rows: an agency's commission payments' lines.
            where += " OR (hTable = ? AND hParent IN (SELECT hKey FROM History WHERE hTable = ? "
                     "AND hParent = ?))";
            params << QString(k.table) << QString(p->table) << key;
        }
    }
    return read(where, params, "DESC");
}

std::vector<Entry> ofReservation(qint64 reservation) {
    return ofRecord("Res", reservation);
}

// Conditions that are not set are left out, so an empty query returns every entry. The times are
// compared as UTC text in the form write stores, which sorts in time order. An unknown table name
// throws.
std::vector<Entry> journal(const JournalQuery& j) {
    QStringList where;
    QVariantList params;
    if (j.from.isValid()) {
        where << "hWhen >= ?";
        params << j.from.toUTC().toString(Qt::ISODate);
    }
    if (j.to.isValid()) {
        where << "hWhen < ?";
        params << j.to.toUTC().toString(Qt::ISODate);
    }
    if (j.employee) {
        where << "hEmployee = ?";
        params << *j.employee;
    }
    if (!j.table.isEmpty()) {
        where << "hTable = ?";
        params << tableNamed(j.table).name;
    }
    return read(where.join(" AND "), params, "ASC");
}

// Undoes storedText by the field's type: a currency text "125000" becomes the integer 125000,
// while dates and times stay text. Null and fields the schema no longer knows come back unchanged.
QVariant storedValue(const TableDef& t, const QString& field, const QVariant& text) {
    const FieldDef* f = t.field(field);
    if (!f || text.isNull())
        return text;
    switch (f->type) {
    case FieldType::Counter:
    case FieldType::Long:
    case FieldType::Whole:
    case FieldType::Currency:
    case FieldType::YesNo:
        return text.toLongLong();
    case FieldType::Number:
        return text.toDouble();
    default:
        return text.toString();
    }
}

} // namespace history
} // namespace dalvoria::data

/*
 * Builders add rows to the program's database and hand back their counters; the readers below
 * fetch a field or a row count from it. Most of the builders put their name field into a map
 * through named() and end in givenRecord(), which adds the row by cursor. A record that refers to
 * another takes the other's counter, so parents are made before children. givenLedgerLines()
 * bypasses that path with plain INSERTs and fixed keys. The file, error and umask helpers at the
 * end do not use the database themselves.
 */
#include "TestData.h"

#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>
#include <vector>

namespace dalvoria::test {

using data::Cursor;
using data::Source;

qint64 givenRecord(const QString& table, const QVariantMap& fields) {
    // No rows read: adding to a large table stays cheap.
    Cursor c(Source::filtered(table, "1 = 0", {}));
    // The counter is read between addNew() and update(), so this relies on addNew() having
    // assigned it already.
    c.addNew();
    const data::TableDef* t = data::Schema::instance().table(table);
    // The table must be one the schema knows.
    const qint64 id = t->counter() ? c.integer(t->counter()->name) : 0;
    // QVariantMap runs in key order, so the fields are set alphabetically and not in the order the
    // caller wrote them.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        c.setValue(it.key(), it.value());
    c.update();
    return id;
}

namespace {

qint64 named(const QString& table, const QString& nameField, const QString& name,
             QVariantMap more = {}) {
    // Set last, so name wins over an entry for the same field in more. The map is a copy; the
    // caller's stays as it was.
    more[nameField] = name;
    return givenRecord(table, more);
}

} // namespace

qint64 givenCategory(const QString& name) {
    return named("Category", "CName", name);
}

qint64 givenHotel(const QString& name, const QString& phone) {
    QVariantMap more;
    // An empty phone is left out altogether, which keeps the column's default instead of storing
    // empty text.
    if (!phone.isEmpty())
        more["hPhone"] = phone;
    return named("Hotel", "hName", name, more);
}

qint64 givenAgency(const QString& name, const QVariantMap& more) {
    return named("Agency", "AName", name, more);
}

qint64 givenAgent(qint64 agency, const QString& name) {
    // agency is the counter givenAgency() returned.
    return named("AgencyEmployee", "AeName", name, {{"AeAgency", agency}});
}

qint64 givenEmployee(const QString& name, const QVariantMap& more) {
    return named("Employee", "eName", name, more);
}

qint64 givenPickup(const QString& name) {
    return named("Pickup", "pName", name);
}
qint64 givenPayment(const QString& name) {
    return named("Payment", "pName", name);
}
qint64 givenSource(const QString& name) {
    return named("Source", "sName", name);
}

qint64 givenTour(const QString& name, const QVariantMap& more) {
    return named("Tour", "tName", name, more);
}

qint64 givenSpecial(qint64 tour, const QString& name, const QVariant& price,
                    const QVariantMap& more) {
    QVariantMap f = more;
    f["sTour"] = tour;
    // Without a valid price, an sPrice the caller put into more is kept.
    if (price.isValid())
        f["sPrice"] = price;
    return named("Special", "sName", name, f);
}

qint64 givenGroup(const QString& name, const QVariantMap& more) {
    return named("Groups", "gName", name, more);
}

qint64 givenReservation(const QVariantMap& fields) {
    QVariantMap f = fields;
    // There is no lookup by name: each call without rAgency adds another "Booking Agency", which a
    // test counting agencies must allow for.
    if (!f.contains("rAgency"))
        f["rAgency"] = givenAgency("Booking Agency");
    if (!f.contains("rDate"))
        f["rDate"] = QDate(2024, 3, 1);
    if (!f.contains("rTourDate"))
        f["rTourDate"] = QDate(2024, 3, 5);
    return givenRecord("Res", f);
}

qint64 givenReservation(QDate tourDate, const QVariantMap& fields, qint64 agency) {
    QVariantMap f = fields;
    // Unlike in the other overload, the parameters win here: an rAgency or rTourDate in fields is
    // overwritten, and agency 0 makes a new agency even when fields names one.
    f["rAgency"] = agency ? agency : givenAgency("Booking Agency");
    // A tour on 2024-03-08 is entered on 2024-03-01.
    if (!f.contains("rDate"))
        f["rDate"] = tourDate.addDays(-7);
    f["rTourDate"] = tourDate;
    return givenRecord("Res", f);
}

qint64 givenLine(qint64 reservation, const QVariantMap& fields) {
    QVariantMap f = fields;
    // Overwrites any r2Link in fields: the line belongs to the reservation passed in.
    f["r2Link"] = reservation;
    if (!f.contains("r2Pax"))
        f["r2Pax"] = 2;
    return givenRecord("Res2", f);
}

QVariant stored(const QString& table, const QString& keyField, const QVariant& key,
                const QString& field) {
    // Only key is bound; the table and field names become part of the SQL text as they are. If
    // several rows match, the first one is read.
    Cursor c(Source::filtered(table, keyField + " = ?", {key}));
    if (!c.hasCurrent())
        return {};
    const QVariant v = c.value(field);
    // A null QVariant can still be valid because it carries a type. Turning it into an invalid one
    // lets a test check isValid() alone.
    return v.isNull() ? QVariant() : v;
}

QVariant stored(const QString& table, const QString& field, qint64 key) {
    return stored(table, data::Schema::instance().table(table)->keyColumn(), key, field);
}

qint64 countOf(const QString& table, const QString& condition, const QVariantList& params) {
    QString sql = "SELECT count(*) FROM " + table;
    if (!condition.isEmpty())
        sql += " WHERE " + condition;
    return data::Database::scalar(sql, params).toLongLong();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An empty file still has a 32-byte digest, so an empty result can only mean that the file did
    // not open.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

data::DbError errorOf(const std::function<void()>& fn) {
    // Only a DbError is caught. Any other exception passes through to the test.
    try {
        fn();
    } catch (const data::DbError& e) {
        return e;
    }
    return data::DbError(0, {});
}

int errorNumberOf(const std::function<void()>& fn, QString* message) {
    const data::DbError e = errorOf(fn);
    // When fn throws nothing, message keeps what it held before.
    if (message && e.number() != 0)
        *message = e.description();
    return e.number();
}

QString modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100600 becomes 0600 and is returned as "600".
    return QString::number(st.st_mode & 07777, 8);
}

// umask() sets the new mask and returns the old one in a single call. The mask belongs to the
// whole process, so other threads see the change too.
ScopedUmask::ScopedUmask(unsigned mask) : old_(::umask(mode_t(mask))) {}

void givenLedgerLines() {
    using data::Database;
    struct R {
        qint64 id, agency;
        const char* tour;
        qint64 acharge;
        int deleted;
    };
    // Some tour dates sit on the edge of a month (31 January, 1 and 31 March) to catch period
    // limits that are off by a day. Reservation 4 is the deleted one.
    for (const R& r : std::vector<R>{{1, 1, "2027-01-05", 0, 0},
                                     {2, 1, "2027-01-31", 250000, 0},
                                     {3, 1, "2027-02-14", 0, 0},
                                     {4, 1, "2027-03-01", 0, 1},
                                     {5, 2, "2027-01-20", 125050, 0},
                                     {6, 2, "2027-03-31", 0, 0},
                                     {7, 3, "2027-02-01", 0, 0}})
        Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rNumber, rName, "
                       "rAcharge, rDeleted) VALUES (?, '2026-12-01', ?, ?, ?, ?, ?, ?)",
                       {r.id, r.tour, r.agency, QString("V%1").arg(r.id),
                        QString("Guest %1").arg(r.id), r.acharge, r.deleted});
    struct L {
        qint64 id, res, total, comm, collect;
        int paid;
        const char* datePaid;
    };
    for (const L& l : std::vector<L>{{1, 1, 333300, 49995, 0, 0, nullptr},
                                     {2, 1, 1350000, 150000, 200000, 1, "2027-02-03"},
                                     {3, 2, 333350, 33335, 0, 0, nullptr},
                                     {4, 3, 500000, 0, 123450, 0, nullptr},
                                     {5, 4, 900000, 90000, 0, 0, nullptr},
                                     {6, 5, 10000, 1500, 0, 1, nullptr},
                                     {7, 5, 777750, 77775, 0, 0, nullptr},
                                     {8, 6, 1000000, 100000, 0, 0, nullptr},
                                     {9, 7, 250000, 25000, 50000, 0, nullptr}})
        Database::exec(
            "INSERT INTO Res2 (r2ID, r2Link, r2Total, r2Comm, r2AmtCollect, "
            "r2CommPaid, r2DatePaid) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {l.id, l.res, l.total, l.comm, l.collect, l.paid,
             l.datePaid ? QVariant(l.datePaid) : QVariant(QMetaType(QMetaType::QString))});
}

// Nested objects restore correctly because they are destroyed in reverse order.
ScopedUmask::~ScopedUmask() {
    ::umask(mode_t(old_));
}

} // namespace dalvoria::test

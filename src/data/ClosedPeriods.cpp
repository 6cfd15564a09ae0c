#include "ClosedPeriods.h"

#include "Migrations.h"

#include <QLocale>
#include <QSqlQuery>

namespace dalvoria::data::periods {

namespace {

constexpr int closedSince = 6;

const FieldValues::value_type* find(const FieldValues& values, const QString& name) {
    for (const auto& v : values)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

qint64 whole(const QVariant& v) {
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

QDate dateIn(const QVariant& v) {
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The facts of a reservation that its account entries hang on.
struct Header {
    bool found = false;
    QDate tour;
    qint64 agency = 0;
    bool live = false; // not cancelled
    qint64 charge = 0;
};

Header headerOf(Connection& conn, const QVariant& reservation) {
    Header h;
    if (reservation.isNull() || !reservation.isValid())
        return h;
    QSqlQuery q = conn.exec(
        "SELECT rTourDate, rAgency, COALESCE(rDeleted, 0), rAcharge FROM Res WHERE rID = ?",
        {reservation});
    if (!conn.next(q))
        return h;
    h = {true, dateIn(q.value(0)), whole(q.value(1)), whole(q.value(2)) == 0, whole(q.value(3))};
    return h;
}

// The fields of a line that its billed amount, commission and collected
// amount come from (pax and price make the total).
const QStringList lineFields = {"r2Link", "r2Pax",        "r2Price",    "r2Total",
                                "r2Comm", "r2AmtCollect", "r2CommPaid", "r2DatePaid"};
const QStringList amountFields = {"r2Pax", "r2Price", "r2Total", "r2Comm", "r2AmtCollect"};
const QStringList headerFields = {"rTourDate", "rAgency", "rDeleted", "rAcharge"};

bool touches(const FieldValues& sets, const QStringList& fields) {
    for (const QString& f : fields)
        if (find(sets, f))
            return true;
    return false;
}

FieldValues readRow(Connection& conn, const TableDef& t, const QVariant& key,
                    const QStringList& names) {
    QSqlQuery q = conn.exec(
        QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(names.join(", "), t.name, t.keyColumn()),
        {key});
    FieldValues out;
    if (!conn.next(q))
        return out;
    for (int i = 0; i < names.size(); ++i)
        out.emplace_back(names[i], q.value(i));
    return out;
}

QVariant valueOf(const FieldValues& row, const QString& name) {
    const auto* v = find(row, name);
    return v ? v->second : QVariant();
}

bool anyAmount(const FieldValues& row) {
    for (const QString& f : amountFields)
        if (whole(valueOf(row, f)) != 0)
            return true;
    return false;
}

void refuseIfClosed(const std::set<QDate>& closed, const Header& h) {
    if (h.found && h.live && h.tour.isValid() && closed.count(monthOf(h.tour)))
        throw refusal(monthOf(h.tour));
}

// A paid commission counts on its date paid, else on the tour's date.
void refusePaidIfClosed(const std::set<QDate>& closed, const FieldValues& line, const Header& h) {
    if (!h.found || !h.live || whole(valueOf(line, "r2CommPaid")) == 0 ||
        whole(valueOf(line, "r2Comm")) == 0)
        return;
    const QDate paid = dateIn(valueOf(line, "r2DatePaid"));
    const QDate on = paid.isValid() ? paid : h.tour;
    if (on.isValid() && closed.count(monthOf(on)))
        throw refusal(monthOf(on));
}

bool same(const QString& field, const QVariant& a, const QVariant& b) {
    if (field == "r2DatePaid")
        return dateIn(a) == dateIn(b);
    return whole(a) == whole(b);
}

bool hasLines(Connection& conn, const QVariant& reservation) {
    return conn.scalar("SELECT 1 FROM Res2 WHERE r2Link = ?", {reservation}).isValid();
}

bool guarded(const TableDef& t) {
    return knownSchemaVersion() >= closedSince && (t.name == "Res" || t.name == "Res2");
}

// On a server, the shared lock of closing, taken by a transaction's first
// write of a reservation or line whatever it changes: taken later, after
// that write's row lock, two clerks and a closing could wait on each other.
void shareClosingLock(Connection& conn) {
    if (conn.onServer())
        conn.exec(QString("SELECT pg_advisory_xact_lock_shared(%1)").arg(closingLockKey));
}

} // namespace

QString monthName(const QDate& month) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(month, "MMMM yyyy");
}

QDate monthOf(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

DbError refusal(const QDate& month) {
    return DbError(err::PeriodClosed,
                   QString("The period %1 is closed: this change would alter its amounts billed, "
                           "its commission or the amounts collected, so nothing was stored. To "
                           "correct the period, record an adjustment in an open period (Tools > "
                           "Agency Accounts...), or ask a supervisor to reopen %1.")
                       .arg(monthName(month)));
}

void lockForClosing(Connection& conn) {
    if (conn.onServer())
        conn.exec(QString("SELECT pg_advisory_xact_lock(%1)").arg(closingLockKey));
}

std::set<QDate> closedMonths(Connection& conn) {
    std::set<QDate> out;
    if (knownSchemaVersion() < closedSince)
        return out;
    shareClosingLock(conn);
    QSqlQuery q = conn.exec(
        QString("SELECT DISTINCT pcMonth FROM %1 WHERE pcReopenedWhen IS NULL").arg(table));
    while (conn.next(q))
        out.insert(dateIn(q.value(0)));
    return out;
}

void checkInsert(Connection& conn, const TableDef& t, const FieldValues& after) {
    if (!guarded(t))
        return;
    shareClosingLock(conn);
    if (t.name == "Res2" ? !anyAmount(after) : whole(valueOf(after, "rAcharge")) == 0)
        return;
    const std::set<QDate> closed = closedMonths(conn);
    if (closed.empty())
        return;
    if (t.name == "Res2") {
        const Header h = headerOf(conn, valueOf(after, "r2Link"));
        refuseIfClosed(closed, h);
        refusePaidIfClosed(closed, after, h);
        return;
    }
    const Header h{true, dateIn(valueOf(after, "rTourDate")), whole(valueOf(after, "rAgency")),
                   whole(valueOf(after, "rDeleted")) == 0, whole(valueOf(after, "rAcharge"))};
    refuseIfClosed(closed, h);
}

void checkUpdate(Connection& conn, const TableDef& t, const QVariant& key,
                 const FieldValues& sets) {
    if (!guarded(t))
        return;
    shareClosingLock(conn);
    if (!touches(sets, t.name == "Res2" ? lineFields : headerFields))
        return;
    const std::set<QDate> closed = closedMonths(conn);
    if (closed.empty())
        return;
    if (t.name == "Res2") {
        const FieldValues before = readRow(conn, t, key, lineFields);
        if (before.empty())
            return;
        FieldValues after = before;
        bool changed = false, amounts = false;
        for (auto& [f, v] : after)
            if (const auto* s = find(sets, f); s && !same(f, s->second, v)) {
                changed = true;
                amounts = amounts || (f != "r2CommPaid" && f != "r2DatePaid");
                v = s->second;
            }
        if (!changed)
            return;
        const Header was = headerOf(conn, valueOf(before, "r2Link"));
        const Header now = headerOf(conn, valueOf(after, "r2Link"));
        if (amounts) {
            refuseIfClosed(closed, was);
            refuseIfClosed(closed, now);
        }
        refusePaidIfClosed(closed, before, was);
        refusePaidIfClosed(closed, after, now);
        return;
    }
    const Header old = headerOf(conn, key);
    if (!old.found)
        return;
    Header now = old;
    if (const auto* s = find(sets, "rTourDate"))
        now.tour = dateIn(s->second);
    if (const auto* s = find(sets, "rAgency"))
        now.agency = whole(s->second);
    if (const auto* s = find(sets, "rDeleted"))
        now.live = whole(s->second) == 0;
    if (const auto* s = find(sets, "rAcharge"))
        now.charge = whole(s->second);
    // A tour date moved within its month changes none of the month's figures.
    const bool sameMonth = old.tour.isValid() == now.tour.isValid() &&
                           (!old.tour.isValid() || monthOf(old.tour) == monthOf(now.tour));
    if (sameMonth && old.agency == now.agency && old.live == now.live && old.charge == now.charge)
        return;
    const bool lines = hasLines(conn, key);
    if (lines || old.charge != 0)
        refuseIfClosed(closed, old);
    if (lines || now.charge != 0)
        refuseIfClosed(closed, now);
}

void checkDelete(Connection& conn, const TableDef& t, const QVariant& key) {
    if (!guarded(t))
        return;
    const std::set<QDate> closed = closedMonths(conn);
    if (closed.empty())
        return;
    if (t.name == "Res2") {
        const FieldValues before = readRow(conn, t, key, lineFields);
        if (before.empty() || !anyAmount(before))
            return;
        const Header h = headerOf(conn, valueOf(before, "r2Link"));
        refuseIfClosed(closed, h);
        refusePaidIfClosed(closed, before, h);
        return;
    }
    const Header h = headerOf(conn, key);
    if (h.found && (h.charge != 0 || hasLines(conn, key)))
        refuseIfClosed(closed, h);
}

} // namespace dalvoria::data::periods

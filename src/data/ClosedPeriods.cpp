/*
 * Works out, before a reservation or line is written, which months' figures the write would alter,
 * throws if one of them is closed and otherwise returns those whose kept sums it makes stale. The
 * three checks follow one path: take the shared lock, read the closed and kept months, compare the
 * stored row with the row to be, collect the months in a Touched list and hand it to settle. The
 * caller passes the returned months to dropKept once the row is written. Nothing is remembered
 * between calls, so each check must run in the write's own transaction, which is what holds the
 * lock.
 */
#include "ClosedPeriods.h"

#include "Migrations.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace dalvoria::data::periods {

namespace {

// Below this schema version the checks return no months and ClosedPeriod is not queried; below
// keptSince the same holds for MonthSum.
constexpr int closedSince = 6;
constexpr int keptSince = 7;

// Returns a pointer into values, good only while that vector is unchanged; null means the field is
// not named at all, which differs from a field named with a null value.
const FieldValues::value_type* find(const FieldValues& values, const QString& name) {
    for (const auto& v : values)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// Null, absent and zero count alike, so writing 0 over a null amount is no change.
qint64 whole(const QVariant& v) {
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

// Only the first ten characters are read, so "2026-03-14T09:30:00" gives 14 March 2026; null or
// unreadable text gives an invalid date, which callers must test before using.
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

// A null key or a missing row leaves found false, and mark and markPaid then add nothing: a line
// without a reservation touches no month.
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
// A line with all of these at zero adds nothing to any month, whatever its paid flag says, because
// a paid commission of 0 is not counted either.
const QStringList amountFields = {"r2Pax", "r2Price", "r2Total", "r2Comm", "r2AmtCollect"};
const QStringList headerFields = {"rTourDate", "rAgency", "rDeleted", "rAcharge"};

// Tells only that a field is named in the write, not that its value differs; checkUpdate compares
// the values later.
bool touches(const FieldValues& sets, const QStringList& fields) {
    for (const QString& f : fields)
        if (find(sets, f))
            return true;
    return false;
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

// The months a write changes the figures of, in the order found.
using Touched = std::vector<QDate>;

// Adds the tour's month only for a reservation that exists, is not cancelled and has a valid date.
// Duplicates may be added; settle copes with them.
void mark(Touched& touched, const Header& h) {
    if (h.found && h.live && h.tour.isValid())
        touched.push_back(monthOf(h.tour));
}

// A paid commission counts on its date paid, else on the tour's date.
void markPaid(Touched& touched, const FieldValues& line, const Header& h) {
    if (!h.found || !h.live || whole(valueOf(line, "r2CommPaid")) == 0 ||
        whole(valueOf(line, "r2Comm")) == 0)
        return;
    const QDate paid = dateIn(valueOf(line, "r2DatePaid"));
    const QDate on = paid.isValid() ? paid : h.tour;
    if (on.isValid())
        touched.push_back(monthOf(on));
}

bool same(const QString& field, const QVariant& a, const QVariant& b) {
    // Dates are compared as days, so a time part makes no difference; as whole numbers, two
    // different dates could look equal.
    if (field == "r2DatePaid")
        return dateIn(a) == dateIn(b);
    return whole(a) == whole(b);
}

// Counts lines of zero amounts too, so a reservation with only such lines is still treated as
// having figures.
bool hasLines(Connection& conn, const QVariant& reservation) {
    return conn.scalar("SELECT 1 FROM Res2 WHERE r2Link = ?", {reservation}).isValid();
}

// The months of the commissions paid on a reservation's lines, dated paid
// (the tour's month is marked apart).
void markPaidOf(Connection& conn, const QVariant& reservation, Touched& touched, bool live) {
    if (!live)
        return;
    QSqlQuery q = conn.exec("SELECT DISTINCT r2DatePaid FROM Res2 WHERE r2Link = ? AND "
                            "COALESCE(r2CommPaid, 0) <> 0 AND COALESCE(r2Comm, 0) <> 0 AND "
                            "r2DatePaid IS NOT NULL",
                            {reservation});
    while (conn.next(q))
        if (const QDate paid = dateIn(q.value(0)); paid.isValid())
            touched.push_back(monthOf(paid));
}

// Table names are compared exactly, case included, unlike field names in find.
bool guarded(const TableDef& t) {
    return knownSchemaVersion() >= closedSince && (t.name == "Res" || t.name == "Res2");
}

// On a server, the shared lock of closing, taken by a transaction's first
// write of a reservation or line whatever it changes: taken later, after
// that write's row lock, two clerks and a closing could wait on each other.
void shareClosingLock(Connection& conn) {
    // The lock lasts until the transaction ends, and taking it again within the same transaction
    // does no harm.
    if (conn.onServer())
        conn.exec(QString("SELECT pg_advisory_xact_lock_shared(%1)").arg(closingLockKey));
}

// The months closed now and the months whose sums are kept, read in one
// statement after the shared lock.
struct Months {
    std::set<QDate> closed, kept;
    bool none() const { return closed.empty() && kept.empty(); }
};

// The first column tells the two halves of the union apart: 0 is a closed month, 1 a kept one. A
// month counts as kept by its row without an agency.
Months monthsNow(Connection& conn) {
    Months out;
    if (knownSchemaVersion() < closedSince)
        return out;
    // Must be a statement of its own before the SELECT: after waiting for a closing to commit, the
    // next statement then sees the month it closed.
    shareClosingLock(conn);
    QString sql =
        QString("SELECT DISTINCT 0, pcMonth FROM %1 WHERE pcReopenedWhen IS NULL").arg(table);
    if (knownSchemaVersion() >= keptSince)
        sql += QString(" UNION ALL SELECT DISTINCT 1, msMonth FROM %1 WHERE msAgency IS NULL")
                   .arg(keptTable);
    QSqlQuery q = conn.exec(sql);
    while (conn.next(q))
        (q.value(0).toInt() == 0 ? out.closed : out.kept).insert(dateIn(q.value(1)));
    return out;
}

// Refuses the write when it touches a closed month; else the kept months it
// touches, whose sums the write drops.
std::vector<QDate> settle(const Months& now, const Touched& touched) {
    // All touched months are tested for closing before any is gathered, so a refusal names the
    // first closed one found. With March kept, April neither and none closed, {March, April,
    // March} gives {March}.
    std::vector<QDate> drop;
    for (const QDate& m : touched)
        if (now.closed.count(m))
            throw refusal(m);
    for (const QDate& m : touched)
        if (now.kept.count(m) && std::find(drop.begin(), drop.end(), m) == drop.end())
            drop.push_back(m);
    return drop;
}

} // namespace

QString monthName(const QDate& month) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(month, "MMMM yyyy");
}

// An invalid date gives an invalid month, so callers test the date first.
QDate monthOf(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

// Builds the error without throwing it; settle throws it. The one arg call fills both places of
// %1.
DbError refusal(const QDate& month) {
    return DbError(err::PeriodClosed,
                   QString("The period %1 is closed: this change would alter its amounts billed, "
                           "its commission or the amounts collected, so nothing was stored. To "
                           "correct the period, record an adjustment in an open period (Tools > "
                           "Agency Accounts...), or ask a supervisor to reopen %1.")
                       .arg(monthName(month)));
}

// Waits until every transaction holding the shared lock has ended, and makes later ones wait in
// turn.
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

// Only the new row matters here, as nothing was stored before it.
std::vector<QDate> checkInsert(Connection& conn, const TableDef& t, const FieldValues& after) {
    if (!guarded(t))
        return {};
    // Taken before the early return below, which would otherwise skip it; monthsNow takes it
    // again.
    shareClosingLock(conn);
    // A new reservation has no lines yet, so only its additional charge can bear on a month.
    if (t.name == "Res2" ? !anyAmount(after) : whole(valueOf(after, "rAcharge")) == 0)
        return {};
    const Months now = monthsNow(conn);
    if (now.none())
        return {};
    Touched touched;
    if (t.name == "Res2") {
        const Header h = headerOf(conn, valueOf(after, "r2Link"));
        mark(touched, h);
        markPaid(touched, after, h);
        return settle(now, touched);
    }
    // The row is not stored yet, so its header is built from the values given; a missing rDeleted
    // reads as 0, not cancelled.
    const Header h{true, dateIn(valueOf(after, "rTourDate")), whole(valueOf(after, "rAgency")),
                   whole(valueOf(after, "rDeleted")) == 0, whole(valueOf(after, "rAcharge"))};
    mark(touched, h);
    return settle(now, touched);
}

// Compares the figures before and after, and marks the months of both sides, since moving an
// amount alters the month it leaves as well as the one it enters.
std::vector<QDate> checkUpdate(Connection& conn, const TableDef& t, const QVariant& key,
                               const FieldValues& sets) {
    if (!guarded(t))
        return {};
    shareClosingLock(conn);
    if (!touches(sets, t.name == "Res2" ? lineFields : headerFields))
        return {};
    const Months now = monthsNow(conn);
    if (now.none())
        return {};
    Touched touched;
    if (t.name == "Res2") {
        const FieldValues before = readRow(conn, t, key, lineFields);
        if (before.empty())
            return {};
        // Starts as a copy of the stored row and takes over only the values that differ, so fields
        // the write leaves out keep their stored values.
        FieldValues after = before;
        // The amounts count on the tour's date; the commission paid on its
        // date paid, and it moves with the commission and the line.
        bool changed = false, amounts = false, paid = false;
        for (auto& [f, v] : after)
            if (const auto* s = find(sets, f); s && !same(f, s->second, v)) {
                changed = true;
                amounts = amounts || (f != "r2CommPaid" && f != "r2DatePaid");
                paid = paid || f == "r2CommPaid" || f == "r2DatePaid" || f == "r2Comm" ||
                       f == "r2Link";
                v = s->second;
            }
        if (!changed)
            return {};
        const Header was = headerOf(conn, valueOf(before, "r2Link"));
        const Header then = headerOf(conn, valueOf(after, "r2Link"));
        if (amounts) {
            mark(touched, was);
            mark(touched, then);
        }
        // Example: a tour in March has its commission marked paid on 10 April. Only the paid
        // fields differ, so March is not marked; the old row adds nothing, as it was unpaid, and
        // the new one adds April. The write passes even with March closed.
        if (paid) {
            markPaid(touched, before, was);
            markPaid(touched, after, then);
        }
        return settle(now, touched);
    }
    const Header old = headerOf(conn, key);
    if (!old.found)
        return {};
    // Fields missing from the write keep their stored values, so the comparison below sees only
    // real changes.
    Header then = old;
    if (const auto* s = find(sets, "rTourDate"))
        then.tour = dateIn(s->second);
    if (const auto* s = find(sets, "rAgency"))
        then.agency = whole(s->second);
    if (const auto* s = find(sets, "rDeleted"))
        then.live = whole(s->second) == 0;
    if (const auto* s = find(sets, "rAcharge"))
        then.charge = whole(s->second);
    // A tour date moved within its month changes none of the month's figures.
    const bool sameMonth = old.tour.isValid() == then.tour.isValid() &&
                           (!old.tour.isValid() || monthOf(old.tour) == monthOf(then.tour));
    if (sameMonth && old.agency == then.agency && old.live == then.live &&
        old.charge == then.charge)
        return {};
    // The lines follow the reservation, so with lines both months are marked whatever the charge.
    // Without lines each side counts only by its own charge: from 0 to 50, only the new state's
    // month is marked.
    const bool lines = hasLines(conn, key);
    if (lines || old.charge != 0)
        mark(touched, old);
    if (lines || then.charge != 0)
        mark(touched, then);
    // The reservation's paid commissions move with it (to another agency,
    // out of the balances when cancelled), on their dates paid.
    if (lines && (old.agency != then.agency || old.live != then.live))
        markPaidOf(conn, key, touched, old.live || then.live);
    // A tour date moved alone leaves dated commissions where they are, as they count on their
    // dates paid; undated ones go with the tour's month, marked above.
    return settle(now, touched);
}

// Only the stored row matters, and it must still be there: the check has to come before the
// delete.
std::vector<QDate> checkDelete(Connection& conn, const TableDef& t, const QVariant& key) {
    if (!guarded(t))
        return {};
    const Months now = monthsNow(conn);
    if (now.none())
        return {};
    Touched touched;
    if (t.name == "Res2") {
        const FieldValues before = readRow(conn, t, key, lineFields);
        if (before.empty() || !anyAmount(before))
            return {};
        const Header h = headerOf(conn, valueOf(before, "r2Link"));
        mark(touched, h);
        markPaid(touched, before, h);
        return settle(now, touched);
    }
    const Header h = headerOf(conn, key);
    // Asked only for a reservation that was found, so a missing one marks nothing and the delete
    // passes.
    const bool lines = h.found && hasLines(conn, key);
    if (h.found && (h.charge != 0 || lines))
        mark(touched, h);
    if (lines)
        markPaidOf(conn, key, touched, h.live);
    return settle(now, touched);
}

void dropKept(Connection& conn, const std::vector<QDate>& months) {
    if (knownSchemaVersion() < keptSince)
        return;
    // Removes the rows of all agencies for the month, which is matched by its first day as text,
    // such as "2026-03-01". A month without rows is no error.
    for (const QDate& m : months)
        conn.exec(QString("DELETE FROM %1 WHERE msMonth = ?").arg(keptTable),
                  {m.toString(Qt::ISODate)});
}

// The names go into the SQL as they stand and must be columns of t; only the key is bound. A row
// of nulls still gives one entry for each name, so an empty result means no row.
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

} // namespace dalvoria::data::periods

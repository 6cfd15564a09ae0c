#include "Account.h"

#include "data/Database.h"
#include "data/History.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace dalvoria::domain::account {

using data::Database;

namespace {

__extension__ typedef __int128 Int128;

// Half away from zero, in whole numbers.
qint64 divRound(Int128 n, Int128 d) {
    const Int128 q = n / d;
    const Int128 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return qint64(n < 0 ? q - 1 : q + 1);
    return qint64(q);
}

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

QDate dateOf(const QVariant& v) {
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

Money moneyOf(const QVariant& v) {
    return Money::fromRaw(v.isNull() ? 0 : v.toLongLong());
}

void add(std::vector<Entry>& out, Entry e) {
    if (e.amount != Money())
        out.push_back(e);
}

} // namespace

Money cents(Money amount) {
    return amount.roundedToCents();
}

Money taxOn(Money amount, const TaxTerms& tax) {
    if (!tax.taxed || tax.percent == 0)
        return {};
    // Millionths of a per cent, so that a rate such as 4.166 multiplies
    // exactly; the tax is rounded once, from the exact product, to the cent:
    // raw (1/10000) x ppm (1/100000000 of a unit) / 10^10 = cents.
    const qint64 ppm = std::llround(tax.percent * 1'000'000.0);
    return Money::fromCents(divRound(Int128(amount.raw()) * ppm, Int128(10'000'000'000LL)));
}

Money billed(Money amount, const TaxTerms& tax) {
    return cents(amount) + taxOn(amount, tax);
}

std::vector<Entry> lineEntries(const LineFacts& l, const TaxTerms& tax) {
    std::vector<Entry> out;
    const Entry base{l.tourDate, EntryKind::Billed, {}, l.agency, l.reservation, l.line,
                     0,          l.tourDate};
    auto with = [&](EntryKind k, Money m, QDate d) {
        Entry e = base;
        e.kind = k;
        e.amount = m;
        e.date = d;
        return e;
    };
    add(out, with(EntryKind::Billed, billed(l.total, tax), l.tourDate));
    add(out, with(EntryKind::Commission, -cents(l.commission), l.tourDate));
    add(out, with(EntryKind::Collected, -cents(l.collected), l.tourDate));
    if (l.commissionPaid)
        add(out, with(EntryKind::CommissionPaid, cents(l.commission),
                      l.datePaid.isValid() ? l.datePaid : l.tourDate));
    return out;
}

Money balance(const std::vector<Entry>& entries, const QDate& asOf) {
    Money sum;
    for (const Entry& e : entries)
        if (!asOf.isValid() || e.date <= asOf)
            sum += e.amount;
    return sum;
}

Ageing ageing(const std::vector<Entry>& entries, const QDate& asOf) {
    // The items that age (by the reservation's tour date, a debit by its
    // date), oldest first, and the credits that pay them off.
    std::map<std::pair<QDate, qint64>, qint64> items; // (date, reservation) -> cents
    qint64 credit = 0;
    for (const Entry& e : entries) {
        if (e.date > asOf)
            continue;
        const qint64 c = e.amount.raw() / 100;
        if (e.reservation != 0)
            items[{e.tourDate, e.reservation}] += c;
        else if (c > 0)
            items[{e.date, -e.source}] += c;
        else
            credit -= c;
    }
    Ageing a;
    for (auto& [key, c] : items) {
        if (c < 0) {
            credit -= c;
            c = 0;
        }
    }
    for (auto& [key, c] : items) {
        const qint64 used = std::min(c, credit);
        c -= used;
        credit -= used;
        const qint64 days = key.first.daysTo(asOf);
        Money& bucket = days >= 90   ? a.days90
                        : days >= 60 ? a.days60
                        : days >= 30 ? a.days30
                                     : a.current;
        bucket += Money::fromCents(c);
    }
    a.current -= Money::fromCents(credit);
    return a;
}

std::vector<Entry> ledger(std::optional<qint64> agency, const QDate& upTo) {
    std::vector<Entry> out;
    const QString agencyCond = agency ? QString(" AND Res.rAgency = %1").arg(*agency) : QString();
    const QString upToCond =
        upTo.isValid() ? QString(" AND Res.rTourDate <= '%1'").arg(iso(upTo)) : QString();
    const QVariant rate = Database::scalar("SELECT cTaxrate FROM Company ORDER BY rowid LIMIT 1");
    const double percent = rate.isNull() ? 0.0 : rate.toDouble();
    const QString live = "COALESCE(Res.rDeleted, 0) = 0";
    {
        // The lines; the commission paid may fall after upTo and is dropped below.
        QSqlQuery q = Database::exec(
            "SELECT Res.rAgency, Res.rID, Res2.r2ID, Res.rTourDate, Res2.r2Total, Res2.r2Comm, "
            "Res2.r2AmtCollect, COALESCE(Res2.r2CommPaid, 0), Res2.r2DatePaid, "
            "COALESCE(Agency.aBilltax, 0) FROM Res2 JOIN Res ON Res2.r2Link = Res.rID "
            "LEFT JOIN Agency ON Res.rAgency = Agency.AID WHERE " +
            live + agencyCond + upToCond);
        while (Database::next(q)) {
            const LineFacts l{
                q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                dateOf(q.value(3)),      moneyOf(q.value(4)),     moneyOf(q.value(5)),
                moneyOf(q.value(6)),     q.value(7).toInt() != 0, dateOf(q.value(8))};
            for (const Entry& e : lineEntries(l, {percent, q.value(9).toInt() == 0}))
                out.push_back(e);
        }
    }
    {
        QSqlQuery q =
            Database::exec("SELECT Res.rAgency, Res.rID, Res.rTourDate, Res.rAcharge, "
                           "COALESCE(Agency.aBilltax, 0) "
                           "FROM Res LEFT JOIN Agency ON Res.rAgency = Agency.AID WHERE " +
                           live + " AND COALESCE(Res.rAcharge, 0) <> 0" + agencyCond + upToCond);
        while (Database::next(q)) {
            const QDate d = dateOf(q.value(2));
            add(out, {d, EntryKind::Charge,
                      billed(moneyOf(q.value(3)), {percent, q.value(4).toInt() == 0}),
                      q.value(0).toLongLong(), q.value(1).toLongLong(), 0, 0, d});
        }
    }
    auto dated = [&](const QString& table, const QString& prefix, EntryKind kind, int sign) {
        QString sql = QString("SELECT %1Agency, %1ID, %1Date, %1Amount FROM %2 WHERE 1 = 1")
                          .arg(prefix, table);
        if (agency)
            sql += QString(" AND %1Agency = %2").arg(prefix).arg(*agency);
        if (upTo.isValid())
            sql += QString(" AND %1Date <= '%2'").arg(prefix, iso(upTo));
        QSqlQuery q = Database::exec(sql);
        while (Database::next(q))
            add(out, {dateOf(q.value(2)),
                      kind,
                      cents(moneyOf(q.value(3))) * sign,
                      q.value(0).toLongLong(),
                      0,
                      0,
                      q.value(1).toLongLong(),
                      {}});
    };
    dated("AgencyPayment", "ap", EntryKind::Received, -1);
    dated("AgencyAdjustment", "aa", EntryKind::Adjustment, 1);
    if (upTo.isValid())
        std::erase_if(out, [&](const Entry& e) { return e.date > upTo; });
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.date, a.reservation, a.line) < std::tie(b.date, b.reservation, b.line);
    });
    return out;
}

std::vector<std::pair<qint64, Money>> balances(const QDate& asOf) {
    std::map<qint64, Money> by;
    for (const Entry& e : ledger(std::nullopt, asOf))
        by[e.agency] += e.amount;
    return {by.begin(), by.end()};
}

namespace {

using Guests = std::map<qint64, std::pair<QString, QString>>; // rID -> voucher, guest
using Notes = std::map<std::pair<int, qint64>, QString>;      // (kind, row) -> reference, reason

void readAgency(Statement& st, const QSqlQuery& a) {
    st.name = a.value(1).toString();
    for (int i = 2; i <= 4; ++i)
        if (!a.value(i).toString().trimmed().isEmpty())
            st.address << a.value(i).toString().trimmed();
}

const char agencySql[] = "SELECT AID, AName, aAddress, aAddress2, aPhone FROM Agency";

// The period's reservations (of one agency, or of all), the payments'
// references and the adjustments' reasons.
void readShown(std::optional<qint64> agency, const QDate& from, const QDate& to, Guests& res,
               Notes& notes) {
    const QString only = agency ? QString(" AND rAgency = %1").arg(*agency) : QString();
    QSqlQuery r = Database::exec(
        "SELECT rID, rNumber, rName FROM Res WHERE rTourDate >= ? AND rTourDate <= ?" + only,
        {iso(from), iso(to)});
    while (Database::next(r))
        res[r.value(0).toLongLong()] = {r.value(1).toString(), r.value(2).toString()};
    for (const auto& [kind, sql, field] : std::vector<std::tuple<EntryKind, QString, QString>>{
             {EntryKind::Received, "SELECT apID, apReference FROM AgencyPayment", "apAgency"},
             {EntryKind::Adjustment, "SELECT aaID, aaReason FROM AgencyAdjustment", "aaAgency"}}) {
        QSqlQuery q =
            Database::exec(agency ? sql + QString(" WHERE %1 = %2").arg(field).arg(*agency) : sql);
        while (Database::next(q))
            notes[{int(kind), q.value(0).toLongLong()}] = q.value(1).toString();
    }
}

// The figures and lines of st (its agency, name and period set) from its
// agency's entries up to st.to, in the ledger's order.
void fill(Statement& st, const std::vector<Entry>& entries, const Guests& res, const Notes& notes,
          std::map<qint64, QString>& earlier) {
    st.opening = balance(entries, st.from.addDays(-1));
    st.closing = balance(entries, st.to);
    st.ageing = ageing(entries, st.to);
    for (const Entry& e : entries) {
        if (e.date < st.from)
            continue;
        StatementLine l{e, {}, {}};
        if (e.reservation != 0) {
            // A commission paid in the period for a tour of an earlier one.
            const auto it = res.find(e.reservation);
            if (it != res.end()) {
                std::tie(l.voucher, l.guest) = it->second;
            } else {
                const auto known = earlier.find(e.reservation);
                l.voucher = known != earlier.end()
                                ? known->second
                                : (earlier[e.reservation] =
                                       Database::scalar("SELECT rNumber FROM Res WHERE rID = ?",
                                                        {e.reservation})
                                           .toString());
            }
        } else {
            const auto it = notes.find({int(e.kind), e.source});
            if (it != notes.end())
                l.guest = it->second;
        }
        st.lines.push_back(l);
    }
}

} // namespace

Statement statement(qint64 agency, const QDate& from, const QDate& to) {
    Statement st;
    st.agency = agency;
    st.from = from;
    st.to = to;
    QSqlQuery a = Database::exec(QString(agencySql) + " WHERE AID = ?", {agency});
    if (!Database::next(a))
        throw AccountError(QString("Agency %1 was not found.").arg(agency));
    readAgency(st, a);
    Guests res;
    Notes notes;
    readShown(agency, from, to, res, notes);
    std::map<qint64, QString> earlier;
    fill(st, ledger(agency, to), res, notes, earlier);
    return st;
}

std::vector<Statement> statements(const QList<qint64>& which, const QDate& from, const QDate& to) {
    std::map<qint64, Statement> by;
    QSqlQuery a = Database::exec(agencySql);
    while (Database::next(a)) {
        Statement st;
        st.agency = a.value(0).toLongLong();
        st.from = from;
        st.to = to;
        readAgency(st, a);
        by.emplace(st.agency, std::move(st));
    }
    for (const qint64 agency : which)
        if (!by.count(agency))
            throw AccountError(QString("Agency %1 was not found.").arg(agency));
    Guests res;
    Notes notes;
    readShown(std::nullopt, from, to, res, notes);
    // Every agency's entries from one reading of the ledger, each agency's
    // in the ledger's order.
    std::map<qint64, std::vector<Entry>> entries;
    for (const Entry& e : ledger(std::nullopt, to))
        entries[e.agency].push_back(e);
    std::map<qint64, QString> earlier;
    std::vector<Statement> out;
    out.reserve(size_t(which.size()));
    for (const qint64 agency : which) {
        Statement st = by[agency];
        fill(st, entries[agency], res, notes, earlier);
        out.push_back(std::move(st));
    }
    return out;
}

QList<qint64> agencies() {
    QList<qint64> out;
    QSqlQuery q = Database::exec("SELECT AID FROM Agency ORDER BY AName, AID");
    while (Database::next(q))
        out << q.value(0).toLongLong();
    return out;
}

QString kindText(EntryKind kind) {
    switch (kind) {
    case EntryKind::Billed:
        return "Billed";
    case EntryKind::Charge:
        return "Additional charge";
    case EntryKind::Commission:
        return "Commission";
    case EntryKind::Collected:
        return "Collected";
    case EntryKind::Received:
        return "Payment received";
    case EntryKind::CommissionPaid:
        return "Commission paid";
    case EntryKind::Adjustment:
        return "Adjustment";
    }
    return {};
}

Money openCommission(std::optional<qint64> agency) {
    QString sql = "SELECT Res2.r2Comm FROM Res2 JOIN Res ON Res2.r2Link = Res.rID WHERE "
                  "COALESCE(Res.rDeleted, 0) = 0 AND COALESCE(Res2.r2CommPaid, 0) = 0";
    QVariantList params;
    if (agency) {
        sql += " AND Res.rAgency = ?";
        params << *agency;
    }
    QSqlQuery q = Database::exec(sql, params);
    Money sum;
    while (Database::next(q))
        sum += cents(moneyOf(q.value(0)));
    return sum;
}

namespace {

void requireAgency(qint64 agency) {
    if (Database::scalar("SELECT count(*) FROM Agency WHERE AID = ?", {agency}).toInt() == 0)
        throw AccountError(QString("Agency %1 was not found.").arg(agency));
}

} // namespace

qint64 recordPayment(qint64 agency, const QDate& date, Money amount, std::optional<qint64> method,
                     const QString& reference, const QString& note, qint64 employee) {
    if (!date.isValid())
        throw AccountError("Please enter the date of the payment.");
    if (amount == Money())
        throw AccountError("Please enter the amount received.");
    qint64 id = 0;
    Database::transaction([&] {
        requireAgency(agency);
        id = Database::reserveCounter("AgencyPayment");
        data::history::insertRecord(
            "AgencyPayment",
            {{"apID", id},
             {"apAgency", agency},
             {"apDate", iso(date)},
             {"apAmount", qint64(cents(amount).raw())},
             {"apPayment", method ? QVariant(*method) : QVariant(QMetaType(QMetaType::LongLong))},
             {"apReference", reference},
             {"apNote", note},
             {"apEmployee", employee}});
    });
    return id;
}

qint64 recordAdjustment(qint64 agency, const QDate& date, Money amount, const QString& reason,
                        qint64 employee) {
    if (!date.isValid())
        throw AccountError("Please enter the date of the adjustment.");
    if (reason.trimmed().isEmpty())
        throw AccountError("Please give the reason for the adjustment.");
    if (amount == Money())
        throw AccountError("Please enter the amount of the adjustment.");
    qint64 id = 0;
    Database::transaction([&] {
        requireAgency(agency);
        id = Database::reserveCounter("AgencyAdjustment");
        data::history::insertRecord("AgencyAdjustment", {{"aaID", id},
                                                         {"aaAgency", agency},
                                                         {"aaDate", iso(date)},
                                                         {"aaAmount", qint64(cents(amount).raw())},
                                                         {"aaReason", reason.trimmed()},
                                                         {"aaEmployee", employee}});
    });
    return id;
}

CommissionPaid payCommission(qint64 agency, const QList<qint64>& lines, const QDate& date,
                             const QString& checknum, qint64 employee) {
    if (lines.isEmpty())
        throw AccountError("Please tick the lines to pay.");
    if (!date.isValid())
        throw AccountError("Please enter the date of payment.");
    if (checknum.size() > 15)
        throw AccountError("Please keep your 'Check number' field lenght to 15 characters or less");
    CommissionPaid paid;
    Database::transaction([&] {
        requireAgency(agency);
        paid.payment = Database::reserveCounter("CommissionPayment");
        // The payment's row is written once its amount is known: one entry.
        const data::TableDef& res2 = *data::Schema::instance().table("Res2");
        for (const qint64 line : lines) {
            // The line's values before, for its history entry (held on the
            // server until the transaction ends).
            QSqlQuery was = Database::exec(
                QString("SELECT r2CommPaid, r2DatePaid, r2Checknum, r2Link FROM Res2 WHERE r2ID = "
                        "?%1")
                    .arg(data::onServer() ? " FOR UPDATE" : ""),
                {line});
            const bool known = Database::next(was);
            // Marked paid only if still open: of two clerks paying the same
            // line, the second finds it paid (the first's write holds it).
            QSqlQuery q = Database::exec(
                "UPDATE Res2 SET r2CommPaid = 1, r2DatePaid = ?, r2Checknum = ? WHERE r2ID = ? "
                "AND COALESCE(r2CommPaid, 0) = 0 AND r2Link IN (SELECT rID FROM Res WHERE "
                "rAgency = ? AND COALESCE(rDeleted, 0) = 0)",
                {iso(date), checknum, line, agency});
            if (q.numRowsAffected() != 1) {
                const bool ours =
                    Database::scalar("SELECT count(*) FROM Res2 JOIN Res ON Res2.r2Link = Res.rID "
                                     "WHERE r2ID = ? AND rAgency = ? AND COALESCE(rDeleted, 0) = 0",
                                     {line, agency})
                        .toInt() > 0;
                throw AccountError(
                    ours ? QString("The commission of line %1 has already been paid (perhaps by "
                                   "another user just now). Nothing was stored; please show the "
                                   "open lines again.")
                               .arg(line)
                         : QString("Line %1 is not an open line of this agency. Nothing was "
                                   "stored.")
                               .arg(line));
            }
            if (known)
                data::history::recordUpdate(
                    Database::program(), res2, line,
                    {{"r2CommPaid", was.value(0)},
                     {"r2DatePaid", was.value(1)},
                     {"r2Checknum", was.value(2)}},
                    {{"r2CommPaid", 1}, {"r2DatePaid", iso(date)}, {"r2Checknum", checknum}},
                    was.value(3));
            const Money owed =
                cents(moneyOf(Database::scalar("SELECT r2Comm FROM Res2 WHERE r2ID = ?", {line})));
            data::history::insertRecord("CommissionPaymentLine",
                                        {{"cplPayment", paid.payment},
                                         {"cplLine", line},
                                         {"cplAmount", qint64(owed.raw())}});
            paid.amount += owed;
        }
        data::history::insertRecord("CommissionPayment", {{"cpID", paid.payment},
                                                          {"cpAgency", agency},
                                                          {"cpDate", iso(date)},
                                                          {"cpChecknum", checknum},
                                                          {"cpAmount", qint64(paid.amount.raw())},
                                                          {"cpEmployee", employee}});
    });
    return paid;
}

} // namespace dalvoria::domain::account

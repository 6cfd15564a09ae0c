/*
 * Keeps each agency's account as signed, dated entries: what is billed or charged adds to what the
 * agency owes, and commission, collections and payments take from it. Balances, ageing and
 * statements are sums over those entries, which are made from the stored rows at each reading, not
 * kept as a ledger. Whole-company balances take a shorter way: sums frozen when a month was
 * closed, then sums kept for ended months, then the entries for the days left over. The functions
 * that record payments, adjustments and paid commissions check inside their transaction that the
 * month is open, because the sums of a closed month must not move.
 */
#include "Account.h"

#include "data/ClosedPeriods.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Migrations.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace dalvoria::domain::account {

using data::Database;

namespace {

// A raw amount times a rate in millionths of a per cent can pass 64 bits: at 10 per cent (ppm
// 10,000,000) that happens from about 92 million units of money, so the product is held in 128
// bits until it is divided.
__extension__ typedef __int128 Int128;

// Half away from zero, in whole numbers.
qint64 divRound(Int128 n, Int128 d) {
    // C++ division cuts towards zero and the remainder takes the sign of n, so the rounding step
    // goes away from zero on either side: -15 / 10 gives q = -1 and r = -5, and 2 * 5 >= 10 makes
    // it -2. The divisor must be positive.
    const Int128 q = n / d;
    const Int128 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return qint64(n < 0 ? q - 1 : q + 1);
    return qint64(q);
}

// Dates go into SQL as yyyy-MM-dd text, where the order of the text is the order of the days. The
// range conditions below depend on that.
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// Only the first ten characters count, so a stored time of day is cut off. A null or unreadable
// value gives an invalid date, which sorts before every valid one.
QDate dateOf(const QVariant& v) {
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A null column counts as zero, so a line without a commission or collected amount needs no
// special case.
Money moneyOf(const QVariant& v) {
    return Money::fromRaw(v.isNull() ? 0 : v.toLongLong());
}

// Zero amounts never become entries, so a line without commission leaves no empty row in a ledger
// or statement.
void add(std::vector<Entry>& out, Entry e) {
    if (e.amount != Money())
        out.push_back(e);
}

} // namespace

Money cents(Money amount) {
    return amount.roundedToCents();
}

// The tax is worked out from the amount as given, not from its rounded cents. At 4.166 per cent,
// 12.34 is raw 123400 and ppm 4166000; their product divided by 10^10 is 51.4, so the tax is 0.51.
Money taxOn(Money amount, const TaxTerms& tax) {
    if (!tax.taxed || tax.percent == 0)
        return {};
    // Millionths of a per cent, so that a rate such as 4.166 multiplies
    // exactly; the tax is rounded once, from the exact product, to the cent:
    // raw (1/10000) x ppm (1/100000000 of a unit) / 10^10 = cents.
    const qint64 ppm = std::llround(tax.percent * 1'000'000.0);
    return Money::fromCents(divRound(Int128(amount.raw()) * ppm, Int128(10'000'000'000LL)));
}

// Amount and tax are rounded separately and then added, so the result is in whole cents. The
// ageing relies on this when it divides raw amounts by 100.
Money billed(Money amount, const TaxTerms& tax) {
    return cents(amount) + taxOn(amount, tax);
}

// Turns one reservation line into up to four entries. Untaxed, with a total of 100, a commission
// of 20 and 30 collected, it gives +100, -20 and -30: the agency owes 50. Once the commission has
// been paid out to the agency, a fourth entry of +20 takes the deduction back and 70 is owed.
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
    // The payment counts on its own date, which may lie in another month than the tour. Without a
    // valid date it falls back to the tour's, so that the entry still has a day to count on.
    if (l.commissionPaid)
        add(out, with(EntryKind::CommissionPaid, cents(l.commission),
                      l.datePaid.isValid() ? l.datePaid : l.tourDate));
    return out;
}

// An invalid asOf means no limit and sums everything. Entries dated on asOf itself are included.
Money balance(const std::vector<Entry>& entries, const QDate& asOf) {
    Money sum;
    for (const Entry& e : entries)
        if (!asOf.isValid() || e.date <= asOf)
            sum += e.amount;
    return sum;
}

// Splits the balance at asOf by age, so the four buckets add up to what balance() gives for the
// same day. Here asOf must be valid: unlike in balance(), an invalid one does not mean everything,
// and entries with a valid date would be skipped.
Ageing ageing(const std::vector<Entry>& entries, const QDate& asOf) {
    // The items that age (by the reservation's tour date, a debit by its
    // date), oldest first, and the credits that pay them off.
    std::map<std::pair<QDate, qint64>, qint64> items; // (date, reservation) -> cents
    qint64 credit = 0;
    for (const Entry& e : entries) {
        if (e.date > asOf)
            continue;
        // Entries are already rounded to the cent, so this division loses nothing.
        const qint64 c = e.amount.raw() / 100;
        // All entries of a reservation net into one item, so its commission and collections reduce
        // that reservation first. A debit without a reservation is keyed by its negated row
        // number, which keeps it apart from the positive reservation numbers. What remains is a
        // general credit.
        if (e.reservation != 0)
            items[{e.tourDate, e.reservation}] += c;
        else if (c > 0)
            items[{e.date, -e.source}] += c;
        else
            credit -= c;
    }
    Ageing a;
    // A reservation that nets below zero is overpaid; its surplus joins the general credit. This
    // pass must end before any item is paid off, or a surplus on a late tour would come too late
    // for the older items.
    for (auto& [key, c] : items) {
        if (c < 0) {
            credit -= c;
            c = 0;
        }
    }
    // The map is ordered by date, so the credit pays the oldest items first. With 100 aged 95
    // days, 50 aged 10 days and a credit of 120, the first is cleared, the second keeps 30, and
    // only current is left with an amount.
    for (auto& [key, c] : items) {
        const qint64 used = std::min(c, credit);
        c -= used;
        credit -= used;
        // The days are negative when a commission was paid by asOf for a tour still to come; such
        // an item falls into current.
        const qint64 days = key.first.daysTo(asOf);
        Money& bucket = days >= 90   ? a.days90
                        : days >= 60 ? a.days60
                        : days >= 30 ? a.days30
                                     : a.current;
        bucket += Money::fromCents(c);
    }
    // Credit left after every item is paid shows as a negative current amount, which keeps the
    // buckets' total equal to the balance.
    a.current -= Money::fromCents(credit);
    return a;
}

namespace {

// Whether the archive holds reservations to read beside Tour.mdb (on a file
// it must be attached, which cannot happen inside a transaction). An archive
// that cannot be read is an error, never an empty one: a balance without the
// archived lines would be wrong and look right.
bool archiveReadable() {
    // Inside a transaction the check is skipped, so a caller that will read entries in one has to
    // call this beforehand. False means an archive without reservations, and the queries over it
    // are then left out.
    try {
        if (!Database::inTransaction())
            Database::checkArchive();
        return Database::scalar("SELECT 1 FROM " + Database::tableIn("Res", true) + " LIMIT 1")
            .isValid();
    } catch (const data::DbError& e) {
        throw data::DbError(e.number(),
                            "The accounts read the archived reservations too, and the archive "
                            "could not be read: " +
                                e.description());
    }
}

// A missing or null rate counts as 0, and taxOn() then charges no tax.
double taxPercent() {
    const QVariant rate = Database::scalar("SELECT cTaxrate FROM Company ORDER BY rowid LIMIT 1");
    return rate.isNull() ? 0.0 : rate.toDouble();
}

// " AND col >= 'from' AND col <= 'to'" for the range's ends that are given.
QString within(const QString& column, const DateRange& r) {
    // The result starts with AND and is empty for a range open at both ends, so it must follow an
    // existing condition. Both ends are inclusive.
    QString sql;
    if (r.from.isValid())
        sql += QString(" AND %1 >= '%2'").arg(column, iso(r.from));
    if (r.to.isValid())
        sql += QString(" AND %1 <= '%2'").arg(column, iso(r.to));
    return sql;
}

// Tests in memory what within() asks of the database, for entries whose date is known only after
// lineEntries() has made them.
bool inRange(const QDate& d, const DateRange& r) {
    return (!r.from.isValid() || d >= r.from) && (!r.to.isValid() || d <= r.to);
}

// Where a line and its reservation are read: Tour.mdb, and the archive's
// rows that Tour.mdb no longer holds (a run cut short leaves lines in
// Tour.mdb whose reservation is already in the archive alone).
struct LineSource {
    // The first two are table names and the third is extra SQL, empty or starting with AND, which
    // uses the aliases Res and Res2 that entriesOf() gives the tables.
    QString lines, reservations, condition;
};

// The three pairs do not overlap: live lines with a live reservation, live lines whose reservation
// is only in the archive, and archived lines whose number is not among the live ones. A row
// present in both places is therefore read once, from Tour.mdb; without the conditions it would
// count twice.
std::vector<LineSource> lineSources(bool archive) {
    std::vector<LineSource> out;
    if (archive) {
        const QString res = Database::tableIn("Res", false),
                      arcRes = Database::tableIn("Res", true);
        const QString res2 = Database::tableIn("Res2", false),
                      arcRes2 = Database::tableIn("Res2", true);
        out = {
            {res2, res, {}},
            {res2, arcRes,
             QString(" AND NOT EXISTS (SELECT 1 FROM %1 kept WHERE kept.rID = Res.rID)").arg(res)},
            {arcRes2, arcRes,
             QString(" AND NOT EXISTS (SELECT 1 FROM %1 kept WHERE kept.r2ID = Res2.r2ID)")
                 .arg(res2)}};
    } else {
        out = {{Database::tableIn("Res2", false), Database::tableIn("Res", false), {}}};
    }
    return out;
}

// Each string is a table, its alias Res and a WHERE clause, so callers can append further AND
// conditions directly. Archived reservations that Tour.mdb still holds are left out.
std::vector<QString> reservationSources(bool archive) {
    const QString res = Database::tableIn("Res", false);
    std::vector<QString> out = {res + " Res WHERE 1 = 1"};
    if (archive)
        out.push_back(Database::tableIn("Res", true) +
                      QString(" Res WHERE NOT EXISTS (SELECT 1 FROM %1 kept WHERE kept.rID = "
                              "Res.rID)")
                          .arg(res));
    return out;
}

} // namespace

namespace {

// What a read of the entries takes: the reservations' (lines and additional
// charges), the dated rows' (payments received and adjustments), or both.
enum Reads { ReservationEntries = 1, DatedEntries = 2, AllEntries = 3 };

// Collects the entries dated within the ranges, for one agency or, without a value, for all. The
// ranges must not overlap, since each is read on its own and a day covered twice would give its
// entries twice.
std::vector<Entry> entriesOf(std::optional<qint64> agency, const std::vector<DateRange>& ranges,
                             int reads) {
    std::vector<Entry> out;
    const QString agencyCond = agency ? QString(" AND Res.rAgency = %1").arg(*agency) : QString();
    const double percent = taxPercent();
    const QString live = " AND COALESCE(Res.rDeleted, 0) = 0";
    const bool archive = archiveReadable();
    const QString lineColumns =
        "SELECT Res.rAgency, Res.rID, Res2.r2ID, Res.rTourDate, Res2.r2Total, Res2.r2Comm, "
        "Res2.r2AmtCollect, COALESCE(Res2.r2CommPaid, 0), Res2.r2DatePaid, "
        "COALESCE(Agency.aBilltax, 0) FROM %1 Res2 JOIN %2 Res ON Res2.r2Link = Res.rID "
        "LEFT JOIN Agency ON Res.rAgency = Agency.AID WHERE 1 = 1";
    for (const DateRange& r : ranges) {
        for (const LineSource& src : lineSources(archive)) {
            if (!(reads & ReservationEntries))
                break;
            const QString from = QString(lineColumns).arg(src.lines, src.reservations) + live +
                                 agencyCond + src.condition;
            const QString paid = " AND COALESCE(Res2.r2CommPaid, 0) <> 0 AND Res2.r2DatePaid IS "
                                 "NOT NULL";
            // From the first day on, one pass: the tours up to the range's
            // end, and the commissions paid by then for later tours. A range
            // that starts later reads its tours and the commissions paid in
            // it (whatever their tour's date) by their own indexes.
            std::vector<QString> reads;
            // For March, a line toured on 20 February with its commission paid on 5 March comes
            // from the second query only. One toured and paid in March comes from the first only,
            // because the closing NOT keeps it out of the second. Without that NOT its entries
            // would appear twice.
            if (!r.from.isValid() && !r.to.isValid())
                reads = {from};
            else if (!r.from.isValid())
                reads = {from +
                         QString(" AND (Res.rTourDate <= '%1' OR (Res2.r2DatePaid <= '%1'%2))")
                             .arg(iso(r.to), paid)};
            else
                reads = {from + within("Res.rTourDate", r),
                         from + paid + within("Res2.r2DatePaid", r) +
                             QString(" AND NOT (1 = 1%1)").arg(within("Res.rTourDate", r))};
            for (const QString& sql : reads) {
                QSqlQuery q = Database::exec(sql);
                while (Database::next(q)) {
                    const LineFacts l{
                        q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                        dateOf(q.value(3)),      moneyOf(q.value(4)),     moneyOf(q.value(5)),
                        moneyOf(q.value(6)),     q.value(7).toInt() != 0, dateOf(q.value(8))};
                    // A row is fetched if any of its entries may fall in the range, so each entry
                    // is tested again. For the February tour paid in March, the billed, commission
                    // and collected entries are dropped and the payment stays. A non-zero aBilltax
                    // means the agency is not taxed.
                    for (const Entry& e : lineEntries(l, {percent, q.value(9).toInt() == 0}))
                        if (inRange(e.date, r))
                            out.push_back(e);
                }
            }
        }
        for (const QString& src : reservationSources(archive)) {
            if (!(reads & ReservationEntries))
                break;
            // The source is split at its first WHERE to fit the join with Agency in between. The
            // second section() call takes everything after that point, so the WHERE inside the NOT
            // EXISTS of an archive source survives.
            QSqlQuery q = Database::exec(
                "SELECT Res.rAgency, Res.rID, Res.rTourDate, Res.rAcharge, "
                "COALESCE(Agency.aBilltax, 0) FROM " +
                src.section(" WHERE ", 0, 0) +
                " LEFT JOIN Agency ON Res.rAgency = Agency.AID WHERE " + src.section(" WHERE ", 1) +
                live + " AND COALESCE(Res.rAcharge, 0) <> 0" + agencyCond +
                within("Res.rTourDate", r));
            while (Database::next(q)) {
                const QDate d = dateOf(q.value(2));
                add(out, {d, EntryKind::Charge,
                          billed(moneyOf(q.value(3)), {percent, q.value(4).toInt() == 0}),
                          q.value(0).toLongLong(), q.value(1).toLongLong(), 0, 0, d});
            }
        }
        // Reads payments and adjustments through one query, as their columns differ only in the
        // prefix. These entries have no reservation, line or tour date; their row number goes into
        // source, by which statements find the reference or reason.
        auto dated = [&](const QString& table, const QString& prefix, EntryKind kind, int sign) {
            QString sql = QString("SELECT %1Agency, %1ID, %1Date, %1Amount FROM %2 WHERE 1 = 1")
                              .arg(prefix, table);
            if (agency)
                sql += QString(" AND %1Agency = %2").arg(prefix).arg(*agency);
            sql += within(prefix + "Date", r);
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
        // A payment is stored as a positive amount and lowers the balance, hence the -1. An
        // adjustment keeps the sign it was stored with.
        if (reads & DatedEntries) {
            dated("AgencyPayment", "ap", EntryKind::Received, -1);
            dated("AgencyAdjustment", "aa", EntryKind::Adjustment, 1);
        }
    }
    // Within a day, payments and adjustments come first because their reservation is 0; then each
    // reservation's lines follow in order of kind. The sort is stable, so two payments on one day
    // keep the order they were read in.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.date, a.reservation, a.line, a.kind) <
               std::tie(b.date, b.reservation, b.line, b.kind);
    });
    return out;
}

} // namespace

// Gives entries of both sorts, as closing a month needs; the reads for the kept sums call
// entriesOf() directly to leave one sort out.
std::vector<Entry> entriesIn(std::optional<qint64> agency, const std::vector<DateRange>& ranges) {
    return entriesOf(agency, ranges, AllEntries);
}

// The range has no start, so the opening balance can be summed from the same entries. An invalid
// upTo gives the whole ledger.
std::vector<Entry> ledger(std::optional<qint64> agency, const QDate& upTo) {
    return entriesIn(agency, {DateRange{{}, upTo}});
}

// Adds up the full ledger without using any stored sum. An agency whose entries cancel out stays
// in the result with zero; one without entries is absent.
std::vector<std::pair<qint64, Money>> balancesByRule(const QDate& asOf) {
    std::map<qint64, Money> by;
    for (const Entry& e : ledger(std::nullopt, asOf))
        by[e.agency] += e.amount;
    return {by.begin(), by.end()};
}

namespace {

using MonthSums = std::map<QDate, std::map<qint64, Money>>; // month -> agency -> sum

// The ranges of days up to asOf outside the months given (sorted): before
// the first from the first day there can be, so that the days are read by
// their indexes, not by a pass over all.
std::vector<DateRange> outside(const std::vector<QDate>& months, const QDate& asOf) {
    // With February and April 2024 given and asOf 20 May, the result is the first day there can be
    // to 31 January, then 1 to 31 March, then 1 to 20 May. Adjoining months leave no gap between
    // them, and no months at all give one range without a start.
    std::vector<DateRange> out;
    QDate from = months.empty() ? QDate() : QDate(1, 1, 1);
    for (const QDate& month : months) {
        if (from < month)
            out.push_back({from, month.addDays(-1)});
        from = month.addMonths(1);
    }
    // Nothing is added when the last month given already reaches asOf. Without a valid asOf the
    // last range stays open at its end.
    if (!asOf.isValid() || !from.isValid() || from <= asOf)
        out.push_back({from, asOf});
    return out;
}

// The first month with a tour, in Tour.mdb or the archive (null: none).
QDate firstTourMonth(bool archive) {
    // Deleted reservations count here too, which can at most start the walk over the months
    // earlier. Commissions paid before this month are not lost: balances() reads the days before
    // it from the entries.
    QDate first;
    for (const bool arc : archive ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        const QDate d =
            dateOf(Database::scalar("SELECT MIN(rTourDate) FROM " + Database::tableIn("Res", arc)));
        if (d.isValid() && (!first.isValid() || d < first))
            first = d;
    }
    return first.isValid() ? data::periods::monthOf(first) : QDate();
}

// The kept sums that still hold: months with their marker, made with
// today's tax rate and each agency's aBilltax; the others are made again.
MonthSums keptSums(qint64 rate) {
    // The rate is in millionths of a per cent. A single mismatch, in the rate or in one agency's
    // aBilltax, drops the whole month, because its rows are made and replaced together.
    MonthSums kept;
    std::set<QDate> marked, stale;
    QSqlQuery q = Database::exec(
        "SELECT msMonth, msAgency, msAmount, msBilltax, msTaxrate, COALESCE(Agency.aBilltax, 0) "
        "FROM MonthSum LEFT JOIN Agency ON Agency.AID = msAgency");
    while (Database::next(q)) {
        const QDate month = dateOf(q.value(0));
        if (std::llround(q.value(4).toDouble() * 1'000'000.0) != rate)
            stale.insert(month);
        if (q.value(1).isNull()) {
            marked.insert(month);
            // Creates the month even if no agency has an amount in it. Without this, an ended
            // month with no entries would be summed again at every call.
            kept[month];
            continue;
        }
        if ((q.value(3).toInt() != 0) != (q.value(5).toInt() != 0))
            stale.insert(month);
        kept[month][q.value(1).toLongLong()] += moneyOf(q.value(2));
    }
    // Rows without a marker do not count, even if they add up to something: the marker is what
    // says that the month was summed.
    for (auto it = kept.begin(); it != kept.end();)
        it = marked.count(it->first) && !stale.count(it->first) ? std::next(it) : kept.erase(it);
    return kept;
}

// Makes and keeps the sums of months (consecutive, ended), in one
// transaction alone against every change to a reservation or line, so that
// none is on its way while they are summed (on a file, writers take turns).
MonthSums keepSums(const std::vector<QDate>& months, double percent, bool store) {
    // The months must be consecutive and the list not empty, because one range from the first
    // month's start to the last one's end is read. A gap would bring in entries of a month that
    // was not asked for.
    MonthSums made;
    const auto make = [&] {
        for (const QDate& m : months)
            made[m];
        // Only reservation entries are kept; payments and adjustments are read afresh by
        // balances(). A commission payment is filed under the month it was paid in, not the
        // tour's.
        for (const Entry& e : entriesOf(
                 std::nullopt, {DateRange{months.front(), months.back().addMonths(1).addDays(-1)}},
                 ReservationEntries))
            made[data::periods::monthOf(e.date)][e.agency] += e.amount;
        if (!store)
            return;
        // The setting each sum was made with is stored beside it, for keptSums() to compare. An
        // agency missing from the table gets 0, the same value that the COALESCE there yields.
        std::map<qint64, int> untaxed;
        QSqlQuery a = Database::exec("SELECT AID, COALESCE(aBilltax, 0) FROM Agency");
        while (Database::next(a))
            untaxed[a.value(0).toLongLong()] = a.value(1).toInt() != 0;
        a.finish();
        QStringList marks;
        QVariantList params;
        // Writes the collected rows in one INSERT. It runs at 150 rows, which is 750 parameters,
        // and again at the end of each month.
        const auto flush = [&] {
            if (marks.isEmpty())
                return;
            Database::exec("INSERT INTO MonthSum (msMonth, msAgency, msAmount, msBilltax, "
                           "msTaxrate) VALUES " +
                               marks.join(", "),
                           params);
            marks.clear();
            params.clear();
        };
        for (const auto& [month, sums] : made) {
            // Rows of a month found stale are still in the table. They must go first, or
            // keptSums() would add the old amounts to the new ones.
            Database::exec("DELETE FROM MonthSum WHERE msMonth = ?", {iso(month)});
            // The row with a null agency is the month's marker. It is written even when the month
            // has no sums.
            marks << "(?, ?, ?, ?, ?)";
            params << iso(month) << QVariant() << 0 << 0 << percent;
            for (const auto& [agency, amount] : sums) {
                marks << "(?, ?, ?, ?, ?)";
                params << iso(month) << agency << qint64(amount.raw()) << untaxed[agency]
                       << percent;
                if (marks.size() >= 150)
                    flush();
            }
            flush();
        }
    };
    // When nothing may be written, the sums are only computed and handed back, without transaction
    // or lock.
    if (!store) {
        make();
        return made;
    }
    Database::transaction([&] {
        data::periods::lockForClosing(Database::program());
        make();
    });
    return made;
}

} // namespace

std::vector<std::pair<qint64, Money>> balances(const QDate& asOf) {
    // The closed months that end by asOf count as they were kept; the other
    // months that have ended (by asOf and by today) count by the sums of
    // their reservations kept in MonthSum, made here the first time; every
    // other day, and the payments and adjustments of every month not closed,
    // are read from the entries. A month whose sums were made with another
    // tax rate or another agency's aBilltax than the rule reads now is read
    // from the entries (a kept one is made again).
    std::map<qint64, Money> by;
    std::vector<QDate> frozen;
    std::set<qint64> stale;
    QSqlQuery d = Database::exec(
        "SELECT DISTINCT psPeriod FROM ClosedPeriodSum LEFT JOIN Agency ON Agency.AID = "
        "psAgency WHERE COALESCE(Agency.aBilltax, 0) <> psBilltax");
    while (Database::next(d))
        stale.insert(d.value(0).toLongLong());
    const double percent = taxPercent();
    const qint64 rate = std::llround(percent * 1'000'000.0);
    QSqlQuery q = Database::exec("SELECT pcID, pcMonth, pcTaxrate FROM ClosedPeriod WHERE "
                                 "pcReopenedWhen IS NULL ORDER BY pcMonth");
    QStringList ids;
    while (Database::next(q)) {
        const QDate month = dateOf(q.value(1));
        // A month counts as frozen only if all of it lies within asOf: for 15 March, a closed
        // March is left out and its first days are read from the entries.
        if (asOf.isValid() && month.addMonths(1).addDays(-1) > asOf)
            continue;
        // Recomputing such a month lets a changed tax rate or aBilltax take effect in the result;
        // the stored closing itself is left as it is.
        if (stale.count(q.value(0).toLongLong()) ||
            std::llround(q.value(2).toDouble() * 1'000'000.0) != rate)
            continue;
        // The rows are ordered by month, so comparing with the last one is enough. A second row
        // for the same month would otherwise add its sums twice.
        if (!frozen.empty() && frozen.back() == month)
            continue;
        frozen.push_back(month);
        ids << QString::number(q.value(0).toLongLong());
    }
    if (!ids.isEmpty()) {
        QSqlQuery s = Database::exec(
            "SELECT psAgency, SUM(psAmount) FROM ClosedPeriodSum WHERE psPeriod IN (" +
            ids.join(", ") + ") GROUP BY psAgency");
        while (Database::next(s))
            by[s.value(0).toLongLong()] += moneyOf(s.value(1));
    }
    // The months kept or to keep: from the first tour's to the last that
    // has ended by asOf and by today, less the closed ones counted above.
    const QDate today = QDate::currentDate();
    // The bound itself is not included. With today 10 May, asOf 31 March gives April, so March
    // counts as ended; asOf 30 March gives March, which then does not. Without a valid asOf, or
    // with one of today or later, the current month is the bound.
    const QDate bound =
        data::periods::monthOf(asOf.isValid() && asOf.addDays(1) < today ? asOf.addDays(1) : today);
    // Called here, ahead of the transaction that keepSums() may open, because the archive cannot
    // be attached inside one.
    const bool archive = archiveReadable();
    std::set<QDate> summed(frozen.begin(), frozen.end()); // closed or kept
    // With an older schema this step is skipped and summed holds only the closed months, so the
    // remaining ones are read from the entries below; that takes longer but follows the same rule.
    if (data::knownSchemaVersion() >= 7) {
        const bool store = Database::mode() == data::OpenMode::ReadWrite;
        const MonthSums kept = keptSums(rate);
        const std::set<QDate> closed(frozen.begin(), frozen.end());
        std::vector<QDate> missing;
        const auto fill = [&] {
            if (missing.empty())
                return;
            for (const auto& [month, sums] : keepSums(missing, percent, store))
                for (const auto& [agency, amount] : sums)
                    by[agency] += amount;
            missing.clear();
        };
        const QDate first = firstTourMonth(archive);
        for (QDate m = first; m.isValid() && m < bound; m = m.addMonths(1)) {
            summed.insert(m);
            // A closed month was already added from ClosedPeriodSum. The months waiting are summed
            // before going on, as they must stay consecutive for keepSums(); the kept months below
            // interrupt the run in the same way.
            if (closed.count(m)) {
                fill();
                continue;
            }
            if (const auto k = kept.find(m); k != kept.end()) {
                fill();
                for (const auto& [agency, amount] : k->second)
                    by[agency] += amount;
                continue;
            }
            // A year at a time: the lock that keeps changes out is held
            // briefly.
            if (missing.size() >= 12)
                fill();
            missing.push_back(m);
        }
        fill();
    }
    // Two reads are needed because the stored sums cover different things: a closing includes
    // payments and adjustments, a kept month does not. With January closed, February kept and asOf
    // 10 March, this one skips January and February, while the next skips January alone and so
    // finds February's payments.
    for (const Entry& e :
         entriesOf(std::nullopt, outside({summed.begin(), summed.end()}, asOf), ReservationEntries))
        by[e.agency] += e.amount;
    for (const Entry& e : entriesOf(std::nullopt, outside(frozen, asOf), DatedEntries))
        by[e.agency] += e.amount;
    std::vector<std::pair<qint64, Money>> out;
    for (const auto& [agency, amount] : by)
        out.emplace_back(agency, amount);
    return out;
}

namespace {

using Guests = std::map<qint64, std::pair<QString, QString>>; // rID -> voucher, guest
using Notes = std::map<std::pair<int, qint64>, QString>;      // (kind, row) -> reference, reason

// Relies on the column order of agencySql: the name second, then two address lines and the phone.
// Blank ones are skipped, so the printed address has no gaps.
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
    // Archived reservations too: their lines are in the figures, so they are
    // named beside them.
    for (const QString& src : reservationSources(archiveReadable())) {
        // The source already ends in a condition, so the dates can be added with AND.
        QSqlQuery r = Database::exec("SELECT rID, rNumber, rName FROM " + src +
                                         " AND rTourDate >= ? AND rTourDate <= ?" + only,
                                     {iso(from), iso(to)});
        while (Database::next(r))
            res[r.value(0).toLongLong()] = {r.value(1).toString(), r.value(2).toString()};
    }
    // Payments and adjustments are numbered separately and may share a number, so the kind is part
    // of the key. They are read without a date limit; fill() picks out those it needs.
    for (const auto& [kind, sql, field] : std::vector<std::tuple<EntryKind, QString, QString>>{
             {EntryKind::Received, "SELECT apID, apReference FROM AgencyPayment", "apAgency"},
             {EntryKind::Adjustment, "SELECT aaID, aaReason FROM AgencyAdjustment", "aaAgency"}}) {
        QSqlQuery q =
            Database::exec(agency ? sql + QString(" WHERE %1 = %2").arg(field).arg(*agency) : sql);
        while (Database::next(q))
            notes[{int(kind), q.value(0).toLongLong()}] = q.value(1).toString();
    }
}

// A reservation's number, from Tour.mdb or the archive.
QString reservationNumber(qint64 reservation) {
    // Tour.mdb is asked first, then the archive. A number found in neither gives an empty text.
    for (const QString& src : reservationSources(archiveReadable())) {
        const QVariant n =
            Database::scalar("SELECT rNumber FROM " + src + " AND rID = ?", {reservation});
        if (n.isValid())
            return n.toString();
    }
    return {};
}

// The figures and lines of st (its agency, name and period set) from its
// agency's entries up to st.to, in the ledger's order.
void fill(Statement& st, const std::vector<Entry>& entries, const Guests& res, const Notes& notes,
          std::map<qint64, QString>& earlier) {
    // The entries must reach back to the beginning and stop at st.to: the loop below drops only
    // those before st.from, so a later one would be listed without being in the closing figure. As
    // it stands, the opening plus the listed lines equals the closing.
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
                // Looked up once and remembered, even if empty. statements() passes the same map
                // to every agency. The guest's name stays blank on such a line.
                const auto known = earlier.find(e.reservation);
                l.voucher = known != earlier.end()
                                ? known->second
                                : (earlier[e.reservation] = reservationNumber(e.reservation));
            }
        } else {
            // For a payment or adjustment, the guest field carries the reference or the reason
            // instead.
            const auto it = notes.find({int(e.kind), e.source});
            if (it != notes.end())
                l.guest = it->second;
        }
        st.lines.push_back(l);
    }
}

} // namespace

// An agency without entries still gets a statement, with zero figures and no lines; only an
// unknown number is an error.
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

// Gives for each agency what statement() would, but reads agencies, names and ledger once for all
// of them. The result follows the order of which.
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
    // Checked before the long reads; one unknown number fails the whole batch.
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
        // Copied, not moved, so a number listed twice in which gives two full statements.
        Statement st = by[agency];
        fill(st, entries[agency], res, notes, earlier);
        out.push_back(std::move(st));
    }
    return out;
}

// Agencies with the same name are ordered by number, which keeps the list steady between calls.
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

// Each commission is rounded before it is added, as payCommission() does, so the total matches
// what paying the lines would come to: two of 1.004 give 2.00, not 2.01. Unlike the balances, this
// does not read the archive.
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

// Called inside the writing transactions, so the agency is checked together with the row that will
// name it.
void requireAgency(qint64 agency) {
    if (Database::scalar("SELECT count(*) FROM Agency WHERE AID = ?", {agency}).toInt() == 0)
        throw AccountError(QString("Agency %1 was not found.").arg(agency));
}

} // namespace

// The amount is positive for money received and lowers the balance. A negative one is accepted and
// raises it; only zero is refused.
qint64 recordPayment(qint64 agency, const QDate& date, Money amount, std::optional<qint64> method,
                     const QString& reference, const QString& note, qint64 employee) {
    if (!date.isValid())
        throw AccountError("Please enter the date of the payment.");
    if (amount == Money())
        throw AccountError("Please enter the amount received.");
    qint64 id = 0;
    Database::transaction([&] {
        requireAgency(agency);
        // The check shares the transaction with the insert. Made before it, the month could be
        // closed between the two.
        requireOpen(date);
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

// A positive amount adds to what the agency owes and a negative one takes from it: -25 lowers the
// balance by 25.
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
        requireOpen(date);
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

// Marks the given lines paid and records the payment with one row per line. It is all or nothing:
// the first line that cannot be paid throws out of the transaction.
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
        // Only the payment's month has to be open. A tour's own month may be closed, since paying
        // adds an entry on this date and leaves those on the tour date alone.
        requireOpen(date);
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
            // No row changed means the line is paid, deleted, unknown or another agency's; the
            // count below tells the first case from the rest for the message. A line listed twice
            // also ends here, because its first turn has already marked it paid.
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
            // The history entry takes its old values from the row read before the update; read
            // afterwards, they would be the new ones.
            if (known)
                data::history::recordUpdate(
                    Database::program(), res2, line,
                    {{"r2CommPaid", was.value(0)},
                     {"r2DatePaid", was.value(1)},
                     {"r2Checknum", was.value(2)}},
                    {{"r2CommPaid", 1}, {"r2DatePaid", iso(date)}, {"r2Checknum", checknum}},
                    was.value(3));
            // The rounded amount is stored with the line and added to the total, so the payment's
            // amount equals the sum of its lines.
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
        // The lines' commission now counts on the date paid.
        data::periods::dropKept(Database::program(), {data::periods::monthOf(date)});
    });
    return paid;
}

// --- closed periods ---

namespace {

// Stored in UTC as ISO text, the form in which periods() reads it back.
QString nowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The name is stored as text beside the number, so the record does not depend on the employee's
// row later. Without a name, the current actor's is used.
QString whoIs(qint64 employee) {
    const QString name =
        Database::scalar("SELECT eName FROM Employee WHERE eID = ?", {employee}).toString();
    return name.isEmpty() ? data::actor().who : name;
}

// An unknown employee is refused just like one with level 0 or none. The act is the verb for the
// message, such as close or reopen.
void requireSupervisor(qint64 employee, const QString& act) {
    const QVariant level =
        Database::scalar("SELECT eLevel FROM Employee WHERE eID = ?", {employee});
    if (!level.isValid() || level.toInt() == 0)
        throw AccountError(QString("Only a supervisor can %1 a period.").arg(act));
}

// Any day of the month will do. A reopened month keeps its old row, so a month can have several,
// of which the one without a reopening time is the closing in force.
std::optional<qint64> closedRow(const QDate& month) {
    const QVariant id = Database::scalar(
        "SELECT pcID FROM ClosedPeriod WHERE pcMonth = ? AND pcReopenedWhen IS NULL",
        {iso(data::periods::monthOf(month))});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace

// Lists reopened closings too, newest month first and the latest closing first within a month. For
// one still in force the reopening time is invalid.
std::vector<Period> periods() {
    std::vector<Period> out;
    QSqlQuery q = Database::exec(
        "SELECT pcID, pcMonth, pcClosedWho, pcClosedWhen, pcReopenedWho, pcReopenedWhen, pcReason "
        "FROM ClosedPeriod ORDER BY pcMonth DESC, pcID DESC");
    while (Database::next(q))
        out.push_back(
            {q.value(0).toLongLong(), dateOf(q.value(1)), q.value(2).toString(),
             QDateTime::fromString(q.value(3).toString(), Qt::ISODate), q.value(4).toString(),
             QDateTime::fromString(q.value(5).toString(), Qt::ISODate), q.value(6).toString()});
    return out;
}

// Freezes a month: its balance per agency is stored together with the tax settings behind it, and
// from then on requireOpen() refuses dates in it.
qint64 closePeriod(const QDate& date, qint64 employee, const QDate& today) {
    if (!date.isValid())
        throw AccountError("Please choose the month to close.");
    const QDate month = data::periods::monthOf(date);
    const QDate last = month.addMonths(1).addDays(-1);
    // The last day must be over, so March can be closed from 1 April on.
    if (last >= today)
        throw AccountError(QString("%1 has not ended yet: only a month that has ended can be "
                                   "closed.")
                               .arg(data::periods::monthName(month)));
    requireSupervisor(employee, "close");
    archiveReadable(); // attached before the transaction, to be read in it
    qint64 id = 0;
    Database::transaction([&] {
        // Alone: no change to the month is on its way while it is summed.
        data::periods::lockForClosing(Database::program());
        // Asked only once the lock is held, so of two users closing the same month the second
        // finds it closed.
        if (closedRow(month))
            throw AccountError(
                QString("%1 is already closed.").arg(data::periods::monthName(month)));
        id = Database::reserveCounter("ClosedPeriod");
        data::history::insertRecord("ClosedPeriod", {{"pcID", id},
                                                     {"pcMonth", iso(month)},
                                                     {"pcClosedBy", employee},
                                                     {"pcClosedWho", whoIs(employee)},
                                                     {"pcClosedWhen", nowText()},
                                                     {"pcTaxrate", taxPercent()}});
        std::map<qint64, Money> by;
        // Takes all entries, payments and adjustments included. That is why balances() reads
        // neither kind of entry for a closed month.
        for (const Entry& e : entriesIn(std::nullopt, {DateRange{month, last}}))
            by[e.agency] += e.amount;
        std::map<qint64, int> untaxed;
        QSqlQuery a = Database::exec("SELECT AID, COALESCE(aBilltax, 0) FROM Agency");
        while (Database::next(a))
            untaxed[a.value(0).toLongLong()] = a.value(1).toInt() != 0;
        a.finish();
        // The rate and each agency's aBilltax are kept so that balances() can tell when they have
        // changed since. An agency without entries in the month gets no row.
        for (const auto& [agency, amount] : by)
            data::history::insertRecord("ClosedPeriodSum", {{"psPeriod", id},
                                                            {"psAgency", agency},
                                                            {"psAmount", qint64(amount.raw())},
                                                            {"psBilltax", untaxed[agency]}});
    });
    return id;
}

// Marks the closing as reopened and removes its sums; the row itself stays, with who did it and
// why. Closing the month again makes a new row.
void reopenPeriod(const QDate& date, qint64 employee, const QString& reason) {
    if (!date.isValid())
        throw AccountError("Please choose the month to reopen.");
    const QDate month = data::periods::monthOf(date);
    if (reason.trimmed().isEmpty())
        throw AccountError("Please give the reason for reopening the period.");
    if (reason.trimmed().size() > 100)
        throw AccountError("Please keep the reason to 100 characters or less.");
    requireSupervisor(employee, "reopen");
    Database::transaction([&] {
        data::periods::lockForClosing(Database::program());
        const std::optional<qint64> id = closedRow(month);
        if (!id)
            throw AccountError(QString("%1 is not closed.").arg(data::periods::monthName(month)));
        data::history::updateRecord("ClosedPeriod", *id,
                                    {{"pcReopenedBy", employee},
                                     {"pcReopenedWho", whoIs(employee)},
                                     {"pcReopenedWhen", nowText()},
                                     {"pcReason", reason.trimmed()}});
        // Open again, the month may change: its balances are read afresh.
        std::vector<qint64> sums;
        // The numbers are collected and the query finished before anything is deleted, so no rows
        // are removed from under a running read. Each deletion goes through the history.
        QSqlQuery q = Database::exec("SELECT psID FROM ClosedPeriodSum WHERE psPeriod = ?", {*id});
        while (Database::next(q))
            sums.push_back(q.value(0).toLongLong());
        q.finish();
        for (const qint64 sum : sums)
            data::history::deleteRecord("ClosedPeriodSum", sum);
    });
}

// An invalid date passes without a check, so callers have to refuse one themselves first, as the
// recording functions above do. The refusal's text comes from the data layer but is thrown as an
// AccountError.
void requireOpen(const QDate& date) {
    if (!date.isValid())
        return;
    const std::set<QDate> closed = data::periods::closedMonths(Database::program());
    if (closed.count(data::periods::monthOf(date)))
        throw AccountError(data::periods::refusal(data::periods::monthOf(date)).description());
}

} // namespace dalvoria::domain::account

/*
 * Reads the figures behind the charts from the reservations. The queries share one shape: Res
 * joined to its Res2 rows, limited to tour dates within the bounds, both ends included, and to
 * reservations not marked deleted. The database does the summing; the helpers turn dates and money
 * into the program's types, and byMonth() and loadFactor() fold daily sums further into months and
 * weekdays.
 */
#include "ChartFigures.h"

#include "data/Database.h"
#include "data/DateText.h"

#include <QSqlQuery>
#include <map>

namespace dalvoria::reportcharts {

using data::Database;
using data::Money;

namespace {

// In the order of the two date placeholders, which come first in each query here.
QVariantList bounds(const Period& p) {
    return {data::toStorageDate(p.from), data::toStorageDate(p.to)};
}

Money moneyOf(const QVariant& v) {
    // sum() yields NULL when a group has no value to add; that counts as zero.
    return v.isNull() ? Money() : Money::fromRaw(v.toLongLong());
}

// A stored date as the engine hands it: text on the file, a date on the server.
QDate dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text that can't be read becomes an invalid date, which the callers must test for.
    return data::fromStorageDate(v.toString()).value_or(QDate());
}

} // namespace

MonthFigures byMonth(int year) {
    MonthFigures f;
    // By day, then folded into months here: the month of a stored date is
    // read the same on both engines.
    QSqlQuery q =
        Database::exec("SELECT Res.rTourDate, sum(Res2.r2Total), sum(Res2.r2Pax) "
                       "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID "
                       "WHERE Res.rTourDate >= ? AND Res.rTourDate <= ? AND Res.rDeleted = 0 "
                       "GROUP BY Res.rTourDate",
                       bounds({QDate(year, 1, 1), QDate(year, 12, 31)}));
    while (Database::next(q)) {
        const QDate d = dateOf(q.value(0));
        // An invalid date has month 0, which would index before the first slot.
        if (!d.isValid())
            continue;
        f.sales[size_t(d.month() - 1)] += moneyOf(q.value(1));
        f.pax[size_t(d.month() - 1)] += q.value(2).toLongLong();
    }
    return f;
}

// Grouped by ID as well as name, so two tours with the same name stay separate rows. Equal pax are
// ordered by name, which keeps the order steady.
std::vector<TourPax> paxByTour(const Period& p) {
    std::vector<TourPax> out;
    QSqlQuery q = Database::exec(
        "SELECT Tour.tName, sum(Res2.r2Pax) AS pax "
        "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID JOIN Tour ON Res2.r2Tour = Tour.tID "
        "WHERE Res.rTourDate >= ? AND Res.rTourDate <= ? AND Res.rDeleted = 0 "
        "GROUP BY Tour.tID, Tour.tName ORDER BY pax DESC, Tour.tName",
        bounds(p));
    while (Database::next(q))
        out.push_back({q.value(0).toString(), q.value(1).toLongLong()});
    return out;
}

std::vector<AgencySales> topAgencies(const Period& p, int count) {
    std::vector<AgencySales> out;
    QVariantList params = bounds(p);
    // The LIMIT placeholder is the last in the query, so count must follow the two dates.
    params << count;
    QSqlQuery q = Database::exec(
        "SELECT Agency.aName, sum(Res2.r2Total) AS sales, sum(Res2.r2Comm) "
        "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID JOIN Agency ON Res.rAgency = Agency.AID "
        "WHERE Res.rTourDate >= ? AND Res.rTourDate <= ? AND Res.rDeleted = 0 "
        "GROUP BY Agency.AID, Agency.aName ORDER BY sales DESC, Agency.aName LIMIT ?",
        params);
    while (Database::next(q))
        out.push_back({q.value(0).toString(), moneyOf(q.value(1)), moneyOf(q.value(2))});
    return out;
}

// Booked pax against seats, per tour and weekday. Each row is one tour on one date and adds that
// tour's limit once: a limit of 40 with 30 and 20 pax on two Mondays gives 50 of 80, or 62.5 %.
// Passengers and seats are summed before dividing, so the result is no average of daily
// percentages.
std::vector<TourLoad> loadFactor(const Period& p) {
    struct Sum {
        qint64 pax = 0;
        qint64 seats = 0;
    };
    // A new entry starts with all seven sums at zero, and the map hands the tours back in name
    // order.
    std::map<QString, std::array<Sum, 7>> sums;
    QSqlQuery q = Database::exec(
        "SELECT Tour.tName, Tour.tPersonLimit, Res.rTourDate, sum(Res2.r2Pax) "
        "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID JOIN Tour ON Res2.r2Tour = Tour.tID "
        "WHERE Res.rTourDate >= ? AND Res.rTourDate <= ? AND Res.rDeleted = 0 "
        "AND Tour.tPersonLimit > 0 "
        "GROUP BY Tour.tID, Tour.tName, Tour.tPersonLimit, Res.rTourDate",
        bounds(p));
    while (Database::next(q)) {
        const QDate d = dateOf(q.value(2));
        if (!d.isValid())
            continue;
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Monday is slot 0.
        Sum& s = sums[q.value(0).toString()][size_t(d.dayOfWeek() - 1)];
        s.pax += q.value(3).toLongLong();
        s.seats += q.value(1).toLongLong();
    }
    std::vector<TourLoad> out;
    for (const auto& [tour, days] : sums) {
        TourLoad l{tour, {}};
        // A weekday without any rows has no seats and gets 0 instead of a division by zero.
        for (size_t i = 0; i < 7; ++i)
            l.percent[i] =
                days[i].seats > 0 ? 100.0 * double(days[i].pax) / double(days[i].seats) : 0.0;
        out.push_back(l);
    }
    return out;
}

} // namespace dalvoria::reportcharts

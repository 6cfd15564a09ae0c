/*
 * Turns one day's reservations into the day board's rows, totals and wording. Two aggregate
 * statements, one by tour and one by group, pass through the same reader, which takes columns by
 * position, so both must select the same seven in the same order. The totals and texts work from
 * the finished rows alone and leave the database untouched. The count of overfull rows and the
 * spoken text both rest on loadOf.
 */
#include "DayBoardFigures.h"

#include "data/Database.h"
#include "data/DateText.h"

#include <QSqlQuery>

namespace dalvoria::schedule {

using data::Database;

// Over is tested first, so an exactly full departure is still near. With a limit of 20, 17 booked
// gives 170 against 180 and is within, 18 to 20 are near, and 21 is over.
Load loadOf(qint64 booked, std::optional<qint64> limit) {
    if (!limit)
        return Load::NoLimit;
    if (booked > *limit)
        return Load::Over;
    // Within 10 % of the limit, in whole numbers so that 18 of 20 is near.
    if (booked * 10 >= *limit * 9)
        return Load::Near;
    return Load::Within;
}

namespace {

// One statement per kind of departure; the day's reservations are found by
// the tour-date index, then their lines, then each line's check-ins.

const char* const tourSql =
    "SELECT Tour.tID, Tour.tName, Tour.tPersonLimit, sum(Res2.r2Pax), "
    "count(DISTINCT CASE WHEN Res.rPickup > 0 THEN Res.rID END), "
    "sum(CASE WHEN Res2.r2AmtCollect > 0 THEN 1 ELSE 0 END), "
    "sum((SELECT coalesce(sum(ciPax), 0) FROM CheckIn WHERE ciLine = Res2.r2ID)) "
    "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID JOIN Tour ON Res2.r2Tour = Tour.tID "
    "WHERE Res.rTourDate = ? AND Res.rDeleted = 0 "
    "GROUP BY Tour.tID, Tour.tName, Tour.tPersonLimit ORDER BY Tour.tName, Tour.tID";

// The join repeats a reservation for each of its lines in the group, hence the DISTINCT: two lines
// of one reservation with a pickup count as one pickup. Check-ins are summed in a subquery because
// joining them would repeat r2Pax for each check-in of a line.
const char* const groupSql =
    "SELECT Groups.gID, Groups.gName, Groups.gMaxPax, sum(Res2.r2Pax), "
    "count(DISTINCT CASE WHEN Res.rPickup > 0 THEN Res.rID END), "
    "sum(CASE WHEN Res2.r2AmtCollect > 0 THEN 1 ELSE 0 END), "
    "sum((SELECT coalesce(sum(ciPax), 0) FROM CheckIn WHERE ciLine = Res2.r2ID)) "
    "FROM Res JOIN Res2 ON Res2.r2Link = Res.rID JOIN Groups ON Res2.r2Group = Groups.gID "
    "WHERE Res.rTourDate = ? AND Res.rDeleted = 0 "
    "GROUP BY Groups.gID, Groups.gName, Groups.gMaxPax ORDER BY Groups.gName, Groups.gID";

// Appends without clearing, so the order of the calls is the order of the rows.
void readRows(const char* sql, BoardRow::Kind kind, const QDate& day, std::vector<BoardRow>& rows) {
    QSqlQuery q = Database::exec(sql, {data::toStorageDate(day)});
    while (Database::next(q)) {
        BoardRow r;
        r.kind = kind;
        r.id = q.value(0).toLongLong();
        r.name = q.value(1).toString();
        // A NULL converted to a number would be 0 and make any booking look over the limit; the
        // empty optional leads to Load::NoLimit instead.
        if (!q.value(2).isNull())
            r.limit = q.value(2).toLongLong();
        r.booked = q.value(3).toLongLong();
        r.pickups = q.value(4).toLongLong();
        r.collects = q.value(5).toLongLong();
        r.checkedIn = q.value(6).toLongLong();
        rows.push_back(std::move(r));
    }
}

} // namespace

std::vector<BoardRow> dayBoard(const QDate& day) {
    std::vector<BoardRow> rows;
    readRows(tourSql, BoardRow::Kind::Tour, day, rows);
    readRows(groupSql, BoardRow::Kind::Group, day, rows);
    return rows;
}

BoardTotals totalsOf(const std::vector<BoardRow>& rows) {
    BoardTotals t;
    for (const BoardRow& r : rows) {
        // Counted before the tour filter, so an overfull group raises this figure although it adds
        // nothing to the sums.
        if (r.load() == Load::Over)
            ++t.over;
        if (r.kind != BoardRow::Kind::Tour)
            continue;
        t.booked += r.booked;
        t.pickups += r.pickups;
        t.collects += r.collects;
        t.checkedIn += r.checkedIn;
        if (r.limit) {
            t.limit += *r.limit;
            // Clamped per tour: 25 of 20 and 12 of 20 leave 8 free, not 3.
            t.free += std::max<qint64>(0, *r.limit - r.booked);
        }
    }
    return t;
}

QString bookedText(const BoardRow& row) {
    return row.limit ? QString("%1 of %2").arg(row.booked).arg(*row.limit)
                     : QString("%1 (no limit)").arg(row.booked);
}

QString spokenRow(const BoardRow& row) {
    QString s =
        QString(row.kind == BoardRow::Kind::Tour ? "Tour %1: " : "Group %1: ").arg(row.name) +
        QString("%1 booked").arg(row.booked);
    if (row.limit)
        s += QString(" of %1").arg(*row.limit);
    // loadOf gives Over, Near or Within only when there is a limit, so those cases may dereference
    // it.
    switch (row.load()) {
    case Load::Over:
        s += QString(", over the limit by %1").arg(row.booked - *row.limit);
        break;
    case Load::Near:
        s += QString(", nearly full, %1 free").arg(*row.limit - row.booked);
        break;
    case Load::Within:
        s += QString(", %1 free").arg(*row.limit - row.booked);
        break;
    case Load::NoLimit:
        s += ", no limit";
        break;
    }
    return s + ", " + pickupsAndCollects(row.pickups, row.collects) + ", " +
           checkedInText(row.checkedIn, row.booked);
}

QString checkedInText(qint64 checkedIn, qint64 booked) {
    return QString("%1 of %2 checked in").arg(checkedIn).arg(booked);
}

QString pickupsAndCollects(qint64 pickups, qint64 collects) {
    return QString("%1 %2, %3 %4 to collect from")
        .arg(pickups)
        .arg(pickups == 1 ? "pickup" : "pickups")
        .arg(collects)
        .arg(collects == 1 ? "line" : "lines");
}

} // namespace dalvoria::schedule

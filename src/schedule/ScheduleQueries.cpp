#include "ScheduleQueries.h"

#include "data/DateText.h"

namespace dalvoria::schedule {

data::Source dailySchedule(const QDate& day) {
    // The date is compared in its stored form, so the index on the tour
    // date narrows the reservations before the lines are summed.
    return data::Source::sql(
        "SELECT Sched1.tName, Sched1.sName, Sched1.tID, Sched1.tPersonLimit, "
        "Sched1.rTourDate AS \"rTourDate By Day\", sum(Sched1.r2Pax) AS DaTotal "
        "FROM Sched1 WHERE Sched1.rTourDate = ? "
        "GROUP BY Sched1.tID, Sched1.tName, Sched1.sName, Sched1.tPersonLimit, Sched1.rTourDate "
        "ORDER BY Sched1.tID, Sched1.tName, Sched1.sName",
        {data::toStorageDate(day)});
}

QString dailyScheduleCaption(const QDate& day) {
    return "Daily Schedule for: " + data::toShortDate(day);
}

bool isOverbooked(const QVariant& limit, const QVariant& passengers) {
    if (!limit.isValid() || limit.isNull() || !passengers.isValid() || passengers.isNull())
        return false;
    return passengers.toDouble() > limit.toDouble();
}

data::Source groupSchedule(const QDate& tourDate, qint64 group) {
    // A group collects lines over years while a day holds a few hundred
    // reservations: the unary + keeps SQLite from starting at the group's
    // index, so the day's reservations are found first, then their lines.
    // The line's price and its agency's commission settings come along, so
    // that a pax typed over reprices the line in the same save.
    data::Source s = data::Source::sql(
        "SELECT Res.rTourDate, Res.rName, Res2.r2Pax, Res2.r2Group, Groups.gMaxPax, Res.rID, "
        "Res2.r2ID, Res2.r2Price, Res2.r2Total, Res2.r2Comm, "
        "Agency.AID, Agency.aComm, Agency.aPct, Agency.aRate "
        "FROM Res JOIN Res2 ON Res.rID = Res2.r2Link JOIN Groups ON Res2.r2Group = Groups.gID "
        "LEFT JOIN Agency ON Agency.AID = Res.rAgency "
        "WHERE Res.rTourDate = ? AND +Res2.r2Group = ? ORDER BY Res2.r2ID",
        {tourDate.isValid() ? QVariant(data::toStorageDate(tourDate)) : QVariant(), group});
    // A name or pax typed over in the grid is written back to its own table;
    // the agency is only read.
    s.updateTables = {"Res", "Res2"};
    return s;
}

QDate scheduleDay(DayKind kind, const QDate& today, const QDate& given) {
    switch (kind) {
    case DayKind::Today:
        return today;
    case DayKind::Tommorrow:
        return today.addDays(1);
    case DayKind::AnyDay:
        return given;
    }
    return today;
}

} // namespace dalvoria::schedule

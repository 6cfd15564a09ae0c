/*
 * Counts the passengers already booked on a tour or group for a date and words the result for the
 * clerk. The two capacity functions differ only in their SQL; read runs it and fills the struct,
 * to which capacityText and overLimitQuestion add the pax of the line being booked.
 */
#include "Capacity.h"

#include "data/Database.h"
#include "data/DateText.h"

#include <QSqlQuery>

namespace dalvoria::reservations {

using data::Database;

namespace {

Capacity read(const QString& sql, qint64 id, const QDate& day, qint64 exceptLine) {
    Capacity c;
    // The id is bound twice, first for the sum's line filter and last for the outer WHERE, so both
    // statements must keep their question marks in this order.
    QSqlQuery q = Database::exec(sql, {id, data::toStorageDate(day), exceptLine, id});
    if (Database::next(q)) {
        c.name = q.value(0).toString();
        // A null limit leaves the optional empty, meaning no limit, whereas a stored 0 is a real
        // limit that one passenger exceeds.
        if (!q.value(1).isNull())
            c.limit = q.value(1).toLongLong();
        c.others = q.value(2).toLongLong();
    }
    return c;
}

} // namespace

Capacity tourCapacity(qint64 tour, const QDate& day, qint64 exceptLine) {
    return read("SELECT Tour.tName, Tour.tPersonLimit, "
                "(SELECT coalesce(sum(Res2.r2Pax), 0) FROM Res JOIN Res2 ON Res2.r2Link = Res.rID "
                "WHERE +Res2.r2Tour = ? AND Res.rTourDate = ? AND Res.rDeleted = 0 "
                "AND Res2.r2ID <> ?) FROM Tour WHERE Tour.tID = ?",
                tour, day, exceptLine);
}

Capacity groupCapacity(qint64 group, const QDate& day, qint64 exceptLine) {
    return read("SELECT Groups.gName, Groups.gMaxPax, "
                "(SELECT coalesce(sum(Res2.r2Pax), 0) FROM Res JOIN Res2 ON Res2.r2Link = Res.rID "
                "WHERE +Res2.r2Group = ? AND Res.rTourDate = ? AND Res.rDeleted = 0 "
                "AND Res2.r2ID <> ?) FROM Groups WHERE Groups.gID = ?",
                group, day, exceptLine);
}

QString capacityText(const Capacity& c, qint64 pax) {
    const QString sum =
        QString("%1: %2 booked + %3 = %4").arg(c.name).arg(c.others).arg(pax).arg(c.others + pax);
    return c.limit ? sum + QString(" of %1").arg(*c.limit) : sum + ", no limit";
}

std::optional<QString> overLimitQuestion(const std::optional<Capacity>& tour,
                                         const std::optional<Capacity>& group, qint64 pax,
                                         const QDate& day) {
    QStringList past;
    // Reaching the limit exactly is not past it: with a limit of 20 and 15 others, 5 pax ask
    // nothing and 6 give "at 21 of 20". An absent tour or group is skipped.
    for (const auto& c : {tour, group})
        if (c && c->limit && c->others + pax > *c->limit)
            past << QString("%1 at %2 of %3").arg(c->name).arg(c->others + pax).arg(*c->limit);
    if (past.isEmpty())
        return std::nullopt;
    return QString("This will put %1 on %2. Book anyway?")
        .arg(past.join(" and "), day.toString("MM/dd/yy"));
}

} // namespace dalvoria::reservations

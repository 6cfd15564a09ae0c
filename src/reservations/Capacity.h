#pragma once

// How full a tour or a group is on a tour date while a line is being
// booked: the passengers of the other lines (cancelled reservations left
// out, as the schedules count) and the limit. Shown and asked about once
// before a save past the limit; never refused.

#include <QDate>
#include <QString>
#include <optional>

namespace dalvoria::reservations {

struct Capacity {
    QString name;
    qint64 others = 0; // passengers of the other lines on the date
    std::optional<qint64> limit;
};

// The tour's (or group's) lines on day but the line given (0: none).
Capacity tourCapacity(qint64 tour, const QDate& day, qint64 exceptLine);
Capacity groupCapacity(qint64 group, const QDate& day, qint64 exceptLine);

// "Island Circle: 18 booked + 5 = 23 of 20"; "no limit" when it has none.
QString capacityText(const Capacity& c, qint64 pax);

// The question before a save that takes one or both past a limit, or
// nothing: "This will put Island Circle at 23 of 20 on 12/15/26. Book
// anyway?".
std::optional<QString> overLimitQuestion(const std::optional<Capacity>& tour,
                                         const std::optional<Capacity>& group, qint64 pax,
                                         const QDate& day);

} // namespace dalvoria::reservations

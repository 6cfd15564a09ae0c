#pragma once

// The record sources of the two schedules. Dates and ids are bound values;
// no typed text ever becomes part of the SQL.

#include "data/Cursor.h"

#include <QDate>
#include <QString>

namespace dalvoria::schedule {

// The daily tour schedule for day: one row per tour, special name, capacity
// and date of the saved query Sched1, with the passengers summed into
// DaTotal; in the order of the grouping (tour id, tour name, special name).
data::Source dailySchedule(const QDate& day);

// "Daily Schedule for: " + the day in the short date form.
QString dailyScheduleCaption(const QDate& day);

// True when a row's passengers exceed its tour's capacity (none when the
// tour has no capacity). Shown, never enforced.
bool isOverbooked(const QVariant& limit, const QVariant& passengers);

// The group schedule: one row per saved detail line in group on tourDate,
// cancelled reservations included, with the guest's name, the pax and the
// group's maximum, and what repricing the line needs (its price, total and
// commission, its agency's commission settings).
data::Source groupSchedule(const QDate& tourDate, qint64 group);

// What the day kinds of UpdateSchedule mean.
enum class DayKind { Today, Tommorrow, AnyDay };
QDate scheduleDay(DayKind kind, const QDate& today, const QDate& given);

} // namespace dalvoria::schedule

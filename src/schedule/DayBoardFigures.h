#pragma once

// The figures of the day board: one row per tour and per group that has
// departures on a day, with the passengers booked against the tour's
// capacity or the group's maximum, the pickups to make and the lines the
// guide collects money from. Lines of cancelled reservations are left
// out, as in the daily schedule. Capacities are shown, never enforced.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace dalvoria::schedule {

// How full a departure is: past its limit, within a tenth of it, below
// that, or without a limit at all.
enum class Load { Over, Near, Within, NoLimit };

Load loadOf(qint64 booked, std::optional<qint64> limit);

struct BoardRow {
    enum class Kind { Tour, Group };
    Kind kind = Kind::Tour;
    qint64 id = 0; // tID or gID
    QString name;
    qint64 booked = 0;
    std::optional<qint64> limit;
    qint64 pickups = 0;   // reservations with a pickup point
    qint64 collects = 0;  // lines with an amount to collect
    qint64 checkedIn = 0; // of the booked, those the desks checked in

    // Seats left; none when there is no limit, negative past it.
    std::optional<qint64> free() const {
        return limit ? std::optional<qint64>(*limit - booked) : std::nullopt;
    }
    Load load() const { return loadOf(booked, limit); }
    bool sameDeparture(const BoardRow& o) const { return kind == o.kind && id == o.id; }
    bool operator==(const BoardRow&) const = default;
};

struct BoardTotals {
    qint64 booked = 0;
    qint64 limit = 0; // of the tours that have one
    qint64 free = 0;  // of the tours that have a limit, overbooked ones adding nothing
    qint64 pickups = 0;
    qint64 collects = 0;
    qint64 over = 0; // rows past their limit
    qint64 checkedIn = 0;
};

// Tours first (by name), then groups (by name).
std::vector<BoardRow> dayBoard(const QDate& day);
// Groups run on the tours, so only the tour rows add up to the day.
BoardTotals totalsOf(const std::vector<BoardRow>& rows);

// "18 of 20", "7 (no limit)".
QString bookedText(const BoardRow& row);
// The words a screen reader says for a row.
QString spokenRow(const BoardRow& row);
// "3 of 9 checked in".
QString checkedInText(qint64 checkedIn, qint64 booked);
// "1 pickup, 2 lines to collect from": the counts that every row and the
// totals end with.
QString pickupsAndCollects(qint64 pickups, qint64 collects);

} // namespace dalvoria::schedule

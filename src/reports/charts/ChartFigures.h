#pragma once

// The figures of the charts, by the reports' rules: reservations that are
// not cancelled, chosen by their tour date; sales are the lines' totals,
// commission the lines' commission. No widgets here.

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace dalvoria::reportcharts {

struct Period {
    QDate from;
    QDate to;
};

// Sales and pax of each month of a year (index 0 = January).
struct MonthFigures {
    std::array<data::Money, 12> sales{};
    std::array<qint64, 12> pax{};
};
MonthFigures byMonth(int year);

struct TourPax {
    QString tour;
    qint64 pax = 0;
    bool operator==(const TourPax&) const = default;
};
// Most passengers first.
std::vector<TourPax> paxByTour(const Period& p);

struct AgencySales {
    QString agency;
    data::Money sales;
    data::Money commission;
    bool operator==(const AgencySales&) const = default;
};
// The agencies with the most sales, most first.
std::vector<AgencySales> topAgencies(const Period& p, int count = 10);

// Booked passengers over the seats of the departures that ran (days with
// bookings), per tour with a limit and weekday (index 0 = Monday), in per
// cent; a weekday without departures is 0.
struct TourLoad {
    QString tour;
    std::array<double, 7> percent{};
    bool operator==(const TourLoad&) const = default;
};
std::vector<TourLoad> loadFactor(const Period& p);

} // namespace dalvoria::reportcharts

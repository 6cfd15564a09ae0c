#pragma once

// Realistic data for trying the program and for benchmarks: agencies with
// categories, agents and each commission type, hotels, pickups, payment
// types, sources, groups with maxima, tours with several specials (one
// retired), employees, and reservations with 1-4 lines each spread around a
// day, a few percent cancelled. Deterministic for a given seed.

#include <QDate>
#include <cstdint>

namespace dalvoria::data {

struct SampleOptions {
    qint64 reservations = 300;
    QDate around = QDate::currentDate(); // reservations' tour dates lie around this day
    int spreadDays = 60;                 // ... within this many days either side
    std::uint32_t seed = 1;
};

// Writes the sample into the open database (which should hold no data but
// the Company record), in a few large transactions.
void writeSampleData(const SampleOptions& options);

} // namespace dalvoria::data

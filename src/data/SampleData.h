#pragma once

// Realistic data for trying the program and for benchmarks: agencies with
// categories, agents and each commission type, hotels, pickups, payment
// types, sources, groups with maxima, tours with several specials (one
// retired), employees, and reservations with 1-4 lines each spread around a
// day, a few percent cancelled. Deterministic for a given seed.

#include <QDate>
#include <cstdint>
#include <functional>

namespace dalvoria::data {

struct SampleOptions {
    qint64 reservations = 300;
    QDate around = QDate::currentDate(); // reservations' tour dates lie around this day
    int spreadDays = 60;                 // ... within this many days either side
    std::uint32_t seed = 1;
    qint64 batchSize = 50000; // reservations per transaction
    // Told after each committed batch: reservations written so far, of all.
    std::function<void(qint64 written, qint64 total)> progress;
};

// Writes the sample into the open database (which should hold no data but
// the Company record), in a few large transactions. Refuses (3000) a
// database that already holds records, since the sample's keys would clash.
void writeSampleData(const SampleOptions& options);

} // namespace dalvoria::data

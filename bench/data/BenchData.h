#pragma once

// Sample databases for benchmarks, made once and kept between runs.

#include "data/SampleData.h"

#include <QString>

namespace dalvoria::bench {

// The options every benchmark database is made with: ten years of tours
// around a fixed day, so that runs on different days see the same file.
data::SampleOptions benchSampleOptions(qint64 reservations);

// Creates a fresh Tour.mdb (with Tour_arc.mdb) in dir and fills it. Prints
// progress to stderr when verbose.
void generateDatabase(const QString& dir, const data::SampleOptions& options, bool verbose);

// The directory under root holding a database of that many reservations,
// generated first when missing. It is built under a temporary name and
// renamed when complete, so an interrupted run never leaves a short file.
QString ensureSampleDatabase(const QString& root, qint64 reservations);

} // namespace dalvoria::bench

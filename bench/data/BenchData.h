#pragma once

// Sample databases for benchmarks, made once and kept between runs.

#include "data/SampleData.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>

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

// The longest time the event loop went without handling a timer: how long
// a window stood frozen. A timer ticks every 5 ms while watched.
class FreezeWatch {
public:
    FreezeWatch();
    // Runs the event loop until done() is true or timeoutMs passed, with
    // work() posted as the loop's first event. Returns the longest gap
    // between two ticks, in milliseconds (work() included).
    double runUntil(const std::function<void()>& work, const std::function<bool()>& done,
                    int timeoutMs = 60000);

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace dalvoria::bench

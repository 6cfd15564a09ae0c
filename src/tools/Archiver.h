#pragma once

// Moves reservations whose tour date lies before a cut-off, with their
// detail lines, from Tour.mdb into Tour_arc.mdb, and copies the reference
// tables beside them. A line goes with its reservation: it moves once its
// reservation is in the archive and no longer in Tour.mdb, whatever its
// number or that of any reservation that stays.
//
// Each step is a batch of rows appended to the archive (and committed there)
// and then deleted from Tour.mdb, where only the rows the archive holds
// unchanged are deleted. A failure or a crash at any point therefore leaves
// every reservation and line in one file or in both, never in neither, and
// running the archive again finishes the job.
//
// A detail line of a closed month whose commission is unpaid is not
// archived: the run is refused before it starts (data::err::PeriodClosed).
//
//   Archiver a(*Archiver::readCutoff(text));
//   a.onProgress = [&](int percent, const QString& what) { ... };
//   const ArchiveResult r = a.run(); // throws data::DbError

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace dalvoria::tools {

// A cut-off text that is not a date: a value of the wrong type.
inline constexpr int cutoffNotADate = 3464;

// The points between steps, after the step's writes are committed. Tests stop
// a run at each of them in turn.
enum class ArchiveStep {
    Counted,             // the reservations have been counted
    ReservationsCopied,  // a batch of reservations is in the archive
    ReservationsDeleted, // ... and has been deleted from Tour.mdb
    LinesFound,          // the range of the archived reservations' lines is known
    LinesCopied,         // a batch of detail lines is in the archive
    LinesDeleted,        // ... and has been deleted from Tour.mdb
    ReferenceCopied,     // one reference table has been copied
};

QString toString(ArchiveStep step);

struct ArchiveResult {
    qint64 countBefore = 0; // reservations in Tour.mdb before the run
    qint64 countAfter = 0;  // ... and after it
    qint64 linesMoved = 0;
    // Older than the cut-off but left in Tour.mdb: the archive already holds
    // a different record under the same number, and nothing is deleted
    // unless the archive holds it.
    qint64 reservationsKept = 0;
    qint64 linesKept = 0;

    qint64 reservationsRemoved() const { return countBefore - countAfter; }
};

class Archiver {
public:
    explicit Archiver(QDate cutoff);

    // The cut-off the window proposes: 180 days before today.
    static QDate defaultCutoff(QDate today);
    // The cut-off as the user types it, month/day/year; nullopt when the text
    // is not a date.
    static std::optional<QDate> readCutoff(const QString& text);
    // Throws cutoffNotADate when text is not a date.
    static QDate requireCutoff(const QString& text);

    QDate cutoff() const { return cutoff_; }

    // Reservation and line numbers per batch, at least; smaller batches show
    // progress more often and keep each commit short. A batch is never less
    // than a hundredth of the reservations: each commit writes back every
    // index page its rows were in, and with a batch of fixed size in a
    // growing table that became a page for nearly every row.
    void setBatchSize(qint64 keys) { batchSize_ = keys > 0 ? keys : 1; }
    qint64 batchSize() const { return batchSize_; }

    // Runs the whole archive on the program's open database. Throws DbError
    // at the step that failed; the steps before it stay done.
    ArchiveResult run();

    // Told as the run goes on: percent done (0 to 100) and what it is doing.
    std::function<void(int percent, const QString& what)> onProgress;
    // Told after each step (see ArchiveStep); a test may throw here, or end
    // the process, to check what a failure at that point leaves behind.
    std::function<void(ArchiveStep step)> afterStep;

private:
    void progress(double fraction, const QString& what);
    void refuseUnpaidOfClosedMonths();
    void stepDone(ArchiveStep step);
    // The steps of run().
    void moveReservations(const QVariant& cutoff);
    void moveLines(ArchiveResult& r);
    void moveHistory();
    void copyReferenceTables();

    QDate cutoff_;
    qint64 batchSize_ = 10000;
    qint64 batch_ = 10000; // the batch of this run (see setBatchSize)
};

} // namespace dalvoria::tools

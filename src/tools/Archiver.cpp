#include "Archiver.h"

#include "data/ClosedPeriods.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Schema.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dalvoria::tools {

using data::Database;
using data::DbError;

namespace {

// The tables moved by tour date; every other table of the schema is
// reference data, copied whole beside them so the archive's reservations
// keep their agencies, hotels, tours and the rest.
bool movedByDate(const data::TableDef& t) {
    return t.name == "Res" || t.name == "Res2";
}

std::vector<const data::TableDef*> referenceTables() {
    std::vector<const data::TableDef*> tables;
    for (const data::TableDef& t : data::Schema::instance().tables())
        if (!movedByDate(t) && t.archived)
            tables.push_back(&t);
    return tables;
}

// Shares of the progress bar: reservations, lines, reference tables.
constexpr double reservationsShare = 0.5;
constexpr double linesShare = 0.4;

qint64 scalarInt(const QString& sql, const QVariantList& params = {}) {
    const QVariant v = Database::scalar(sql, params);
    return v.isNull() ? 0 : v.toLongLong();
}

// Keeps an empty result apart from 0: min() or max() over no rows is null and comes back as
// nullopt, where scalarInt would give 0.
std::optional<qint64> scalarOptional(const QString& sql, const QVariantList& params = {}) {
    const QVariant v = Database::scalar(sql, params);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// Rounds up so that a last, partial batch counts: from 1 to 25001 by 10000 gives (25000 + 9999) /
// 10000 = 3. An empty range gives 0, but callers divide by the result only inside loops that such
// a range never enters.
qint64 batches(qint64 from, qint64 to, qint64 size) {
    return to <= from ? 0 : (to - from + size - 1) / size;
}

} // namespace

QString toString(ArchiveStep step) {
    switch (step) {
    case ArchiveStep::Counted:
        return "Counted";
    case ArchiveStep::ReservationsCopied:
        return "ReservationsCopied";
    case ArchiveStep::ReservationsDeleted:
        return "ReservationsDeleted";
    case ArchiveStep::LinesFound:
        return "LinesFound";
    case ArchiveStep::LinesCopied:
        return "LinesCopied";
    case ArchiveStep::LinesDeleted:
        return "LinesDeleted";
    case ArchiveStep::ReferenceCopied:
        return "ReferenceCopied";
    }
    return {};
}

Archiver::Archiver(QDate cutoff) : cutoff_(cutoff) {}

QDate Archiver::defaultCutoff(QDate today) {
    return today.addDays(-180);
}

std::optional<QDate> Archiver::readCutoff(const QString& text) {
    return data::parseUsDate(text.trimmed());
}

QDate Archiver::requireCutoff(const QString& text) {
    if (auto d = readCutoff(text))
        return *d;
    throw DbError(cutoffNotADate,
                  QString("The cut-off date '%1' is not a date. Please type it as "
                          "month/day/year, for example 12/31/2024. Nothing was archived.")
                      .arg(text.left(40)));
}

void Archiver::progress(double fraction, const QString& what) {
    // Rounds down to whole percent: with 1 of 3 reservation batches done, 0.5 * 1 / 3 is reported
    // as 16.
    if (onProgress)
        onProgress(std::clamp(int(std::floor(fraction * 100.0)), 0, 100), what);
}

void Archiver::stepDone(ArchiveStep step) {
    if (afterStep)
        afterStep(step);
}

// Reservations, a range of numbers at a time: into the archive first,
// then out of Tour.mdb where the archive holds them.
void Archiver::moveReservations(const QVariant& cutoff) {
    QSqlQuery range =
        Database::exec("SELECT min(rID), max(rID) FROM main.Res WHERE rTourDate < ?", {cutoff});
    if (range.next() && !range.value(0).isNull()) {
        const qint64 lo = range.value(0).toLongLong();
        const qint64 hi = range.value(1).toLongLong() + 1;
        range.finish();
        const qint64 total = batches(lo, hi, batch_);
        qint64 done = 0;
        for (qint64 a = lo; a < hi; a += batch_, ++done) {
            const qint64 b = std::min(hi, a + batch_);
            progress(reservationsShare * double(done) / double(total), "Archiving reservations");
            Database::moveToArchive("Res", "rID >= ? AND rID < ? AND rTourDate < ?", {a, b, cutoff},
                                    [this] { stepDone(ArchiveStep::ReservationsCopied); });
            stepDone(ArchiveStep::ReservationsDeleted);
        }
    }
    range.finish();
}

// Lines go with their reservation: those whose reservation is in the
// archive and no longer in Tour.mdb. These are the lines of the
// reservations this run moved, and of any that a run cut short (or an
// older version, which went by the lowest remaining number) left behind;
// a line whose reservation is in neither file stays, for check to report.
// The archived reservations' numbers bound the range, read by the keys.
void Archiver::moveLines(ArchiveResult& r) {
    const QString ofArchived =
        QString("NOT EXISTS (SELECT 1 FROM %1 kept WHERE kept.rID = r2Link) AND "
                "EXISTS (SELECT 1 FROM %2 moved WHERE moved.rID = r2Link)")
            .arg(Database::tableIn("Res", false), Database::tableIn("Res", true));
    const std::optional<qint64> first = scalarOptional("SELECT min(r2Link) FROM main.Res2");
    const std::optional<qint64> last =
        scalarOptional("SELECT max(rID) FROM " + Database::tableIn("Res", true));
    stepDone(ArchiveStep::LinesFound);
    if (!first || !last || *first > *last)
        return;
    const qint64 end = *last + 1;
    const qint64 total = batches(*first, end, batch_);
    qint64 done = 0;
    for (qint64 a = *first; a < end; a += batch_, ++done) {
        const qint64 b = std::min(end, a + batch_);
        progress(reservationsShare + linesShare * double(done) / double(total),
                 "Archiving detail lines");
        r.linesMoved +=
            Database::moveToArchive("Res2", "r2Link >= ? AND r2Link < ? AND " + ofArchived, {a, b},
                                    [this] { stepDone(ArchiveStep::LinesCopied); });
        stepDone(ArchiveStep::LinesDeleted);
    }
    r.linesKept = scalarInt("SELECT count(*) FROM main.Res2 WHERE r2Link >= ? AND r2Link < ? AND " +
                                ofArchived,
                            {*first, end});
}

// The history of the reservations that are now in the archive alone, and of
// their lines, goes with them. Their numbers lie within the archive's, so the
// rows are found through the history's indexes of keys and parents instead of
// a reading of the whole history.
void Archiver::moveHistory() {
    const std::optional<qint64> first =
        scalarOptional("SELECT min(rID) FROM " + Database::tableIn("Res", true));
    const std::optional<qint64> last =
        scalarOptional("SELECT max(rID) FROM " + Database::tableIn("Res", true));
    if (!first || !last)
        return;
    const QString archivedOnly =
        "%3 >= ? AND %3 <= ? AND EXISTS (SELECT 1 FROM %1 moved WHERE moved.rID = %3) AND NOT "
        "EXISTS (SELECT 1 FROM %2 kept WHERE kept.rID = %3)";
    const QString res = Database::tableIn("Res", true), kept = Database::tableIn("Res", false);
    Database::moveToArchive(
        "History",
        QString("(hTable = 'Res' AND %1) OR (hTable = 'Res2' AND %2)")
            .arg(archivedOnly.arg(res, kept, "hKey"), archivedOnly.arg(res, kept, "hParent")),
        {*first, *last, *first, *last});
}

void Archiver::copyReferenceTables() {
    const std::vector<const data::TableDef*> reference = referenceTables();
    for (size_t i = 0; i < reference.size(); ++i) {
        progress(reservationsShare + linesShare +
                     (1.0 - reservationsShare - linesShare) * double(i) / double(reference.size()),
                 "Copying reference tables");
        Database::appendToArchive(reference[i]->name);
        stepDone(ArchiveStep::ReferenceCopied);
    }
}

// An unpaid line of a closed month stays where its commission can still be
// paid: the whole run is refused, naming the month, before anything moves.
void Archiver::refuseUnpaidOfClosedMonths() {
    QSqlQuery q = Database::exec("SELECT DISTINCT pcMonth FROM ClosedPeriod WHERE pcReopenedWhen "
                                 "IS NULL AND pcMonth < ? ORDER BY pcMonth",
                                 {data::toStorageDate(cutoff_)});
    std::vector<QDate> months;
    while (Database::next(q))
        months.push_back(QDate::fromString(q.value(0).toString().left(10), Qt::ISODate));
    q.finish();
    for (const QDate& month : months) {
        const QDate last = std::min(month.addMonths(1).addDays(-1), cutoff_.addDays(-1));
        const qint64 unpaid = scalarInt(
            "SELECT count(*) FROM main.Res2 JOIN main.Res ON Res2.r2Link = Res.rID WHERE "
            "Res.rTourDate >= ? AND Res.rTourDate <= ? AND COALESCE(Res.rDeleted, 0) = 0 AND "
            "COALESCE(Res2.r2CommPaid, 0) = 0 AND COALESCE(Res2.r2Comm, 0) <> 0",
            {data::toStorageDate(month), data::toStorageDate(last)});
        if (unpaid > 0)
            throw DbError(data::err::PeriodClosed,
                          QString("The period %1 is closed and %2 of its detail lines before the "
                                  "cut-off have their commission unpaid: they stay in Tour.mdb "
                                  "until it is paid. Nothing was archived. Pay their commission "
                                  "first, or choose a cut-off date before %1.")
                              .arg(data::periods::monthName(month))
                              .arg(unpaid));
    }
}

ArchiveResult Archiver::run() {
    if (!cutoff_.isValid())
        throw DbError(cutoffNotADate, "The cut-off date is not a date. Nothing was archived.");
    const QVariant cutoff = data::toStorageDate(cutoff_);
    ArchiveResult r;

    progress(0, "Checking the archive file");
    Database::checkArchive();
    refuseUnpaidOfClosedMonths();
    const Database::LargeCache cache;

    r.countBefore = scalarInt("SELECT count(*) FROM main.Res");
    batch_ = std::max(batchSize_, r.countBefore / 100);
    stepDone(ArchiveStep::Counted);
    moveReservations(cutoff);
    r.countAfter = scalarInt("SELECT count(*) FROM main.Res");
    r.reservationsKept = scalarInt("SELECT count(*) FROM main.Res WHERE rTourDate < ?", {cutoff});
    moveLines(r);
    moveHistory();
    copyReferenceTables();
    progress(1.0, "Done");
    return r;
}

} // namespace dalvoria::tools

#pragma once

// Records written and read through the data layer for the tests of every
// folder: a builder for each table, a stored field, a row count, and a
// file's digest to prove it was left untouched. Builders return the new
// record's counter; fields left out keep the table's defaults.

#include "QtPrinters.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace dalvoria::data {
class DbError;
} // namespace dalvoria::data

namespace dalvoria::test {

// Adds a record to table through a cursor with the given fields; returns its
// counter (0 for a table without one).
qint64 givenRecord(const QString& table, const QVariantMap& fields);

// Reference records by name; more holds any other fields.
qint64 givenCategory(const QString& name);
qint64 givenHotel(const QString& name, const QString& phone = {});
qint64 givenAgency(const QString& name, const QVariantMap& more = {});
qint64 givenAgent(qint64 agency, const QString& name);
qint64 givenEmployee(const QString& name, const QVariantMap& more = {});
qint64 givenPickup(const QString& name);
qint64 givenPayment(const QString& name);
qint64 givenSource(const QString& name);
qint64 givenTour(const QString& name, const QVariantMap& more = {});
// A special of tour; price may be text, a number or a Money (none when invalid).
qint64 givenSpecial(qint64 tour, const QString& name, const QVariant& price = {},
                    const QVariantMap& more = {});
qint64 givenGroup(const QString& name, const QVariantMap& more = {});

// A reservation with the given fields; a new agency "Booking Agency", entry
// date 2024-03-01 and tour date 2024-03-05 unless given.
qint64 givenReservation(const QVariantMap& fields = {});
// A reservation for tourDate entered a week before, of agency (a new one when 0).
qint64 givenReservation(QDate tourDate, const QVariantMap& fields = {}, qint64 agency = 0);
// A detail line of reservation, of 2 people unless given.
qint64 givenLine(qint64 reservation, const QVariantMap& fields = {});

// The accounts' ledger fixture: seven reservations of agencies 1-3 (made by
// the caller) over January to March 2027 (an additional charge, a cancelled
// one) and nine lines (percentages, flat, none, half cents, collect
// amounts, two paid), stored as written, keys 1-7 and 1-9.
void givenLedgerLines();

// The value of field in the record of table whose keyField is key; invalid
// when there is no such record or the field is null.
QVariant stored(const QString& table, const QString& keyField, const QVariant& key,
                const QString& field);
// The same, by the table's key column.
QVariant stored(const QString& table, const QString& field, qint64 key);
// The rows of table (that meet condition, with its ? bound to params).
qint64 countOf(const QString& table, const QString& condition = {},
               const QVariantList& params = {});

// The fault fn throws, a DbError numbered 0 when it throws none.
data::DbError errorOf(const std::function<void()>& fn);
// Only its number (0: none), and its description into message when given.
int errorNumberOf(const std::function<void()>& fn, QString* message = nullptr);

// Writes bytes as the whole of the file at path; false when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes = {});

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray digestOf(const QString& path);

// The permission bits of path (links not followed) in octal, "600"; empty
// when it does not exist.
QString modeOf(const QString& path);

// The process's umask set to mask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned old_;
};

} // namespace dalvoria::test

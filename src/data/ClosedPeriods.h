#pragma once

// Months closed to change. While a month is closed, no change that would
// alter what it bills an agency, the commission it owes or what the guides
// collected is stored: a line's pax, price, total, commission or collected
// amount, its reservation, a reservation's tour date into or out of the
// month, its agency, its additional charge, a cancellation or a deletion.
// RowWriter asks here inside the change's own transaction, so every save,
// line delete and command is judged alike; on a server every write of a
// reservation or line shares a lock that closing a month takes alone, so a
// month is never closed while a change to it is on its way (nor changed
// while it is being closed).

#include "Connection.h"
#include "DbError.h"
#include "Schema.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <set>
#include <utility>
#include <vector>

namespace dalvoria::data::periods {

using FieldValues = std::vector<std::pair<QString, QVariant>>;

constexpr char table[] = "ClosedPeriod";
constexpr char sumsTable[] = "ClosedPeriodSum";
// The agencies' sums of ended months, kept for the balances (version 7).
constexpr char keptTable[] = "MonthSum";

// "March 2026": how a message names a month.
QString monthName(const QDate& month);
// The first day of date's month.
QDate monthOf(const QDate& date);

// The refusal of a change to a closed month, naming it and the way out.
DbError refusal(const QDate& month);

// The server's advisory lock of closing: any number of changes share it,
// closing and reopening take it alone.
constexpr qint64 closingLockKey = 0x44616c7643;

// The months closed now (first days), read on conn in its transaction after
// taking the shared lock on a server; empty on a database without them.
std::set<QDate> closedMonths(Connection& conn);
// On a server, the lock that closing and reopening take alone, for the rest
// of conn's transaction (nothing on a file, whose writers take turns).
void lockForClosing(Connection& conn);

// The stored values of names in t's row of key, in that order; empty when
// there is no such row. RowWriter reads a row's values before a write with
// it too.
FieldValues readRow(Connection& conn, const TableDef& t, const QVariant& key,
                    const QStringList& names);

// Throw refusal(...) when the write would alter a closed month; else the
// months with kept sums that it alters. Called by RowWriter before the row
// is written, in the write's transaction; every write of a reservation or
// line passes here, so this is the one place that knows which months a
// write changes.
std::vector<QDate> checkInsert(Connection& conn, const TableDef& t, const FieldValues& after);
std::vector<QDate> checkUpdate(Connection& conn, const TableDef& t, const QVariant& key,
                               const FieldValues& sets);
std::vector<QDate> checkDelete(Connection& conn, const TableDef& t, const QVariant& key);
// Drops the kept sums of months: called after the row is written, so that
// a balance made in between (a write outside a transaction) is dropped too.
void dropKept(Connection& conn, const std::vector<QDate>& months);

} // namespace dalvoria::data::periods

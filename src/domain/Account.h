#pragma once

// An agency's account: what it owes the office, one rule for every figure.
//
// The account is a list of dated entries, each already in whole cents:
// - billed: each line's total on its tour date, and the reservation's
//   additional charge on the same date, each with the company's tax added
//   unless the agency's aBilltax says not to use tax on its billing;
// - commission owed (minus): each line's stored commission;
// - collected (minus): what the guide collected on the line (r2AmtCollect);
// - received (minus): payments received from the agency, on their date;
// - commission paid (plus): each line marked paid, its commission on its
//   date paid (its tour date when none is stored);
// - adjustments: debits plus, credits minus, on their date.
// Every amount, and the tax of each amount, is rounded to the cent on its
// own, half away from zero (Money::roundedToCents, as the reports print a
// line), and only then added, so totals foot to the cent. The balance as of
// a date is the sum of the entries dated on or before it; a statement's
// opening balance is the balance the day before it starts, so it is the
// previous statement's closing balance, and the agencies' balances add up
// to the whole ledger. Cancelled reservations are left out.

#include "data/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dalvoria::domain::account {

using data::Money;

// The company's tax rate (Company.cTaxrate, in per cent) and whether this
// agency's billing carries it.
struct TaxTerms {
    double percent = 0;
    bool taxed = true; // false when the agency's aBilltax is set
};

// The one rounding rule: to the cent, half away from zero.
Money cents(Money amount);
// The tax on an amount billed, rounded by that rule (0 when not taxed).
Money taxOn(Money amount, const TaxTerms& tax);
// An amount billed: the amount and its tax, each rounded.
Money billed(Money amount, const TaxTerms& tax);

enum class EntryKind {
    Billed,
    Charge,
    Commission,
    Collected,
    Received,
    CommissionPaid,
    Adjustment
};

struct Entry {
    QDate date;
    EntryKind kind;
    Money amount; // signed as it counts in the balance
    qint64 agency = 0;
    qint64 reservation = 0; // 0 for payments and adjustments
    qint64 line = 0;        // the Res2 line; 0 for charges, payments, adjustments
    qint64 source = 0;      // the payment's or adjustment's row
    QDate tourDate;         // the reservation's, for the ageing
};

// The stored facts of one line as the rule reads them.
struct LineFacts {
    qint64 agency = 0;
    qint64 reservation = 0;
    qint64 line = 0;
    QDate tourDate;
    Money total;
    Money commission;
    Money collected;
    bool commissionPaid = false;
    QDate datePaid;
};

// The entries of one line: billed, commission, collected and (when marked
// paid) the commission paid. Zero amounts give no entry.
std::vector<Entry> lineEntries(const LineFacts& line, const TaxTerms& tax);

// The sum of the entries dated on or before asOf (every entry when null).
Money balance(const std::vector<Entry>& entries, const QDate& asOf = {});

// An ageing of the open amount by tour date: reservation amounts (billed less
// commission and collected, plus commission paid) as of asOf, with what was
// received and adjusted applied to the oldest first; a credit left over
// stays in current.
struct Ageing {
    Money current, days30, days60, days90;
    Money total() const { return current + days30 + days60 + days90; }
};
Ageing ageing(const std::vector<Entry>& entries, const QDate& asOf);

// A refusal the clerk is told about; nothing was stored.
class AccountError : public std::runtime_error {
public:
    explicit AccountError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// --- the stored account (the open database) ---

// The ledger's entries: one agency's (or every agency's when agency is
// empty), dated on or before upTo (every date when null).
std::vector<Entry> ledger(std::optional<qint64> agency, const QDate& upTo = {});
// Days from..to, both included; a null end is open.
struct DateRange {
    QDate from, to;
};
// The entries dated within any of ranges (which must not overlap), read
// from Tour.mdb and from the archive's rows that Tour.mdb no longer holds,
// so that archiving changes no balance.
std::vector<Entry> entriesIn(std::optional<qint64> agency, const std::vector<DateRange>& ranges);
// Every agency's balance as of asOf, by agency: the closed months that end
// by then as they were kept at their closing, the other days from the
// entries (ledger() and the rule: the same figure to the cent while the
// company's tax rate and the agencies' aBilltax stay as they were closed).
std::vector<std::pair<qint64, Money>> balances(const QDate& asOf);
// The same from the whole ledger.
std::vector<std::pair<qint64, Money>> balancesByRule(const QDate& asOf);

// --- closed periods ---

// A month closed to change (see data/ClosedPeriods.h): who closed it and
// when; when reopened, who, when and why.
struct Period {
    qint64 id = 0;
    QDate month; // its first day
    QString closedWho;
    QDateTime closedWhen; // UTC
    QString reopenedWho;
    QDateTime reopenedWhen; // invalid while closed
    QString reason;
    bool closed() const { return !reopenedWhen.isValid(); }
};
// Every closing, newest first.
std::vector<Period> periods();
// Closes month (any day of it) for every agency, keeping each agency's sum
// of the month's entries; by a supervisor, a month that has ended by today
// and is not closed. Returns the period's row.
qint64 closePeriod(const QDate& month, qint64 employee, const QDate& today = QDate::currentDate());
// Reopens a closed month, with the supervisor's reason.
void reopenPeriod(const QDate& month, qint64 employee, const QString& reason);
// Throws the closed period's refusal when date lies in a closed month.
void requireOpen(const QDate& date);

// One agency's statement for the days from..to: its address block, the
// opening balance (as of the day before from), every entry of the period in
// date order with the reservation's voucher and guest (or the payment's
// reference, the adjustment's reason), the closing balance and the ageing
// as of to.
struct StatementLine {
    Entry entry;
    QString voucher;
    QString guest; // or the reference or reason of a payment or adjustment
};
struct Statement {
    qint64 agency = 0;
    QString name;
    QStringList address; // address, second line, phone: the ones given
    QDate from, to;
    Money opening, closing;
    std::vector<StatementLine> lines;
    Ageing ageing;
};
Statement statement(qint64 agency, const QDate& from, const QDate& to);
// The statements of the agencies given, in that order, from one reading of
// the whole ledger: what statement() gives each, at the cost of one pass
// instead of one per agency.
std::vector<Statement> statements(const QList<qint64>& agencies, const QDate& from,
                                  const QDate& to);
// Every agency's number, by name.
QList<qint64> agencies();
// "Billed", "Commission" ... as a statement shows the kind of an entry.
QString kindText(EntryKind kind);

// The open commission (lines not marked paid, of reservations not
// cancelled), each line rounded by the rule: one agency's, or every one's.
Money openCommission(std::optional<qint64> agency);

// A payment received from the agency; returns its row.
qint64 recordPayment(qint64 agency, const QDate& date, Money amount, std::optional<qint64> method,
                     const QString& reference, const QString& note, qint64 employee);
// A debit (positive) or credit (negative) with its reason; returns its row.
qint64 recordAdjustment(qint64 agency, const QDate& date, Money amount, const QString& reason,
                        qint64 employee);

// One commission payment covering the given lines of the agency: in one
// transaction, a CommissionPayment of the lines' commissions (in cents) and
// each line marked paid with the date and check number, as the single-line
// editor stores them. Refused with nothing stored when a line is not the
// agency's, is cancelled, or is already marked paid (by another clerk
// meanwhile, say). Returns the payment's row.
struct CommissionPaid {
    qint64 payment = 0;
    Money amount;
};
CommissionPaid payCommission(qint64 agency, const QList<qint64>& lines, const QDate& date,
                             const QString& checknum, qint64 employee);

} // namespace dalvoria::domain::account

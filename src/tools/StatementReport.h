#pragma once

// An agency's account statement printed through the report engine: the
// same figures as the Agency Accounts window and the statement command's
// CSV, each from the account's one rule (domain/Account.h), laid out as a
// report (preview, print, PDF). And the batch run that files every
// agency's statement for a period into one PDF and a folder of one PDF per
// agency.

#include "domain/Account.h"
#include "reports/engine/RenderedReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace dalvoria::tools::statements {

// The statement as the CSV and XLSX files hold it: per agency its opening
// balance, every entry in date order, the closing balance and the four parts
// of the ageing, each a row.
QStringList sheetCaptions();
void addSheetRows(const domain::account::Statement& st,
                  std::vector<std::vector<reports::XlsValue>>& rows);

// The printed statement, laid out and cut into pages: the agency's address
// block in the page header, the opening balance, each reservation line
// (tour date, voucher, guest, billed, commission, collected) and each
// payment and adjustment in date order with the balance after it, the
// period's totals, the closing balance and the ageing. Amounts are signed
// as they count in the balance, so each row's balance is the one above it
// plus the row's amounts.
std::shared_ptr<reports::RenderedReport> report(const domain::account::Statement& st,
                                                const QDate& printDate = QDate::currentDate());

// The statement as a PDF file, written whole or not at all. Throws
// reports::ReportError (20530, 3026).
void writePdf(const domain::account::Statement& st, const QString& path,
              const QString& dataDirectory = {}, const QDate& printDate = QDate::currentDate());

// Nothing in the period and a zero balance: a batch leaves it out.
bool isEmpty(const domain::account::Statement& st);

// "12-Island-Tours.pdf": the agency's number and its name with every
// character but letters, digits, '.', '_' and '-' made '-', at most 60 long.
QString fileName(qint64 agency, const QString& name);

struct BatchRequest {
    QDate from, to;
    QList<qint64> agencies; // empty: every agency, by name
    QString pdf;            // the one PDF of every statement; empty: none
    QString folder;         // the folder of one PDF per agency; empty: none
    QString dataDirectory;  // its database files are never written over
    QDate printDate = QDate::currentDate();
    // Told 0 of 1 before the statements are read, then 1 of the steps once
    // the N to print are: one step more after each agency's file, then
    // after each agency's pages of the one PDF; returning false cancels.
    std::function<bool(int done, int total)> progress;
};

struct BatchResult {
    int statements = 0; // printed (in the one PDF, and each in the folder)
    int skipped = 0;    // nothing in the period and a zero balance
    QStringList files;  // every file written whole, the one PDF last
    bool cancelled = false;
};

// Reads every statement (in one pass over the ledger), lays them all out
// alike (one set of columns for every page of the one PDF), writes each
// agency's file, then the one PDF. Cancelled, it leaves the agency files
// already written (each whole) and nothing of the one PDF. Throws
// reports::ReportError when a file cannot be written (the files written
// before it stay, each whole) and domain::account::AccountError or
// data::DbError when reading fails.
BatchResult writeBatch(const BatchRequest& request);

// What a batch did, in a sentence or two for the clerk: how many statements
// were written where, how many agencies were skipped, and after a Cancel
// which files are there.
QString describe(const BatchRequest& request, const BatchResult& result);

} // namespace dalvoria::tools::statements

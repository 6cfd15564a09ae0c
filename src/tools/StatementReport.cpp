/*
 * Turns an account statement into printable report lines, sheet rows and PDF files. The printed
 * form runs through rows(), which joins a reservation line's entries into one row, and build(),
 * which adds the running balance, totals and ageing; the sheet form keeps one row per entry
 * instead. Built reports must go through ReportDocument::layOut before they are written: report()
 * does that for a single statement, while writeBatch() builds every statement first and lays them
 * out together. The closing and ageing figures are taken from the statement as given and not
 * worked out again here.
 */
#include "StatementReport.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/SheetExport.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

namespace dalvoria::tools::statements {

namespace acc = domain::account;
using data::Money;
using reports::ReportLine;

namespace {

// Wraps fixed text as a template of one literal part, the form in which the definition takes its
// title and headings.
reports::Template literal(const QString& text) {
    return {reports::TemplatePart{reports::TemplatePart::Literal, text, {}}};
}

reports::ColumnDef column(const QString& caption, reports::ColumnFormat format, int width,
                          bool total = false) {
    reports::ColumnDef c;
    c.caption = caption;
    c.format = format;
    c.width = width;
    c.total = total ? reports::TotalKind::Sum : reports::TotalKind::None;
    return c;
}

// The columns' order, as the rows are filled.
enum Col { Date, Voucher, Note, Billed, Commission, Collected, Payments, Balance, Columns };

// The page header reads from top to bottom in the order the headings are pushed: agency name and
// number, the address lines, then the period. An agency without address lines simply has a shorter
// header.
reports::ReportDefinition definition(const acc::Statement& st) {
    using F = reports::ColumnFormat;
    reports::ReportDefinition d;
    d.fileName = "statement";
    d.title = literal("Agency Statement");
    d.headings.push_back(literal(QString("%1 (agency %2)").arg(st.name).arg(st.agency)));
    for (const QString& line : st.address)
        d.headings.push_back(literal(line));
    d.headings.push_back(literal(
        QString("From %1 To %2").arg(data::toShortDate(st.from), data::toShortDate(st.to))));
    // These must stay in the order of Col, because build() fills the cells by Col index and
    // nothing checks a caption against its cell.
    d.columns = {column("Date", F::Date, 10),
                 column("Voucher", F::Code, 10),
                 column("Guest or note", F::Text, 26),
                 column("Billed", F::Currency, 10, true),
                 column("Commission", F::Currency, 10, true),
                 column("Collected", F::Currency, 10, true),
                 column("Payments", F::Currency, 10, true),
                 column("Balance", F::Currency, 10, true)};
    return d;
}

// Takes the first row by rowid, keyed by column name. With no row in Company the map stays empty.
QMap<QString, QString> company() {
    QMap<QString, QString> out;
    QSqlQuery q = data::Database::exec(
        "SELECT cName, cA1, cA2, cA3, cPhone, cFax FROM Company ORDER BY rowid LIMIT 1");
    if (data::Database::next(q)) {
        // Same order as the columns of the SELECT, since each value is fetched by its position.
        const char* names[] = {"cName", "cA1", "cA2", "cA3", "cPhone", "cFax"};
        for (int i = 0; i < 6; ++i)
            out[names[i]] = q.value(i).toString();
    }
    return out;
}

// One printed row and what it adds to the balance.
struct Row {
    QDate date;
    QString voucher, note;
    // Index c is printed in column Billed + c, so this order and the four columns from Billed to
    // Payments in Col must change together.
    Money amount[4]; // billed, commission, collected, payments
    // Tells an amount of zero, which is printed, from one that does not apply to the row, whose
    // cell stays empty.
    bool shown[4] = {false, false, false, false};
};

// The note of an entry that has a row to itself. Kinds without a wording of their own fall through
// to the guest's name alone.
QString kindNote(const acc::StatementLine& l) {
    switch (l.entry.kind) {
    case acc::EntryKind::Charge:
        return "Additional charge, " + l.guest;
    case acc::EntryKind::CommissionPaid: {
        // Paid in this period for a tour perhaps of an earlier one: which.
        QString note = "Commission paid";
        if (!l.guest.isEmpty())
            note += ", " + l.guest;
        // The tour date is added only when it differs from the entry's own date, so a commission
        // paid on the day of the tour does not show the same date twice.
        if (l.entry.tourDate.isValid() && l.entry.tourDate != l.entry.date)
            note += ", tour of " + data::toShortDate(l.entry.tourDate);
        return note;
    }
    case acc::EntryKind::Received:
    case acc::EntryKind::Adjustment:
        return l.guest.isEmpty() ? acc::kindText(l.entry.kind)
                                 : acc::kindText(l.entry.kind) + ", " + l.guest;
    default:
        return l.guest;
    }
}

// The statement's entries as printed rows: a reservation line's billed,
// commission and collected entries (one date, one line) on one row, every
// other entry on a row of its own, in the statement's date order.
std::vector<Row> rows(const acc::Statement& st) {
    std::vector<Row> out;
    // Points into st.lines, which does not change during the loop. Null means the last row takes
    // no further entries.
    const acc::Entry* lineOf = nullptr; // the line the last row prints
    for (const acc::StatementLine& l : st.lines) {
        const acc::Entry& e = l.entry;
        const bool lineEntry = e.line != 0 && (e.kind == acc::EntryKind::Billed ||
                                               e.kind == acc::EntryKind::Commission ||
                                               e.kind == acc::EntryKind::Collected);
        if (!(lineEntry && lineOf && lineOf->line == e.line && lineOf->date == e.date)) {
            Row r;
            r.date = e.date;
            r.voucher = l.voucher;
            r.note = lineEntry ? l.guest : kindNote(l);
            // A reservation line shows all three amounts even if one of its entries is absent, so
            // that the missing one prints as zero and not as a gap.
            if (lineEntry)
                r.shown[0] = r.shown[1] = r.shown[2] = true;
            out.push_back(r);
            lineOf = lineEntry ? &e : nullptr;
        }
        // Taken after the push_back above, which may move the vector's rows and would leave an
        // earlier reference dangling.
        Row& r = out.back();
        // Payments is the column for what the switch does not name: money received, commission
        // paid and adjustments.
        int c = 3;
        switch (e.kind) {
        case acc::EntryKind::Billed:
        case acc::EntryKind::Charge:
            c = 0;
            break;
        case acc::EntryKind::Commission:
            c = 1;
            break;
        case acc::EntryKind::Collected:
            c = 2;
            break;
        default:
            break;
        }
        // Added and not assigned, so two entries of the same kind on one joined row are summed.
        r.amount[c] += e.amount;
        r.shown[c] = true;
    }
    return out;
}

// The company fields are passed in so that a batch reads them once for all its statements. The
// result is not laid out yet; that is left to the caller.
std::shared_ptr<reports::RenderedReport> build(const acc::Statement& st,
                                               const QMap<QString, QString>& companyFields,
                                               const QDate& printDate, bool exportable = true) {
    auto r = std::make_shared<reports::RenderedReport>();
    r->definition = definition(st);
    r->company = companyFields;
    r->printDate = printDate;
    auto line = [&](const QDate& date, const QString& voucher, const QString& note) {
        ReportLine l;
        l.kind = ReportLine::Detail;
        l.cells = QStringList(Columns);
        l.cells[Date] = data::toShortDate(date);
        l.cells[Voucher] = voucher;
        l.cells[Note] = note;
        return l;
    };
    // Dated the day before the period: a statement from 3/1/2025 opens with 2/28/2025.
    ReportLine opening = line(st.from.addDays(-1), {}, "Opening balance");
    opening.cells[Balance] = st.opening.toString();
    r->lines.push_back(opening);
    Money balance = st.opening;
    Money totals[4];
    for (const Row& row : rows(st)) {
        ReportLine l = line(row.date, row.voucher, row.note);
        for (int c = 0; c < 4; ++c) {
            if (!row.shown[c])
                continue;
            l.cells[Billed + c] = row.amount[c].toString();
            // Amounts carry their sign, so adding is enough: a balance of 50.00 with a row of
            // 100.00 billed, -10.00 commission and -50.00 collected becomes 90.00.
            balance += row.amount[c];
            totals[c] += row.amount[c];
        }
        l.cells[Balance] = balance.toString();
        r->lines.push_back(l);
    }
    ReportLine footer;
    footer.kind = ReportLine::ReportFooter;
    footer.label = "Totals for the period";
    footer.cells = QStringList(Columns);
    for (int c = 0; c < 4; ++c)
        footer.cells[Billed + c] = totals[c].toString();
    // A balance is not a sum of the column above it, so the totals row shows the statement's
    // closing balance here.
    footer.cells[Balance] = st.closing.toString();
    r->lines.push_back(footer);
    // The closing balance and the ageing as footers: the paginator keeps
    // them on the page of the last row and the totals.
    auto footerLine = [&](const QString& label, Money amount) {
        ReportLine l;
        l.kind = ReportLine::GroupFooter;
        l.label = label;
        l.cells = QStringList(Columns);
        l.cells[Balance] = amount.toString();
        r->lines.push_back(l);
    };
    footerLine("Closing balance on " + data::toShortDate(st.to), st.closing);
    r->lines.push_back(ReportLine{ReportLine::Blank, 0, {}, {}, false, 1});
    footerLine("Open by tour date on " + data::toShortDate(st.to) + ":", Money());
    // The line just added is only a heading for the four below it. Its zero has to be cleared at
    // once, while it is still the last line.
    r->lines.back().cells[Balance].clear();
    footerLine("Open, current", st.ageing.current);
    footerLine("Open, 30 days", st.ageing.days30);
    footerLine("Open, 60 days", st.ageing.days60);
    footerLine("Open, 90+ days", st.ageing.days90);
    // Counts entries, not printed rows: a reservation line with three entries on one row counts as
    // three.
    r->recordCount = int(st.lines.size());
    // The preview's Export writes what the statement command's CSV holds; a
    // batch's files have no use for it.
    if (exportable) {
        r->xlsCaptions = sheetCaptions();
        addSheetRows(st, r->xlsRows);
        // The widths are measured from the captions and rows, so both must be filled in before
        // this call.
        r->xlsWidths = reports::contentWidths({r->title(), r->xlsCaptions, &r->xlsRows});
    }
    return r;
}

QString shown(const QString& path) {
    return "'" + QDir::toNativeSeparators(path) + "'";
}

} // namespace

// Nine captions in the order in which addSheetRows() fills its cells; a column added to one must
// be added to the other.
QStringList sheetCaptions() {
    return {"Agency", "Agency name", "Date",          "Entry", "Reservation",
            "Line",   "Voucher",     "Guest or note", "Amount"};
}

// Appends without clearing, so a caller can collect several agencies in one sheet; the agency's
// number and name are repeated on each row to tell them apart.
void addSheetRows(const acc::Statement& st, std::vector<std::vector<reports::XlsValue>>& rows) {
    using reports::sheetValue;
    // A reservation or line number of 0 means there is none and gives an empty cell, not a 0.
    auto row = [&](const QDate& date, const QString& entry, qint64 reservation, qint64 line,
                   const QString& voucher, const QString& note, Money amount) {
        rows.push_back({sheetValue(st.agency), sheetValue(st.name), sheetValue(date),
                        sheetValue(entry),
                        reservation ? sheetValue(reservation) : reports::XlsValue{},
                        line ? sheetValue(line) : reports::XlsValue{}, sheetValue(voucher),
                        sheetValue(note), sheetValue(QVariant::fromValue(amount))});
    };
    // The opening row has no guest, so its note column carries the agency's address.
    row(st.from.addDays(-1), "Opening balance", 0, 0, {}, st.address.join(", "), st.opening);
    for (const acc::StatementLine& l : st.lines)
        row(l.entry.date, acc::kindText(l.entry.kind), l.entry.reservation, l.entry.line, l.voucher,
            l.guest, l.entry.amount);
    row(st.to, "Closing balance", 0, 0, {}, {}, st.closing);
    row(st.to, "Open, current", 0, 0, {}, {}, st.ageing.current);
    row(st.to, "Open, 30 days", 0, 0, {}, {}, st.ageing.days30);
    row(st.to, "Open, 60 days", 0, 0, {}, {}, st.ageing.days60);
    row(st.to, "Open, 90+ days", 0, 0, {}, {}, st.ageing.days90);
}

std::shared_ptr<reports::RenderedReport> report(const acc::Statement& st, const QDate& printDate) {
    auto r = build(st, company(), printDate);
    reports::ReportDocument::layOut({r.get()});
    return r;
}

void writePdf(const acc::Statement& st, const QString& path, const QString& dataDirectory,
              const QDate& printDate) {
    const auto r = report(st, printDate);
    reports::writeOutputFile(
        path, [&](QIODevice& device) { reports::ReportDocument::writePdf(*r, device); },
        dataDirectory);
}

// Both balances are tested besides the entries: an agency that owes 50.00 and had no entry in the
// period still gets its statement.
bool isEmpty(const acc::Statement& st) {
    return st.lines.empty() && st.opening == Money() && st.closing == Money();
}

QString fileName(qint64 agency, const QString& name) {
    QString safe;
    for (const QChar ch : name.simplified()) {
        const bool keep = ch.isLetterOrNumber() || ch == u'.' || ch == u'_' || ch == u'-';
        if (keep)
            safe += ch;
        else if (!safe.endsWith(u'-'))
            safe += u'-';
    }
    // No leading or trailing dashes or dots: "Bob's Tours." is "Bob-s-Tours".
    while (!safe.isEmpty() && (safe.front() == u'-' || safe.front() == u'.'))
        safe.remove(0, 1);
    // Cut before the end is trimmed, so a dash or dot that the cut leaves last is removed too. The
    // limit is for the name alone; the number and the extension come on top.
    safe.truncate(60);
    while (!safe.isEmpty() && (safe.back() == u'-' || safe.back() == u'.'))
        safe.chop(1);
    // A name with nothing left to keep gives just the number, as in "12.pdf". The number also
    // keeps agencies of the same name from sharing a file.
    return QString::number(agency) + (safe.isEmpty() ? QString() : "-" + safe) + ".pdf";
}

BatchResult writeBatch(const BatchRequest& req) {
    BatchResult result;
    const QList<qint64> which = req.agencies.isEmpty() ? acc::agencies() : req.agencies;
    const QMap<QString, QString> companyFields = company();
    if (req.progress && !req.progress(0, 1)) {
        result.cancelled = true;
        return result;
    }
    // Filled in step with names: names[k] is the file name of printed[k].
    std::vector<std::shared_ptr<reports::RenderedReport>> printed;
    std::vector<QString> names;
    for (const acc::Statement& st : acc::statements(which, req.from, req.to)) {
        if (isEmpty(st)) {
            ++result.skipped;
            continue;
        }
        printed.push_back(build(st, companyFields, req.printDate, false));
        names.push_back(fileName(st.agency, st.name));
    }
    const int m = int(printed.size());
    // One step for the reading, then one per statement for each kind of output asked for: 3
    // statements with both a folder and the one PDF make 1 + 3 + 3 = 7.
    const int total = 1 + (req.folder.isEmpty() ? 0 : m) + (req.pdf.isEmpty() ? 0 : m);
    if (req.progress && !req.progress(1, total)) {
        result.cancelled = true;
        return result;
    }
    result.statements = m;
    if (printed.empty())
        return result;

    // One layout for all: the one PDF's pages share its paper and columns,
    // and each agency's file looks as its pages there do.
    std::vector<reports::RenderedReport*> laid;
    for (const auto& r : printed)
        laid.push_back(r.get());
    reports::ReportDocument::layOut(laid);

    // The reading step has already been reported, so the first agency file is step 2.
    int done = 1;
    if (!req.folder.isEmpty())
        for (int k = 0; k < m; ++k) {
            const reports::RenderedReport& r = *printed[size_t(k)];
            const QString path = QDir(req.folder).filePath(names[size_t(k)]);
            reports::writeOutputFile(
                path, [&](QIODevice& device) { reports::ReportDocument::writePdf(r, device); },
                req.dataDirectory);
            // Listed before the progress call, so a cancel at that point still reports the file
            // just written.
            result.files << path;
            if (req.progress && !req.progress(++done, total)) {
                result.cancelled = true;
                return result;
            }
        }
    if (req.pdf.isEmpty())
        return result;
    const std::vector<const reports::RenderedReport*> pages(laid.begin(), laid.end());
    try {
        reports::writeOutputFile(
            req.pdf,
            [&](QIODevice& device) {
                // After the folder's files done stands at 4 in the example of 3 statements, and
                // the count goes on from there towards 7. Without a folder it is still 1.
                reports::ReportDocument::writePdf(
                    pages, device, "Agency Statements",
                    [&](int k, int) { return !req.progress || req.progress(done + k, total); });
            },
            req.dataDirectory);
    } catch (const reports::ReportError& e) {
        // A cancel inside the PDF writer arrives as an exception. Only that number becomes a
        // normal result; other errors go on to the caller unchanged.
        if (e.number() != reports::rerr::Cancelled)
            throw;
        result.cancelled = true;
        return result;
    }
    result.files << req.pdf;
    return result;
}

QString describe(const BatchRequest& req, const BatchResult& result) {
    const QString skipped =
        result.skipped == 1
            ? QString("1 agency with nothing in the period and a zero balance was skipped.")
            : QString("%1 agencies with nothing in the period and a zero balance were skipped.")
                  .arg(result.skipped);
    // Tested before the count of statements, which is also 0 when the run was cancelled during the
    // reading; that must not be told as nothing to print.
    if (result.cancelled) {
        QString text = "Cancelled.";
        if (!req.folder.isEmpty())
            text += result.files.isEmpty()
                        ? QString(" No agency's file was written to %1.").arg(shown(req.folder))
                        : QString(" %1 of the %2 agency files were written, each whole, to %3.")
                              .arg(result.files.size())
                              .arg(result.statements)
                              .arg(shown(req.folder));
        if (!req.pdf.isEmpty())
            text += QString(" %1 was not written.").arg(shown(req.pdf));
        return text;
    }
    if (result.statements == 0)
        return "No statement to print: " + skipped;
    QString where;
    if (!req.pdf.isEmpty())
        where = shown(req.pdf);
    if (!req.folder.isEmpty())
        where +=
            QString(where.isEmpty() ? "" : " and ") + "one file per agency in " + shown(req.folder);
    // The last two texts are filled in by a single arg call, so a percent sign and digit in a path
    // is not taken for a place to fill.
    return QString("%1 written to %2. %3")
        .arg(result.statements == 1 ? QString("1 statement")
                                    : QString("%1 statements").arg(result.statements))
        .arg(where, skipped);
}

} // namespace dalvoria::tools::statements

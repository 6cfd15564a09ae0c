/*
 * Shows one agency's account for a period, records payments and adjustments against it, and turns
 * the statement into a preview, a print or a batch of PDFs. The constructor builds the widgets,
 * fills the lists from the database, connects the buttons and ends with a first showStatement().
 * Screen, preview and print each read the statement afresh from the agency and dates then in the
 * boxes, so no statement is kept between them. The two recording methods write through
 * domain::account and then call showStatement(), so the grid follows the database. Errors from the
 * account rules and the database end as messages in the method that met them.
 */
#include "fAccounts.h"

#include "StatementReport.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "domain/Account.h"
#include "domain/Values.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportPresenter.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace acc = domain::account;

namespace {

constexpr int helpTopic = 31;

// Expects the key in column 0, which becomes the item's data, and the text in column 1. Entries
// are appended, so one added beforehand stays first. A DbError is left to the caller.
void fill(QComboBox* box, const QString& sql) {
    QSqlQuery q = data::Database::exec(sql);
    while (data::Database::next(q))
        box->addItem(q.value(1).toString(), q.value(0));
}

// The program's own date box: typed digits land where the clerk expects them
// (a spin-section date editor turned "12012026" into 11/2/2027).
ui::MaskedDateEdit* dateBox(const QDate& d, const char* name, const QString& accessible,
                            QWidget* parent) {
    auto* box = ui::named(new ui::MaskedDateEdit(parent), name);
    box->showDate(d);
    box->setAccessibleName(accessible);
    return box;
}

// A box's date, or nullopt after telling the clerk and putting the focus in it.
std::optional<QDate> typedDate(ui::MaskedDateEdit* box) {
    if (const auto d = box->date())
        return d;
    ui::Messages::information("Please enter a valid date, using the following format: 6/15/99 ");
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

} // namespace

// The order matters: the lists are filled before the signals are connected. Adding the first
// agency makes it the current entry, and with the signal already connected that would run
// showStatement() on a half-built window. The call at the end shows the first agency once
// everything is in place.
fAccounts::fAccounts(QWidget* parent) : ui::Window(parent) {
    setObjectName("fAccounts");
    setWindowTitle("Agency Accounts");
    setF1Topic(helpTopic);

    // Read once, so the four date boxes agree even if midnight passes while the window opens. On
    // 15 March the period runs from 1 March to 15 March, and the payment and adjustment dates
    // start at 15 March.
    const QDate today = QDate::currentDate();
    cAgency = ui::named(new QComboBox(this), "cAgency");
    cAgency->setAccessibleName("Agency");
    tFrom = dateBox(QDate(today.year(), today.month(), 1), "tFrom", "From", this);
    tTo = dateBox(today, "tTo", "To", this);
    bShow = ui::named(new QPushButton("Show", this), "bShow");
    lOpening = ui::named(new QLabel(this), "lOpening");
    gItems = ui::named(new QTableWidget(0, 5, this), "gItems");
    gItems->setHorizontalHeaderLabels({"Date", "Entry", "Voucher", "Guest or note", "Amount"});
    gItems->verticalHeader()->hide();
    // The grid is only a view; the account changes through the payment and adjustment boxes.
    gItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gItems->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    gItems->setAccessibleName("Statement");
    lClosing = ui::named(new QLabel(this), "lClosing");
    lAgeing = ui::named(new QLabel(this), "lAgeing");

    auto* received = ui::named(new QGroupBox("Payment received", this), "fReceived");
    tAmount = ui::named(new QLineEdit(received), "tAmount");
    tAmount->setAccessibleName("Amount");
    tReceived = dateBox(today, "tReceived", "Date received", received);
    cMethod = ui::named(new QComboBox(received), "cMethod");
    cMethod->setAccessibleName("Method");
    // The blank entry carries an invalid QVariant, which recordPayment() turns into nullopt, a
    // payment with no method. Added before the list is filled, it comes first and is the default.
    cMethod->addItem("", QVariant());
    tReference = ui::named(new QLineEdit(received), "tReference");
    tReference->setAccessibleName("Reference");
    tReference->setMaxLength(30);
    bRecord = ui::named(new QPushButton("Record", received), "bRecord");
    auto* adjusted = ui::named(new QGroupBox("Adjustment (debit + / credit -)", this), "fAdjust");
    tAdjustAmount = ui::named(new QLineEdit(adjusted), "tAdjustAmount");
    tAdjustAmount->setAccessibleName("Adjustment amount");
    tAdjustDate = dateBox(today, "tAdjustDate", "Adjustment date", adjusted);
    tAdjustReason = ui::named(new QLineEdit(adjusted), "tAdjustReason");
    tAdjustReason->setAccessibleName("Reason");
    tAdjustReason->setMaxLength(100);
    bAdjust = ui::named(new QPushButton("Record Adjustment", adjusted), "bAdjust");
    bPreview = ui::named(new QPushButton("&Preview", this), "bPreview");
    bPrint = ui::named(new QPushButton("P&rint...", this), "bPrint");
    bBatch = ui::named(new QPushButton("&All Agencies...", this), "bBatch");
    bBatch->setToolTip("Every agency's statement for the period into one PDF and a folder of one "
                       "PDF per agency");
    bClose = ui::named(new QPushButton("Close", this), "bClose");
    // A failed read is reported and the window still opens, with the entries added up to then. If
    // the agencies fail, the methods are not read either. With no agency listed, currentData() is
    // invalid, and the methods that need an agency stop at that check.
    try {
        fill(cAgency, "SELECT AID, AName FROM Agency ORDER BY AName, AID");
        fill(cMethod, "SELECT pID, pName FROM Payment ORDER BY pName, pID");
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }

    auto* pick = new QHBoxLayout;
    pick->addWidget(new QLabel("Agency:", this));
    pick->addWidget(cAgency, 1);
    pick->addWidget(new QLabel("From:", this));
    pick->addWidget(tFrom);
    pick->addWidget(new QLabel("To:", this));
    pick->addWidget(tTo);
    pick->addWidget(bShow);
    auto* pay = new QHBoxLayout(received);
    pay->addWidget(new QLabel("Amount:", received));
    pay->addWidget(tAmount);
    pay->addWidget(new QLabel("Date:", received));
    pay->addWidget(tReceived);
    pay->addWidget(new QLabel("Method:", received));
    pay->addWidget(cMethod);
    pay->addWidget(new QLabel("Reference:", received));
    pay->addWidget(tReference);
    pay->addWidget(bRecord);
    auto* adjust = new QHBoxLayout(adjusted);
    adjust->addWidget(new QLabel("Amount:", adjusted));
    adjust->addWidget(tAdjustAmount);
    adjust->addWidget(new QLabel("Date:", adjusted));
    adjust->addWidget(tAdjustDate);
    adjust->addWidget(new QLabel("Reason:", adjusted));
    adjust->addWidget(tAdjustReason, 1);
    adjust->addWidget(bAdjust);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addWidget(lOpening);
    layout->addWidget(gItems, 1);
    layout->addWidget(lClosing);
    layout->addWidget(lAgeing);
    layout->addWidget(received);
    layout->addWidget(adjusted);
    layout->addLayout(ui::buttonRow({bPreview, bPrint, bBatch, bClose}));
    ui::sizeWindow(this, {.width = 13800, .height = 8000});
    // Below the main window's toolbar, as the other windows of its menu.
    ui::placeWindow(this, {.top = 1500, .left = 90});

    connect(bShow, &QPushButton::clicked, this, &fAccounts::showStatement);
    // Picking another agency refreshes the statement at once. The date boxes are not connected, so
    // an edited period reaches the grid with Show, while preview and print read the boxes
    // directly.
    connect(cAgency, &QComboBox::currentIndexChanged, this, &fAccounts::showStatement);
    connect(bRecord, &QPushButton::clicked, this, &fAccounts::recordPayment);
    connect(bAdjust, &QPushButton::clicked, this, &fAccounts::recordAdjustment);
    connect(bPreview, &QPushButton::clicked, this, &fAccounts::previewStatement);
    connect(bPrint, &QPushButton::clicked, this, &fAccounts::printStatement);
    connect(bBatch, &QPushButton::clicked, this, &fAccounts::batchStatements);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    choosePrinter = [this](QPrinter& printer) {
        // Without a printer the dialog is skipped, and false stops printStatement() just as a
        // cancelled dialog does.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            ui::Messages::information("No printer is installed on this computer. Use Preview and "
                                      "\"Save as PDF\" to keep the statement.");
            return false;
        }
        // The dialog works on the caller's QPrinter, so the printer and page range chosen here are
        // what printStatement() reads afterwards.
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    chooseBatchFolder = [this] {
        return QFileDialog::getExistingDirectory(this, "Folder for the statements");
    };
    showStatement();
}

namespace {

// Both days are present once chosenPeriod() returns one, but their order is not checked there;
// batchStatements() does that for itself.
struct Period {
    QDate from;
    QDate to;
};

// The typed period, or nullopt once the clerk has been told what is wrong.
std::optional<Period> chosenPeriod(const fAccounts& w) {
    // A bad first date ends the check, so the clerk gets one message at a time and the focus stays
    // in the box it speaks of.
    const auto from = typedDate(w.tFrom);
    if (!from)
        return std::nullopt;
    const auto to = typedDate(w.tTo);
    if (!to)
        return std::nullopt;
    return Period{*from, *to};
}

// The chosen agency's statement as a report; null (the clerk told) when
// none is chosen or it cannot be read.
std::shared_ptr<reports::RenderedReport> chosenReport(const fAccounts& w) {
    // Invalid when the list is empty or nothing is selected. Tested before the dates, so a missing
    // agency is the first thing the clerk hears about.
    const QVariant agency = w.cAgency->currentData();
    if (!agency.isValid()) {
        ui::Messages::information("Please choose the agency.");
        return nullptr;
    }
    const auto period = chosenPeriod(w);
    if (!period)
        return nullptr;
    // Reading the statement and building the report share one try. Either failure is shown here
    // and falls through to the null return, so callers test the pointer and add no message of
    // their own.
    try {
        return statements::report(acc::statement(agency.toLongLong(), period->from, period->to));
    } catch (const acc::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    return nullptr;
}

// Year first, as in 2026-03-01: the batch's file names then sort by date and hold no slashes,
// which would split the path.
QString isoDay(const QDate& d) {
    return d.toString(Qt::ISODate);
}

} // namespace

void fAccounts::previewStatement() {
    const auto r = chosenReport(*this);
    if (!r)
        return;
    reports::ReportPresenter* presenter = reports::ReportPresenter::installed();
    // A missing presenter and a nonzero answer from preview() count as the same failure. The null
    // test has to come first, as it guards the call.
    if (!presenter || presenter->preview(r, {}) != 0)
        ui::Messages::information("The preview window could not be opened.");
}

void fAccounts::printStatement() {
    const auto r = chosenReport(*this);
    if (!r)
        return;
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    // The report is built before the printer is set up because its layout decides the orientation
    // and its title names the print job. Both are set before the printer is chosen, so the dialog
    // starts from them.
    printer.setPageOrientation(r->layout.landscape() ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    printer.setDocName(r->title() + " " + cAgency->currentText());
    if (!choosePrinter(printer))
        return;
    // Puts the drawing origin at the corner of the paper instead of the corner of the printable
    // area.
    printer.setFullPage(true);
    // Qt counts pages from 1 and gives 0 when no range was chosen, while print() is given indexes
    // from 0. Pages 2 to 3 become 1 and 2; with no range, a five-page report gives 0 and 4.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? printer.toPage() - 1 : r->pageCount() - 1;
    reports::ReportDocument::print(*r, printer, first, last);
}

void fAccounts::batchStatements() {
    const auto period = chosenPeriod(*this);
    if (!period)
        return;
    // Checked before the folder is asked for. Equal dates pass, giving a statement for a single
    // day.
    if (period->to < period->from) {
        ui::Messages::information("Please enter a period whose first day is not after its last.");
        return;
    }
    const QString folder = chooseBatchFolder();
    if (folder.isEmpty())
        return;
    // One name serves both results in the chosen folder. The .pdf ending added below keeps the
    // file and the subfolder from claiming the same path.
    const QString name =
        QString("Statements %1 to %2").arg(isoDay(period->from), isoDay(period->to));
    statements::BatchRequest req;
    req.from = period->from;
    req.to = period->to;
    req.pdf = QDir(folder).filePath(name + ".pdf");
    req.folder = QDir(folder).filePath(name);
    req.dataDirectory = QDir::currentPath();
    // The range of 0 to 1 is a placeholder; the first progress call brings the real total.
    QProgressDialog progress("Writing the statements...", "Cancel", 0, 1, this);
    progress.setObjectName("pBatch");
    progress.setWindowTitle("All Agencies");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // By default the dialog resets and hides itself when the value reaches the maximum. Here it
    // stays until one of the close() calls below.
    progress.setAutoReset(false);
    // Runs during writeBatch(), and its false answer carries the clerk's Cancel back. Step 0 is
    // the reading, so the label takes one off both figures: done 3 of total 6 reads "2 of 5".
    req.progress = [&](int done, int total) {
        // The maximum goes first because a progress bar ignores a value outside its range, and the
        // range starts as 0 to 1.
        progress.setMaximum(total);
        progress.setValue(done);
        progress.setLabelText(
            done == 0
                ? "Reading the statements..."
                : QString("Writing the statements: %1 of %2...").arg(done - 1).arg(total - 1));
        // The batch keeps the GUI thread busy, so waiting events are handled here: the label is
        // repainted and a click on Cancel arrives before wasCanceled() is read.
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    // Each way out closes the progress dialog before its message, so the two never stand on the
    // screen together.
    try {
        const statements::BatchResult result = statements::writeBatch(req);
        progress.close();
        ui::Messages::information(statements::describe(req, result));
    } catch (const reports::ReportError& e) {
        progress.close();
        ui::Messages::information(e.description());
    } catch (const acc::AccountError& e) {
        progress.close();
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        progress.close();
        ui::Messages::error(e);
    }
}

// Clears the grid and the labels before any check, so a bad date or a failed read leaves blanks
// rather than the former agency's figures under the new name. With no agency it returns silently,
// because it also runs on opening and on each change of the selection.
void fAccounts::showStatement() {
    gItems->setRowCount(0);
    lOpening->clear();
    lClosing->clear();
    lAgeing->clear();
    const QVariant agency = cAgency->currentData();
    if (!agency.isValid())
        return;
    const auto period = chosenPeriod(*this);
    if (!period)
        return;
    try {
        const acc::Statement st = acc::statement(agency.toLongLong(), period->from, period->to);
        // The opening balance belongs to the end of the day before the period: a statement from
        // 3/1/2026 shows it on 2/28/2026. The dates come from the statement itself, not from the
        // boxes.
        lOpening->setText(
            QString("Opening balance on %1: %2")
                .arg(st.from.addDays(-1).toString("M/d/yyyy"), st.opening.toString()));
        // The rows must exist before setItem() can place anything in them.
        gItems->setRowCount(int(st.lines.size()));
        for (int r = 0; r < int(st.lines.size()); ++r) {
            const acc::StatementLine& l = st.lines[size_t(r)];
            // The order must match the headings set in the constructor: column 3 is the one that
            // stretches, and column 4, the amount, is aligned right below.
            const QStringList cells = {l.entry.date.toString("M/d/yyyy"),
                                       acc::kindText(l.entry.kind), l.voucher, l.guest,
                                       l.entry.amount.toString()};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                if (c == 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table takes ownership of the item and deletes it when the rows are cleared.
                gItems->setItem(r, c, item);
            }
        }
        lClosing->setText(QString("Closing balance on %1: %2")
                              .arg(st.to.toString("M/d/yyyy"), st.closing.toString()));
        lAgeing->setText(QString("Open by tour date: current %1, 30 days %2, 60 days %3, 90+ "
                                 "days %4")
                             .arg(st.ageing.current.toString(), st.ageing.days30.toString(),
                                  st.ageing.days60.toString(), st.ageing.days90.toString()));
    } catch (const acc::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

// The agency and amount are checked first, then the date, and nothing is written until all three
// are good. The method is optional, and the reference goes on as typed.
void fAccounts::recordPayment() {
    const QVariant agency = cAgency->currentData();
    const auto amount = domain::amountOf(tAmount->text());
    if (!agency.isValid() || !amount) {
        ui::Messages::information("Please choose the agency and enter the amount received");
        return;
    }
    const auto received = typedDate(tReceived);
    if (!received)
        return;
    const QVariant method = cMethod->currentData();
    try {
        acc::recordPayment(agency.toLongLong(), *received, *amount,
                           method.isValid() ? std::optional<qint64>(method.toLongLong())
                                            : std::nullopt,
                           tReference->text(), {}, ui::appState().LoginEmployeeId);
        // Reached only when the payment was recorded. After an error the amount and reference stay
        // in their boxes to be corrected. The date and method stay in either case, ready for the
        // next payment.
        tAmount->clear();
        tReference->clear();
    } catch (const acc::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    // Runs after an error too, so the grid shows what the database holds whether or not the
    // payment went in.
    showStatement();
}

// Follows the same steps as recordPayment(). The amount is handed on with its sign, which tells a
// debit from a credit. The reason is not checked here: an empty one goes to the account rules as
// it is, and an AccountError they raise is shown to the clerk.
void fAccounts::recordAdjustment() {
    const QVariant agency = cAgency->currentData();
    const auto amount = domain::amountOf(tAdjustAmount->text());
    if (!agency.isValid() || !amount) {
        ui::Messages::information("Please choose the agency and enter the amount of the "
                                  "adjustment");
        return;
    }
    const auto adjusted = typedDate(tAdjustDate);
    if (!adjusted)
        return;
    try {
        acc::recordAdjustment(agency.toLongLong(), *adjusted, *amount, tAdjustReason->text(),
                              ui::appState().LoginEmployeeId);
        // Cleared only after the adjustment was recorded, so a refused one can be corrected
        // without typing it again.
        tAdjustAmount->clear();
        tAdjustReason->clear();
    } catch (const acc::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    showStatement();
}

} // namespace dalvoria::tools

/*
 * Lists commission lines in a grid read through a cursor and its model, opens one line for
 * editing, or pays several ticked lines of one agency together. The view buttons and the agency
 * box both end in showAgency, which points the cursor at the chosen query and agency and then has
 * refresh reload the model. The editor is handed its line through the shared AppState, and reports
 * back through the ChildReturned flag there, which activated looks at when this window comes to
 * the front again. The model can still be counting lines after a reload, so steps that need later
 * rows wait for its countCompleted signal.
 */
#include "fCommList.h"

#include "data/Cursor.h"
#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "domain/Account.h"
#include "fCommEdit.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Help.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/Twips.h"
#include "ui/WindowProtocol.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace dalvoria::tools {

namespace {

constexpr int helpTopic = 18;
// Position of r2ID in columns() below. The column is hidden but must stay in the model, as editing
// and paying read the line's id from it. Moving an entry there means changing this number, and the
// positions given to fitColumns in the constructor.
constexpr int idColumn = 2;

std::vector<data::GridColumn> columns() {
    return {
        {"rNumber", "Voucher #"},
        {"rName", "Name"},
        {"r2ID", ""},
        {"AName", "Agency"},
        {"AeName", "Agent"},
        {"rTourDate", "T. Date"},
        {"r2Pax", "Pax "},
        {"r2Price", "Price"},
        {"r2Total", "Total"},
        {"r2CommPaid", "Paid?", false,
         [](const QVariant& v) {
             // A line whose paid mark is null counts as unpaid and reads "No"; payTicked takes it
             // the same way.
             return v.isValid() && !v.isNull() && v.toBool() ? QString("Yes") : QString("No");
         }},
        {"r2Comm", "Comm."},
        {"r2DatePaid", "P.Date"},
        {"r2Checknum", "Check #"},
    };
}

} // namespace

fCommList::fCommList(QWidget* parent) : ui::Window(parent) {
    setObjectName("fCommList");
    setWindowTitle("Commission details");
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setF1Topic(helpTopic);

    // The model is built over this cursor, so the cursor has to be made first. Later changes of
    // source or content are made on the cursor and reach the grid through the model's reload.
    data_ = std::make_unique<data::Cursor>(data::Source::table("Commission"));
    model_ = std::make_unique<data::CursorModel>(*data_, columns());

    gComm = ui::named(new QTableView(this), "gComm");
    ui::offerExport(gComm, [this] { return windowTitle(); });
    gComm->setModel(model_.get());
    ui::pickRowsOnly(gComm);
    // Ctrl and Shift tick several lines for one payment.
    gComm->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui::fitRows(gComm);
    gComm->verticalHeader()->hide();
    gComm->setColumnHidden(idColumn, true);
    gComm->setAccessibleName("Commission details");
    // Names give way, so the amounts, dates and check numbers show unscrolled.
    // Widths are measured on the first rows: measuring a thousand each time
    // the count of lines grows would hold the window up.
    gComm->horizontalHeader()->setResizeContentsPrecision(200);
    ui::fitColumns(gComm, {1, 3, 4});

    bClose = ui::named(new QPushButton("Close", this), "bClose");
    bEdit = ui::named(new QPushButton("Edit", this), "bEdit");
    bHelp = ui::named(new QPushButton("Help", this), "bHelp");
    Frame1 = ui::named(new QGroupBox("Display", this), "Frame1");
    bAll = ui::named(new QPushButton("Show All", Frame1), "bAll");
    bUnpaid = ui::named(new QPushButton("Show Open Only", Frame1), "bUnpaid");

    fPay = ui::named(new QGroupBox("Pay several lines", this), "fPay");
    cAgency = ui::named(new QComboBox(fPay), "cAgency");
    cAgency->setAccessibleName("Agency");
    // The empty value stands for every agency: showAgency then leaves the filter out, and
    // payTicked refuses to pay.
    cAgency->addItem("(all agencies)", QVariant());
    // If the agencies can't be read the window still opens, with the entry above still there to
    // list all lines.
    try {
        QSqlQuery q = data::Database::exec("SELECT AID, AName FROM Agency ORDER BY AName, AID");
        while (data::Database::next(q))
            cAgency->addItem(q.value(1).toString(), q.value(0));
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    lOpenTotal = ui::named(new QLabel(fPay), "lOpenTotal");
    bTickAll = ui::named(new QPushButton("Tick All Shown", fPay), "bTickAll");
    // The program's own date box: a spin-section editor put typed digits in
    // the wrong sections and paid on a date nobody typed.
    tPayDate = ui::named(new ui::MaskedDateEdit(fPay), "tPayDate");
    tPayDate->showDate(QDate::currentDate());
    tPayDate->setAccessibleName("Date of Payment");
    tChecknum = ui::named(new QLineEdit(fPay), "tChecknum");
    tChecknum->setAccessibleName("Check #");
    // The same limit as fCommEdit::checknumLength, so a check number entered here also fits the
    // single-line editor.
    tChecknum->setMaxLength(15);
    bPay = ui::named(new QPushButton("Pay Ticked", fPay), "bPay");
    auto* pay = new QHBoxLayout(fPay);
    pay->addWidget(new QLabel("Agency:", fPay));
    pay->addWidget(cAgency, 1);
    pay->addWidget(lOpenTotal);
    pay->addWidget(bTickAll);
    pay->addWidget(new QLabel("Date:", fPay));
    pay->addWidget(tPayDate);
    pay->addWidget(new QLabel("Check #:", fPay));
    pay->addWidget(tChecknum);
    pay->addWidget(bPay);

    auto* display = new QHBoxLayout(Frame1);
    display->addWidget(bAll);
    display->addWidget(bUnpaid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Frame1);
    buttons->addStretch();
    buttons->addWidget(bEdit);
    buttons->addWidget(bClose);
    buttons->addWidget(bHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gComm);
    layout->addWidget(fPay);
    layout->addLayout(buttons);
    ui::sizeWindow(this, {.width = 13800, .height = 7400});
    setFixedSize(size());

    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    // Without a current row, -1 is passed and editRow answers with its message.
    connect(bEdit, &QPushButton::clicked, this, [this] {
        const QModelIndex current = gComm->currentIndex();
        editRow(current.isValid() ? current.row() : -1);
    });
    connect(gComm, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { editRow(i.row()); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(helpTopic); });
    connect(bAll, &QPushButton::clicked, this, [this] { showQuery("CommissionAll"); });
    connect(bUnpaid, &QPushButton::clicked, this, [this] { showQuery("Commission"); });
    // Connected after the box is filled: adding the first entry changes the current index, and
    // would otherwise run showAgency while the window is being built.
    connect(cAgency, &QComboBox::currentIndexChanged, this, [this] { showAgency(); });
    connect(bTickAll, &QPushButton::clicked, this, &fCommList::tickAllShown);
    connect(bPay, &QPushButton::clicked, this, &fCommList::payTicked);

    // The model has read the source as it was made, all agencies' lines
    // (reading them again through showAgency doubled the opening's reads).
    showFirstRow();
    ui::placeWindow(this, {.top = 1455, .left = 45});
}

fCommList::~fCommList() {
    // The view must let go of the model before the model goes.
    gComm->setModel(nullptr);
}

// Rereads the list once after the editor has been open. fCommEdit sets the flag when it shows its
// line and again on closing; clearing it here keeps other activations from reading everything
// again.
void fCommList::activated() {
    ui::AppState& app = ui::appState();
    if (!app.ChildReturned)
        return;
    app.ChildReturned = false;
    // Taken before refresh, which moves the current row back to the first.
    const int row = gComm->currentIndex().row();
    data_->requery();
    refresh();
    // Stay near the line the user just worked on; past the first page that
    // waits for the count of lines.
    if (row <= 0)
        return;
    // The list may have become shorter, for instance when a line just paid drops out of the open
    // ones. With row 7 remembered and 5 lines left, min(7, 4) selects row 4, the last.
    auto select = [this, row] {
        if (model_->rowCount() > 0)
            gComm->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
    };
    // A row already loaded can be selected at once. Otherwise the selection waits for the full
    // count, and the single-shot connection keeps it from running again after later reloads.
    if (row < model_->rowCount() || model_->isCountComplete())
        select();
    else
        connect(model_.get(), &data::CursorModel::countCompleted, this, select,
                Qt::SingleShotConnection);
}

void fCommList::showQuery(const QString& savedQuery) {
    // Remembered so that choosing another agency keeps the current view, all lines or open ones.
    query_ = savedQuery;
    showAgency();
}

void fCommList::showAgency() {
    const QVariant agency = cAgency->currentData();
    try {
        // The agency id is passed as a bound parameter; without an agency the saved query is used
        // unfiltered.
        data_->setSource(agency.isValid() ? data::Source::filtered(query_, "rAgency = ?", {agency})
                                          : data::Source::table(query_));
        // One agency's open total, the one being paid; every agency's would
        // sum every open line of the file as the window opens.
        if (agency.isValid())
            lOpenTotal->setText("Open: " +
                                domain::account::openCommission(agency.toLongLong()).toString());
        else
            lOpenTotal->clear();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    // Outside the try block, so the grid is reloaded after an error too.
    refresh();
}

// selectAll reaches just the rows the model has so far. While lines are still being counted, the
// ticking is put off until the count is complete, so that rows beyond the first page are ticked as
// well.
void fCommList::tickAllShown() {
    auto tick = [this] { gComm->selectAll(); };
    if (model_->isCountComplete())
        tick();
    else
        connect(model_.get(), &data::CursorModel::countCompleted, this, tick,
                Qt::SingleShotConnection);
}

// Pays the ticked lines in one call, under one date and check number. Everything is checked before
// that call, so each early return leaves the stored lines untouched and the ticks in place for
// another try.
void fCommList::payTicked() {
    const QVariant agency = cAgency->currentData();
    if (!agency.isValid()) {
        ui::Messages::information("Please choose the agency whose commission you are paying");
        return;
    }
    QList<qint64> lines;
    // One paid line among the ticked ones stops the whole payment: with four open lines and one
    // paid, none is paid until the paid one is unticked.
    for (const QModelIndex& i : gComm->selectionModel()->selectedRows()) {
        if (model_->value(i.row(), "r2CommPaid").toBool()) {
            ui::Messages::information(
                QString("The line of voucher %1 is already paid; untick it to pay the others")
                    .arg(model_->value(i.row(), "rNumber").toString()));
            return;
        }
        lines << model_->value(i.row(), "r2ID").toLongLong();
    }
    if (lines.isEmpty()) {
        ui::Messages::information("Please tick the lines to pay");
        return;
    }
    // The selection comes in no promised order; sorting hands the ids over ascending, however the
    // lines were ticked.
    std::sort(lines.begin(), lines.end());
    // The box gives no date when its text is not a valid one, so this must be tested before
    // *payDate is used.
    const auto payDate = tPayDate->date();
    if (!payDate) {
        ui::Messages::information(
            "Please enter a valid date, using the following format: 6/15/99 ");
        tPayDate->setFocus();
        return;
    }
    try {
        const auto paid =
            domain::account::payCommission(agency.toLongLong(), lines, *payDate, tChecknum->text(),
                                           ui::appState().LoginEmployeeId);
        // The amount and check number are filled in by one arg call, so a percent sign followed by
        // a digit in the check number is shown as typed and not taken for a placeholder.
        ui::Messages::information(QString("%1 lines paid: %2, check # %3")
                                      .arg(lines.size())
                                      .arg(paid.amount.toString(), tChecknum->text()));
    } catch (const domain::account::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    // Done after a refusal or error as well, so the grid and the open total are read again from
    // what is stored.
    data_->requery();
    showAgency();
}

void fCommList::refresh() {
    model_->reload();
    showFirstRow();
}

void fCommList::showFirstRow() {
    // Hidden again after each reload, so the id column stays out of sight whatever the reload did
    // to the view's columns.
    gComm->setColumnHidden(idColumn, true);
    if (model_->rowCount() > 0)
        gComm->setCurrentIndex(model_->index(0, 0));
}

void fCommList::editRow(int row) {
    // The id is read from the model by row. A row of -1, or a line without an id, ends in the
    // message and opens nothing.
    const QVariant id = row >= 0 ? model_->value(row, "r2ID") : QVariant();
    if (!id.isValid() || id.isNull()) {
        ui::Messages::information("Please select a Voucher to Edit");
        return;
    }
    ui::AppState& app = ui::appState();
    // fCommEdit looks up its line by this id, so it must be set before the editor opens. The
    // editor resets both values once the line is shown, which is why they are set anew for each
    // opening.
    app.PaymentId = id.toLongLong();
    app.EditMode = "Edit";
    ui::openWindow(this, new fCommEdit, ui::Opening::DisableOpener);
}

} // namespace dalvoria::tools

#include "fAccounts.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "domain/Account.h"
#include "domain/Values.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace acc = domain::account;

namespace {

constexpr int helpTopic = 31;

void fill(QComboBox* box, const QString& sql) {
    QSqlQuery q = data::Database::exec(sql);
    while (data::Database::next(q))
        box->addItem(q.value(1).toString(), q.value(0));
}

QDateEdit* dateBox(const QDate& d, const char* name, const QString& accessible, QWidget* parent) {
    auto* box = ui::named(new QDateEdit(d, parent), name);
    box->setDisplayFormat("M/d/yyyy");
    box->setCalendarPopup(true);
    box->setAccessibleName(accessible);
    return box;
}

} // namespace

fAccounts::fAccounts(QWidget* parent) : ui::Window(parent) {
    setObjectName("fAccounts");
    setWindowTitle("Agency Accounts");
    setF1Topic(helpTopic);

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
    bClose = ui::named(new QPushButton("Close", this), "bClose");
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
    layout->addLayout(ui::buttonRow({bClose}));
    ui::sizeWindow(this, {.width = 13800, .height = 8000});

    connect(bShow, &QPushButton::clicked, this, &fAccounts::showStatement);
    connect(cAgency, &QComboBox::currentIndexChanged, this, &fAccounts::showStatement);
    connect(bRecord, &QPushButton::clicked, this, &fAccounts::recordPayment);
    connect(bAdjust, &QPushButton::clicked, this, &fAccounts::recordAdjustment);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    showStatement();
}

void fAccounts::showStatement() {
    gItems->setRowCount(0);
    lOpening->clear();
    lClosing->clear();
    lAgeing->clear();
    const QVariant agency = cAgency->currentData();
    if (!agency.isValid())
        return;
    try {
        const acc::Statement st = acc::statement(agency.toLongLong(), tFrom->date(), tTo->date());
        lOpening->setText(
            QString("Opening balance on %1: %2")
                .arg(st.from.addDays(-1).toString("M/d/yyyy"), st.opening.toString()));
        gItems->setRowCount(int(st.lines.size()));
        for (int r = 0; r < int(st.lines.size()); ++r) {
            const acc::StatementLine& l = st.lines[size_t(r)];
            const QStringList cells = {l.entry.date.toString("M/d/yyyy"),
                                       acc::kindText(l.entry.kind), l.voucher, l.guest,
                                       l.entry.amount.toString()};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                if (c == 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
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

void fAccounts::recordPayment() {
    const QVariant agency = cAgency->currentData();
    const auto amount = domain::amountOf(tAmount->text());
    if (!agency.isValid() || !amount) {
        ui::Messages::information("Please choose the agency and enter the amount received");
        return;
    }
    const QVariant method = cMethod->currentData();
    try {
        acc::recordPayment(agency.toLongLong(), tReceived->date(), *amount,
                           method.isValid() ? std::optional<qint64>(method.toLongLong())
                                            : std::nullopt,
                           tReference->text(), {}, ui::appState().LoginEmployeeId);
        tAmount->clear();
        tReference->clear();
    } catch (const acc::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    showStatement();
}

void fAccounts::recordAdjustment() {
    const QVariant agency = cAgency->currentData();
    const auto amount = domain::amountOf(tAdjustAmount->text());
    if (!agency.isValid() || !amount) {
        ui::Messages::information("Please choose the agency and enter the amount of the "
                                  "adjustment");
        return;
    }
    try {
        acc::recordAdjustment(agency.toLongLong(), tAdjustDate->date(), *amount,
                              tAdjustReason->text(), ui::appState().LoginEmployeeId);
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

/*
 * Builds a window with a month box, two action buttons and a table of closings, and turns the
 * clicks into calls on the account domain. closeMonth and reopenMonth each read the month box, ask
 * the user, run the domain call through told, and have showPeriods fill the table again once it
 * succeeded. Picking a row goes the other way: its month is put in the box, so the next click acts
 * on it. Whether a month may be closed or reopened is decided in the domain calls, whose refusals
 * arrive here as exceptions.
 */
#include "fClosePeriod.h"

#include "data/ClosedPeriods.h"
#include "data/DbError.h"
#include "domain/Account.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace acc = domain::account;

namespace {

constexpr int helpTopic = 31;

// Shown in this machine's local time; an invalid time gives an empty cell.
QString when(const QDateTime& utc) {
    return utc.isValid() ? utc.toLocalTime().toString("M/d/yyyy h:mm AP") : QString();
}

// Runs a supervisor's act, telling the refusal; true when it was done.
template <typename Fn> bool told(Fn&& fn) {
    // Other exception types pass through to the caller. The two caught here end in a message and
    // false, which callers use to skip their follow-up work.
    try {
        fn();
        return true;
    } catch (const acc::AccountError& e) {
        ui::Messages::information(e.message());
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
    return false;
}

} // namespace

fClosePeriod::fClosePeriod(QWidget* parent) : ui::Window(parent) {
    setObjectName("fClosePeriod");
    setWindowTitle("Close Period");
    setF1Topic(helpTopic);

    // Starts on the month before the current one. Going to the first day before stepping back
    // keeps the date on a month's first: 31 March gives 1 March, then 1 February, and a day in
    // January gives 1 December of the year before.
    const QDate today = QDate::currentDate();
    tMonth = ui::named(new QDateEdit(QDate(today.year(), today.month(), 1).addMonths(-1), this),
                       "tMonth");
    tMonth->setDisplayFormat("MMMM yyyy");
    tMonth->setAccessibleName("Month");
    bClosePeriod = ui::named(new QPushButton("Close Period", this), "bClosePeriod");
    bReopen = ui::named(new QPushButton("Reopen...", this), "bReopen");
    gPeriods = ui::named(new QTableWidget(0, 6, this), "gPeriods");
    gPeriods->setHorizontalHeaderLabels(
        {"Month", "Closed by", "Closed on", "Reopened by", "Reopened on", "Reason"});
    gPeriods->verticalHeader()->hide();
    gPeriods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gPeriods->setSelectionBehavior(QAbstractItemView::SelectRows);
    gPeriods->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    gPeriods->setAccessibleName("Closed periods");
    bClose = ui::named(new QPushButton("Close", this), "bClose");

    auto* monthLabel = new QLabel("&Month:", this);
    monthLabel->setBuddy(tMonth);
    auto* pick = new QHBoxLayout;
    pick->addWidget(monthLabel);
    pick->addWidget(tMonth);
    pick->addWidget(bClosePeriod);
    pick->addWidget(bReopen);
    pick->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addWidget(new QLabel("Once a month is closed, no change to its amounts billed, "
                                 "commission or collected amounts is stored; a correction is "
                                 "an adjustment in an open period.",
                                 this));
    layout->addWidget(gPeriods, 1);
    layout->addLayout(ui::buttonRow({bClose}));
    ui::sizeWindow(this, {.width = 11000, .height = 6000});
    // Below the main window's toolbar, as the other windows of its menu.
    ui::placeWindow(this, {.top = 1500, .left = 90});

    connect(bClosePeriod, &QPushButton::clicked, this, &fClosePeriod::closeMonth);
    connect(bReopen, &QPushButton::clicked, this, &fClosePeriod::reopenMonth);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    // Emptying the table reports row -1, and a row can become current before its cells are filled,
    // so both are checked before the month is read.
    connect(gPeriods, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && gPeriods->item(row, 0))
            tMonth->setDate(gPeriods->item(row, 0)->data(Qt::UserRole).toDate());
    });
    showPeriods();
}

void fClosePeriod::showPeriods() {
    // Emptied before the read, so a failed read leaves an empty list beside its message, not
    // outdated rows.
    gPeriods->setRowCount(0);
    told([this] {
        const std::vector<acc::Period> all = acc::periods();
        gPeriods->setRowCount(int(all.size()));
        for (int r = 0; r < int(all.size()); ++r) {
            const acc::Period& p = all[size_t(r)];
            const QStringList cells = {data::periods::monthName(p.month),
                                       p.closedWho,
                                       when(p.closedWhen),
                                       p.reopenedWho,
                                       when(p.reopenedWhen),
                                       p.reason};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // The date itself goes with the first cell, since the row handler sets the month
                // box from it and not from the displayed name.
                if (c == 0)
                    item->setData(Qt::UserRole, p.month);
                gPeriods->setItem(r, c, item);
            }
        }
        // The sixth column is left out because it stretches over the remaining width.
        for (int c = 0; c < 5; ++c)
            gPeriods->resizeColumnToContents(c);
    });
}

void fClosePeriod::closeMonth() {
    // Read once, so the month named in the question is the very one that is closed.
    const QDate month = tMonth->date();
    if (!ui::Messages::yesNo(
            QString("Close %1 for every agency? No change to its amounts billed, commission or "
                    "collected amounts will be stored until a supervisor reopens it.")
                .arg(data::periods::monthName(month))))
        return;
    // After a refusal the list is left as it stands.
    if (told([&] { acc::closePeriod(month, ui::appState().LoginEmployeeId); }))
        showPeriods();
}

void fClosePeriod::reopenMonth() {
    const QDate month = tMonth->date();
    // No value means the question was cancelled, and nothing is reopened. An empty reason is not
    // stopped here; it goes on to reopenPeriod.
    const std::optional<QString> reason =
        ui::Messages::input(QString("Why is %1 reopened?").arg(data::periods::monthName(month)));
    if (!reason)
        return;
    if (told([&] { acc::reopenPeriod(month, ui::appState().LoginEmployeeId, *reason); }))
        showPeriods();
}

} // namespace dalvoria::tools

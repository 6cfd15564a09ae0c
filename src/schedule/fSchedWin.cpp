#include "fSchedWin.h"

#include "ScheduleQueries.h"
#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "domain/Drafts.h"
#include "domain/Values.h"
#include "ui/AppState.h"
#include "ui/CheckInReports.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Messages.h"
#include "ui/ReservationEntry.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::schedule {

using data::DbError;
using ui::appState;

fSchedWin::fSchedWin(QWidget* parent)
    : ui::Window(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("fSchedWin");
    setWindowTitle("Group Schedule");

    tGroup = ui::named(new QLineEdit(this), "tGroup");
    tMax = ui::named(new QLineEdit(this), "tMax");
    gSched = ui::named(new QTableView(this), "gSched");
    ui::offerExport(gSched, [this] { return windowTitle(); });
    gSched->horizontalHeader()->setVisible(false);
    gSched->verticalHeader()->setVisible(false);
    ui::fitRows(gSched);
    gSched->setAccessibleName("Scheduled guests");
    tTotalPax = ui::named(new QLineEdit(this), "tTotalPax");
    tCheckedIn = ui::named(new QLineEdit(this), "tCheckedIn");
    tCheckedIn->setReadOnly(true);
    bClose = ui::named(new QPushButton("Close", this), "bClose");
    bManifest = ui::named(new QPushButton("&Manifest", this), "bManifest");
    bManifest->setAutoDefault(true);

    auto* top = new QGridLayout;
    auto* groupLabel = new QLabel("Group:", this);
    groupLabel->setBuddy(tGroup);
    auto* maxLabel = new QLabel("Max:", this);
    maxLabel->setBuddy(tMax);
    top->addWidget(groupLabel, 0, 0);
    top->addWidget(tGroup, 0, 1);
    top->addWidget(maxLabel, 0, 2);
    top->addWidget(tMax, 0, 3);
    auto* bottom = new QHBoxLayout;
    auto* totalLabel = new QLabel("Total Scheduled:", this);
    totalLabel->setBuddy(tTotalPax);
    bottom->addWidget(totalLabel);
    bottom->addWidget(tTotalPax);
    bottom->addStretch();
    bottom->addWidget(bClose);
    // The check-ins' line of their own, above the window's own bottom line,
    // which leaves no room in the fixed width: "12 of 40" shows whole.
    auto* checkIns = new QHBoxLayout;
    auto* checkedInLabel = new QLabel("Checked In:", this);
    checkedInLabel->setBuddy(tCheckedIn);
    checkIns->addWidget(checkedInLabel);
    checkIns->addWidget(tCheckedIn);
    tCheckedIn->setMinimumWidth(tCheckedIn->fontMetrics().horizontalAdvance("0000 of 0000") +
                                2 * tCheckedIn->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                8);
    checkIns->addStretch();
    checkIns->addWidget(bManifest);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(gSched, 1);
    outer->addLayout(checkIns);
    outer->addLayout(bottom);
    setFixedSize(QSize(360, 300));

    day_ = reservationTourDate();
    group_ = appState().ListItemId;
    data1_ = std::make_unique<data::Cursor>(groupSchedule(day_, group_));
    data1_->onError = [](const DbError& e) { ui::Messages::error(e); };
    model_ = new data::CursorModel(*data1_, {{"rName", "", true}, {"r2Pax", "", true}}, this);
    gSched->setModel(model_);
    model_->beforeSave = [this](const QString& field, const QVariant& value) {
        if (field.compare("r2Pax", Qt::CaseInsensitive) == 0)
            repriceLine(value);
    };
    // A pax typed over in the grid may need a wider column.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from.column() <= 1 && to.column() >= 1)
                    for (int r = from.row(); r <= to.row(); ++r)
                        fitPax(r);
            });
    // Kept when closed: the next opening reloads it (opened()).
    setAttribute(Qt::WA_DeleteOnClose, false);

    connect(bClose, &QPushButton::clicked, this, [this] { close(); });
    connect(bManifest, &QPushButton::clicked, this, [this] {
        if (ui::CheckInReports* reports = ui::CheckInReports::installed())
            reports->manifest(day_, group_);
    });
    loaded();
}

fSchedWin* fSchedWin::opened() {
    static QPointer<fSchedWin> kept;
    if (kept && !kept->isVisible()) {
        kept->load();
        return kept;
    }
    // A window still open stays as it is, and goes when it closes; the new
    // one is the one kept.
    if (kept)
        kept->setAttribute(Qt::WA_DeleteOnClose, true);
    kept = new fSchedWin;
    return kept;
}

void fSchedWin::load() {
    totalPax_ = 0;
    shownOnce_ = false;
    paxFitted_ = false;
    tMax->clear();
    tGroup->clear();
    tTotalPax->clear();
    tCheckedIn->clear();
    day_ = reservationTourDate();
    group_ = appState().ListItemId;
    data1_->setSource(groupSchedule(day_, group_));
    model_->reload();
    loaded();
}

void fSchedWin::loaded() {
    // The opener learns from the count whether to show the window at all.
    setProperty("rowCount", model_->rowCount());
    ui::placeWindow(this, {.top = 1665, .left = 5985});
}

fSchedWin::~fSchedWin() {
    // The grid goes before the model it shows, the model before the cursor
    // it reads. Deleting the grid cuts its ties to the model at once, where
    // handing it no model would undo every tie one by one.
    delete gSched;
    gSched = nullptr;
    delete model_;
    model_ = nullptr;
}

namespace {
QDate boardDay;
}

void fSchedWin::setDayWithoutReservation(const QDate& day) {
    boardDay = day;
}

void fSchedWin::repriceLine(const QVariant& typedPax) {
    // The line's pax, total and commission must agree in every report: the
    // total and commission follow the new pax as the detail editor's save
    // gives them. A pax that is no count is left for the save to refuse.
    data::Cursor& c = *data1_;
    const auto pax = domain::paxOf(typedPax.toString());
    if (!pax || c.isNull("r2Price"))
        return;
    try {
        std::optional<domain::CommissionSettings> agency;
        if (!c.isNull("AID"))
            agency =
                domain::CommissionSettings{c.value("aComm"), c.value("aPct"), c.value("aRate")};
        const domain::Repriced line = domain::repricedForPax(c.money("r2Price"), *pax, agency);
        c.setValue("r2Pax", *pax);
        c.setValue("r2Total", QVariant::fromValue(line.total));
        if (line.commission)
            c.setValue("r2Comm", QVariant::fromValue(*line.commission));
    } catch (const DbError& e) {
        ui::Messages::error(e);
    }
}

QDate fSchedWin::reservationTourDate() {
    const ui::ReservationEntry* entry = ui::ReservationEntry::current();
    return entry ? entry->tourDate() : boardDay;
}

void fSchedWin::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    if (!shownOnce_)
        showRows();
}

void fSchedWin::showRows() {
    shownOnce_ = true;
    // The maximum and the total come from the rows the grid shows.
    const int rows = model_->rowCount();
    if (rows > 0) {
        const QVariant max = model_->value(0, "gMaxPax");
        if (max.isValid() && !max.isNull())
            tMax->setText(QString::number(max.toLongLong()));
    }
    tGroup->setText(appState().CallerContext);
    int widest = -1;
    qsizetype longest = 0;
    for (int i = 0; i < rows; ++i) {
        const QVariant pax = model_->value(i, "r2Pax");
        if (!pax.isValid() || pax.isNull())
            continue;
        totalPax_ += pax.toLongLong();
        if (const qsizetype n = QString::number(pax.toLongLong()).size(); n > longest) {
            longest = n;
            widest = i;
        }
    }
    tTotalPax->setText(QString::number(totalPax_));
    // Beside the scheduled total, the guests the desks checked in: "5 of 12".
    // "+r2Group": read from the day's reservations, not from every line the
    // group ever had (85 ms on a million reservations).
    const qint64 checkedIn =
        data::Database::scalar(
            "SELECT coalesce(sum(ciPax), 0) FROM CheckIn JOIN Res2 ON ciLine = r2ID JOIN Res ON "
            "r2Link = rID WHERE rTourDate = ? AND +r2Group = ?",
            {data::toStorageDate(reservationTourDate()), appState().ListItemId})
            .toLongLong();
    tCheckedIn->setText(QString("%1 of %2").arg(checkedIn).arg(totalPax_));
    fitPax(widest);
}

void fSchedWin::fitPax(int row) {
    // The guest's name takes what the pax leave: nothing to scroll sideways.
    // The pax are whole numbers, so the row with the longest one needs the
    // most room; measuring that one cell spares measuring every row, which
    // was most of the time an opening took.
    QHeaderView* header = gSched->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    if (row < 0)
        return;
    const int width =
        gSched->sizeHintForIndex(model_->index(row, 1)).width() + (gSched->showGrid() ? 1 : 0);
    if (width > header->sectionSize(1) || !paxFitted_)
        header->resizeSection(1, width);
    paxFitted_ = true;
}

} // namespace dalvoria::schedule

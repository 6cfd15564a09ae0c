/*
 * Shows one day's tours and specials in a read-only grid, with a caption and a line of check-ins.
 * The rows travel from the dailySchedule query through a cursor and its model to a proxy that
 * colours overbooked ones. The constructor loads today; the day buttons then go through
 * UpdateSchedule, which swaps the cursor's source and reloads the same model. day_ holds the day
 * on show, and the check-in line is queried from it separately.
 */
#include "fSchedGen.h"

#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::schedule {

using data::DbError;
using ui::Messages;

namespace {

// Colours a row whose passengers exceed the tour's capacity.
class OverbookedRows : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // While this is null, data() adds no colours; the constructor sets it before the grid gets the
    // proxy.
    data::CursorModel* cursorModel = nullptr;

    // An identity proxy keeps row numbers, so index.row() also addresses the cursor model. The
    // limit and total are fetched by field name, whichever column is asked for, so the whole row
    // is coloured. A full tour, 20 of 20, keeps its normal colours, as does one without a limit.
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && cursorModel &&
            isOverbooked(cursorModel->value(index.row(), "tPersonLimit"),
                         cursorModel->value(index.row(), "DaTotal")))
            return role == Qt::BackgroundRole ? QVariant(QColor(255, 200, 200))
                                              : QVariant(QColor(160, 0, 0));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

fSchedGen::fSchedGen(QWidget* parent) : ui::Window(parent) {
    setObjectName("fSchedGen");
    setWindowTitle("Tour Schedule");

    bToday = ui::named(new QPushButton("Today", this), "bToday");
    bTommorrow = ui::named(new QPushButton("Tommorrow", this), "bTommorrow");
    bAnyDay = ui::named(new QPushButton("Any Day", this), "bAnyDay");
    gTourCaption = ui::named(new QLabel(this), "gTourCaption");
    gTourCaption->setAlignment(Qt::AlignCenter);
    gTour = ui::named(new QTableView(this), "gTour");
    lCheckedIn = ui::named(new QLabel(this), "lCheckedIn");
    ui::offerExport(gTour, [this] { return windowTitle(); });
    gTourCaption->setBuddy(gTour);
    gTour->verticalHeader()->setVisible(false);
    ui::fitRows(gTour);
    gTour->setSelectionBehavior(QAbstractItemView::SelectRows);
    bClose = ui::named(new QPushButton("Close", this), "bClose");

    auto* days = new QHBoxLayout;
    days->addWidget(bToday);
    days->addWidget(bTommorrow);
    days->addWidget(bAnyDay);
    days->addStretch();
    auto* bottom = ui::buttonRow({bClose});
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(days);
    outer->addWidget(gTourCaption);
    outer->addWidget(gTour, 1);
    outer->addWidget(lCheckedIn);
    outer->addLayout(bottom);
    ui::sizeWindow(this, {.width = 7500, .height = 5000});

    // Load: today's schedule.
    day_ = QDate::currentDate();
    // Made before the model, which reads from it; the destructor undoes the two in reverse.
    data1_ = std::make_unique<data::Cursor>(dailySchedule(day_));
    model_ = new data::CursorModel(
        *data1_,
        {{"tName", "Tour"}, {"sName", "Special"}, {"tPersonLimit", "Limit"}, {"DaTotal", "Pass #"}},
        this);
    auto* colours = new OverbookedRows(this);
    colours->cursorModel = model_;
    colours->setSourceModel(model_);
    gTour->setModel(colours);
    // Tour and special give way, so "Pass #", the figure the window is
    // for, shows at any width.
    ui::fitColumns(gTour, {0, 1});
    gTourCaption->setText(dailyScheduleCaption(day_));
    showCheckedIn();

    connect(bToday, &QPushButton::clicked, this, [this] { UpdateSchedule(DayKind::Today); });
    connect(bTommorrow, &QPushButton::clicked, this,
            [this] { UpdateSchedule(DayKind::Tommorrow); });
    connect(bAnyDay, &QPushButton::clicked, this, [this] { anyDayClicked(); });
    connect(bClose, &QPushButton::clicked, this, [this] { close(); });
}

fSchedGen::~fSchedGen() {
    // The grid's model reads the cursor; let it go first.
    gTour->setModel(nullptr);
    // The model is also a child of this window, but Qt deletes children in the base class
    // destructor, after the member data1_ is gone. Deleting it here keeps the cursor alive for as
    // long as the model exists.
    delete model_;
    model_ = nullptr;
}

void fSchedGen::activated() {
    ui::placeWindow(this, {.top = 750, .left = 3195});
}

void fSchedGen::UpdateSchedule(DayKind kind, const QDate& date) {
    // Today's date is read on each call, so a window left open past midnight moves on with the
    // calendar at the next click. The date argument counts only for AnyDay.
    const QDate day = scheduleDay(kind, QDate::currentDate(), date);
    try {
        // The source is changed before anything else: if the query fails, the early return leaves
        // day_, the caption and the check-in line at the previous day.
        data1_->setSource(dailySchedule(day));
    } catch (const DbError& e) {
        Messages::error(e);
        return;
    }
    day_ = day;
    gTourCaption->setText(dailyScheduleCaption(day));
    model_->reload();
    // Reads day_, so it has to follow the assignment above.
    showCheckedIn();
}

void fSchedGen::showCheckedIn() {
    // Of the passengers the grid counts, those the desks checked in.
    try {
        // A line without check-ins gives NULL in the inner sum, which the outer sum skips; the
        // outer coalesce covers a day with no check-ins or no lines at all. Column 0 is the booked
        // pax and column 1 the checked in, the reverse of their order in the text.
        QSqlQuery q = data::Database::exec(
            "SELECT coalesce(sum(r2Pax), 0), coalesce(sum((SELECT sum(ciPax) FROM CheckIn WHERE "
            "ciLine = Sched1.r2ID)), 0) FROM Sched1 WHERE rTourDate = ?",
            {data::toStorageDate(day_)});
        if (data::Database::next(q))
            lCheckedIn->setText(QString("Checked in: %1 of %2 pax")
                                    .arg(q.value(1).toLongLong())
                                    .arg(q.value(0).toLongLong()));
    } catch (const DbError&) {
        lCheckedIn->clear(); // the figure is an aside: the schedule itself stands
    }
}

void fSchedGen::anyDayClicked() {
    const auto answer = Messages::input(
        "Please enter a date here, using the following format '06/15/99': ", "Schedule Date Change",
        data::toShortDate(QDate::currentDate()));
    // No answer and an unreadable date both end as nullopt, so either one brings the message and
    // leaves the schedule as it was. Surrounding blanks are trimmed before parsing.
    const auto day = answer ? data::parseUsDate(answer->trimmed()) : std::nullopt;
    if (!day) {
        Messages::information("Please enter a valid date, using the following format: 6/15/99 ");
        return;
    }
    UpdateSchedule(DayKind::AnyDay, *day);
}

} // namespace dalvoria::schedule

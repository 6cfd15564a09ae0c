#include "fSchedWin.h"

#include "ScheduleQueries.h"
#include "data/CursorModel.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/GridFit.h"
#include "ui/Messages.h"
#include "ui/ReservationEntry.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    gSched->horizontalHeader()->setVisible(false);
    gSched->verticalHeader()->setVisible(false);
    gSched->setAccessibleName("Scheduled guests");
    tTotalPax = ui::named(new QLineEdit(this), "tTotalPax");
    bClose = ui::named(new QPushButton("Close", this), "bClose");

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
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(gSched, 1);
    outer->addLayout(bottom);
    setFixedSize(QSize(360, 300));

    // Load: the total starts at 0 and the rows are read for T and G.
    totalPax_ = 0;
    data1_ =
        std::make_unique<data::Cursor>(groupSchedule(reservationTourDate(), appState().ListItemId));
    data1_->onError = [](const DbError& e) { ui::Messages::error(e); };
    model_ = new data::CursorModel(*data1_, {{"rName", "", true}, {"r2Pax", "", true}}, this);
    gSched->setModel(model_);
    setProperty("rowCount", model_->rowCount());

    connect(bClose, &QPushButton::clicked, this, [this] { close(); });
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

QDate fSchedWin::reservationTourDate() {
    const ui::ReservationEntry* entry = ui::ReservationEntry::current();
    return entry ? entry->tourDate() : QDate();
}

void fSchedWin::activated() {
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The columns are fitted once the window has its size: the opener
    // makes the window to learn whether there are rows at all, and a fit
    // before showing was done again when the grid was shown. The guest's
    // name gives way to the pax: nothing to scroll sideways.
    ui::fitColumns(gSched, {0});
    // The maximum and the total come from the rows the grid shows.
    const int rows = model_->rowCount();
    if (rows > 0) {
        const QVariant max = model_->value(0, "gMaxPax");
        if (max.isValid() && !max.isNull())
            tMax->setText(QString::number(max.toLongLong()));
    }
    tGroup->setText(appState().CallerContext);
    for (int i = 0; i < rows; ++i) {
        const QVariant pax = model_->value(i, "r2Pax");
        if (pax.isValid() && !pax.isNull())
            totalPax_ += pax.toLongLong();
    }
    tTotalPax->setText(QString::number(totalPax_));
}

} // namespace dalvoria::schedule

/*
 * Shows one day's departures as a table with a booking bar per row and a line of totals below. The
 * day buttons and the typed date lead to showDay(), which stores the day and calls refresh(); a
 * reported data change calls refresh() directly while the board is visible. refresh() reads the
 * rows, hands them to the model, restores the current row and rewrites the totals from the model's
 * rows. Activating a row opens the tour or group schedule for the stored day.
 */
#include "DayBoard.h"

#include "data/ChangeWatch.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "fSchedGen.h"
#include "fSchedWin.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::schedule {

namespace {

// A departure without a limit leaves the switch and gets the neutral blue-grey at the end.
QColor loadColour(Load load) {
    switch (load) {
    case Load::Over:
        return QColor(200, 30, 30);
    case Load::Near:
        return QColor(230, 150, 0);
    case Load::Within:
        return QColor(40, 140, 60);
    case Load::NoLimit:
        break;
    }
    return QColor(90, 110, 140);
}

// The booked column as a bar: filled to booked / limit, red past the limit,
// amber within a tenth of it; the figures written over it.
class BarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cast holds only while the view uses DayBoardModel directly; a proxy model in between
        // would make it invalid.
        const auto* model = static_cast<const DayBoardModel*>(index.model());
        const BoardRow& row = model->rows()[size_t(index.row())];
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // With the text cleared, the style draws just the cell background and selection; the
        // figures are drawn last, over the bar.
        o.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const QRect frame = option.rect.adjusted(3, 3, -3, -3);
        // Without a limit the bar stays full. With a limit of 40, 30 booked fill 0.75 of it and 44
        // are capped at 1.0. A limit of 0 is handled apart to avoid dividing by it: any booking
        // fills the bar, none leaves it empty.
        double share = 1.0;
        if (row.limit && *row.limit > 0)
            share = std::min(1.0, double(row.booked) / double(*row.limit));
        else if (row.limit)
            share = row.booked > 0 ? 1.0 : 0.0;
        p->save();
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(225, 225, 225));
        p->drawRect(frame);
        p->setBrush(loadColour(row.load()));
        p->drawRect(QRect(frame.topLeft(), QSize(int(frame.width() * share), frame.height())));
        // White is used on the green and blue-grey bars, black on amber and red.
        p->setPen(row.load() == Load::Within || row.load() == Load::NoLimit ? Qt::white
                                                                            : Qt::black);
        // The figures are centred, so below half the middle of the cell is still the pale
        // background, where white would be hard to read.
        if (share < 0.5)
            p->setPen(Qt::black);
        p->drawText(frame, Qt::AlignCenter, bookedText(row));
        p->restore();
    }
};

} // namespace

// The table is flat: a valid parent is a cell, and cells have no children.
int DayBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int DayBoardModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DayBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const BoardRow& r = rows_[size_t(index.row())];
    // Answered before any look at the column, so each cell of a row reports the same load.
    if (role == LoadRole)
        return int(r.load());
    // The first column speaks for the whole row; the others repeat what they display.
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return index.column() == Departure ? spokenRow(r) : data(index, Qt::DisplayRole);
    if (role == Qt::TextAlignmentRole && index.column() != Departure)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && index.column() == Free && r.load() == Load::Over)
        return QColor(200, 30, 30);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Departure:
        return r.kind == BoardRow::Kind::Tour ? r.name : "Group " + r.name;
    case Booked:
        return bookedText(r);
    case Free:
        // A row with no free figure shows an empty cell, which keeps it apart from a row with 0
        // places free.
        return r.free() ? QVariant(*r.free()) : QVariant(QString());
    case Pickups:
        return r.pickups;
    case Collects:
        return r.collects;
    case CheckedIn:
        return QString("%1 of %2").arg(r.checkedIn).arg(r.booked);
    }
    return {};
}

QVariant DayBoardModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by section number, so the order must follow the column enumeration and there must be
    // a name for each column.
    static const char* const names[] = {"Tour or group", "Booked",           "Free",
                                        "Pickups",       "Lines to collect", "Checked in"};
    return section >= 0 && section < ColumnCount ? QString(names[section]) : QVariant();
}

// Replaces the rows with as little disturbance to the view as possible. If the same departures
// come in the same order, the changed rows are updated in place and the current row, selection and
// scroll position survive. One added, removed or moved departure makes it a full reset, after
// which refresh() has to find the current row again.
void DayBoardModel::setRows(std::vector<BoardRow> rows) {
    bool sameDepartures = rows.size() == rows_.size();
    for (size_t i = 0; sameDepartures && i < rows.size(); ++i)
        sameDepartures = rows[i].sameDeparture(rows_[i]);
    if (sameDepartures) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!(rows[i] == rows_[i])) {
                rows_[i] = rows[i];
                // One booking can alter several cells, so the whole row is announced. Rows that
                // compare equal send no signal.
                emit dataChanged(index(int(i), 0), index(int(i), ColumnCount - 1));
            }
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

DayBoard::DayBoard(QWidget* parent) : QWidget(parent) {
    setObjectName("DayBoard");
    setAccessibleName("Day board");

    bPrevious = ui::named(new QPushButton("< &Previous", this), "bPrevious");
    bPrevious->setAccessibleName("Previous day");
    bToday = ui::named(new QPushButton("&Today", this), "bToday");
    bNext = ui::named(new QPushButton("&Next >", this), "bNext");
    bNext->setAccessibleName("Next day");
    auto* dayLabel = new QLabel("&Day:", this);
    {
        QPalette white = dayLabel->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        dayLabel->setPalette(white);
    }
    tDay = ui::named(new ui::MaskedDateEdit(this), "tDay");
    tDay->setAccessibleName("Day");
    dayLabel->setBuddy(tDay);
    bShow = ui::named(new QPushButton("&Show", this), "bShow");
    // Outside a dialog this is off by default, and Enter on a focused button would do nothing.
    for (QPushButton* b : {bPrevious, bToday, bNext, bShow})
        b->setAutoDefault(true);
    lHeading = ui::named(new QLabel(this), "lHeading");
    QFont big = lHeading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lHeading->setFont(big);
    // The labels stand on the main window's teal.
    QPalette onTeal = lHeading->palette();
    onTeal.setColor(QPalette::WindowText, Qt::white);
    lHeading->setPalette(onTeal);

    gBoard = ui::named(new QTableView(this), "gBoard");
    gBoard->setAccessibleName("Departures of the day");
    lHeading->setBuddy(gBoard);
    model_ = new DayBoardModel(this);
    gBoard->setModel(model_);
    gBoard->setItemDelegateForColumn(DayBoardModel::Booked, new BarDelegate(gBoard));
    gBoard->setSelectionBehavior(QAbstractItemView::SelectRows);
    gBoard->setSelectionMode(QAbstractItemView::SingleSelection);
    gBoard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking through its cells.
    gBoard->setTabKeyNavigation(false);
    gBoard->verticalHeader()->setVisible(false);
    // The mode for all columns comes first, since it would overwrite the single ones set below.
    // Those need the sections to exist, so the model is set before them.
    gBoard->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gBoard->horizontalHeader()->setSectionResizeMode(DayBoardModel::Departure,
                                                     QHeaderView::Stretch);
    gBoard->horizontalHeader()->setMinimumSectionSize(90);
    gBoard->setColumnWidth(DayBoardModel::Booked, 160);
    gBoard->horizontalHeader()->setSectionResizeMode(DayBoardModel::Booked, QHeaderView::Fixed);
    lTotals = ui::named(new QLabel(this), "lTotals");
    lTotals->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Setting the interaction flags also changes the label's focus policy, so this must come after
    // it for Tab to reach the totals.
    lTotals->setFocusPolicy(Qt::TabFocus);
    lTotals->setPalette(onTeal);

    auto* days = new QHBoxLayout;
    days->addWidget(bPrevious);
    days->addWidget(bToday);
    days->addWidget(bNext);
    days->addSpacing(16);
    days->addWidget(dayLabel);
    days->addWidget(tDay);
    days->addWidget(bShow);
    days->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(days);
    outer->addWidget(lHeading);
    outer->addWidget(gBoard, 1);
    outer->addWidget(lTotals);
    setTabOrder(bPrevious, bToday);
    setTabOrder(bToday, bNext);
    setTabOrder(bNext, tDay);
    setTabOrder(tDay, bShow);
    setTabOrder(bShow, gBoard);
    setTabOrder(gBoard, lTotals);

    // Both steps count from the day on show, not from a date typed but not yet shown.
    connect(bPrevious, &QPushButton::clicked, this, [this] { showDay(day_.addDays(-1)); });
    connect(bNext, &QPushButton::clicked, this, [this] { showDay(day_.addDays(1)); });
    connect(bToday, &QPushButton::clicked, this, [this] { showDay(QDate::currentDate()); });
    connect(bShow, &QPushButton::clicked, this, &DayBoard::showTypedDay);
    // Enter in the day field shows that day; the field's mask would keep
    // returnPressed back for a date not wholly typed, which must be told.
    tDay->installEventFilter(this);
    // Enter on a row and a double-click both activate it.
    connect(gBoard, &QAbstractItemView::activated, this,
            [this](const QModelIndex& i) { openRow(i.row()); });
    connect(&data::ChangeWatch::changes(), &data::ChangeWatch::changed, this, [this] {
        // A change reported while the board is hidden causes no database read.
        if (isVisible())
            refresh();
    });

    // Comes last because it uses the date field, heading, table, model and totals created above.
    showDay(QDate::currentDate());
}

bool DayBoard::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tDay && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showTypedDay();
            // The key is used up here, so the date field does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Moves the board to another day. An invalid date changes nothing, and the day is stored before
// refresh(), which reads it.
void DayBoard::showDay(const QDate& day) {
    if (!day.isValid())
        return;
    day_ = day;
    tDay->setTyped(false);
    tDay->showDate(day);
    lHeading->setText("Departures on " + QLocale(QLocale::English).toString(day, "dddd, ") +
                      data::toShortDate(day));
    refresh();
    // A row that refresh() kept or found again stays current; the first row is taken only when
    // there is none.
    if (model_->rowCount() > 0 && !gBoard->currentIndex().isValid())
        gBoard->setCurrentIndex(model_->index(0, 0));
}

void DayBoard::showTypedDay() {
    const std::optional<QDate> d = tDay->date();
    // No date means the text is not a valid one: the message is shown and the board stays on its
    // day.
    if (!d) {
        ui::Messages::information(
            "Please enter a valid date, using the following format: 6/15/99 ");
        return;
    }
    showDay(*d);
}

// Reads first and changes afterwards, so a failed read leaves the old rows and totals on show.
void DayBoard::refresh() {
    std::vector<BoardRow> rows;
    try {
        rows = dayBoard(day_);
    } catch (const data::DbError&) {
        // The board is a view beside the work; a database that cannot be
        // read now is told by the window the user works in.
        return;
    }
    // A new set of departures resets the view: the current row is found
    // again by its tour or group.
    std::optional<BoardRow> current;
    const QModelIndex at = gBoard->currentIndex();
    // Copied before setRows() replaces the rows, as the index alone could then point to another
    // departure.
    if (at.isValid() && at.row() < int(model_->rows().size()))
        current = model_->rows()[size_t(at.row())];
    // Current row and selection are separate, and a reset clears both. Remembering this lets a row
    // that was current but not selected come back the same way.
    const bool selected = gBoard->selectionModel()->hasSelection();
    const int column = at.isValid() ? at.column() : 0;
    model_->setRows(std::move(rows));
    // Skipped when the current row is still the same departure, as after an update in place. If
    // the departure is gone from the new rows, the loop finds nothing and no row is made current.
    if (current &&
        !(gBoard->currentIndex().isValid() &&
          model_->rows()[size_t(gBoard->currentIndex().row())].sameDeparture(*current))) {
        const auto& now = model_->rows();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].sameDeparture(*current)) {
                const QModelIndex idx = model_->index(int(i), column);
                gBoard->selectionModel()->setCurrentIndex(
                    idx, selected ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                  : QItemSelectionModel::NoUpdate);
                break;
            }
    }
    const BoardTotals t = totalsOf(model_->rows());
    QString text = QString("Day's totals: %1 booked").arg(t.booked);
    // With 30 booked, a limit of 40 and 10 free the text starts "Day's totals: 30 booked of 40, 10
    // free". Without any limit it goes straight from the booked figure to the pickups.
    if (t.limit > 0)
        text += QString(" of %1, %2 free").arg(t.limit).arg(t.free);
    text += ", " + pickupsAndCollects(t.pickups, t.collects) + ", " +
            checkedInText(t.checkedIn, t.booked);
    if (t.over > 0)
        text += QString(", %1 over the limit").arg(t.over);
    lTotals->setText(model_->rows().empty() ? QString("No departures on this day.") : text);
    // Kept equal to the visible text so that a screen reader gets the new totals too.
    lTotals->setAccessibleName(lTotals->text());
}

void DayBoard::openRow(int row) {
    if (row < 0 || row >= int(model_->rows().size()))
        return;
    // A copy, so it stays valid if a refresh replaces the model's rows while the window is being
    // opened.
    const BoardRow r = model_->rows()[size_t(row)];
    QWidget* opener = window();
    if (r.kind == BoardRow::Kind::Tour) {
        ui::Window* w = ui::openRegistered(opener, "fSchedGen", ui::Opening::DisableOpener);
        // The cast gives null if no window of this type came back, and then no day is set. The
        // tour schedule is passed the day alone, not the tour of the row.
        if (auto* sched = qobject_cast<fSchedGen*>(w))
            sched->UpdateSchedule(DayKind::AnyDay, day_);
        return;
    }
    // The group schedule reads the group from the application state, and
    // the day from the board when no reservation is being entered.
    ui::appState().ListItemId = r.id;
    ui::appState().CallerContext = r.name;
    fSchedWin::setDayWithoutReservation(day_);
    ui::openRegistered(opener, "fSchedWin", ui::Opening::DisableOpener);
}

} // namespace dalvoria::schedule

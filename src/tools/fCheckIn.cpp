/*
 * Runs a check-in desk from one scan box: scan() reads the typed text, checks the guest in through
 * data::checkins, and show() gives the answer in words, colour and sound. The date, tour and group
 * boxes are read anew through filter() for each lookup, check-in, undo and report, so a change
 * there applies from the next action. Two members link the calls: undoRows_ holds the rows of the
 * last check-in that returned any, and last_ the result last shown. undo() takes back the first
 * and repaints from the second.
 */
#include "fCheckIn.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "ui/AppState.h"
#include "ui/CheckInReports.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSysInfo>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dalvoria::tools {

namespace ci = data::checkins;

namespace {

// Green for a check-in, amber for one done before, red for a refusal.
QString colourOf(ci::Outcome o) {
    switch (o) {
    case ci::Outcome::CheckedIn:
        return "#2e7d32";
    case ci::Outcome::AlreadyCheckedIn:
        return "#b26a00";
    // An outcome without a case of its own is shown as a refusal.
    default:
        return "#c62828";
    }
}

// The first entry carries 0 as its data, which filter() passes on to mean no restriction. Being
// first, it is selected when the window opens.
void fill(QComboBox* box, const QString& any, const QString& sql) {
    box->addItem(any, 0);
    QSqlQuery q = data::Database::exec(sql);
    while (data::Database::next(q))
        box->addItem(q.value(1).toString(), q.value(0));
}

} // namespace

fCheckIn::fCheckIn(QWidget* parent) : ui::Window(parent) {
    setObjectName("fCheckIn");
    setWindowTitle("Check-in");
    tDate = ui::named(new QLineEdit(data::toMmDdYy(QDate::currentDate()), this), "tDate");
    cTour = ui::named(new QComboBox(this), "cTour");
    cGroup = ui::named(new QComboBox(this), "cGroup");
    fill(cTour, "(every tour)", "SELECT tID, tName FROM Tour ORDER BY tName, tID");
    fill(cGroup, "(every group)", "SELECT gID, gName FROM Groups ORDER BY gName, gID");
    tScan = ui::named(new QLineEdit(this), "tScan");
    tScan->setPlaceholderText("Scan a voucher, or type its code, number or a name");
    lAnswer = ui::named(new QLabel(this), "lAnswer");
    QFont big = lAnswer->font();
    // Scaled from the label's own font, so it follows the system's text size: 9 points become
    // 16.2.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lAnswer->setFont(big);
    // Measured after the large font is set. Two lines are reserved even while the label is empty,
    // so the rows below do not jump when an answer appears.
    lAnswer->setMinimumHeight(lAnswer->fontMetrics().height() * 2);
    lAnswer->setAlignment(Qt::AlignCenter);
    lAnswer->setAutoFillBackground(true);
    lCount = ui::named(new QLabel(this), "lCount");
    lGuest = ui::named(new QLabel(this), "lGuest");
    gLines = ui::named(new QTableWidget(0, 4, this), "gLines");
    gLines->setHorizontalHeaderLabels({"Tour", "Departure", "Booked", "Checked in"});
    gLines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on the grid must not take the focus from the scan box, or the next scan would be
    // lost.
    gLines->setFocusPolicy(Qt::NoFocus);

    auto* form = new QFormLayout;
    form->addRow("Tour &date:", tDate);
    form->addRow("&Tour:", cTour);
    form->addRow("&Group:", cGroup);
    form->addRow("&Scan:", tScan);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lAnswer);
    layout->addWidget(lCount);
    layout->addWidget(lGuest);
    layout->addWidget(gLines);
    auto* hint = new QLabel("Enter checks in every guest; 3* before a code checks in three. "
                            "Ctrl+Z undoes the last check-in. Esc closes.",
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    bNoShows = ui::named(new QPushButton("&No-Shows...", this), "bNoShows");
    bManifest = ui::named(new QPushButton("&Manifest...", this), "bManifest");
    for (QPushButton* b : {bNoShows, bManifest}) {
        b->setAutoDefault(true);
        // The scan box keeps the focus: Alt+N and Alt+M reach the buttons.
        b->setFocusPolicy(Qt::TabFocus);
    }
    layout->addLayout(ui::buttonRow({bNoShows, bManifest}));
    connect(bNoShows, &QPushButton::clicked, this, [this] { openReport(false); });
    connect(bManifest, &QPushButton::clicked, this, [this] { openReport(true); });
    resize(620, 460);
    // Below the main window's toolbar, as the other windows of its menu.
    ui::placeWindow(this, {.top = 1500, .left = 90});

    // Enter starts the check-in, so a scanner has to send Enter after the code.
    connect(tScan, &QLineEdit::returnPressed, this, &fCheckIn::scan);
    connect(tDate, &QLineEdit::returnPressed, tScan, [this] { tScan->setFocus(); });
    // Ctrl+Z in the scan box undoes the last check-in, not the typing.
    tScan->installEventFilter(this);
    // Serves the rest of the window; in the scan box the event filter takes the key first.
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, &fCheckIn::undo);
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    setTabOrder(tScan, tDate);
    setTabOrder(tDate, cTour);
    setTabOrder(cTour, cGroup);
    tScan->setFocus();
}

// Qt first offers a key such as Ctrl+Z as a ShortcutOverride and, once that is accepted, delivers
// it as a KeyPress instead of firing the shortcut. Both are taken here but only the KeyPress calls
// undo(), so one press undoes one check-in. Left alone, the line edit would use the key for its
// own text.
bool fCheckIn::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tScan &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Undo)) {
        if (e->type() == QEvent::KeyPress)
            undo();
        e->accept();
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

void fCheckIn::openReport(bool manifest) {
    // The day, tour and group the desk checks in.
    ui::CheckInReports* reports = ui::CheckInReports::installed();
    if (!reports)
        return;
    const ci::Filter f = filter();
    // The manifest is narrowed by group and the no-shows by tour; the other choice has no effect
    // on either report.
    if (manifest)
        reports->manifest(f.day, f.group);
    else
        reports->noShows(f.day, f.tour);
    // Back to the scan box, so the next voucher can be scanned without a click.
    tScan->setFocus();
}

// DALVORIA_DESK names the desk when it holds more than blanks; otherwise the computer's host name
// does.
QString fCheckIn::deskName() {
    const QString set = qEnvironmentVariable("DALVORIA_DESK").trimmed();
    return set.isEmpty() ? QSysInfo::machineHostName() : set;
}

// Looked up for each check-in from the employee now logged in. A DbError passes to scan(), which
// reports it.
QString fCheckIn::login() const {
    const QVariant l = data::Database::scalar("SELECT eLogin FROM Employee WHERE eID = ?",
                                              {ui::appState().LoginEmployeeId});
    return l.toString();
}

ci::Filter fCheckIn::filter() const {
    ci::Filter f;
    // A date that cannot be read falls back to today without a message, and the box keeps the text
    // as typed.
    f.day = data::parseUsDate(tDate->text()).value_or(QDate::currentDate());
    f.tour = cTour->currentData().toLongLong();
    f.group = cGroup->currentData().toLongLong();
    return f;
}

void fCheckIn::scan() {
    // One to three digits, a star and the rest: "3*12345" gives 3 guests and the code "12345".
    // "1234*5" does not match and is read whole. Without a count pax stays 0, which leaves the
    // number to checkIn().
    static const QRegularExpression counted(R"(^\s*(\d{1,3})\s*\*\s*(.*)$)");
    QString typed = tScan->text();
    int pax = 0;
    if (const auto m = counted.match(typed); m.hasMatch()) {
        pax = m.captured(1).toInt();
        typed = m.captured(2);
    }
    // Cleared before the lookup, so the box is ready for the next scan even when this one fails.
    tScan->clear();
    try {
        ci::Scan s = ci::readScan(typed);
        if (s.kind == ci::Scan::Empty)
            return;
        // A name checks someone in only when it finds exactly one reservation under the current
        // filter; the scan then goes on as if its number had been typed. With none or several, the
        // guests found are listed and nothing is checked in, and undoRows_ and last_ keep their
        // values.
        if (s.kind == ci::Scan::Name) {
            found_ = ci::findByName(s.name, filter());
            if (found_.size() != 1) {
                gLines->setRowCount(0);
                lAnswer->clear();
                lGuest->setText(
                    found_.empty() ? QString("No guest of that name on this day.")
                                   : QString("%1 guests: %2").arg(found_.size()).arg([&] {
                                         QStringList names;
                                         for (const auto& r : found_)
                                             names << QString("%1 (#%2)").arg(r.name).arg(r.number);
                                         return names.join(", ");
                                     }()));
                lCount->clear();
                return;
            }
            s.kind = ci::Scan::Number;
            s.number = found_.front().number;
        }
        const ci::Result r =
            ci::checkIn(s, filter(), pax, {login(), deskName()}, QDateTime::currentDateTime());
        // A result without rows leaves the earlier ones in place, so after a refusal Ctrl+Z still
        // undoes the last check-in that went through.
        if (!r.rows.empty())
            undoRows_ = r.rows;
        show(r, r.words);
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

void fCheckIn::undo() {
    if (undoRows_.empty()) {
        ui::Messages::beep();
        return;
    }
    try {
        ci::undo(undoRows_);
        // Only one step can be undone: a second Ctrl+Z finds the list empty and just beeps. If the
        // undo throws, this line is not reached and the rows stay for another try.
        undoRows_.clear();
        ci::Result r = last_;
        // Read again, so the counts on the screen are those after the undo.
        if (r.shown)
            r.shown = ci::reservation(r.shown->number, filter());
        r.outcome = ci::Outcome::AlreadyCheckedIn; // amber: a step back
        show(r, "check-in undone");
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

void fCheckIn::show(const ci::Result& r, const QString& words) {
    last_ = r;
    lAnswer->setText(words);
    lAnswer->setStyleSheet(QString("color: white; background: %1;").arg(colourOf(r.outcome)));
    ui::Messages::beep();
    // The text must stay the same as the one undo() passes, or an undo would beep twice like a
    // refusal. A guest already checked in gets two beeps as well.
    if (r.outcome != ci::Outcome::CheckedIn && words != "check-in undone")
        ui::Messages::beep(); // a refusal beeps twice, heard without looking
    if (r.shown) {
        lCount->setText(
            QString("%1 of %2 pax checked in").arg(r.shown->checkedIn()).arg(r.shown->booked()));
        showLines(*r.shown);
    } else {
        // With no reservation to show, the former guest's details are removed so they cannot be
        // taken for this answer.
        lCount->clear();
        lGuest->clear();
        gLines->setRowCount(0);
    }
}

void fCheckIn::showLines(const ci::Reservation& r) {
    lGuest->setText(QString("#%1  %2  %3").arg(r.number).arg(r.name, data::toMmDdYy(r.tourDate)));
    // Makes room for the cells and drops rows left from a longer reservation: going from four
    // lines to two removes the last two. setItem() deletes the item it replaces.
    gLines->setRowCount(int(r.lines.size()));
    for (int i = 0; i < int(r.lines.size()); ++i) {
        const ci::Line& l = r.lines[size_t(i)];
        const QStringList cells = {l.tour, l.time, QString::number(l.booked),
                                   QString::number(l.checkedIn)};
        for (int c = 0; c < cells.size(); ++c)
            gLines->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

} // namespace dalvoria::tools

/*
 * Edits one detail line of a reservation. The first activation starts a new line or loads an
 * existing one into the cursor line_, whose fields are bound to the boxes and combos. Focus events
 * then drive the field rules: the tour narrows the specials, the special supplies the price, and
 * leaving the pax works out the total. "Ok " checks the entries, works out the commission and
 * hands the line to the open reservation window, which stores it with its own record. The opener
 * passes the edit mode and the line's ids through appState(), so these must be set before the
 * window is activated.
 */
#include "fRes2.h"

#include "Capacity.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "domain/Drafts.h"
#include "domain/Values.h"
#include "fRes.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/LeaveCheck.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/RecordBinder.h"
#include "ui/ReservationEntry.h"
#include "ui/Twips.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reservations {

using data::Cursor;
using data::DbError;
using data::EditMode;
using data::Money;
using data::Source;
using ui::appState;
using ui::Messages;

namespace {

// Told when the list query succeeds but returns no special in use for the chosen tour;
// noSpecialTableMessage is for the query failing because the table does not exist.
const QString noSpecialsMessage =
    "The tour selected has no Specials. Use the <Tours> button on the main menu to edit this Tour "
    "and add a "
    "Special. The Special is where you specify Price and other details.";
const QString noSpecialTableMessage =
    "The tour selected has no Specials. Use the <Tours> button on the main menu to add a Special "
    "to this tour. "
    "The Special will allow you to specify Price and other details.";
const QString noTourMessage = "You cannot save a Tour Details record without having a Tour. Please "
                              "select a Tour, then save the record, or "
                              "use the <Cancel> button to close this window. ";
const QString noSpecialMessage =
    "You cannot save a Tour Details record without having a Tour SPECIAL. If this tour does not "
    "have any "
    "associated specials, you will need to add them in the Tour editing screen. Even if your tour "
    "has only one "
    "price, it needs to have a default Special, like 'Standard Rate'. This helps with reporting "
    "and billing. So "
    "please select a Tour Special, then add Pax (or Passengers) and save the record, or use the "
    "<Cancel> button "
    "to close this window, and enter a Tour Special before continuing. ";
const QString noPaxMessage = "Please note that you are attempting to save a tour detail with NO "
                             "PASSENGERS, and the total for this record "
                             "will be 0. If you want to add passengers, put the number of them "
                             "into the 'Pax Amt' field. Press the <OK> "
                             "button to save this detail, or <Cancel> to cancel it";
// Serves two failures of "Ok ": a commission that cannot be worked out from the entries, and a
// value the database refuses to store.
const QString invalidDataMessage = "The system has encountered some invalid data, please make sure "
                                   "the data in your fields is correct before "
                                   "attempting to save this record.";
// Used both when the pax box is left and again by "Ok ", because a count that was refused on
// leaving may still be in the box when the button is pressed.
const QString invalidPriceOrPaxMessage =
    "You have entered an invalid value for either your Price, or you Pax #, please check it "
    "before continuing.";
const QString timeMessage =
    "Please enter a valid time here, or simply leave this field blank. Some examples of valid "
    "times are: 1pm, "
    "2:15, 8a, or 3:00. Note: If you leave out the AM/pm or A/p, the time will default to AM";
const QString noGroupReservationsMessage = "There currently are no reservations for this Group. "
                                           "This is the first reservation you haved added to this "
                                           "group. Once this reservation has been saved, and you "
                                           "press the <schedule> button it, and the pax associated "
                                           "with it will be displayed. ";

} // namespace

// The window hints give a title bar without a close button, in keeping with closeEvent. The order
// in here matters: buildLayout() must create the controls before they are bound, and the cursor's
// reposition handler comes last because showLine() needs the binder and all three combos.
fRes2::fRes2(QWidget* parent)
    : ui::Window(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("fRes2");
    setWindowTitle("Reservation Details");
    setF1Topic(10);

    line_ = std::make_unique<Cursor>(Source::table("Res2"));
    agency_ = std::make_unique<Cursor>(Source::table("Agency"));
    buildLayout();

    cTour->setListSource(Source::table("Tour"), "tName", "tID");
    cTour->bindField(line_.get(), "r2Tour");
    // Every special at first, so that an edited line shows its own; the
    // list narrows to the tour's specials in use when the combo is entered.
    cSpecial->setListSource(Source::table("Special"), "sName", "sID");
    cSpecial->bindField(line_.get(), "r2Special");
    // Groups come from a query rather than the bare table so that the list is in name order.
    cGroup->setListSource(Source::sql("SELECT * FROM Groups ORDER BY gName"), "gName", "gID");
    cGroup->bindField(line_.get(), "r2Group");

    binder_ = new ui::RecordBinder(*line_, {}, this);
    binder_->emptyIsNull = true;
    // The commission is kept and shown to the hundredth of a cent.
    binder_->plainMoneyPlaces = 4;
    // Typing must not reach the cursor while it has no current record, as after a line that was
    // not found; the boxes still exist and accept text then.
    binder_->canWrite = [this] { return line_->hasCurrent(); };
    // Each box stores what the line's rules read from it (domain/Values.h),
    // so that a text accepted when the box is left is the value saved.
    binder_->bindText(tPrice, "r2Price", ui::RecordBinder::Form::ReadOnlyMoney, domain::priceField);
    binder_->bindText(tPax, "r2Pax", ui::RecordBinder::Form::Plain, domain::paxField);
    binder_->bindText(tTime, "r2Time", ui::RecordBinder::Form::ReadOnly, domain::timeField);
    binder_->bindText(tTotal, "r2Total", ui::RecordBinder::Form::Money, domain::amountField);
    binder_->bindText(tAmtCollect, "r2AmtCollect", ui::RecordBinder::Form::Money,
                      domain::amountField);
    binder_->bindText(tNotes, "r2Notes");
    binder_->bindText(tDescrip, "r2Descrip");
    binder_->bindText(tDescrip2, "r2Descrip2");
    binder_->bindText(tr2Link, "r2Link");
    binder_->bindText(Text3, "r2ID", ui::RecordBinder::Form::ReadOnly);
    binder_->bindText(tComm, "r2Comm");
    // Choosing a special only sets a flag. The price is looked up when the combo is left, so
    // moving through several entries does not fetch a price for each.
    connect(cSpecial, &ui::LookupCombo::chosen, this, [this] { specialChanged_ = true; });

    // A typed price is shown in the currency format once the operator leaves
    // it; a copied price is formatted at once (setPrice).
    using ui::LeaveCheck;
    ui::setLeaveCheck(tPrice, LeaveCheck().currencyFormat());
    ui::setLeaveCheck(tTotal, LeaveCheck().currencyFormat());
    ui::setLeaveCheck(tAmtCollect,
                      LeaveCheck().currencyFormat().emptyBecomesZero().refuse(
                          LeaveCheck::Invalid::KeepsText,
                          "You have entered an invalid value for your 'Amount Collected', "
                          "please check it before continuing."));
    ui::setLengthRule(tNotes, 100,
                      "Please keep the 'Notes' field lenght to 100 characters or less");
    // The departure time is not a stop in this walk. Enter there goes to the price by the separate
    // rule below, from where the walk continues.
    ui::setEnterOrder({cTour, cSpecial, tPrice, tPax, tTotal, cGroup, tAmtCollect, tNotes, bOk});
    ui::moveOnEnter(tTime, tPrice);
    ui::pressOnEnter(bCancel);
    ui::pressOnEnter(bHelp);
    ui::pressOnEnter(bSched);

    // These four are the controls eventFilter() has a rule for; a new focus rule needs its control
    // added here as well as a branch there.
    for (QWidget* w : std::initializer_list<QWidget*>{cTour, cSpecial, tPax, tTime})
        w->installEventFilter(this);

    connect(bOk, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(10); });
    connect(bSched, &QPushButton::clicked, this, [this] { scheduleClicked(); });

    // Each move of the line cursor refills the controls. The connections that follow refresh only
    // the capacity text, which depends on the pax, the tour and the group.
    line_->onReposition = [this] { showLine(); };
    connect(tPax, &QLineEdit::textChanged, this, [this] { showCapacity(); });
    connect(cTour, &ui::LookupCombo::chosen, this, [this] { showCapacity(); });
    connect(cGroup, &ui::LookupCombo::chosen, this, [this] { showCapacity(); });
}

fRes2::~fRes2() = default;

void fRes2::buildLayout() {
    cTour = ui::named(new ui::LookupCombo(this), "cTour");
    cSpecial = ui::named(new ui::LookupCombo(this), "cSpecial");
    tPrice = ui::makeBox("tPrice", this);
    tPax = ui::makeBox("tPax", this);
    tTime = ui::makeBox("tTime", this);
    tTotal = ui::makeBox("tTotal", this);
    cGroup = ui::named(new ui::LookupCombo(this), "cGroup");
    bSched = ui::named(new QPushButton("Schedule", this), "bSched");
    tAmtCollect = ui::makeBox("tAmtCollect", this);
    tNotes = ui::makeBox("tNotes", this);
    tDescrip = ui::makeBox("tDescrip", this);
    tDescrip2 = ui::makeBox("tDescrip2", this);
    tr2Link = ui::makeBox("tr2Link", this);
    Text3 = ui::makeBox("Text3", this);
    tComm = ui::makeBox("tComm", this);
    // These boxes are never seen but are bound like the others, so setting their text is how the
    // tour and special descriptions, the reservation link and the commission get into the line.
    for (QLineEdit* hidden : {tDescrip, tDescrip2, tr2Link, Text3, tComm})
        hidden->hide();
    lCapacity = ui::named(new QLabel(this), "lCapacity");
    // Capacity texts may contain names from the data, and as plain text a name with angle brackets
    // is not taken for markup.
    lCapacity->setTextFormat(Qt::PlainText);
    lCapacity->setWordWrap(true);
    bOk = ui::named(new QPushButton("Ok ", this), "bOk");
    bCancel = ui::named(new QPushButton("Cancel", this), "bCancel");
    bHelp = ui::named(new QPushButton("Help", this), "bHelp");

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    ui::addLabelled(grid, 0, 0, "Tour: ", cTour, 3);
    ui::addLabelled(grid, 1, 0, "Special: ", cSpecial, 3);
    ui::addLabelled(grid, 2, 0, "Price: ", tPrice);
    ui::addLabelled(grid, 2, 2, "Pax Amt:", tPax);
    ui::addLabelled(grid, 3, 0, "Dep. Time:", tTime);
    ui::addLabelled(grid, 3, 2, "Total: ", tTotal);
    ui::addLabelled(grid, 4, 0, "Group:", cGroup, 2);
    grid->addWidget(bSched, 4, 3);
    ui::addLabelled(grid, 5, 0, "Amt Collect:", tAmtCollect);
    ui::addLabelled(grid, 6, 0, "Special Notes: ", tNotes, 3);
    grid->addWidget(lCapacity, 7, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* buttons = ui::buttonRow({bOk, bCancel, bHelp});

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    // The width is at least 420 and the height is what the layout asks for: a hint of 380 x 300
    // gives 420 x 300, a hint of 450 x 300 stays as it is. It is measured once, here, while the
    // capacity label is still empty.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// --- set-up ------------------------------------------------------------------------------

void fRes2::activated() {
    // Set up once, on the activation that opens the editor. Coming back from
    // the group schedule (or from the reservation window, when a double-click
    // left it usable) must not begin the line again and lose what was typed.
    if (!setUpDone_)
        setUp();
    // These two lines run on every activation, not just the first. EditMode may be cleared only
    // after setUp(), which reads it to tell an edit from an add.
    appState().ChildReturned = true;
    appState().EditMode.clear();
}

// Finds the line in one of three places: a new record when the mode is anything but "Edit", the
// reservation window's pending lines when it was added but not stored yet, or the Res2 table, with
// pending changes laid over it. A failure is told and the set-up is not tried again.
void fRes2::setUp() {
    // Set before anything else, because a message box shown further down gives the activation back
    // to this window when it closes, and that would start a second set-up in the middle of the
    // first.
    setUpDone_ = true;
    ui::placeWindow(this, {.top = 2175, .left = 675});
    appState().ChildReturned = true;
    try {
        if (appState().EditMode != "Edit") {
            line_->addNew();
            // Ties the new line to its reservation: the box is bound to r2Link.
            tr2Link->setText(QString::number(appState().DetailLink));
        } else {
            // Without an open reservation window there are no pending lines, and the line is
            // looked up in the table alone.
            fRes* res = fRes::instance();
            const qint64 id = appState().DetailId;
            const ReservationLines* lines = res ? &res->pendingLines() : nullptr;
            const bool pending = lines && lines->isPending(id);
            if (pending && !lines->isStored(id)) {
                // Remembers the id under which the reservation window holds this line. The record
                // begun in editPending() does not take over that id, so saveLine() needs it to put
                // the changes back under the same line.
                pendingId_ = id;
                editPending(*lines->line(id), lines->fields(), false);
            } else {
                // seek() searches the current index, so the index has to be chosen first.
                line_->setIndex("ID");
                if (!line_->seek(id)) {
                    Messages::information("Reservation not found!");
                } else {
                    // The record must be in edit mode before pending values are written over it.
                    line_->edit();
                    if (pending)
                        editPending(*lines->line(id), lines->fields(), true);
                    showLine();
                }
            }
        }
    } catch (const DbError& e) {
        Messages::error(e);
    }
    // Cleared last, so that whatever loading did to the combo does not count as a choice.
    // Otherwise merely passing through the special of an edited line would replace its saved price
    // with the special's present one.
    specialChanged_ = false;
}

void fRes2::editPending(const QVariantList& values, const QStringList& fields, bool stored) {
    // A line added and not stored yet is begun anew with what it holds; a
    // stored one shows its changes over what is stored.
    if (!stored)
        line_->addNew();
    // The key is left out, in either letter case: a stored line must keep its own, and a line
    // begun anew has the one of its new record.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare("r2ID", Qt::CaseInsensitive) != 0)
            line_->setValue(fields[i], values.value(i));
    showLine();
}

// The binder fills the text boxes only; the combos are bound on their own and must be told to show
// the record. The capacity comes last because it reads the tour, the group and the pax from those
// controls.
void fRes2::showLine() {
    binder_->load();
    for (ui::LookupCombo* combo : {cTour, cSpecial, cGroup})
        combo->showRecord();
    showCapacity();
}

namespace {

// What the capacity text and the over-limit question both work from. An empty optional means that
// nothing is chosen there, or that there is no valid tour date to count for.
struct Chosen {
    std::optional<Capacity> tour;
    std::optional<Capacity> group;
    qint64 pax = 0;
    QDate day;
};

// Reads the controls rather than the record, so the figures follow what is being typed. The tour
// date comes from the reservation entry currently open; without a valid one no capacity is looked
// up. Errors from the database pass to the caller, and both callers catch them.
Chosen chosenCapacity(ui::LookupCombo* tour, ui::LookupCombo* group, QLineEdit* pax,
                      data::Cursor& line) {
    Chosen c;
    const ui::ReservationEntry* entry = ui::ReservationEntry::current();
    c.day = entry ? entry->tourDate() : QDate();
    if (!c.day.isValid())
        return c;
    // A blank or unreadable count is taken as 0 here, so half-typed text still gives a capacity
    // text. Refusing such a count is left to the checks on leaving the box and on "Ok ".
    c.pax = domain::paxOf(pax->text()).value_or(0);
    // The line's own stored pax are the ones being typed over.
    const qint64 self =
        line.hasCurrent() && !line.isNull("r2ID") ? line.value("r2ID").toLongLong() : 0;
    if (tour->hasChoice())
        c.tour = tourCapacity(tour->key().toLongLong(), c.day, self);
    if (group->hasChoice())
        c.group = groupCapacity(group->key().toLongLong(), c.day, self);
    return c;
}

} // namespace

// Rebuilds the text from nothing each time, tour first and group second, so a choice that was
// cleared or a failed look-up leaves no old figure on show.
void fRes2::showCapacity() {
    QStringList lines;
    try {
        const Chosen c = chosenCapacity(cTour, cGroup, tPax, *line_);
        for (const auto& one : {c.tour, c.group})
            if (one)
                lines << capacityText(*one, c.pax);
    } catch (const DbError&) {
        // Only a help to the eye; the save tells what is wrong.
    }
    lCapacity->setText(lines.join("\n"));
    lCapacity->setAccessibleName(lines.join(". "));
}

// Returns false only when the operator answers no, and the editor then stays open. The accepted
// question is kept by its wording: if a change of pax, tour or group alters the text, it is asked
// again, while a refused question is not remembered and comes back on the next "Ok ".
bool fRes2::bookPastLimit() {
    try {
        const Chosen c = chosenCapacity(cTour, cGroup, tPax, *line_);
        const auto question = overLimitQuestion(c.tour, c.group, c.pax, c.day);
        // Asked once: a second "Ok " on the same figures books.
        if (!question || *question == acceptedQuestion_)
            return true;
        if (!Messages::yesNo(*question))
            return false;
        acceptedQuestion_ = *question;
    } catch (const DbError&) {
        // Capacities are never enforced: a question that cannot be put
        // keeps no booking back.
    }
    return true;
}

// --- fields ------------------------------------------------------------------------------

void fRes2::tourLeft() {
    cTour->commitTyped();
    // The line keeps its own copy of the tour's name, cut to 30 characters, through the hidden box
    // bound to r2Descrip.
    tDescrip->setText(cTour->currentText().left(30));
}

void fRes2::specialEntered() {
    // Without a tour there is no key to narrow the list by, so the focus goes back to the tour
    // combo before any query is run.
    if (!cTour->hasChoice()) {
        Messages::information("Please select a Tour before attempting to select a Special");
        cTour->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // The tour's key is passed as a value; retired specials are not offered.
        cSpecial->setListSource(
            Source::sql("SELECT * FROM Special WHERE (sExtinct = 0) AND  sTour = ?",
                        {cTour->key()}),
            "sName", "sID");
        // The list has just been replaced, so the combo has to look up the line's special again
        // among the new entries.
        cSpecial->showRecord();
        if (cSpecial->entryCount() == 0)
            Messages::information(noSpecialsMessage);
    } catch (const DbError& e) {
        // A missing table sends the operator back to the tour, as no special can be chosen at all.
        // Other errors are only told and leave the focus where it is.
        if (e.number() == data::err::NoSuchTable) {
            Messages::information("Error 3011 " + noSpecialTableMessage);
            cTour->setFocus(Qt::OtherFocusReason);
        } else {
            Messages::information("Error " + e.numbered());
        }
    }
}

// Copies the special's price into the line, but only after a special has been chosen in this
// editor; an edited line that is only tabbed through keeps its price. The total is not touched
// here, so it follows a new price only when the pax box is left again.
void fRes2::specialLeft() {
    cSpecial->commitTyped();
    const QString text = cSpecial->currentText();
    if (specialChanged_) {
        if (!text.trimmed().isEmpty()) {
            try {
                // The combo was given just the name and the key, so the price is read through a
                // separate cursor on the same list, which is already narrowed to the tour's
                // specials in use.
                Cursor list(cSpecial->listSource());
                list.findFirst("sID = ?", {cSpecial->key()});
                // Covers a key that is not in the tour's list, for instance after the tour was
                // changed, as well as typed text that matches no entry. The old price then stays.
                if (list.noMatch() || !cSpecial->hasChoice())
                    Messages::information("ID not found! Please reselect a Tour, then Special, and "
                                          "the price should appear.");
                else
                    setPrice(list.money("sPrice"));
            } catch (const DbError& e) {
                Messages::error(e);
            }
        } else {
            // A special that was chosen and then emptied leads back to the tour, and the price
            // stays as it was.
            cTour->setFocus(Qt::OtherFocusReason);
        }
    }
    // Done on every leave, chosen or not. This copy is cut to 29 characters, one fewer than the
    // tour's.
    tDescrip2->setText(text.left(29));
}

void fRes2::setPrice(const Money& price) {
    tPrice->setText(price.toString());
}

// Built afresh from the boxes on every call, so the rules see texts that were set a moment before,
// such as the "0" put into an empty pax or total.
domain::LineDraft fRes2::draft() const {
    return domain::LineDraft({tPrice->text(), tPax->text(), tTotal->text()});
}

// False only for a text that is a number but cannot be a passenger count. "3" passes, and so does
// "abc", because it is no number at all.
bool fRes2::paxIsACount() const {
    // A text that is not numeric is told apart elsewhere (and refused at save).
    return !domain::numberOf(tPax->text()) || domain::paxOf(tPax->text());
}

// Makes an empty pax "0", then works out the total: a price of 45.00 with 3 pax gives 135.00. On
// each of the refusals the old total stays in its box. A total typed by hand is overwritten the
// next time the pax is left.
void fRes2::paxLeft() {
    if (tPax->text().trimmed().isEmpty())
        tPax->setText("0");
    // The total follows price x pax only here: choosing another special
    // changes the price, not the total, until the pax is left again.
    const domain::LineDraft line = draft();
    // Unlike a number that is no count, a text that is not numeric does not pull the focus back.
    if (line.paxReading() == domain::LineDraft::Pax::NotNumeric) {
        Messages::information(invalidPriceOrPaxMessage);
        return;
    }
    if (line.paxReading() == domain::LineDraft::Pax::NotACount) {
        // Not a number of passengers: back into the field to correct it.
        Messages::information(invalidPriceOrPaxMessage);
        tPax->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto total = line.priceTimesPax();
    if (!total) {
        // Numeric, yet beyond what a money amount holds.
        Messages::information(
            "You have entered an invalid value, please check it before continuing.");
        return;
    }
    tTotal->setText(total->toString());
}

void fRes2::timeLeft() {
    const QString text = tTime->text();
    if (text.trimmed().isEmpty())
        return;
    // Rewrites an accepted time in the standard form, so the box shows how the entry was
    // understood. A blank time is allowed and left alone; a text that cannot be read brings the
    // focus back.
    if (const auto t = domain::timeOf(text)) {
        tTime->setText(data::toTimeText(*t));
        return;
    }
    Messages::information(timeMessage);
    tTime->setFocus(Qt::OtherFocusReason);
}

bool fRes2::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Focus changes caused by another window, a popup or the menu bar are not the operator
        // leaving the field. If they counted, opening a combo's list would run its leave rule, and
        // closing a message box would run the rule that had shown it once more.
        const bool counts = reason != Qt::ActiveWindowFocusReason &&
                            reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
        const bool in = e->type() == QEvent::FocusIn;
        if (counts) {
            if (watched == cTour && !in)
                tourLeft();
            else if (watched == cSpecial && in)
                specialEntered();
            else if (watched == cSpecial && !in)
                specialLeft();
            else if (watched == tPax && !in)
                paxLeft();
            else if (watched == tTime && !in)
                timeLeft();
        }
    }
    // The event is always passed on, as the controls need their focus events to work normally.
    return ui::Window::eventFilter(watched, e);
}

// --- saving ------------------------------------------------------------------------------

void fRes2::okClicked() {
    // The checks run from the plainest omission to the question about the limits, and each one
    // that fails returns with the editor still open and nothing handed over. The line reaches the
    // reservation window only after all have passed.
    const bool tour = cTour->hasChoice();
    const bool special = cSpecial->hasChoice();
    const bool pax = !tPax->text().trimmed().isEmpty();
    if (!tour) {
        Messages::information(noTourMessage);
        return;
    }
    if (!special) {
        Messages::information(noSpecialMessage);
        return;
    }
    if (!pax) {
        Messages::information(noPaxMessage);
        // The zeros are filled in and the click ends here. A second "Ok " finds a pax that is no
        // longer blank and goes on, which is how the operator confirms a line without passengers.
        tPax->setText("0");
        tTotal->setText("0");
        return;
    }
    if (!paxIsACount()) {
        Messages::information(invalidPriceOrPaxMessage);
        tPax->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!bookPastLimit())
        return;
    try {
        // The index is set on the first "Ok " only; the cursor is kept for later tries. If the
        // agency is not found, the commission box is left as it was and the line is saved all the
        // same.
        if (agency_->index().isEmpty())
            agency_->setIndex("ID");
        // From the agency's settings as they are now, on adding and editing alike.
        if (agency_->seek(appState().AgencyId)) {
            const domain::CommissionSettings settings{
                agency_->value("aComm"), agency_->value("aPct"), agency_->value("aRate")};
            // Settings that work from the total need a number there, so a blank total becomes "0"
            // before the draft is read. Other settings leave the blank as it is.
            if (domain::commissionReadsTotal(settings) && tTotal->text().trimmed().isEmpty())
                tTotal->setText("0");
            const auto commission = draft().commission(settings);
            if (!commission) {
                Messages::information(invalidDataMessage);
                return;
            }
            // Four decimals, matching the binder's plainMoneyPlaces. It must be set before
            // saveLine(), since the bound box carries it into the record.
            tComm->setText(commission->toPlainString(4));
        }
        saveLine();
    } catch (const DbError& e) {
        // A value that does not fit its field is the operator's to correct and gets the plain
        // message; other database errors are told with their number. In both cases the editor
        // stays open with the entries in it.
        if (e.number() == data::err::ValueCannotBeStored)
            Messages::information(invalidDataMessage);
        else
            Messages::information("There has been an error" + e.numbered());
        return;
    }
    // Must come before close(), which runs closeEvent() at once and would be refused without it.
    mayClose_ = true;
    close();
}

// Hands the line to the open reservation window instead of storing it. Without that window nothing
// could store it later, so it is then written to the table directly.
void fRes2::saveLine() {
    fRes* res = fRes::instance();
    if (!res) {
        line_->update();
        return;
    }
    // A line reopened before it was stored goes back under the id it had, so it is changed and not
    // added twice. For others the record's own key is read now, ahead of the update and the
    // rollback.
    const qint64 id = pendingId_ ? pendingId_ : line_->integer("r2ID");
    QStringList names;
    QVariantList values;
    // The checks of a real save (every value storable, required fields),
    // and the values in their stored form, from a save that is always
    // rolled back: the line is stored with its reservation.
    data::Database::begin();
    try {
        line_->update();
        // Read between the update and the rollback, while the record holds the values as the
        // database stored them.
        for (int i = 0; i < line_->fieldCount(); ++i) {
            names << line_->fieldName(i);
            values << line_->value(names.back());
        }
    } catch (...) {
        // The transaction has to be ended for any exception, not just a DbError, or later work
        // would run inside it. The error then goes on to okClicked(), which tells it.
        data::Database::rollback();
        throw;
    }
    data::Database::rollback();
    // Reached only when the trial save succeeded, so a refused line never gets among the pending
    // ones. linesChanged() comes after put() because it marks the reservation as having something
    // to save.
    res->pendingLines().put(id, names, values);
    res->linesChanged();
}

void fRes2::cancelClicked() {
    // Only the edit in this cursor is dropped. Changes accepted earlier stay among the reservation
    // window's pending lines, which are written to by saveLine() alone.
    if (line_->editMode() != EditMode::None) {
        try {
            line_->cancelUpdate();
        } catch (const DbError&) {
            // Nothing pending after all.
        }
    }
    mayClose_ = true;
    close();
}

void fRes2::closeEvent(QCloseEvent* e) {
    // No close box: only "Ok " and "Cancel" end the editor.
    if (!mayClose_) {
        // Refuses every other way of closing too, such as the keyboard shortcut of the window
        // system, so a line is never left half edited without a decision.
        e->ignore();
        return;
    }
    ui::Window::closeEvent(e);
}

void fRes2::scheduleClicked() {
    if (!cGroup->hasChoice()) {
        Messages::information("Please select a Group before viewing it's schedule");
        return;
    }
    // The schedule window takes its group and heading from here rather than as arguments, so both
    // must be set before it is created.
    appState().ListItemId = cGroup->key().toLongLong();
    appState().CallerContext = cGroup->currentText();
    ui::Window* schedule = nullptr;
    try {
        schedule = ui::WindowRegistry::create("fSchedWin");
    } catch (const DbError& e) {
        Messages::error(e);
        return;
    }
    if (!schedule)
        return;
    // The group schedule reads its rows when it loads and tells how many.
    if (schedule->property("rowCount").toInt() > 0) {
        // The editor is disabled while the schedule is open. When it is activated again,
        // setUpDone_ keeps the line as it was typed.
        ui::openWindow(this, schedule, ui::Opening::DisableOpener);
    } else {
        Messages::information(noGroupReservationsMessage);
        // The window exists by now although it was never shown, so it is closed again instead of
        // being left behind.
        schedule->close();
    }
}

} // namespace dalvoria::reservations

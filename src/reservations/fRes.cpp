#include "fRes.h"

#include "DateEntry.h"
#include "LinesModel.h"
#include "NavigatorBar.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "domain/Values.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/HistoryView.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/RecordBinder.h"
#include "ui/ReservationPrinting.h"
#include "ui/Twips.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace dalvoria::reservations {

using data::Action;
using data::Cursor;
using data::DbError;
using data::EditMode;
using data::Source;
using ui::appState;
using ui::Messages;

namespace {

const QString moveMessage =
    "You are attempting to move to the next record, and to do this you will have to save this one. "
    "Please "
    "enter the minimum of a Tour Date and Agency before attempting to move to the next record.";
const QString requiredMessage = "In order to save this record, you need to make sure all required "
                                "fields have values. The following "
                                "fields are required before you may save a record: Date, Tourdate, "
                                "and Agency. If you do not want to save "
                                "changes, use the <Cancel> button to Exit.";
const QString alreadyAddingMessage = "You are already adding a record. Press <Ok> or <Forward> to "
                                     "save it, or cancel to close the window.";
const QString alreadyCancelledMessage = "This reservation has already been cancelled. Please check "
                                        "the 'cancellation' box above the <OK> button.";
const QString cancelQuestion = "Are you sure you would like to cancel this Reservation?";
const QString closeUnsavedQuestion = "This reservation could not be saved. Do you want to close "
                                     "the window and lose the changes you made to it?";

// What a save that a Validate handler stopped reports to "Ok ".
const DbError cancelledByValidate(data::err::ValueCannotBeStored,
                                  "The save was stopped by the window's own checks.");

// A QPointer turns null when the window is destroyed, so instance() gives null rather than a
// dangling pointer once the window is gone.
QPointer<fRes>& openInstance() {
    static QPointer<fRes> w;
    return w;
}

// Enter on a focused button presses it.
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    QPushButton* b = ui::makeButton(name, caption, parent);
    b->setAutoDefault(true);
    return b;
}

} // namespace

fRes* fRes::instance() {
    return openInstance();
}

fRes::fRes(QWidget* parent)
    : ui::Window(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                             Qt::CustomizeWindowHint) {
    setObjectName("fRes");
    setWindowTitle("Reservation Entry ");
    setF1Topic(2);
    order_ = QStringList(24);

    // Load: the cursors first, so that a missing table stops the window
    // before anything is shown.
    openCursors();
    buildLayout();
    binder_ = new ui::RecordBinder(*res_, {}, this);
    binder_->emptyIsNull = true;
    binder_->canWrite = [this] { return res_->hasCurrent(); };
    binder_->onWritten = [this] { newTouched_ = true; };
    binder_->bindText(tDate, "rDate", ui::RecordBinder::Form::ReadOnly);
    binder_->bindText(tID, "rID", ui::RecordBinder::Form::ReadOnly);
    binder_->bindText(tTourDate, "rTourDate", ui::RecordBinder::Form::ReadOnly);
    binder_->bindText(tDay, "rDay");
    binder_->bindCheck(Check1, "rDeleted");
    // The charges and the pickup pax store what the rules read from them
    // (domain/Values.h), as their checks on leaving read them.
    binder_->bindText(tAcharge, "rAcharge", ui::RecordBinder::Form::Money, domain::amountField);
    binder_->bindText(tChDescrip, "rChDescrip");
    binder_->bindText(tTotal, "rTotal", ui::RecordBinder::Form::Money, domain::amountField);
    binder_->bindText(tPickupPax, "rPickupPax", ui::RecordBinder::Form::Plain, domain::paxField);
    binder_->bindText(tPickupLocation, "rPickupLocation");
    binder_->bindText(tName, "rName");
    binder_->bindText(tNumber, "rNumber");
    binder_->bindText(tRoom, "rRoom");
    binder_->bindText(tPhone, "rPhone");
    binder_->bindText(tNotes, "rNotes");
    binder_->bindText(tAdditional, "rAdditional");

    cDay->addItems({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"});
    MaskedEdit1->setTyped(false);
    MaskedEdit2->setTyped(false);
    appState().HotelAdded = false;

    setUpLookups();
    setUpLines();
    setUpKeys();

    res_->onReposition = [this] { reposition(); };
    res_->onValidate = [this](Action& a, bool& save) { validate(a, save); };
    res_->onError = [this](const DbError& e) { cursorFailed(e); };
    // However the reservation is saved ("Ok ", a move, closing, a printout),
    // its lines go in the same transaction.
    res_->alsoStore = [this](qint64 key) { shownLines_.store(key); };
    res_->onStored = [this] {
        shownLines_.stored();
        if (linesModel_)
            linesModel_->refreshRows();
    };

    connect(MaskedEdit1, &QLineEdit::textChanged, this, [this] { dateTyped(MaskedEdit1); });
    connect(MaskedEdit2, &QLineEdit::textChanged, this, [this] { dateTyped(MaskedEdit2); });
    MaskedEdit2->installEventFilter(this);
    Check1->installEventFilter(this);
    connect(Check1, &QCheckBox::clicked, this, [this](bool checked) {
        if (!checkMouseFocus_)
            return;
        checkMouseFocus_ = false;
        if (checked)
            askCancelQuestion();
    });

    connect(Data1, &NavigatorBar::first, this, [this] { navigate(Action::MoveFirst); });
    connect(Data1, &NavigatorBar::previous, this, [this] { navigate(Action::MovePrevious); });
    connect(Data1, &NavigatorBar::next, this, [this] { navigate(Action::MoveNext); });
    connect(Data1, &NavigatorBar::last, this, [this] { navigate(Action::MoveLast); });

    connect(bOk, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(2); });
    connect(mResHelp, &QAction::triggered, this, [] { ui::Help::showTopic(2); });
    connect(mAdd, &QAction::triggered, this, [this] { addReservation(); });
    connect(mHistory, &QAction::triggered, this, [this] {
        if (res_->hasCurrent() && res_->editMode() != data::EditMode::Adding)
            ui::showHistory(this, "Res", res_->integer("rID"));
    });
    connect(mDelete, &QAction::triggered, this, [this] { cancelReservation(); });
    connect(mExit, &QAction::triggered, this, [this] { exitClicked(); });
    connect(mList, &QAction::triggered, this, [this] {
        appState().ChildReturned = false;
        ui::openRegistered(this, "fResSearch");
    });
    connect(mSearch, &QAction::triggered, this,
            [this] { ui::openRegistered(this, "fResSearch2"); });
    connect(mReciept, &QAction::triggered, this,
            [this] { print(ui::ReservationPrintout::Receipt); });
    connect(mPrint, &QAction::triggered, this,
            [this] { print(ui::ReservationPrintout::Reservation); });
    connect(mConf, &QAction::triggered, this,
            [this] { print(ui::ReservationPrintout::Confirmation); });

    reposition();
    openInstance() = this;
}

// The members, lines_ among them, are destroyed after this body but before the base class deletes
// the window's child objects. The model is therefore deleted here by hand.
fRes::~fRes() {
    // The grid model reads the lines cursor; let it go first.
    delete linesModel_;
    linesModel_ = nullptr;
}

// The printouts run in the reports, through the printer they provide. A
// new reservation is saved first so that the report can read it; changes to
// a saved one are not: the printout shows it as last saved.
void fRes::print(ui::ReservationPrintout which) {
    // Changed lines too: the printout shows the lines the grid shows.
    if (isAddingNew() || shownLines_.hasChanges()) {
        const data::SaveResult saved = res_->updateRecord();
        if (!saved) {
            if (saved.outcome != data::SaveOutcome::KeptPending)
                Messages::error(saved.error ? *saved.error : cancelledByValidate);
            return;
        }
        reposition();
        showCounter();
    }
    if (ui::ReservationPrinting* printer = ui::ReservationPrinting::installed())
        printer->print(which, tID->text());
}

QVariant fRes::currentAgency() const {
    return cAgency->key();
}

// Reads the hidden box, not the masked one, so a half-typed date still gives the last one stored.
// A text that is no date gives an invalid QDate.
QDate fRes::tourDate() const {
    return data::parseUsDate(tTourDate->text()).value_or(QDate());
}

void fRes::refreshAgents() {
    // The agent window that disabled this one is closing; the focus cannot
    // come back into a disabled window.
    setEnabled(true);
    cAgent->setFocus(Qt::OtherFocusReason);
}

void fRes::openCursors() {
    res_ = std::make_unique<Cursor>(Source::table("Res"));
    // Opened with a null reservation number; reposition points the lines at the record shown.
    lines_ = std::make_unique<Cursor>(linesOf(QVariant()));
}

// Creates the window's widgets through the build methods, so it has to run before the constructor
// binds or connects them.
void fRes::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);
    outer->setMenuBar(buildMenus());
    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    outer->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    body->addLayout(left, 1);
    left->addLayout(buildTopLine());
    left->addWidget(buildAgencyRow());
    left->addWidget(buildTourDetails(), 1);
    left->addWidget(buildPickupDetails());
    left->addWidget(buildGuest());
    Data1 = ui::named(new NavigatorBar("Reservation Records", this), "Data1");
    left->addWidget(Data1);
    body->addLayout(buildRightColumn());

    ui::sizeWindow(this, {.width = 9555, .height = 6345});
    // The fixed size grows to what the layout asks for, so larger fonts do not cut off fields in a
    // window the user cannot resize.
    const QSize need = sizeHint().expandedTo(minimumSizeHint());
    setFixedSize(size().expandedTo(need));
}

QMenuBar* fRes::buildMenus() {
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    mReciept = ui::menuEntry(file, "mReciept", "Print &Receipt");
    mPrint = ui::menuEntry(file, "mPrint", "&Print Reservation");
    mConf = ui::menuEntry(file, "mConf", "Print Reservation &Confirmation");
    file->addSeparator();
    mExit = ui::menuEntry(file, "mExit", "E&xit");
    QMenu* edit = bar->addMenu("&Edit");
    mAdd = ui::menuEntry(edit, "mAdd", "&Add Reservation");
    mDelete = ui::menuEntry(edit, "mDelete", "&Cancel Reservation");
    edit->addSeparator();
    mHistory = ui::menuEntry(edit, "mHistory", "&History...");
    mHistory->setShortcut(QKeySequence(Qt::Key_F9));
    QMenu* tools = bar->addMenu("&Tools");
    mList = ui::menuEntry(tools, "mList", "&List Reservations");
    mSearch = ui::menuEntry(tools, "mSearch", "&Search for a Reservation");
    QMenu* help = bar->addMenu("&Help");
    mResHelp = ui::menuEntry(help, "mResHelp", "&Reservation Entry Help");
    return bar;
}

// Top line: entered by, entry date, reservation number.
QHBoxLayout* fRes::buildTopLine() {
    cEmployee = ui::named(new ui::LookupCombo(this), "cEmployee");
    MaskedEdit1 = ui::named(new ui::MaskedDateEdit(this), "MaskedEdit1");
    // The visible date is MaskedEdit1; this hidden box holds the stored rDate as text.
    tDate = ui::makeBox("tDate", this);
    tDate->hide();
    cDay = ui::named(new QComboBox(this), "cDay");
    cDay->hide();
    tID = ui::makeBox("tID", this);
    tID->setEnabled(false);
    auto* top = new QHBoxLayout;
    ui::addLabelled(top, "Entered By: ", cEmployee, 2);
    ui::addLabelled(top, "Date: ", MaskedEdit1);
    ui::addLabelled(top, "Res #: ", tID, 1);
    return top;
}

// Agency, agent, tour date and day.
QFrame* fRes::buildAgencyRow() {
    auto* agencyFrame = new QFrame(this);
    agencyFrame->setFrameShape(QFrame::StyledPanel);
    cAgency = ui::named(new ui::LookupCombo(agencyFrame), "cAgency");
    cAgent = ui::named(new ui::LookupCombo(agencyFrame), "cAgent");
    // Room for an agency's name of three words and an agent's two names.
    cAgency->setMinimumWidth(ui::twipsWidth(1800, this));
    cAgent->setMinimumWidth(ui::twipsWidth(1800, this));
    bAddAgent = button("bAddAgent", "*", agencyFrame);
    bAddAgent->setFixedWidth(24);
    bAddAgent->setAccessibleName("Add an Agent");
    MaskedEdit2 = ui::named(new ui::MaskedDateEdit(agencyFrame), "MaskedEdit2");
    tTourDate = ui::makeBox("tTourDate", agencyFrame);
    tTourDate->hide();
    tDay = ui::makeBox("tDay", agencyFrame);
    tDay->setMaximumWidth(48);
    auto* agencyRow = new QHBoxLayout(agencyFrame);
    agencyRow->setContentsMargins(4, 2, 4, 2);
    ui::addLabelled(agencyRow, "Agency: ", cAgency, 3);
    ui::addLabelled(agencyRow, "Agt: ", cAgent, 2);
    agencyRow->addWidget(bAddAgent);
    ui::addLabelled(agencyRow, "Tourdate:", MaskedEdit2);
    ui::addLabelled(agencyRow, "Day:", tDay);
    return agencyFrame;
}

// Tour details: the lines, their buttons and the charges.
QGroupBox* fRes::buildTourDetails() {
    auto* details = ui::named(new QGroupBox("Tour Details", this), "fraTourDetails");
    gDetails = ui::named(new QTableView(details), "gDetails");
    // The grid is for display and selection; a double click reaches detailDoubleClicked through
    // the event filter instead of opening a cell editor.
    gDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    gDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    gDetails->verticalHeader()->setDefaultSectionSize(20);
    gDetails->verticalHeader()->setVisible(false);
    gDetails->horizontalHeader()->setStretchLastSection(true);
    gDetails->setMinimumHeight(80);
    bDAdd = button("bDAdd", "Add", details);
    bDEdit = button("bDEdit", "Edit", details);
    bDDelete = button("bDDelete", "Delete", details);
    tAcharge = ui::makeBox("tAcharge", details);
    tChDescrip = ui::makeBox("tChDescrip", details);
    tTotal = ui::makeBox("tTotal", details);
    auto* detailGrid = new QGridLayout(details);
    detailGrid->setContentsMargins(4, 2, 4, 2);
    detailGrid->setVerticalSpacing(2);
    auto* lineButtons = new QVBoxLayout;
    lineButtons->addWidget(bDAdd);
    lineButtons->addWidget(bDEdit);
    lineButtons->addWidget(bDDelete);
    lineButtons->addStretch();
    detailGrid->addWidget(gDetails, 0, 0, 1, 6);
    detailGrid->addLayout(lineButtons, 0, 6);
    ui::addLabelled(detailGrid, 1, 0, "Addl. Charges:", tAcharge);
    ui::addLabelled(detailGrid, 1, 2, "Descrip:", tChDescrip);
    ui::addLabelled(detailGrid, 1, 4, "Total Charges:", tTotal, 2);
    detailGrid->setColumnStretch(3, 2);
    return details;
}

// Pickup details.
QGroupBox* fRes::buildPickupDetails() {
    auto* pickup = ui::named(new QGroupBox("Pickup Details", this), "fraPickupDetails");
    cPickup = ui::named(new ui::LookupCombo(pickup), "cPickup");
    tPickupPax = ui::makeBox("tPickupPax", pickup);
    tPickupPax->setMaximumWidth(50);
    tPickupLocation = ui::makeBox("tPickupLocation", pickup);
    auto* pickupRow = new QHBoxLayout(pickup);
    pickupRow->setContentsMargins(4, 2, 4, 2);
    ui::addLabelled(pickupRow, "Pickup:", cPickup, 2);
    ui::addLabelled(pickupRow, "Pax #: ", tPickupPax);
    ui::addLabelled(pickupRow, "Location: ", tPickupLocation, 3);
    return pickup;
}

// The guest.
QFrame* fRes::buildGuest() {
    auto* guest = new QFrame(this);
    guest->setFrameShape(QFrame::StyledPanel);
    tName = ui::makeBox("tName", guest);
    tNumber = ui::makeBox("tNumber", guest);
    cHotel = ui::named(new ui::LookupCombo(guest), "cHotel");
    bHotelEdit = button("bHotelEdit", "*", guest);
    bHotelEdit->setFixedWidth(24);
    bHotelEdit->setAccessibleName("Add a Hotel");
    tRoom = ui::makeBox("tRoom", guest);
    tRoom->setMaximumWidth(60);
    tPhone = ui::makeBox("tPhone", guest);
    tNotes = ui::makeBox("tNotes", guest);
    cPaytype = ui::named(new ui::LookupCombo(guest), "cPaytype");
    cSource = ui::named(new ui::LookupCombo(guest), "cSource");
    tAdditional = ui::makeBox("tAdditional", guest);
    // Kept as a member because activated replaces its text with the caption chosen in the settings
    // window.
    Label17 = ui::named(ui::labelFor("Additional:", tAdditional, guest), "Label17");
    auto* guestGrid = new QGridLayout(guest);
    guestGrid->setContentsMargins(4, 2, 4, 2);
    guestGrid->setVerticalSpacing(2);
    ui::addLabelled(guestGrid, 0, 0, "Name:", tName, 4);
    ui::addLabelled(guestGrid, 0, 5, "Voucher#:", tNumber, 2);
    // The combo and its button share one box, so that together they fill the field's place in the
    // grid.
    auto* hotelBox = new QHBoxLayout;
    hotelBox->addWidget(cHotel, 1);
    hotelBox->addWidget(bHotelEdit);
    guestGrid->addWidget(ui::labelFor("Hotel/Loc: ", cHotel, guest), 1, 0);
    guestGrid->addLayout(hotelBox, 1, 1, 1, 2);
    ui::addLabelled(guestGrid, 1, 3, "Room:", tRoom);
    ui::addLabelled(guestGrid, 1, 5, "Phone: ", tPhone, 2);
    ui::addLabelled(guestGrid, 2, 0, "Notes: ", tNotes, 7);
    ui::addLabelled(guestGrid, 3, 0, "Pay Type: ", cPaytype, 2);
    ui::addLabelled(guestGrid, 3, 3, "Source:", cSource, 2);
    guestGrid->addWidget(Label17, 3, 6);
    guestGrid->addWidget(tAdditional, 3, 7);
    guestGrid->setColumnStretch(1, 2);
    guestGrid->setColumnStretch(6, 1);
    return guest;
}

// The right-hand column.
QVBoxLayout* fRes::buildRightColumn() {
    auto* right = new QVBoxLayout;
    auto* cancelled = ui::named(new QGroupBox("Cancelled", this), "fraCancelled");
    Check1 = ui::named(new QCheckBox(cancelled), "Check1");
    Check1->setAccessibleName("Cancelled");
    auto* cancelledBox = new QHBoxLayout(cancelled);
    cancelledBox->addWidget(Check1, 0, Qt::AlignCenter);
    right->addWidget(cancelled);
    bSched = button("bSched", "Schedule", this);
    right->addWidget(bSched);
    right->addStretch(1);
    bOk = button("bOk", "Ok ", this);
    bCancel = button("bCancel", "Close", this);
    bHelp = button("bHelp", "Help", this);
    tCounter = ui::makeBox("tCounter", this);
    tCounter->setReadOnly(true);
    // Keeps the counter out of the Tab order and stops a click from giving it the focus.
    tCounter->setFocusPolicy(Qt::NoFocus);
    tCounter->setAlignment(Qt::AlignCenter);
    tCounter->setAccessibleName("Record");
    // Grey in every state, with text that stays readable while the window
    // is disabled behind one of its children.
    QPalette grey = tCounter->palette();
    grey.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    grey.setColor(QPalette::Disabled, QPalette::Text, grey.color(QPalette::Active, QPalette::Text));
    tCounter->setPalette(grey);
    tCounter->setMaximumWidth(100);
    right->addWidget(bOk);
    right->addWidget(bCancel);
    right->addWidget(bHelp);
    right->addWidget(tCounter);
    return right;
}

// --- activation and Reposition -------------------------------------------------

void fRes::activated() {
    Fill_ControlArray();
    Customize_ResEntry();
    Label17->setText(appState().AdditionalCaption);
    // Back from a child window: the lines are read again, and placing the window and jumping to
    // the last record are skipped, so the user stays on the same reservation.
    if (appState().ChildReturned) {
        appState().ChildReturned = false;
        refreshLines();
        return;
    }
    ui::placeWindow(this, {.top = 0, .left = 15});
    ui::Help::setHelpFile(ui::Help::helpFile().isEmpty() ? QStringLiteral("Tour.hlp")
                                                         : ui::Help::helpFile());
    // The jump to the last record happens once per opening from the main window. Clearing the flag
    // keeps a later activation from moving the user away; an empty table is not moved in.
    if (appState().ResOpenedFromMain) {
        if (res_->recordCount() > 0)
            res_->moveLast();
        appState().ResOpenedFromMain = false;
    }
}

bool fRes::isAddingNew() const {
    return res_->editMode() == EditMode::Adding;
}

void fRes::discardNewRecord() {
    if (!isAddingNew())
        return;
    // Its lines are held with it, never stored before it: they go with it.
    shownLines_.read(*lines_);
    res_->cancelUpdate();
}

bool fRes::dropUntouchedNewRecord() {
    if (!isAddingNew() || newTouched_)
        return false;
    discardNewRecord();
    return true;
}

void fRes::reposition() {
    if (quietMoves_)
        return;
    const bool has = res_->hasCurrent();
    binder_->load();
    setFieldsWritable(has);
    showLookups();
    if (isAddingNew()) {
        newTouched_ = false;
        MaskedEdit1->setTyped(false);
        storeDate(MaskedEdit1, QDate::currentDate());
        binder_->showText(tTourDate, {});
        MaskedEdit2->clearDate();
        MaskedEdit2->setTyped(false);
        pointLinesAt(res_->value("rID"));
    } else {
        showStoredDate(MaskedEdit1);
        showStoredDate(MaskedEdit2);
    }
    if (!appState().ChildReturned) {
        if (!tID->text().isEmpty()) {
            pointLinesAt(res_->value("rID"));
            widenAgentList();
        } else if (linesModel_) {
            linesModel_->refreshRows();
        }
    }
    showCounter();
}

void fRes::showCounter() {
    if (isAddingNew() || !res_->hasCurrent()) {
        tCounter->setText("new");
        return;
    }
    // The cursor keeps the position through the navigator's moves; for a
    // record reached otherwise (search, list, bookmark) it is counted a
    // slice at a time between events, the record shown meanwhile.
    const qint64 records = res_->recordCount();
    if (const std::optional<qint64> p = res_->knownPosition()) {
        tCounter->setText(QString("%1 of %2").arg(*p + 1).arg(records));
    } else {
        tCounter->setText(QString("... of %1").arg(records));
        countPositionSoon();
    }
    fitCounterTo(records);
}

void fRes::countPositionSoon() {
    if (positionCounting_)
        return;
    positionCounting_ = true;
    // A millisecond apart, so that the window's own events (its repaint after
    // the jump) come between two slices rather than next to one.
    QTimer::singleShot(1, this, [this] {
        positionCounting_ = false;
        if (isAddingNew() || !res_->hasCurrent() || res_->knownPosition())
            return;
        bool known = false;
        try {
            known = res_->countPosition(positionSliceMs);
        } catch (const data::DbError& e) {
            cursorFailed(e);
            return;
        }
        if (known)
            showCounter();
        else
            countPositionSoon();
    });
}

void fRes::fitCounterTo(qint64 records) {
    // From a million records on, "N of M" outgrows the box's usual width and
    // its first digits would scroll out of sight: the box widens to "M of M",
    // the widest text of that count (digits are of one width), measured once
    // per count rather than on every move.
    if (records == counterFittedTo_)
        return;
    counterFittedTo_ = records;
    const QMargins margins = tCounter->textMargins();
    const int needed =
        tCounter->fontMetrics().horizontalAdvance(QString("%1 of %1").arg(records)) +
        margins.left() + margins.right() +
        2 * tCounter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tCounter) + 4;
    if (needed > tCounter->maximumWidth()) {
        tCounter->setMaximumWidth(needed);
        tCounter->setMinimumWidth(needed);
    }
}

void fRes::setFieldsWritable(bool writable) {
    // Without a current record there is nothing to write to: "Add
    // Reservation" starts one. Read-only keeps the fields in the Enter walk.
    for (QLineEdit* box :
         {tDay, tAcharge, tChDescrip, tTotal, tPickupPax, tPickupLocation, tName, tNumber, tRoom,
          tPhone, tNotes, tAdditional, static_cast<QLineEdit*>(MaskedEdit1),
          static_cast<QLineEdit*>(MaskedEdit2)})
        box->setReadOnly(!writable);
    // A check box has no read-only state, so it is disabled instead.
    Check1->setEnabled(writable);
}

// --- Validate and failures ---------------------------------------------------------

bool fRes::agencyAndTourDateEmpty() const {
    // True when both are missing; a record with one of the two goes on to the save. The tour date
    // is read from the hidden box, so a half-typed date counts as empty here.
    return cAgency->currentText().trimmed().isEmpty() && tTourDate->text().isEmpty();
}

void fRes::validate(Action& action, bool&) {
    const auto tell = [this](const QString& text) {
        if (!ending_)
            Messages::information(text);
    };
    if (action == Action::MoveNext && agencyAndTourDateEmpty()) {
        tell(moveMessage);
        action = Action::Cancel;
    }
    if (IsValidDate(MaskedEdit1, 6) == DateInvalid) {
        tell("Please enter a valid date!");
        action = Action::Cancel;
        MaskedEdit1->setFocus(Qt::OtherFocusReason);
    } else if (IsValidDate(MaskedEdit2, 6) == DateInvalid) {
        tell("Please enter a valid Tour Date!");
        action = Action::Cancel;
        MaskedEdit2->setFocus(Qt::OtherFocusReason);
    }
}

void fRes::cursorFailed(const DbError& e) {
    if (ending_)
        return;
    Messages::information(e.description());
}

void fRes::saveFailed(const data::SaveResult& r) {
    if (r.outcome == data::SaveOutcome::Failed && r.error)
        cursorFailed(*r.error);
}

int fRes::IsValidDate(const ui::MaskedDateEdit* field, int digitCount) const {
    // The namespace has to be written out: inside the class the plain name finds this method, not
    // the free function.
    return reservations::IsValidDate(field->text(), digitCount);
}

// --- moving ---------------------------------------------------------------------------

bool fRes::isLastRecord() const {
    if (!res_->hasCurrent() || isAddingNew())
        return !res_->hasCurrent() && !isAddingNew();
    return res_->isOnLastRecord();
}

void fRes::navigate(Action action) {
    bool moved = false;
    if (action != Action::MoveNext && dropUntouchedNewRecord()) {
        // A new record the operator never touched holds nothing to save:
        // leaving it drops it, and "previous" from it is the record shown
        // before it.
        if (action == Action::MovePrevious)
            return;
    }
    {
        quietMoves_ = true;
        auto done = qScopeGuard([this] { quietMoves_ = false; });
        switch (action) {
        case Action::MoveFirst:
            moved = res_->moveFirst();
            break;
        case Action::MoveLast:
            moved = res_->moveLast();
            break;
        case Action::MoveNext:
            if (res_->editMode() == EditMode::None && res_->hasCurrent() && isLastRecord())
                return; // already on the last record: nothing to save, nowhere to go
            moved = res_->moveNext();
            if (moved && res_->isEof())
                res_->moveLast();
            break;
        case Action::MovePrevious:
            moved = res_->movePrevious();
            if (moved && res_->isBof())
                res_->moveFirst();
            break;
        default:
            break;
        }
    }
    if (!moved)
        return;
    reposition();
}

// --- "Ok " -------------------------------------------------------------------------------

bool fRes::saveForOk() {
    const data::SaveResult saved = res_->updateRecord();
    if (saved)
        return true;
    // The clerk chose to go back to the form over another clerk's change:
    // an answer, not a failure to report.
    if (saved.outcome == data::SaveOutcome::KeptPending)
        return false;
    const std::optional<DbError>& failed = saved.error;
    if (failed && failed->number() == data::err::RequiredFieldEmpty)
        Messages::information(requiredMessage);
    else
        Messages::error(failed ? *failed : cancelledByValidate);
    return false;
}

bool fRes::startNewRecord() {
    try {
        res_->addNew();
    } catch (const DbError& e) {
        Messages::error(e);
        return false;
    }
    // The mode is checked rather than taken for granted, so the callers go on just when a new
    // record has really been started.
    return isAddingNew();
}

void fRes::okClicked() {
    if (isAddingNew()) {
        if (agencyAndTourDateEmpty()) {
            Messages::information(moveMessage);
            return;
        }
        if (!saveForOk() || !startNewRecord())
            return;
    } else {
        if (!saveForOk())
            return;
        if (isLastRecord()) {
            if (agencyAndTourDateEmpty())
                Messages::information(moveMessage);
            else if (!startNewRecord())
                return;
        } else if (!isAddingNew()) {
            navigate(Action::MoveNext);
        }
    }
    showCounter();
    cEmployee->setFocus(Qt::OtherFocusReason);
}

// --- adding, cancelling, closing -------------------------------------------------------------

void fRes::addReservation() {
    if (isAddingNew()) {
        Messages::information(alreadyAddingMessage);
        return;
    }
    // A pending change of the record shown is saved first, through Validate;
    // a refusal has told why and keeps the change.
    if (const data::SaveResult saved = res_->updateRecord(); !saved) {
        saveFailed(saved);
        return;
    }
    if (!startNewRecord())
        return;
    cEmployee->setFocus(Qt::OtherFocusReason);
}

// Sets the box in both answers, because the callers differ: a mouse click has already ticked it,
// while the menu and the keyboard come here with it clear. The binder carries the result to
// rDeleted.
void fRes::askCancelQuestion() {
    if (Messages::yesNo(cancelQuestion)) {
        Check1->setChecked(true);
        return;
    }
    Check1->setChecked(false);
    // The focus leaves the check box after a "no". The pickup location can be disabled, and a
    // disabled field takes no focus, so the name is the fallback.
    if (tPickupLocation->isEnabled())
        tPickupLocation->setFocus(Qt::OtherFocusReason);
    else
        tName->setFocus(Qt::OtherFocusReason);
}

void fRes::cancelReservation() {
    // The menu entry stays available without a record, so the check is made here.
    if (!res_->hasCurrent())
        return;
    if (Check1->isChecked()) {
        Messages::information(alreadyCancelledMessage);
        return;
    }
    askCancelQuestion();
}

void fRes::exitClicked() {
    // Exit drops a new record even when it has been typed in, together with its lines. If the
    // table holds no record yet, that step is skipped and closeEvent decides.
    if (isAddingNew() && res_->recordCount() > 0)
        discardNewRecord();
    close();
}

void fRes::closeEvent(QCloseEvent* e) {
    if (!closeAccepted_ && isAddingNew() && !newTouched_) {
        // A new record the operator never touched holds nothing to keep.
        quietMoves_ = true;
        discardNewRecord();
        quietMoves_ = false;
        closeAccepted_ = true;
    }
    if (!closeAccepted_) {
        // The cursor writes a pending change on closing, after Validate. A
        // refused save never stores a record that fails the checks; the
        // operator chooses between fixing it and leaving without it.
        if (const data::SaveResult closed = res_->close(); !closed) {
            saveFailed(closed);
            if (!Messages::yesNo(closeUnsavedQuestion)) {
                e->ignore();
                return;
            }
            quietMoves_ = true;
            if (isAddingNew())
                discardNewRecord();
            else if (res_->editMode() != EditMode::None)
                res_->cancelUpdate();
            quietMoves_ = false;
        }
        closeAccepted_ = true;
    }
    ui::Window::closeEvent(e);
}

// The program ends without closing the window: what its close would store
// is stored (the lines with the reservation), the rest dropped, quietly. A
// change of a stored reservation's own fields alone is dropped, as ending
// always did.
void fRes::endOfSession() {
    if (closeAccepted_ || res_->editMode() == EditMode::None)
        return;
    ending_ = true;
    quietMoves_ = true;
    auto done = qScopeGuard([this] {
        ending_ = false;
        quietMoves_ = false;
        closeAccepted_ = true;
    });
    if (isAddingNew() && !newTouched_) {
        discardNewRecord();
        return;
    }
    if (!isAddingNew() && !shownLines_.hasChanges())
        return;
    if (res_->close())
        return;
    if (isAddingNew())
        discardNewRecord();
    else if (res_->editMode() != EditMode::None)
        res_->cancelUpdate();
}

// --- dates -------------------------------------------------------------------------------------

void fRes::dateTyped(ui::MaskedDateEdit* field) {
    // textChanged also fires when a record is loaded or code sets the date; neither is typing.
    // Without a current record there is nothing to edit.
    if (binder_->loading() || !field->typed() || !res_->hasCurrent())
        return;
    // A partly typed date must stop the next move even when nothing else
    // changed, so typing begins an edit.
    if (res_->editMode() == EditMode::None) {
        try {
            res_->edit();
        } catch (const DbError& e) {
            Messages::error(e);
            return;
        }
    }
    // The masked dates are not bound, so the binder's onWritten does not mark this change.
    newTouched_ = true;
    // Runs at each typed change. For 12/15/2024 the sixth digit gives 12/15/20 and stores 2020,
    // the seventh forms no date and leaves that stored, and the eighth replaces it with 2024.
    // Emptying the field stores null.
    switch (IsValidDate(field, 6)) {
    case DateEmpty:
        storeDate(field, QDate());
        break;
    case DateValid:
        storeDate(field, *maskedDate(field->text()));
        break;
    default:
        break; // the stored date keeps its value until six digits form a date
    }
}

// Keeps three places in step: the hidden box, the cursor's field and the masked box. An invalid
// date becomes an empty text and a null field.
void fRes::storeDate(ui::MaskedDateEdit* field, const QDate& d) {
    const bool entry = field == MaskedEdit1;
    binder_->showText(entry ? tDate : tTourDate, d.isValid() ? data::toShortDate(d) : QString());
    if (res_->hasCurrent()) {
        try {
            res_->setValue(entry ? "rDate" : "rTourDate", d.isValid() ? QVariant(d) : QVariant());
        } catch (const DbError& e) {
            Messages::error(e);
        }
    }
    // While the user is typing, the masked box is left as it is, since showing the date anew would
    // change the text being typed. Dates set by code are shown here.
    if (!field->typed())
        field->showDate(d);
    field->setTyped(false);
}

void fRes::showStoredDate(ui::MaskedDateEdit* field) {
    const QString name = field == MaskedEdit1 ? "rDate" : "rTourDate";
    // Cleared before the text changes, so that dateTyped does not take the shown date for typing
    // and begin an edit.
    field->setTyped(false);
    const QDate d = res_->hasCurrent() ? res_->date(name) : QDate();
    // The same date shown again is no change to lay out (unless typed in:
    // its undo steps belong to the record left).
    if (field->digits() != data::toMaskDigits(d) || field->isUndoAvailable())
        field->showDate(d);
}

// Fills in the weekday when the focus leaves the tour date. It uses a plain setText, so the binder
// writes the day to rDay as if typed; without a stored tour date the day stays as it is.
void fRes::tourDateLeft() {
    if (!res_->hasCurrent())
        return;
    const QDate d = res_->date("rTourDate");
    if (d.isValid())
        tDay->setText(data::weekdayShortName(d));
}

// --- events ------------------------------------------------------------------------------------

bool fRes::eventFilter(QObject* watched, QEvent* e) {
    // A table view gets its mouse events on the viewport, so that is the object to compare with.
    // Returning true ends the event here.
    if (e->type() == QEvent::MouseButtonDblClick && watched == gDetails->viewport()) {
        detailDoubleClicked();
        return true;
    }
    const bool in = e->type() == QEvent::FocusIn;
    const bool out = e->type() == QEvent::FocusOut;
    if (!in && !out)
        return ui::Window::eventFilter(watched, e);
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    // The focus put into the agent box while this window was not yet active
    // (back from the agent window) arrives with the window's activation: the
    // list still has to follow the agency, or the new agent is not offered.
    // Once narrowed it stays so while the box keeps the focus.
    if (in && watched == cAgent && reason == Qt::ActiveWindowFocusReason && !agentNarrowed_) {
        agentFocusIn();
        return ui::Window::eventFilter(watched, e);
    }
    // Only moving between the window's own fields counts; a message box, a
    // menu or another window taking the focus does not.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return ui::Window::eventFilter(watched, e);
    if (watched == MaskedEdit2 && out) {
        tourDateLeft();
    } else if (watched == Check1 && in) {
        // With the mouse, the focus arrives at the press, before the box is toggled, so the
        // question is left to the click handler. Other ways into an unticked box ask at once if
        // there is a record.
        if (reason == Qt::MouseFocusReason)
            checkMouseFocus_ = !Check1->isChecked();
        else if (!Check1->isChecked() && res_->hasCurrent())
            askCancelQuestion();
    } else if (watched == cAgent) {
        if (in)
            agentFocusIn();
        else
            agentFocusOut();
    } else if (watched == cHotel) {
        if (in)
            hotelFocusIn();
        else
            hotelFocusOut();
    } else if (watched == tAcharge && in) {
        // The total is worked out again as the user enters the additional charge.
        Calculate_Total();
    }
    // Focus events are passed on after the extra work, so the field still handles its own focus.
    return ui::Window::eventFilter(watched, e);
}

} // namespace dalvoria::reservations

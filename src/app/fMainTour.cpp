/*
 * Builds the main window and opens the other windows from it. Toolbar buttons and menu entries
 * lead to openEntry(), which looks a window up by name, lets an optional step set the shared
 * AppState, and opens it with this window disabled. Backup, restore, help, the about box and Exit
 * have handlers of their own. The access rights are applied once, after all buttons and actions
 * exist, according to the supervisor flag that the login has set. While a child window is open,
 * closeEvent() brings it forward instead of ending the program.
 */
#include "fMainTour.h"

#include "BackupEntries.h"
#include "Pictures.h"
#include "fAbout.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/Help.h"
#include "ui/MainArea.h"
#include "ui/Program.h"
#include "ui/Twips.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dalvoria::app {

using ui::appState;

// These are object names. applyAccessRights() does not read this list but names its actions and
// buttons itself, so a change in one place does not carry over to the other.
const QStringList fMainTour::supervisorOnly = {
    "mPayType", "mTours",    "mBilling", "mSales",         "mVerification", "mComm",
    "mList",    "mEmp",      "mArchive", "mAgencyListing", "mCategory",     "mGroups",
    "mCustom",  "bEmployee", "bTour",    "bAgency",        "bCategory"};

namespace {

// The toolbar and the menu bar keep the ordinary colours of the desktop on
// the teal window (set colour by colour, so they do not inherit the teal).
QPalette ordinaryPalette() {
    // Each colour group keeps its own colour: a disabled button's caption
    // must stay grey.
    QPalette p = QApplication::palette();
    // Setting a colour to the value it already has is not idle: setColor() marks the role as
    // explicitly set, and a marked role is not replaced by the parent's palette.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role :
             {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
            p.setColor(group, role, p.color(group, role));
    return p;
}

// A twip is 1/1440 inch, so on a 96 dpi screen 15 twips make one pixel: 855 gives a height of 57
// pixels, and the 1275 below a width of 85.
constexpr int toolbarHeightTwips = 855;
constexpr int toolbarButtonWidthTwips = 1275;

// Runs just before fRes opens, from the toolbar and from the Edit menu alike, so both ways in
// leave the same state. ChildReturned is cleared because AppState outlives the windows and could
// still hold an earlier value.
void openReservations() {
    appState().ResOpenedFromMain = true;
    appState().ChildReturned = false;
}

// Returns a step to run later, holding its own copy of the context. The value must be written when
// the entry is chosen: written while the menus are built, the last one would stand for every
// entry.
std::function<void()> callerContext(const QString& context) {
    return [context] { appState().CallerContext = context; };
}

// A submenu has two objects, the menu and the action that shows it in its parent. Both get the
// name, so a search by name finds the one of the type asked for.
QMenu* namedMenu(QMenu* parent, const char* name, const QString& title) {
    QMenu* m = parent->addMenu(title);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

} // namespace

fMainTour::fMainTour(QWidget* parent) : ui::Window(parent) {
    setObjectName("fMainTour");
    setWindowTitle(" Dalvoria");
    setWindowIcon(pictureIcon(Picture::Program));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 64, 64));
    setPalette(pal);
    setAutoFillBackground(true);

    // Both calls must come before the layout and the access rights: buildMenus() creates the
    // menuBar used below, and applyAccessRights() uses the button and action pointers that the two
    // fill.
    QWidget* toolbar = buildToolbar();
    buildMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolbar);
    // The day board fills the empty area; the teal shows round it.
    if (ui::MainArea* provided = ui::MainArea::current()) {
        board = provided->create(this);
        auto* area = new QVBoxLayout;
        area->setContentsMargins(12, 8, 12, 12);
        area->addWidget(board);
        layout->addLayout(area, 1);
    } else {
        // Without a day board the stretch takes up the spare height and keeps the toolbar at the
        // top edge.
        layout->addStretch(1);
    }
    resize(ui::twipsToPixels(12000, this), ui::twipsToPixels(9000, this));

    // Loading.
    appState().ResOpenedFromMain = false;
    // The bare name relies on the working directory, which fLogin has set to the data directory.
    ui::Help::setHelpFile("Tour.hlp");
    // fLogin sets the flag before it creates this window. It is read once here, so a later change
    // of the flag does not by itself alter the entries.
    if (!appState().IsSupervisor)
        applyAccessRights();
}

// A row of picture buttons along the top edge.
QWidget* fMainTour::buildToolbar() {
    auto* toolbar = ui::named(new QWidget, "Toolbar");
    toolbar->setAutoFillBackground(true);
    toolbar->setPalette(ordinaryPalette());
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    bAgency = toolButton("bAgency", "Agencies", int(Picture::Agency));
    bCategory = toolButton("bCategory", "Categories", int(Picture::Category));
    bEmployee = toolButton("bEmployee", "Employees", int(Picture::Employee));
    bHotel = toolButton("bHotel", "Hotels", int(Picture::Hotel));
    bTour = toolButton("bTour", "Tours", int(Picture::Tour));
    bRes = toolButton("bRes", "Reservations", int(Picture::Reservations));
    bReports = toolButton("bReports", "Pickups", int(Picture::Pickups));
    bHelp = toolButton("bHelp", "Help", int(Picture::Help));
    for (QToolButton* b : {bAgency, bCategory, bEmployee, bHotel, bTour, bRes, bReports, bHelp})
        row->addWidget(b);
    // A blank button fills the rest of the row, so the toolbar reads as one
    // strip across the window.
    Command1 = ui::named(new QPushButton, "Command1");
    Command1->setAccessibleName("Toolbar space");
    // The filler has no click handler, so it is also kept out of the Tab order.
    Command1->setFocusPolicy(Qt::NoFocus);
    Command1->setFixedHeight(ui::twipsToPixels(toolbarHeightTwips, this));
    Command1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As the only item with a stretch factor, it takes the width that the fixed-size buttons leave
    // over.
    row->addWidget(Command1, 1);

    connect(bAgency, &QToolButton::clicked, this, [this] { openEntry("fAgencyList"); });
    connect(bCategory, &QToolButton::clicked, this, [this] { openEntry("fCategoryList"); });
    connect(bEmployee, &QToolButton::clicked, this, [this] { openEntry("fEmployeeList"); });
    connect(bHotel, &QToolButton::clicked, this, [this] { openEntry("fHotelList"); });
    connect(bTour, &QToolButton::clicked, this, [this] { openEntry("fTourList"); });
    connect(bRes, &QToolButton::clicked, this, [this] { openEntry("fRes", openReservations); });
    connect(bReports, &QToolButton::clicked, this, [this] { openEntry("fPickupList"); });
    connect(bHelp, &QToolButton::clicked, this, [] { ui::Help::showTopic(12); });
    return toolbar;
}

// The bar must exist first, because topMenu() adds to it. The order of the build calls is the
// order of the menus on the bar.
void fMainTour::buildMenus() {
    menuBar = ui::named(new QMenuBar, "menuBar");
    menuBar->setAutoFillBackground(true);
    menuBar->setPalette(ordinaryPalette());
    buildFileMenu();
    buildEditMenu();
    buildReportsMenu();
    buildToolsMenu();
    buildHelpMenu();
}

void fMainTour::buildFileMenu() {
    QMenu* file = topMenu("&File", "mFile");
    addEntries(file, {{&fMainTour::mComp, "mComp", "Company Information", "fComp"}});
    mExit = ui::menuEntry(file, "mExit", "E&xit");
    // Exit opens no window, so it is connected by hand and ends the program directly, without
    // passing through closeEvent().
    connect(mExit, &QAction::triggered, this, [] { ui::Program::end(ui::exitcode::normal); });
}

void fMainTour::buildEditMenu() {
    addEntries(
        topMenu("E&dit", "mEdit"),
        {
            {&fMainTour::mAgencyListing, "mAgencyListing", "Agencies", "fAgencyList"},
            {&fMainTour::mCategory, "mCategory", "Categories", "fCategoryList"},
            {&fMainTour::mEmp, "mEmp", "Employees", "fEmployeeList"},
            {&fMainTour::mGroups, "mGroups", "Groups", "fGroupList"},
            {&fMainTour::mHotel, "mHotel", "Hotels", "fHotelList"},
            {&fMainTour::mPayType, "mPayType", "Payment Types", "fPaymentList"},
            {&fMainTour::mPickups, "mPickups", "Pickups", "fPickupList"},
            {&fMainTour::mReservations, "mReservations", "Reservations", "fRes", openReservations},
            {&fMainTour::mSourceS, "mSourceS", "Sources", "fSourceList"},
            {&fMainTour::mTours, "mTours", "Tours", "fTourList"},
        });
}

void fMainTour::buildReportsMenu() {
    QMenu* reports = topMenu("&Reports", "mReports");
    // The three billing entries open the same window, fBilling, and differ only in the context
    // written beforehand: "B", "NP" or "BAC".
    mBilling = namedMenu(reports, "mBilling", "Billing ");
    addEntries(mBilling,
               {
                   {&fMainTour::bBBA, "bBBA", "Billing Breakdown - by Agency ", "fBilling",
                    callerContext("B")},
                   {&fMainTour::mNPBilling, "mNPBilling", "Net Price Billing Breakdown - by Agency",
                    "fBilling", callerContext("NP")},
                   {&fMainTour::mBillColl, "mBillColl", "Billing Statement with Collect Amounts",
                    "fBilling", callerContext("BAC")},
               });
    mList = namedMenu(reports, "mList", "Lists");
    addEntries(mList, {{&fMainTour::mAgencies, "mAgencies",
                        "All List Reports: Agency,Category,Employee,Hotel, and Tour", "fList"}});
    mSales = namedMenu(reports, "mSales", "Sales ");
    addEntries(
        mSales,
        {
            {&fMainTour::dSBA, "dSBA", "Dollars - Sales by Agency", "fRDA"},
            {&fMainTour::dSBAA, "dSBAA", "Dollars - Sales by Agents", "fRDAA"},
            {&fMainTour::pSBT, "pSBT", "Dollars and Pax - Sales by Tour and Special", "fRTS"},
            {&fMainTour::mPSBA, "mPSBA", "Pax - Sales by Agency ", "fRA"},
            {&fMainTour::pSBAA, "pSBAA", "Pax - Sales by Agents", "fRAA"},
            {&fMainTour::pSBC, "pSBC", "Pax - Sales by Category", "fRC"},
            {&fMainTour::pSBE, "pSBE", "Pax - Sales by Employee", "fRE"},
            {&fMainTour::pSBH, "pSBH", "Pax - Sales by Hotel", "fRH"},
            {&fMainTour::mCharge, "mCharge", "Additional Charges Sales Report", "fCharge"},
            {&fMainTour::mSourceSales, "mSourceSales", "Sales by Source", "fSource"},
        });
    mSchedules = namedMenu(reports, "mSchedules", "Tour Schedules");
    // Two entries share fSched. The one by time writes an empty context on purpose: CallerContext
    // keeps its last value, so after a schedule by tour it would otherwise still read "Tour".
    addEntries(mSchedules,
               {
                   {&fMainTour::mPickup, "mPickup", "Daily Pickup Schedule", "fPickup"},
                   {&fMainTour::mTSGroup, "mTSGroup", "Tour Schedule by Group", "fSchedG"},
                   {&fMainTour::mTStime, "mTStime", "Tour Schedule by Time", "fSched",
                    callerContext(QString())},
                   {&fMainTour::mTSched, "mTSched", "Tour Schedule by Tour and Special", "fSched",
                    callerContext("Tour")},
               });
    mVerification = namedMenu(reports, "mVerification", "Verification");
    // A submenu gets its place when namedMenu() adds it. Verification therefore stands above this
    // separator, although its entries are filled in only after those that follow the line.
    reports->addSeparator();
    addEntries(reports, {{&fMainTour::mCharts, "mCharts", "C&harts...", "fCharts"},
                         {&fMainTour::mNoShows, "mNoShows", "&No-Shows by Tour...", "fNoShows"},
                         {&fMainTour::mManifest, "mManifest", "Group &Manifest...", "fManifest"}});
    addEntries(mVerification,
               {
                   {&fMainTour::SVR, "SVR", "Daily Sales Verification ", "fRVerif"},
                   {&fMainTour::mCancel, "mCancel", "Cancellation Report", "fCancel"},
               });
}

void fMainTour::buildToolsMenu() {
    QMenu* tools = topMenu("Tools", "mTools");
    addEntries(
        tools,
        {
            {&fMainTour::mArchive, "mArchive", "Archive Reservations", "fArchive"},
            {&fMainTour::mComm, "mComm", "Commission Tracking", "fCommList"},
            {&fMainTour::mAccounts, "mAccounts", "Agency &Accounts...", "fAccounts"},
            {&fMainTour::mClosePeriod, "mClosePeriod", "C&lose Period...", "fClosePeriod"},
            {&fMainTour::mCustom, "mCustom", "Customize Reservation Entry Settings", "fCustom"},
            {&fMainTour::mCheckIn, "mCheckIn", "Check-in...", "fCheckIn"},
        });
    tools->addSeparator();
    // Backup and restore are functions that take this window, not registered windows, so they
    // bypass addEntries() and openEntry().
    mBackup = ui::menuEntry(tools, "mBackup", "Back Up Data...");
    connect(mBackup, &QAction::triggered, this, [this] { backUpFromWindow(this); });
    mRestore = ui::menuEntry(tools, "mRestore", "Restore Data...");
    connect(mRestore, &QAction::triggered, this, [this] { restoreFromWindow(this); });
}

void fMainTour::buildHelpMenu() {
    QMenu* help = topMenu("Help", "mHelpMenu");
    mHelp = ui::menuEntry(help, "mHelp", "Help Contents");
    connect(mHelp, &QAction::triggered, this, [] { ui::Help::showTopic(12); });
    mCompany = ui::menuEntry(help, "mCompany", "About Dalvoria");
    connect(mCompany, &QAction::triggered, this, &fMainTour::openAbout);
}

// pictureIndex is a Picture value passed as an int and must be a valid one, since the cast back
// does not check it. The icon takes half the button's height, rounded down: 28 pixels for a height
// of 57. The caption has the rest.
QToolButton* fMainTour::toolButton(const char* name, const QString& caption, int pictureIndex) {
    auto* b = ui::named(new QToolButton, name);
    b->setText(caption);
    b->setIcon(pictureIcon(Picture(pictureIndex)));
    const int height = ui::twipsToPixels(toolbarHeightTwips, this);
    b->setIconSize(QSize(height / 2, height / 2));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(ui::twipsToPixels(toolbarButtonWidthTwips, this), height);
    return b;
}

// Names the menu alone; unlike namedMenu(), it leaves the action on the bar without a name.
QMenu* fMainTour::topMenu(const QString& title, const char* name) {
    QMenu* m = menuBar->addMenu(title);
    m->setObjectName(name);
    return m;
}

// Each entry carries a pointer to the member that is to hold its action, so one table row creates,
// connects and stores it. A row without a prepare step passes an empty function, which openEntry()
// skips.
void fMainTour::addEntries(QMenu* menu, std::initializer_list<WindowEntry> entries) {
    for (const WindowEntry& e : entries) {
        QAction* a = ui::menuEntry(menu, e.name, e.caption);
        // The window name and the prepare step are captured by value, because the entries live
        // only as long as the call while the connection stays for the life of the action.
        connect(a, &QAction::triggered, this,
                [this, window = e.window, prepare = e.prepare] { openEntry(window, prepare); });
        this->*e.member = a;
    }
}

// Disabling the action of a submenu closes off everything below it: with mBilling greyed, its
// three reports cannot be reached from the menu. The actions of the toolbar's counterparts are
// separate objects, so the buttons need a loop of their own. Nothing here enables them again.
void fMainTour::applyAccessRights() {
    for (QAction* a :
         {mPayType, mTours, mBilling->menuAction(), mSales->menuAction(),
          mVerification->menuAction(), mComm, mList->menuAction(), mEmp, mArchive, mAgencyListing,
          mCategory, mGroups, mCustom, mBackup, mRestore, mCharts, mClosePeriod})
        a->setEnabled(false);
    for (QToolButton* b : {bEmployee, bTour, bAgency, bCategory})
        b->setEnabled(false);
}

// A name that is not registered does nothing at all. The test comes before prepare(), so AppState
// is not changed for a window that will not open; prepare() comes before the opening, so its
// values are in place when the window is created.
void fMainTour::openEntry(const QString& windowName, const std::function<void()>& prepare) {
    if (!ui::WindowRegistry::has(windowName))
        return;
    if (prepare)
        prepare();
    ui::openRegistered(this, windowName, ui::Opening::DisableOpener);
}

void fMainTour::openAbout() {
    // The about box is created directly, without the registry, since it needs this window as its
    // owner.
    ui::openWindow(this, new fAbout(this), ui::Opening::DisableOpener);
}

// Ends the disabled state that opening a child brings. From then on closeEvent() no longer looks
// for a child and ends the program.
void fMainTour::makeUsable() {
    setEnabled(true);
}

// A window that is disabled although frontChild() finds nothing is treated like an enabled one, so
// it can still be closed.
void fMainTour::closeEvent(QCloseEvent* e) {
    // While a child is open the main window is disabled and takes no input,
    // its close box included: ending the program now would drop the work
    // pending in the child. The child comes forward instead.
    if (ui::Window* child = isEnabled() ? nullptr : frontChild()) {
        e->ignore();
        child->raise();
        child->activateWindow();
        return;
    }
    e->accept();
    // Closing this window ends the whole program, with the same exit code as the Exit entry.
    ui::Program::end(ui::exitcode::normal);
}

} // namespace dalvoria::app

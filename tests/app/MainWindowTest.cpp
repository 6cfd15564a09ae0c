/*
 * Tests the main window on its own: which entries each role may use, its captions, the window
 * behind an entry, help, the about box and the end of the program. Probe objects take the place of
 * the windows it opens, and their object names tell which factory ran. A test registers its
 * factories, shows the main window with showMain, triggers an entry, then reads the result from
 * the widgets and the shared application state. State and registry are global, so SetUp resets
 * both; the registry starts empty and an entry opens nothing until a test registers its window.
 */
#include "TempDataDir.h"
#include "app/fAbout.h"
#include "app/fMainTour.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/HelpViewer.h"
#include "ui/Program.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace dalvoria;
using app::fMainTour;
using ui::appState;
using ui::Window;
using ui::WindowRegistry;

namespace {

// Stands for a window that a later part of the program registers.
class Probe : public Window {
public:
    // The object name is the probe's identity: openWindowName returns it for comparison with the
    // expected window.
    explicit Probe(const QString& name) { setObjectName(name); }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        WindowRegistry::clear();
    }
    // Runs before the members are destroyed, so the windows go while the data directory and the
    // scripted messages still exist.
    void TearDown() override {
        ui::discardAllWindows();
        WindowRegistry::clear();
    }

    // The role is set before the window is constructed, so one window is built and shown under one
    // role. Each call replaces main without deleting the previous window, so a test that loops
    // discards its windows between calls. The check is an EXPECT because gtest's ASSERT macros
    // need a function returning void.
    fMainTour* showMain(bool supervisor) {
        appState().IsSupervisor = supervisor;
        main = new fMainTour;
        EXPECT_TRUE(ui::showAndActivate(main));
        return main;
    }

    // Registers a probe for every window name the main window opens.
    void registerProbes() {
        // The factory captures its own QString copy of the name, since it runs later, when an
        // entry is triggered and this loop is over.
        for (const char* name :
             {"fComp",      "fAgencyList",  "fCategoryList", "fEmployeeList", "fGroupList",
              "fHotelList", "fPaymentList", "fPickupList",   "fRes",          "fSourceList",
              "fTourList",  "fBilling",     "fList",         "fRDA",          "fRDAA",
              "fRTS",       "fRA",          "fRAA",          "fRC",           "fRE",
              "fRH",        "fCharge",      "fSource",       "fPickup",       "fSchedG",
              "fSched",     "fRVerif",      "fCancel",       "fArchive",      "fCommList",
              "fCustom"})
            WindowRegistry::add(name, [n = QString(name)] { return new Probe(n); });
    }

    // Returns the first visible probe, or an empty string when there is none. The order of
    // topLevelWidgets is not defined, so the answer is only meaningful with at most one probe
    // open.
    QString openWindowName() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<Probe*>(w) && w->isVisible())
                return w->objectName();
        return {};
    }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    fMainTour* main = nullptr;
};

// Collects the object names of disabled actions and buttons at any depth below w. As a set it
// ignores order and merges equal names; a disabled entry without a name would appear as an empty
// string and so upset an exact comparison.
std::set<QString> disabledEntries(QWidget* w) {
    std::set<QString> out;
    for (QAction* a : w->findChildren<QAction*>())
        if (!a->isEnabled())
            out.insert(a->objectName());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (!b->isEnabled())
            out.insert(b->objectName());
    return out;
}

// The size check on the set would expose a duplicate in supervisorOnly. With the four names added,
// 21 are expected, and equality fails both for an entry wrongly left enabled and for one wrongly
// disabled.
TEST_F(MainWindowTest, nonSupervisorSeesExactlyTheSeventeenSupervisorEntriesDisabled) {
    showMain(false);
    std::set<QString> expected(fMainTour::supervisorOnly.begin(), fMainTour::supervisorOnly.end());
    EXPECT_EQ(expected.size(), 17u);
    // And the backup entries of our own.
    expected.insert({"mBackup", "mRestore", "mCharts", "mClosePeriod"});
    EXPECT_EQ(disabledEntries(main), expected);
    // A submenu is greyed through its menuAction, so that is what is checked here, not the menu
    // widget.
    for (QMenu* sub : {main->mBilling, main->mSales, main->mVerification, main->mList})
        EXPECT_FALSE(sub->menuAction()->isEnabled()) << sub->title().toStdString();
}

TEST_F(MainWindowTest, supervisorSeesEveryEntryEnabled) {
    showMain(true);
    EXPECT_TRUE(disabledEntries(main).empty());
}

// The leading space in the title and the trailing spaces in the menu titles are part of the
// expected text. The lists are compared in order, so moving a menu fails the test too.
TEST_F(MainWindowTest, captionColourAndMenusAreTheOfficesOwn) {
    showMain(true);
    EXPECT_EQ(main->windowTitle(), " Dalvoria");
    EXPECT_EQ(main->palette().color(QPalette::Window), QColor(0, 64, 64));
    QStringList titles;
    for (QAction* a : main->menuBar->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "E&dit", "&Reports", "Tools", "Help"}));
    EXPECT_EQ(main->mExit->text(), "E&xit");
    EXPECT_EQ(main->mBilling->title(), "Billing ");
    EXPECT_EQ(main->mSales->title(), "Sales ");
    QStringList captions;
    for (QToolButton* b : {main->bAgency, main->bCategory, main->bEmployee, main->bHotel,
                           main->bTour, main->bRes, main->bReports, main->bHelp})
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"Agencies", "Categories", "Employees", "Hotels", "Tours",
                                     "Reservations", "Pickups", "Help"}));
    EXPECT_TRUE(main->Command1->text().isEmpty());
    EXPECT_FALSE(appState().ResOpenedFromMain);
    EXPECT_EQ(ui::Help::helpFile(), "Tour.hlp");
}

// One entry of the main window, named by the object name of its button or action, with the window
// it must open.
struct EntryCase {
    const char* control;
    QString window;
    QString callerContext; // what the entry stores first ("-" when it stores none)
};

class MainEntryTest : public MainWindowTest, public ::testing::WithParamInterface<EntryCase> {};

// Looks for a button first and falls back to an action of that name. The ASSERT leaves only this
// helper, so after an unknown name the calling test carries on with a recorded failure.
void trigger(fMainTour* main, const char* control) {
    if (auto* b = main->findChild<QAbstractButton*>(control)) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
    }
    auto* a = main->findChild<QAction*>(control);
    ASSERT_NE(a, nullptr) << control;
    a->trigger();
}

TEST_P(MainEntryTest, opensItsWindowThroughTheProtocol) {
    const EntryCase& c = GetParam();
    registerProbes();
    // A supervisor is needed here because some of the listed entries are disabled for others.
    showMain(true);
    // The marker shows whether the entry wrote the context at all: mTStime must store an empty
    // string, which would otherwise look the same as storing nothing.
    appState().CallerContext = "-";
    trigger(main, c.control);

    EXPECT_EQ(openWindowName(), c.window) << c.control;
    EXPECT_FALSE(main->isEnabled()) << c.control;
    EXPECT_EQ(appState().CallerContext, c.callerContext) << c.control;

    // Closing the probe must hand control back, so the main window is enabled again.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<Probe*>(w) && w->isVisible())
            w->close();
    EXPECT_TRUE(main->isEnabled()) << c.control;
}

// The control name becomes the test name, which has to be unique. Window names would not do:
// bAgency and mAgencyListing both open fAgencyList, and mTStime and mTSched both open fSched,
// differing only in the context they store.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainEntryTest,
    ::testing::Values(
        EntryCase{"bAgency", "fAgencyList", "-"}, EntryCase{"bCategory", "fCategoryList", "-"},
        EntryCase{"bEmployee", "fEmployeeList", "-"}, EntryCase{"bHotel", "fHotelList", "-"},
        EntryCase{"bTour", "fTourList", "-"}, EntryCase{"bRes", "fRes", "-"},
        EntryCase{"bReports", "fPickupList", "-"}, EntryCase{"mComp", "fComp", "-"},
        EntryCase{"mAgencyListing", "fAgencyList", "-"},
        EntryCase{"mCategory", "fCategoryList", "-"}, EntryCase{"mEmp", "fEmployeeList", "-"},
        EntryCase{"mGroups", "fGroupList", "-"}, EntryCase{"mHotel", "fHotelList", "-"},
        EntryCase{"mPayType", "fPaymentList", "-"}, EntryCase{"mPickups", "fPickupList", "-"},
        EntryCase{"mReservations", "fRes", "-"}, EntryCase{"mSourceS", "fSourceList", "-"},
        EntryCase{"mTours", "fTourList", "-"}, EntryCase{"bBBA", "fBilling", "B"},
        EntryCase{"mNPBilling", "fBilling", "NP"}, EntryCase{"mBillColl", "fBilling", "BAC"},
        EntryCase{"mAgencies", "fList", "-"}, EntryCase{"dSBA", "fRDA", "-"},
        EntryCase{"dSBAA", "fRDAA", "-"}, EntryCase{"pSBT", "fRTS", "-"},
        EntryCase{"mPSBA", "fRA", "-"}, EntryCase{"pSBAA", "fRAA", "-"},
        EntryCase{"pSBC", "fRC", "-"}, EntryCase{"pSBE", "fRE", "-"}, EntryCase{"pSBH", "fRH", "-"},
        EntryCase{"mCharge", "fCharge", "-"}, EntryCase{"mSourceSales", "fSource", "-"},
        EntryCase{"mPickup", "fPickup", "-"}, EntryCase{"mTSGroup", "fSchedG", "-"},
        EntryCase{"mTStime", "fSched", ""}, EntryCase{"mTSched", "fSched", "Tour"},
        EntryCase{"SVR", "fRVerif", "-"}, EntryCase{"mCancel", "fCancel", "-"},
        EntryCase{"mArchive", "fArchive", "-"}, EntryCase{"mComm", "fCommList", "-"},
        EntryCase{"mCustom", "fCustom", "-"}),
    [](const auto& info) { return std::string(info.param.control); });

TEST_F(MainWindowTest, reservationsEntriesAskForTheLastReservation) {
    registerProbes();
    for (const char* control : {"bRes", "mReservations"}) {
        showMain(false);
        // Both flags start at the opposite of the expected values, so the test passes only if the
        // entry itself sets them.
        appState().ResOpenedFromMain = false;
        appState().ChildReturned = true;
        trigger(main, control);
        EXPECT_TRUE(appState().ResOpenedFromMain) << control;
        EXPECT_FALSE(appState().ChildReturned) << control;
        ui::discardAllWindows();
    }
}

// No probes are registered here. mTSched is included because it stores "Tour" when its window does
// open, so an empty context shows that the store depends on the opening.
TEST_F(MainWindowTest, entryWhoseWindowIsNotRegisteredOpensNothing) {
    showMain(true);
    trigger(main, "bTour");
    trigger(main, "mTSched");
    EXPECT_TRUE(main->isEnabled());
    const auto tops = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(tops.begin(), tops.end(), [](QWidget* w) { return w->isVisible(); }),
              1);
    EXPECT_TRUE(appState().CallerContext.isEmpty()) << "nothing opened, nothing stored";
}

TEST_F(MainWindowTest, helpEntriesOpenTheContentsWithoutDisablingTheWindow) {
    for (const char* control : {"bHelp", "mHelp"}) {
        showMain(false);
        trigger(main, control);
        EXPECT_EQ(ui::Help::lastTopic(), 12) << control;
        ASSERT_NE(ui::Help::viewer(), nullptr) << control;
        EXPECT_EQ(ui::Help::viewer()->currentTopic(), 12) << control;
        EXPECT_TRUE(main->isEnabled()) << control;
        ui::discardAllWindows();
        ui::resetUiState();
    }
}

TEST_F(MainWindowTest, f1InAWindowOpenedFromTheMainWindowOpensItsTopic) {
    // The factory is registered under the name bReports asks for, but the probe calls itself
    // fPickupEdit and carries topic 19, which differs from topic 12 of the main window's own help
    // entries.
    WindowRegistry::add("fPickupList", [] {
        auto* w = new Probe("fPickupEdit");
        w->setF1Topic(19);
        return w;
    });
    showMain(false);
    trigger(main, "bReports");
    Window* child = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<Probe*>(w))
            child = static_cast<Window*>(w);
    ASSERT_NE(child, nullptr);
    // The child is activated before the key is sent, so that F1 arrives at an active window.
    ASSERT_TRUE(ui::showAndActivate(child));
    QTest::keyClick(child, Qt::Key_F1);
    EXPECT_EQ(ui::Help::lastTopic(), 19);
    EXPECT_EQ(ui::Help::viewer()->currentTopic(), 19);
}

// The box is found by its class, as it needs no registry entry. Its pointer is not used again once
// OK has been clicked.
TEST_F(MainWindowTest, aboutBoxDisablesTheMainWindowUntilOk) {
    showMain(false);
    main->mCompany->trigger();
    app::fAbout* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<app::fAbout*>(w))
            about = a;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Dalvoria");
    EXPECT_TRUE(about->lLicence->text().contains("GNU GPL version 3 or later"))
        << about->lLicence->text().toStdString();
    EXPECT_FALSE(main->isEnabled());
    QTest::mouseClick(about->bOk, Qt::LeftButton);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MainWindowTest, exitAndClosingEndTheProgramAtOnce) {
    registerProbes();
    showMain(true);
    trigger(main, "mHotel");
    // The action is triggered directly, with the probe from mHotel still open. Exit must then end
    // the program without a message and leave no top-level window visible.
    main->mExit->trigger();
    EXPECT_TRUE(ui::Program::ended());
    EXPECT_EQ(ui::Program::exitCode(), ui::exitcode::normal);
    EXPECT_TRUE(msgs->texts().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    // The second half starts over with a new main window and closes it with no child open, which
    // must end the program as well.
    ui::discardAllWindows();
    ui::resetUiState();
    showMain(true);
    main->close();
    EXPECT_TRUE(ui::Program::ended());
}

} // namespace

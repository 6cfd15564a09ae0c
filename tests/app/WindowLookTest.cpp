// Every window of the program, opened as the user opens it: its caption reads
// exactly as given (nothing appended), and its frame (title bar included)
// lies on the screen at its given position.

#include "TempDataDir.h"
#include "TestData.h"
#include "app/RegisterWindows.h"
#include "app/fAbout.h"
#include "app/fLogin.h"
#include "app/fMainTour.h"
#include "data/Cursor.h"
#include "data/Schema.h"
#include "reservations/search/fResSearch.h"
#include "reservations/search/fResSearch2.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Twips.h"
#include "ui/WindowProtocol.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using namespace dalvoria;
using ui::appState;

namespace {

// What the records the windows open on are.
struct Records {
    // Every id is zero until SetUp() has stored the rows, so the table functions below can't read
    // them while the list is built; they receive a filled Records when the test runs.
    qint64 agency = 0, agent = 0, tour = 0, special = 0, reservation = 0, line = 0;
};

// One row of the parameter list. The name is the key for openRegistered() when make is null, and
// in every case the object name the opened window must carry.
struct WindowCase {
    QString name = {};
    QString caption = {};
    std::optional<ui::TwipsPosition> at = std::nullopt; // none: the window keeps the system's place
    // Runs just before the window is created, so that the window finds its mode and record ids in
    // appState().
    std::function<void(const Records&)> prepare = [](const Records&) {};
    // Windows that only another window opens (and no registry entry names).
    std::function<ui::Window*()> make = nullptr;
};

// Test lists and failures name the window, not the case's bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name.toStdString();
}

// Returns a closure instead of setting the mode at once: the list is built before any fixture
// exists, and resetUiState() in SetUp() comes later.
std::function<void(const Records&)> adding() {
    return [](const Records&) { appState().EditMode = "Add"; };
}

// The string is captured by value because the closure outlives the argument, often a temporary
// such as the one made from "B".
std::function<void(const Records&)> context(const QString& c) {
    return [c](const Records&) { appState().CallerContext = c; };
}

// Joins two tables into one list: rows that share a position and so leave it out, and rows that
// give their own or none.
std::vector<WindowCase> windows() {
    // Most windows open just below the main window's toolbar.
    struct BelowToolbar {
        QString name;
        QString caption;
        std::function<void(const Records&)> prepare = [](const Records&) {};
    };
    // Captions are compared exactly, so the trailing space in "Edit Groups " is part of the
    // expected text and must not be trimmed.
    const BelowToolbar belowToolbar[] = {
        {"fAgencyList", "Tour Agencies"},
        {"fCategoryList", "Categories"},
        {"fCategoryEdit", "Edit Categories", adding()},
        {"fTourList", "Tours"},
        {"fComp", "Company Information"},
        {"fGroupEdit", "Edit Groups ", adding()},
        {"fPaymentList", "Payment Types"},
        {"fEmployeeList", "Employees"},
        {"fHotelList", "Hotels"},
        {"fHotelSingle", "Hotel Details", adding()},
        {"fGroupList", "Groups"},
        {"fPickupList", "Pickups"},
        {"fPickupEdit", "Edit Pickups", adding()},
        {"fSourceList", "Sources"},
        {"fSourceEdit", "Edit Sources", adding()},
        {"fBilling", "Report: Billing Breakdown", context("B")},
        {"fSchedG", "Report: Daily Tour Schedule by Group"},
        {"fSource", "Report: Sales Sources"},
        {"fCustom", "Customize Reservation Entry Screen Fields"},
        {"fEmployeeSingle", "Employee Details", adding()},
        {"fAccounts", "Agency Accounts"},
        {"fClosePeriod", "Close Period"},
        {"fCheckIn", "Check-in"},
        {"fCharts", "Charts"},
    };
    std::vector<WindowCase> cases;
    // The shared position is filled in here, so the "fAgencyList" row becomes a case at {1500,
    // 90}. With make left null, these windows all open through the registry.
    for (const BelowToolbar& w : belowToolbar)
        cases.push_back({w.name, w.caption, ui::TwipsPosition{1500, 90}, w.prepare});
    // Fields are positional. A row that stops after the caption has no position and gets only the
    // name and caption checks; a row that needs a later field must fill the ones before it, with
    // {} for prepare or std::nullopt for the position.
    const std::vector<WindowCase> elsewhere = {
        {"fRes", "Reservation Entry ", ui::TwipsPosition{0, 15},
         [](const Records&) {
             appState().ResOpenedFromMain = true;
             appState().ChildReturned = false;
         }},
        {"fRes2", "Reservation Details", ui::TwipsPosition{2175, 675},
         [](const Records& r) {
             appState().EditMode = "Add";
             appState().DetailLink = r.reservation;
             appState().AgencyId = r.agency;
         }},
        {"fTourSingle", "Tour Details", ui::TwipsPosition{555, 90}, adding()},
        {"fSpecial", "Tour Special Details", ui::TwipsPosition{3315, 375},
         [](const Records& r) {
             appState().EditMode = "Edit";
             appState().SpecialId = r.special;
         }},
        {"fResSearch",
         "Reservation List",
         ui::TwipsPosition{1500, 3000},
         {},
         [] { return new reservations::search::fResSearch; }},
        {"fResSearch2",
         "Reservation Search",
         ui::TwipsPosition{1500, 3000},
         {},
         [] { return new reservations::search::fResSearch2; }},
        {"fPaymentEdit", "Edit Payment Types", ui::TwipsPosition{2882, 1815}, adding()},
        {"fPickup", "Report: Daily Pickup Schedule", ui::TwipsPosition{2550, 1290}},
        {"fArchive", "Archive Reservations", ui::TwipsPosition{2550, 1290}},
        {"fSchedWin", "Group Schedule", ui::TwipsPosition{1665, 5985}},
        {"fCommList", "Commission details", ui::TwipsPosition{1455, 45}},
        {"fCommEdit", "Enter Commission Payment Details", ui::TwipsPosition{3195, 5400},
         [](const Records& r) {
             appState().EditMode = "Edit";
             // The payment id is that of the seeded Res2 row; SetUp() creates no separate payment
             // record.
             appState().PaymentId = r.line;
         }},
        {"fAgencySingle", "Agency Details", ui::TwipsPosition{600, 225}, adding()},
        {"fAgent", "Agent Details", ui::TwipsPosition{2650, 1620},
         [](const Records& r) {
             appState().EditMode = "Edit";
             appState().AgentId = r.agent;
         }},
        {"fSchedGen", "Tour Schedule", ui::TwipsPosition{750, 3195}},
        {"fAbout",
         "About Dalvoria",
         ui::TwipsPosition{2670, 2775},
         {},
         [] { return new app::fAbout; }},
        // Windows that keep the system's place.
        {"fRA", "Pax Sales by Agency Report"},
        {"fRAA", "Report: Sales by Agent"},
        {"fRC", "Report: Sales by Category "},
        {"fRE", "Report: Sales by Employee"},
        {"fRH", "Report: Sales by Hotel"},
        {"fRTS", "Report: Sales by Tour Special"},
        {"fRDA", "Report: Dollar Sales by Agency"},
        {"fRDAA", "Report: Dollar Sales by Agent"},
        {"fCharge", "Report: Additional Charges"},
        {"fCancel", "Cancellation Report"},
        {"fSched", "Report: Tour Schedule by Tour and Special", std::nullopt, context("Tour")},
        {"fRVerif", "Report: Daily Sales Verification"},
        {"fList", "List Reports"},
    };
    cases.insert(cases.end(), elsewhere.begin(), elsewhere.end());
    return cases;
}

// Must stay wider than the agent box on the reservation window, or the test of that box stops at
// its own width check.
const QString longAgentName = "Margareta Taylor-Whitcombe-Ballantyne";

// Doesn't derive from ::testing::Test, because TestWithParam already does: a fixture joining the
// two would otherwise hold two Test bases. The two classes below add the GoogleTest side.
class LookFixture {
protected:
    // The order matters: shared state and registry are reset first, then rows are stored parents
    // before children, since each child row holds its parent's id, and the main window comes last.
    virtual void SetUp() {
        ui::resetUiState();
        ui::WindowRegistry::clear();
        app::registerAllWindows();
        records.agency = test::givenRecord("Agency", {{"AName", "Sunrise Travel"}});
        records.agent = test::givenRecord(
            "AgencyEmployee", {{"AeAgency", records.agency}, {"AeName", longAgentName}});
        records.tour = test::givenRecord("Tour", {{"tName", "Harbour"}});
        records.special =
            test::givenRecord("Special", {{"sTour", records.tour}, {"sName", "Adult"}});
        records.reservation = test::givenRecord("Res", {{"rAgency", records.agency},
                                                        {"rAgencyEmployee", records.agent},
                                                        {"rDate", QDate(2024, 3, 1)},
                                                        {"rTourDate", QDate(2024, 3, 5)}});
        records.line = test::givenRecord("Res2", {{"r2Link", records.reservation},
                                                  {"r2Tour", records.tour},
                                                  {"r2Special", records.special},
                                                  {"r2Pax", 2}});
        // Set before the main window is built. The toolbar test needs the opposite value and
        // therefore builds a second main window after changing it.
        appState().IsSupervisor = true;
        main = new app::fMainTour;
        // A fatal failure here makes GoogleTest skip the test body, while TearDown() still runs.
        ASSERT_TRUE(ui::showAndActivate(main));
    }
    // The windows go first, while the data directory and the scripted messages still exist; as
    // members, those last until the fixture itself is destroyed.
    virtual void TearDown() {
        ui::discardAllWindows();
        ui::WindowRegistry::clear();
    }
    virtual ~LookFixture() = default;

    // Opens the window as its opener does and lets it settle.
    ui::Window* open(const WindowCase& c) {
        // A row that spells prepare as {} holds an empty function, not the default that does
        // nothing, and calling an empty std::function throws.
        if (c.prepare)
            c.prepare(records);
        ui::Window* w = c.make ? ui::openWindow(main, c.make(), ui::Opening::DisableOpener)
                               : ui::openRegistered(main, c.name);
        if (w) {
            // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used
            // in a function that returns a pointer.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            QApplication::processEvents();
        }
        // May be null; the caller has to check before using it.
        return w;
    }

    // Members are constructed before SetUp() runs, so the directory and the message script are in
    // place before the first record is stored.
    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    Records records;
    app::fMainTour* main = nullptr;
};

// GoogleTest calls the SetUp() and TearDown() of its own Test class, which do nothing by default.
// The overrides forward to LookFixture; without them no record or main window would exist.
class WindowLookTest : public LookFixture, public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { LookFixture::SetUp(); }
    void TearDown() override { LookFixture::TearDown(); }
};

// The same forwarding for tests that don't run over the window list.
class LookTest : public LookFixture, public ::testing::Test {
protected:
    void SetUp() override { LookFixture::SetUp(); }
    void TearDown() override { LookFixture::TearDown(); }
};

TEST_P(WindowLookTest, captionReadsExactlyAsGivenAndTheFrameSitsAtItsPlaceOnTheScreen) {
    const WindowCase& c = GetParam();
    ui::Window* w = open(c);
    ASSERT_NE(w, nullptr) << c.name.toStdString();
    // A window that closed itself usually leaves a message behind, so the failure prints the
    // recorded texts.
    ASSERT_TRUE(w->isVisible()) << "messages: " << msgs->texts().join(" | ").toStdString();
    EXPECT_EQ(w->objectName(), c.name);
    EXPECT_EQ(w->windowTitle(), c.caption);
    if (!c.at)
        return;
    const QScreen* screen = w->screen();
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and {1500, 90} means 100 pixels
    // right and 6 down from the screen's corner. The corner is passed in because a screen need not
    // start at 0,0.
    const QPoint expected =
        ui::framePosition(*c.at, screen->geometry().topLeft(), ui::logicalDpi(w));
    // A real window manager frames the window on its own time, and the
    // placement moves the frame back where the window manager put it elsewhere.
    (void)QTest::qWaitFor(
        [&] {
            // Both conditions are needed: before the window is framed, frame and client area can
            // share the same top, and the position alone could then match too early.
            return w->frameGeometry().topLeft() == expected &&
                   w->frameGeometry().top() < w->geometry().top();
        },
        10000);
    // The outcome of the wait is not used. After a timeout these checks fail by themselves and
    // print the actual and expected positions.
    EXPECT_EQ(w->frameGeometry().topLeft(), expected)
        << w->frameGeometry().x() << "," << w->frameGeometry().y() << " for " << expected.x() << ","
        << expected.y();
    // The title bar is on the screen, not above or left of it.
    EXPECT_TRUE(screen->geometry().contains(w->frameGeometry().topLeft()));
    EXPECT_LT(w->frameGeometry().top(), w->geometry().top()) << "the frame holds the title bar";

    // Placed again (back from a child, or on a new activation): no jump.
    const QRect before = w->frameGeometry();
    // Mixing up frame and client coordinates would show here as a shift by the title bar's height.
    ui::placeWindow(w, *c.at);
    QApplication::processEvents();
    EXPECT_EQ(w->frameGeometry(), before);
}

// Colour distance, enough to tell text from its background.
int contrast(const QColor& a, const QColor& b) {
    // Runs from 0 for equal colours to 765 for black on white. Grey 128 on white gives 3 * 127 =
    // 381.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

TEST_F(LookTest, disabledToolbarButtonsHaveGreyCaptions) {
    // The main window from SetUp() was built for a supervisor, so it is replaced by one built
    // without that right.
    ui::discardAllWindows();
    appState().IsSupervisor = false;
    main = new app::fMainTour;
    ASSERT_TRUE(ui::showAndActivate(main));
    auto* off = main->findChild<QToolButton*>("bEmployee");
    auto* on = main->findChild<QToolButton*>("bHotel");
    ASSERT_FALSE(off->isEnabled());
    ASSERT_TRUE(on->isEnabled());
    const QPalette& p = off->palette();
    // Differing from an enabled button's text is not enough; the next check also ties the colour
    // to the application's own disabled colour.
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::ButtonText),
              on->palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
}

TEST_F(LookTest, reservationCounterStaysReadableWhileItsWindowIsDisabled) {
    appState().ResOpenedFromMain = true;
    auto* res = ui::openRegistered(main, "fRes");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(res));
    auto* counter = res->findChild<QLineEdit*>("tCounter");
    // SetUp() stores exactly one reservation.
    EXPECT_EQ(counter->text(), "1 of 1");
    // Disabling a window disables its children, so the counter is then drawn with the Disabled
    // colours examined below.
    res->setEnabled(false); // as when its detail editor is open
    const QPalette& p = counter->palette();
    EXPECT_GT(contrast(p.color(QPalette::Disabled, QPalette::Text),
                       p.color(QPalette::Disabled, QPalette::Base)),
              300);
}

TEST_F(LookTest, agentBoxShowsTheBeginningOfALongName) {
    appState().ResOpenedFromMain = true;
    auto* res = ui::openRegistered(main, "fRes");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(res));
    QApplication::processEvents();
    auto* agent = res->findChild<QComboBox*>("cAgent");
    ASSERT_EQ(agent->currentText(), longAgentName);
    // If the name fitted, the cursor check below would prove nothing about which part is visible.
    ASSERT_LT(agent->lineEdit()->width(),
              agent->lineEdit()->fontMetrics().horizontalAdvance(longAgentName))
        << "the name is longer than the box";
    // A line edit scrolls to keep its cursor in view, so position 0 means the start of the name is
    // showing.
    EXPECT_EQ(agent->lineEdit()->cursorPosition(), 0);
}

TEST_F(LookTest, passwordBoxesShowStars) {
    auto* login = new app::fLogin(dir.path());
    ASSERT_TRUE(ui::showAndActivate(login));
    QTest::keyClicks(login->tPassword, "secret");
    // displayText() returns what is drawn, while text() would return the typed word. The default
    // mask character depends on the style, so both the star and the count of six matter.
    EXPECT_EQ(login->tPassword->displayText(), "******");

    appState().EditMode = "Add";
    auto* employee = ui::openRegistered(main, "fEmployeeSingle");
    ASSERT_TRUE(QTest::qWaitForWindowActive(employee));
    auto* password = employee->findChild<QLineEdit*>("tPassword");
    QTest::keyClicks(password, "word");
    EXPECT_EQ(password->displayText(), "****");
}

// The window's name becomes the last part of the test name, so names must be unique in the list
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowLookTest, ::testing::ValuesIn(windows()),
                         [](const auto& info) { return info.param.name.toStdString(); });

} // namespace

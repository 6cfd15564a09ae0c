// The reservation header's look-ups: what each combo stores, the agent list
// that follows the agency, the hotel phone copy and the two quick adds.

#include "ResFixture.h"
#include "data/Database.h"
#include "reference/SimpleEdit.h"
#include "reference/Windows.h"
#include "reference/fAgent.h"
#include "reservations/NavigatorBar.h"
#include "reservations/fRes.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Window.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>

namespace dalvoria::reservations {
namespace {

// Returns the item texts in list order, so comparing the result with a QStringList checks the
// sorting as well as the content.
QStringList entries(const ui::LookupCombo* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Stands in for the reference windows that the quick adds open: records what
// it was opened with and, when told to, adds a record the way they do.
class QuickAddStandIn : public ui::Window {
public:
    QString mode;
    QString context;
    std::function<void()> save;

protected:
    // The mode has to be copied before it is cleared below. A second activation would overwrite
    // the recorded mode with an empty one.
    void activated() override {
        mode = ui::appState().EditMode;
        context = ui::appState().CallerContext;
        ui::appState().EditMode.clear();
    }
};

// Seeds two agencies, three agents and three hotels for each test. Reservations are left to the
// tests, so the first one a test inserts is the one read back under key 1.
class ResLookupsTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        acme = givenAgency("Acme Travel");
        blue = givenAgency("Blue Sky Tours");
        // Zed goes in before Amy, so a list reading Amy, Zed cannot owe its order to insertion.
        zed = givenAgent(acme, "Zed");
        amy = givenAgent(acme, "Amy");
        bob = givenAgent(blue, "Bob");
        h1 = givenHotel("Harbour Inn", "555");
        h2 = givenHotel("Hilltop Lodge", "777");
        // The only seeded hotel given no phone; the phone cases rely on that.
        h3 = givenHotel("Hostel Nine");
    }
    void TearDown() override {
        ResFixture::TearDown();
        ui::WindowRegistry::clear();
    }
    qint64 acme = 0, blue = 0, zed = 0, amy = 0, bob = 0, h1 = 0, h2 = 0, h3 = 0;
};

TEST_F(ResLookupsTest, eachComboStoresTheChosenRecordsKey) {
    const qint64 emp = givenEmployee("Carla");
    const qint64 pickup = givenPickup("Pier 4");
    const qint64 pay = givenPayment("Voucher");
    const qint64 source = givenSource("Walk-in");
    fRes* w = openRes();
    trigger(w, "mAdd");
    const qint64 id = w->tID->text().toLongLong();
    choose(w->cEmployee, "Carla");
    // The agency has to be chosen before the agent: the agent list narrows to the chosen agency
    // while its combo has the focus, and Bob belongs to Blue Sky Tours.
    choose(w->cAgency, "Blue Sky Tours");
    choose(w->cAgent, "Bob");
    typeDate(w->MaskedEdit2, "090124");
    choose(w->cPickup, "pier 4"); // typed in other letter case
    choose(w->cHotel, "Hostel Nine");
    choose(w->cPaytype, "Voucher");
    choose(w->cSource, "Walk-in");
    click(w->bOk);
    // A refused save would show a message, and the joined texts then explain why the checks on
    // stored keys below fail.
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|");
    EXPECT_EQ(stored("Res", "rEmployee", id), emp);
    EXPECT_EQ(stored("Res", "rAgency", id), blue);
    EXPECT_EQ(stored("Res", "rAgencyEmployee", id), bob);
    EXPECT_EQ(stored("Res", "rPickup", id), pickup);
    EXPECT_EQ(stored("Res", "rHotel", id), h3);
    EXPECT_EQ(stored("Res", "rPayment", id), pay);
    EXPECT_EQ(stored("Res", "rSource", id), source);
}

TEST_F(ResLookupsTest, textNamingNoEntryKeepsThePreviousChoice) {
    givenReservation(acme, QDate(2024, 5, 1));
    fRes* w = openRes();
    choose(w->cAgency, "Nowhere Travel");
    // Moving the focus away makes the combo drop the unmatched text and show the earlier choice
    // again.
    focus(w->tName);
    EXPECT_EQ(w->cAgency->currentText(), "Acme Travel");
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rAgency", 1), acme);
}

TEST_F(ResLookupsTest, theAgentListFollowsTheAgencyWhileTheComboHasTheFocus) {
    const qint64 r1 = givenReservation(blue, QDate(2024, 5, 1));
    // Agency and agent disagree here on purpose of the check below: the agency is Acme Travel, but
    // Bob works for Blue Sky Tours. This second row is the one the window opens on.
    insert("Res", {{"rDate", QDate(2024, 1, 2)},
                   {"rTourDate", QDate(2024, 5, 2)},
                   {"rAgency", acme},
                   {"rAgencyEmployee", bob}});
    fRes* w = openRes();
    EXPECT_EQ(w->cAgent->currentText(), "Bob") << "any record's agent shows, whatever its agency";
    focus(w->cAgent);
    EXPECT_EQ(entries(w->cAgent), (QStringList{"Amy", "Zed"}));
    choose(w->cAgent, "Zed");
    focus(w->tName);
    // The three are Amy, Bob and Zed, the agents of both agencies.
    EXPECT_EQ(w->cAgent->count(), 3) << "leaving widens the list again";
    // Stepping to the previous record also stores the pending edit, which is why record 2 holds
    // Zed without a click on bOk.
    click(w->Data1->bPrevious);
    EXPECT_EQ(w->tID->text().toLongLong(), r1);
    EXPECT_EQ(stored("Res", "rAgencyEmployee", 2), zed);
    EXPECT_TRUE(w->cAgent->currentText().isEmpty());
    // Agent chosen, then the agency changed: the agent stays until another is chosen.
    choose(w->cAgency, "Blue Sky Tours");
    // Bob can be picked only while the agency is still Blue Sky Tours; the next line then changes
    // the agency under him.
    choose(w->cAgent, "Bob");
    choose(w->cAgency, "Acme Travel");
    focus(w->tName);
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rAgencyEmployee", r1), bob);
    EXPECT_EQ(stored("Res", "rAgency", r1), acme);
    click(w->Data1->bFirst);
    focus(w->cAgent);
    EXPECT_EQ(entries(w->cAgent), (QStringList{"Amy", "Zed"}));
    // The blank is a matter of display only. Bob's key stays with the record, and his name returns
    // once the list widens on leaving.
    EXPECT_EQ(w->cAgent->currentText(), "") << "Bob is not one of Acme's agents";
    focus(w->tName);
    EXPECT_EQ(w->cAgent->currentText(), "Bob");
}

TEST_F(ResLookupsTest, quickAddAgentNeedsAnAgencyThenOffersTheNewAgent) {
    auto* standIn = new QuickAddStandIn;
    // The factory hands out this one instance, so the test can inspect and close the very window
    // that the button opens.
    ui::WindowRegistry::add("fAgent", [standIn] { return standIn; });
    givenReservation(blue, QDate(2024, 5, 1));
    fRes* w = openRes();
    // The reservation was created with Blue Sky Tours, so the agency has to be emptied to reach
    // the refusal.
    w->cAgency->showKey(QVariant());
    click(w->bAddAgent);
    EXPECT_EQ(msgs->texts(),
              QStringList{"You must select an Agency before you can add an agent to it"});
    EXPECT_FALSE(standIn->isVisible());

    choose(w->cAgency, "Acme Travel");
    click(w->bAddAgent);
    ASSERT_TRUE(standIn->isVisible());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(standIn->mode, "Add");
    EXPECT_EQ(standIn->context, "Res");
    // The agent window gives the new agent the reservation's agency.
    const qint64 xavier = givenAgent(w->cAgency->key().toLongLong(), "Xavier");
    ui::appState().HotelAdded = true;
    ui::appState().ChildReturned = true;
    standIn->close();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(focusedName(), "cAgent");
    // Xavier appears in sorted place without the window being reopened, and Bob is absent because
    // the list is still narrowed to Acme Travel.
    EXPECT_EQ(entries(w->cAgent), (QStringList{"Amy", "Xavier", "Zed"}));
    choose(w->cAgent, "Xavier");
    focus(w->tName);
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rAgency", 1), acme);
    EXPECT_EQ(stored("Res", "rAgencyEmployee", 1), xavier);
}

TEST_F(ResLookupsTest, theAgentAddedInTheRealAgentWindowIsOfferedOnReturn) {
    ui::WindowRegistry::add("fAgent", [] { return new reference::fAgent; });
    givenReservation(blue, QDate(2024, 5, 1));
    fRes* w = openRes();
    choose(w->cAgency, "Acme Travel");
    click(w->bAddAgent);
    reference::fAgent* agent = nullptr;
    // The factory keeps no pointer to the window it makes, so the test looks for a visible one
    // among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<reference::fAgent*>(top); a && a->isVisible())
            agent = a;
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->windowTitle(), "Add an Agent");
    // The operator works in the agent window, which is then the active one.
    focus(agent->tName);
    type(agent->tName, "Xavier");
    click(agent->bOk);
    settle(w);
    EXPECT_EQ(focusedName(), "cAgent");
    EXPECT_EQ(entries(w->cAgent), (QStringList{"Amy", "Xavier", "Zed"}));
    choose(w->cAgent, "Xavier");
    focus(w->tName);
    click(w->bOk);
    // The real window created the record, so its key is looked up by name.
    EXPECT_EQ(stored("Res", "rAgencyEmployee", 1),
              data::Database::scalar("SELECT AeID FROM AgencyEmployee WHERE AeName = 'Xavier'"));
}

struct PhoneCase {
    const char* what;
    const char* startHotel; // on the reservation; "" for none
    const char* typedPhone; // typed by hand first; "" for none
    // A single space is not empty, so it goes through choose() and blanks the combo, while "" only
    // moves the focus in and out.
    const char* choose;     // "" leaves the combo as it is
    const char* phone;      // the phone afterwards
};

// Deriving from ResLookupsTest brings in the seeded hotels, and the separate class keeps the
// parameter away from the plain tests.
class HotelPhoneTest : public ResLookupsTest, public ::testing::WithParamInterface<PhoneCase> {};

TEST_P(HotelPhoneTest, leavingTheHotelCopiesThePhoneOfANewlyChosenHotel) {
    const PhoneCase& c = GetParam();
    QVariantMap v{{"rDate", QDate(2024, 1, 2)},
                  {"rTourDate", QDate(2024, 5, 2)},
                  {"rAgency", acme},
                  {"rHotel", h1},
                  {"rPhone", "old"}};
    // This earlier record holds Harbour Inn and the phone "old". The record under test is inserted
    // after it from the same map, without a phone and with the case's own hotel.
    insert("Res", v);
    v.remove("rPhone");
    if (QString(c.startHotel).isEmpty())
        v.remove("rHotel");
    else
        v["rHotel"] = QString(c.startHotel) == "Harbour Inn" ? h1 : h2;
    const qint64 id = insert("Res", v);
    fRes* w = openRes();
    ASSERT_EQ(w->tID->text().toLongLong(), id);
    // The phone is typed before the hotel is touched, so a copy made on leaving the hotel would
    // overwrite it.
    if (*c.typedPhone) {
        focus(w->tPhone);
        type(w->tPhone, c.typedPhone);
    }
    if (*c.choose)
        choose(w->cHotel, c.choose);
    else
        focus(w->cHotel);
    // Leaving the hotel combo is what triggers the copy.
    focus(w->tName);
    EXPECT_EQ(w->tPhone->text(), c.phone);
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rPhone", id).toString(), c.phone);
}

// The phone is replaced only when the hotel changes to one that has a phone. From Harbour Inn to
// Hilltop Lodge gives 777. Choosing Hilltop Lodge again keeps the typed 123 although that hotel
// has 777, and Hostel Nine or an emptied combo keeps 123 too.
INSTANTIATE_TEST_SUITE_P(
    Hotels, HotelPhoneTest,
    ::testing::Values(
        PhoneCase{"H1 to H2", "Harbour Inn", "", "Hilltop Lodge", "777"},
        PhoneCase{"H1 to a hotel without a phone", "Harbour Inn", "123", "Hostel Nine", "123"},
        PhoneCase{"no change keeps a typed phone", "Harbour Inn", "123", "", "123"},
        PhoneCase{"the same hotel again", "Hilltop Lodge", "123", "Hilltop Lodge", "123"},
        PhoneCase{"no hotel before, the one shown before", "", "", "Harbour Inn", "555"},
        PhoneCase{"emptied", "Harbour Inn", "123", " ", "123"}));

TEST_F(ResLookupsTest, aHotelAddedWithTheStarIsOfferedNextTime) {
    auto* standIn = new QuickAddStandIn;
    ui::WindowRegistry::add("fHotelSingle", [standIn] { return standIn; });
    givenReservation(acme, QDate(2024, 5, 1));
    fRes* w = openRes();
    click(w->bHotelEdit);
    ASSERT_TRUE(standIn->isVisible());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(standIn->mode, "Add");
    EXPECT_EQ(standIn->context, "ResAddHotel");
    const qint64 added = givenHotel("Aloha Towers", "808");
    // Tells the reservation window that its hotel list is out of date; the window has cleared the
    // flag again by the time the hotel box is left.
    ui::appState().HotelAdded = true;
    standIn->close();
    EXPECT_TRUE(w->isEnabled());
    choose(w->cHotel, "Aloha Towers");
    focus(w->tName);
    EXPECT_FALSE(ui::appState().HotelAdded);
    // A hotel added during the edit goes through the same phone copy as one listed from the start.
    EXPECT_EQ(w->tPhone->text(), "808");
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rHotel", 1), added);
}

TEST_F(ResLookupsTest, okOrCancelInTheRealHotelWindowGivesTheFocusBackToTheHotelBox) {
    reference::registerWindows();
    givenReservation(acme, QDate(2024, 5, 1));
    fRes* w = openRes();
    // Both passes use the same reservation window, so the second also shows that the quick add can
    // be opened again after a save.
    for (const char* answer : {"bOk", "bCancel"}) {
        SCOPED_TRACE(answer);
        focus(w->cHotel);
        click(w->bHotelEdit);
        reference::SimpleEdit* hotel = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<reference::SimpleEdit*>(top); h && h->isVisible())
                hotel = h;
        ASSERT_NE(hotel, nullptr);
        EXPECT_EQ(hotel->windowTitle(), "Add a Hotel");
        focus(hotel->box("tName"));
        // Adding the button's name gives each pass its own hotel name, such as "Aloha Towers bOk",
        // so the second cannot repeat the first.
        type(hotel->box("tName"), QString("Aloha Towers ") + answer);
        click(QString(answer) == "bOk" ? hotel->bOk : hotel->bCancel);
        settle(w);
        EXPECT_EQ(focusedName(), "cHotel");
    }
}

TEST_F(ResLookupsTest, withTheHotelSwitchedOffThePhoneIsNeverCopied) {
    // Set before the window is opened, so that the window starts with the hotel combo disabled.
    ui::appState().EntrySettings = "eeeeeeeedeeeee";
    givenReservation(acme, QDate(2024, 5, 1));
    fRes* w = openRes();
    EXPECT_FALSE(w->cHotel->isEnabled());
    // Qt gives no focus to a disabled widget. As the copy runs on leaving the hotel combo, a combo
    // that cannot be entered cannot start it.
    focus(w->cHotel);
    EXPECT_NE(focused(), w->cHotel);
}

} // namespace
} // namespace dalvoria::reservations

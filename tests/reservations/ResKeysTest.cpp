// The reservation window's keyboard: the Enter walk under the entry
// settings, the fixed "focus to" rules, the walk's own messages and the
// length limits.

#include "LengthLimit.h"
#include "ResFixture.h"
#include "reservations/fRes.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/TestSupport.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dalvoria::reservations {
namespace {

// One step of the walk: the settings string with one character per position, the object name of
// the field where Enter is pressed, and the object name expected to have the focus afterwards.
struct EnterCase {
    const char* settings;
    const char* from;
    const char* to;
};

// GoogleTest prints the parameter with this when a case fails, so the report names the step and
// its settings.
std::ostream& operator<<(std::ostream& os, const EnterCase& c) {
    return os << c.from << " with " << c.settings << " -> " << c.to;
}

class EnterWalkTest : public ResFixture, public ::testing::WithParamInterface<EnterCase> {
protected:
    void SetUp() override {
        // The settings go in before the base SetUp, which copies them into the application state
        // that the window works from.
        entrySettings = GetParam().settings;
        ResFixture::SetUp();
    }
};

TEST_P(EnterWalkTest, enterMovesTheFocusAlongTheOrder) {
    const EnterCase& c = GetParam();
    // One stored reservation gives the window a record to stand on, which is what makes the
    // counter read "1 of 1" at the end.
    givenReservation(givenAgency("Acme Travel"), QDate(2024, 5, 1), "GUEST");
    fRes* w = openRes();
    auto* from = w->findChild<QWidget*>(c.from);
    ASSERT_TRUE(from);
    focus(from);
    // Stops here when the starting field did not take the focus, since Enter would then say
    // nothing about this step of the walk.
    ASSERT_EQ(focused(), from);
    // Messages raised while opening the window or moving the focus are dropped, so the check below
    // covers Enter alone.
    msgs->clear();
    enter(from);
    EXPECT_EQ(focusedName(), c.to);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(w->tCounter->text(), "1 of 1") << "Enter in a field never saves or moves";
}

INSTANTIATE_TEST_SUITE_P(
    Walks, EnterWalkTest,
    ::testing::Values(
        // Everything enabled: the typical pass.
        EnterCase{"eeeeeeeeeeeeee", "cEmployee", "MaskedEdit1"},
        EnterCase{"eeeeeeeeeeeeee", "MaskedEdit1", "cAgency"},
        EnterCase{"eeeeeeeeeeeeee", "cAgency", "cAgent"},
        EnterCase{"eeeeeeeeeeeeee", "cAgent", "MaskedEdit2"},
        EnterCase{"eeeeeeeeeeeeee", "MaskedEdit2", "bDAdd"},
        EnterCase{"eeeeeeeeeeeeee", "tDay", "bDAdd"},
        EnterCase{"eeeeeeeeeeeeee", "tAcharge", "tChDescrip"},
        EnterCase{"eeeeeeeeeeeeee", "tChDescrip", "tTotal"},
        EnterCase{"eeeeeeeeeeeeee", "tTotal", "cPickup"},
        EnterCase{"eeeeeeeeeeeeee", "gDetails", "cPickup"},
        EnterCase{"eeeeeeeeeeeeee", "cPickup", "tPickupPax"},
        EnterCase{"eeeeeeeeeeeeee", "tPickupPax", "tPickupLocation"},
        EnterCase{"eeeeeeeeeeeeee", "tPickupLocation", "tName"},
        EnterCase{"eeeeeeeeeeeeee", "tName", "tNumber"},
        EnterCase{"eeeeeeeeeeeeee", "tNumber", "cHotel"},
        EnterCase{"eeeeeeeeeeeeee", "cHotel", "tRoom"},
        EnterCase{"eeeeeeeeeeeeee", "tRoom", "tPhone"},
        EnterCase{"eeeeeeeeeeeeee", "tPhone", "tNotes"},
        EnterCase{"eeeeeeeeeeeeee", "tNotes", "cPaytype"},
        EnterCase{"eeeeeeeeeeeeee", "cPaytype", "cSource"},
        EnterCase{"eeeeeeeeeeeeee", "cSource", "tAdditional"},
        EnterCase{"eeeeeeeeeeeeee", "tAdditional", "bOk"},
        // Position 1: agency and agent out of the walk.
        EnterCase{"deeeeeeeeeeeee", "MaskedEdit1", "MaskedEdit2"},
        // Position 2: the hidden day picker; the agent then walks, also to the tour date.
        EnterCase{"edeeeeeeeeeeee", "cAgent", "MaskedEdit2"},
        // Position 3: Enter in the total still goes to the pickup.
        EnterCase{"eedeeeeeeeeeee", "tTotal", "cPickup"},
        // Position 4 out: the charge goes straight to the total.
        EnterCase{"eeedeeeeeeeeee", "tAcharge", "tTotal"},
        // Positions 5, 6 and 7: from the total to the name; the grid follows the total.
        EnterCase{"eeeedddeeeeeee", "tTotal", "tName"},
        EnterCase{"eeeedddeeeeeee", "gDetails", "tName"},
        EnterCase{"eeeedeeeeeeeee", "gDetails", "tPickupPax"},
        // Positions 8 to 11: from the name to the notes; the notes still go to the pay type.
        EnterCase{"eeeeeeeddddeee", "tName", "tNotes"},
        EnterCase{"eeeeeeeddddeee", "tNotes", "cPaytype"},
        // Position 12: from the notes to the source.
        EnterCase{"eeeeeeeeeeedee", "tNotes", "cSource"},
        // Positions 12, 13 and 14: from the notes to "Ok ".
        EnterCase{"eeeeeeeeeeeddd", "tNotes", "bOk"},
        // Other characters than "d" leave fields in the walk.
        EnterCase{"xxxxxxxxxxxxxx", "tTotal", "cPickup"}, EnterCase{"eeee", "tNotes", "cPaytype"}));

class ResKeysTest : public ResFixture {};

TEST_F(ResKeysTest, settingsDisableExactlyTheirFieldsAndNeverEnable) {
    // Set after SetUp but before the window is opened, so it replaces the fixture's default in
    // time.
    ui::appState().EntrySettings = "ddddddddddddddd";
    givenReservation(givenAgency("Acme Travel"), QDate(2024, 5, 1));
    fRes* w = openRes();
    for (QWidget* off : std::initializer_list<QWidget*>{
             w->cAgency, w->cAgent, w->tAcharge, w->tChDescrip, w->cPickup, w->tPickupPax,
             w->tPickupLocation, w->tNumber, w->cHotel, w->tRoom, w->tPhone, w->cPaytype,
             w->cSource, w->tAdditional})
        EXPECT_FALSE(off->isEnabled()) << off->objectName();
    // These stay enabled although every position says "d". The total, the name and the notes can
    // be passed over by the walk, yet the operator can still reach them.
    for (QWidget* on : std::initializer_list<QWidget*>{w->cEmployee, w->MaskedEdit1, w->MaskedEdit2,
                                                       w->tDay, w->tTotal, w->tName, w->tNotes,
                                                       w->bAddAgent, w->bHotelEdit, w->bOk})
        EXPECT_TRUE(on->isEnabled()) << on->objectName();
    // A later activation with other settings enables nothing again.
    ui::appState().EntrySettings = "eeeeeeeeeeeeee";
    // Applying the settings a second time must not undo the first: the room was switched off by
    // "d" and stays off under "e".
    w->Customize_ResEntry();
    EXPECT_FALSE(w->tRoom->isEnabled());
}

TEST_F(ResKeysTest, theAdditionalFieldTakesTheCaptionFromTheSettings) {
    ui::appState().AdditionalCaption = "Flight #";
    fRes* w = openRes();
    EXPECT_EQ(w->Label17->text(), "Flight #");
}

TEST_F(ResKeysTest, theControlOrderHoldsTwentyOneNamesInTwentyFourPlaces) {
    fRes* w = openRes();
    const QStringList& order = w->controlOrder();
    // The last three places are empty, so "bOk" at index 20 is the last real stop of the walk.
    ASSERT_EQ(order.size(), 24);
    EXPECT_EQ(order[0], "MaskedEdit1");
    EXPECT_EQ(order[3], "MaskedEdit2");
    EXPECT_EQ(order[20], "bOk");
    EXPECT_TRUE(order[21].isEmpty() && order[22].isEmpty() && order[23].isEmpty());
    // Only the 21 filled places are looked up; each must be the object name of a widget in the
    // window, or the walk would stop at it with a message.
    for (const QString& name : order.mid(0, 21))
        EXPECT_TRUE(w->findChild<QWidget*>(name)) << name;
}

TEST_F(ResKeysTest, theWalkReportsAnUnknownFieldAndRunningOffTheEnd) {
    fRes* w = openRes();
    focus(w->tName);
    // A name that is not in the order gives two messages, first that the field cannot be located
    // and then the general one. The focus stays where it was.
    w->GotoNextControl("tNowhere");
    EXPECT_EQ(msgs->texts(), (QStringList{"Cannot locate field", "there has been a problem"}));
    EXPECT_EQ(focusedName(), "tName");
    msgs->clear();
    // "bOk" is found, but only empty places follow it, so the general message comes alone.
    w->GotoNextControl("bOk");
    EXPECT_EQ(msgs->texts(), QStringList{"there has been a problem"});
    EXPECT_EQ(focusedName(), "tName");
}

TEST_F(ResKeysTest, enterOnTheButtonsOfTheWalkPressesThem) {
    givenReservation(givenAgency("Acme Travel"), QDate(2024, 5, 1), "GUEST");
    fRes* w = openRes();
    // The appended letter turns "GUEST" into "GUESTS", a change whose arrival in the database
    // proves that Enter pressed the button.
    append(w->tName, "S");
    focus(w->bOk);
    enter(w->bOk);
    // Key 1 is the first reservation of a fresh database.
    EXPECT_EQ(stored("Res", "rName", 1), "GUESTS");
    EXPECT_EQ(w->tCounter->text(), "new");

    // The first window has to be gone before another is opened for the second half of the test.
    trigger(w, "mExit");
    gone();
    w = openRes();
    focus(w->tDay);
    enter(w->tDay);
    EXPECT_EQ(focusedName(), "bDAdd");
    EXPECT_TRUE(msgs->texts().isEmpty()) << "Enter in the day presses nothing";
    // With the agency cleared, pressing "Add" answers with a message instead of opening the line
    // editor, and that message shows that Enter pressed the button.
    w->cAgency->showKey(QVariant());
    enter(w->bDAdd);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please select a Tour Agency before attempting to add Tour details to "
                          "this Reservation"});
}

class LengthRuleTest : public ResFixture,
                       public ::testing::WithParamInterface<test::LengthLimit> {};

TEST_P(LengthRuleTest, theCharacterPastTheLimitIsRefusedWithTheFieldsMessage) {
    const test::LengthLimit& c = GetParam();
    givenReservation(givenAgency("Acme Travel"), QDate(2024, 5, 1));
    fRes* w = openRes();
    auto* box = w->findChild<QLineEdit*>(c.box);
    // A fatal failure inside the helper only returns from the helper; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(test::expectTypingStopsAt(box, c, *msgs));

    // A longer text pasted in is cut back at the next key, whatever the key.
    msgs->clear();
    // Setting the text from code gets past the check made on typing. For the room, with a limit of
    // 10, the box holds 20 characters until the next key cuts it to 10, and the key's own "x" is
    // not kept.
    box->setText(QString(c.limit + 10, 'p'));
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(msgs->texts(), QStringList{c.message});
    EXPECT_EQ(box->text(), QString(c.limit, 'p'));
    click(w->bOk);
    // The list still holds the one message from the cut, so saving added none.
    EXPECT_EQ(msgs->texts(), QStringList{c.message}) << "the cut text saves";
}

INSTANTIATE_TEST_SUITE_P(Limits, LengthRuleTest,
                         ::testing::Values(test::keepThe("tName", "Name", 100),
                                           test::keepThe("tNumber", "Voucher Number", 50),
                                           test::keepThe("tRoom", "Room", 10),
                                           test::keepThe("tPhone", "Phone", 50),
                                           test::keepThe("tPickupLocation", "Pickup Location", 50),
                                           test::keepThe("tChDescrip", "Charge Description", 50),
                                           test::keepYour("tAdditional", "Additional", 15),
                                           test::keepThe("tDay", "Day", 3)));

TEST_F(ResKeysTest, aPastedVoucherIsNeverSavedPastItsWidth) {
    givenReservation(givenAgency("Acme Travel"), QDate(2024, 5, 1));
    fRes* w = openRes();
    focus(w->tNumber);
    // 60 characters go into a field limited to 50. No key follows the paste, so the cut that a key
    // would bring does not happen and the save meets the full text.
    QApplication::clipboard()->setText(QString(60, '7'));
    w->tNumber->paste();
    click(w->bOk);
    // Saving the 60 characters is refused by the field's width: nothing half-saved.
    ASSERT_FALSE(msgs->texts().isEmpty());
    // The error is looked for in the last message, which leaves room for others before it.
    EXPECT_TRUE(msgs->texts().last().startsWith("There has been an error 3426")) << msgs->texts();
    EXPECT_TRUE(stored("Res", "rNumber", 1).isNull());
    EXPECT_EQ(w->tNumber->text().size(), 60) << "the typed value stays for the operator to fix";
}

} // namespace
} // namespace dalvoria::reservations

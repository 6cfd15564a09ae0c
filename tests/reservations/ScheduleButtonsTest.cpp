// The schedule buttons of the reservation window and the detail editor.

#include "ResFixture.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "schedule/Windows.h"
#include "schedule/fSchedGen.h"
#include "schedule/fSchedWin.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>

namespace dalvoria::reservations {
namespace {

using data::Money;

using test::topWindow;

// Seeds one saved reservation with five passengers in the "Morning" group and leaves "Evening"
// without any, so the group schedule button can be tried with and without something to show.
class ScheduleButtonsTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // Registered after the base fixture is ready, and taken out again in TearDown so that the
        // registrations do not carry over into other tests.
        schedule::registerWindows();
        agency = givenAgency("Acme Travel");
        tour = givenTour("City Tour", 20);
        special = givenSpecial(tour, "Standard", Money::fromUnits(45));
        morning = givenGroup("Morning", 12);
        evening = givenGroup("Evening", 10);
        res = givenReservation(agency, QDate(2024, 7, 4), "SMITH");
        // Five passengers at 45.00 make the 225 given here.
        givenLine(res, tour, special, 5, Money::fromUnits(225), morning);
    }
    void TearDown() override {
        ResFixture::TearDown();
        ui::WindowRegistry::clear();
    }
    // The result can be null if no editor came up, so callers assert it before use.
    fRes2* openEditor(fRes* w) {
        click(w->bDAdd);
        return topWindow<fRes2>();
    }
    qint64 agency = 0, tour = 0, special = 0, morning = 0, evening = 0, res = 0;
};

TEST_F(ScheduleButtonsTest, theReservationsScheduleButtonOpensTheDailyScheduleAndComesBack) {
    fRes* w = openRes();
    click(w->bSched);
    auto* daily = topWindow<schedule::fSchedGen>();
    ASSERT_TRUE(daily);
    // The window that opened the schedule is disabled while it is up, so closing the schedule also
    // has to enable it again.
    EXPECT_FALSE(w->isEnabled());
    click(daily->bClose);
    settle(w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->tCounter->text(), "1 of 1");
}

TEST_F(ScheduleButtonsTest, theEditorsScheduleButtonShowsTheGroupOnTheToursDate) {
    fRes* w = openRes();
    fRes2* e = openEditor(w);
    ASSERT_TRUE(e);
    // No group is chosen yet, so the button gives a message and opens no window.
    click(e->bSched);
    EXPECT_EQ(msgs->texts(), QStringList{"Please select a Group before viewing it's schedule"});
    EXPECT_FALSE(topWindow<schedule::fSchedWin>());

    msgs->clear();
    // "Evening" has no saved line, so the button explains this instead of opening an empty
    // schedule. The text is compared to the letter, including its trailing space.
    choose(e->cGroup, "Evening");
    click(e->bSched);
    EXPECT_EQ(
        msgs->texts(),
        QStringList{
            "There currently are no reservations for this Group. This is the first reservation you "
            "haved added to this group. Once this reservation has been saved, and you press the "
            "<schedule> button it, and the pax associated with it will be displayed. "});
    EXPECT_FALSE(topWindow<schedule::fSchedWin>());
    EXPECT_TRUE(e->isEnabled());

    msgs->clear();
    // The tour is chosen as well, so that there is entered data to lose: the check after coming
    // back proves that the unsaved line is still there.
    choose(e->cTour, "City Tour");
    choose(e->cGroup, "Morning");
    click(e->bSched);
    auto* group = topWindow<schedule::fSchedWin>();
    ASSERT_TRUE(group);
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(group->tGroup->text(), "Morning");
    EXPECT_EQ(group->tMax->text(), "12");
    EXPECT_EQ(group->tTotalPax->text(), "5") << "the new line, not saved, does not count";
    click(group->bClose);
    settle(e);
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(e->cTour->currentText(), "City Tour") << "coming back does not begin the line again";
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();

    // Pressed again: the same window, read afresh, and closed once more.
    click(e->bSched);
    // The second opening has to repeat the whole cycle, with the editor disabled, the total read
    // again and the editor enabled on closing.
    auto* again = topWindow<schedule::fSchedWin>();
    ASSERT_TRUE(again);
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(again->tTotalPax->text(), "5");
    click(again->bClose);
    settle(e);
    EXPECT_TRUE(e->isEnabled());
    // Switching to the empty group after a schedule was shown must bring the message, not the
    // earlier window.
    choose(e->cGroup, "Evening");
    click(e->bSched);
    EXPECT_EQ(msgs->texts().size(), 1) << "the no-reservations message";
    EXPECT_FALSE(topWindow<schedule::fSchedWin>());
    EXPECT_TRUE(e->isEnabled());
}

} // namespace
} // namespace dalvoria::reservations

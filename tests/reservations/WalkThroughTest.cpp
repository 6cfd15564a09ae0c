// Whole roads through the program as an operator takes them, from the
// keyboard alone: a reservation entered from "Entered By" to "Ok ", and the
// road of one reservation from the login to the schedules.

#include "ResFixture.h"
#include "app/RegisterWindows.h"
#include "app/fLogin.h"
#include "app/fMainTour.h"
#include "data/Database.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "schedule/fSchedGen.h"
#include "schedule/fSchedWin.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace dalvoria::reservations {
namespace {

using data::Money;

using test::topWindow;

// The operator's hands: every key goes to whatever has the focus.
void keys(const QString& text) {
    // Keeps a null widget from reaching keyClicks. A failed ASSERT leaves this helper alone, and
    // its caller runs on unless it checks for the failure.
    ASSERT_TRUE(QApplication::focusWidget()) << "no field has the focus";
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_TRUE(QApplication::focusWidget()) << "no field has the focus";
    QTest::keyClick(QApplication::focusWidget(), key, mods);
}
void enterKey() {
    press(Qt::Key_Return);
}

// One field of a walk: what is typed into it (nothing when empty), then
// Enter, and the field that has the focus next.
struct Step {
    QString typed;
    // The object name of the field expected to have the focus after Enter, not its caption.
    const char* next;
};
// Stops at the first field the focus does not reach.
void walk(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // A step without text just presses Enter, which accepts what the field already holds, such
        // as today's date.
        if (!step.typed.isEmpty())
            keys(step.typed);
        enterKey();
        // Ending the walk here keeps the remaining text from being typed into the wrong fields.
        ASSERT_EQ(focusedName(), step.next);
    }
}

// Seeds a row for each lookup the walks type from. The ids are kept because the reservation stores
// its choices as ids, and the tests compare against them.
class WalkThroughTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        carla = givenEmployee("Carla");
        acme = givenAgency("Acme Travel", "Percentage", 10.0);
        zed = givenAgent(acme, "Zed");
        // The walk leaves the phone box empty and later expects this number in it, so the two have
        // to stay equal.
        hotel = givenHotel("Harbour Inn", "555-0101");
        pickup = givenPickup("Pier 4");
        pay = givenPayment("Voucher");
        source = givenSource("Walk-in");
        city = givenTour("City Tour", 20);
        standard = givenSpecial(city, "Standard", Money::fromUnits(45));
        cruise = givenTour("Harbour Cruise", 40);
        // Together with the 45.00 of "Standard", this 67.50 is the price behind the totals checked
        // below.
        sunset = givenSpecial(cruise, "Sunset", Money::fromCents(6750));
        morning = givenGroup("Morning", 12);
    }

    // Enters a line in the open editor from the keyboard, ending on "Ok ".
    void lineFromKeyboard(const QString& tour, const QString& special, const QString& pax,
                          const QString& group) {
        fRes2* e = topWindow<fRes2>();
        ASSERT_TRUE(e);
        ui::showAndActivate(e);
        // Puts the focus on the tour explicitly, so the walk has a known starting field; the
        // events are then processed before the first key.
        e->cTour->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Price and total are passed with a plain Enter, so the price that comes with the special
        // and the total worked out from it stand.
        walk({
            {tour, "cSpecial"},
            {special, "tPrice"},
            {"", "tPax"},
            {pax, "tTotal"},
            {"", "cGroup"},
            {group, "tAmtCollect"},
            {"", "tNotes"},
            {"", "bOk"},
        });
        // A failed ASSERT inside walk returns from walk alone. Without this check, the Enter below
        // would go to whichever field had the focus.
        if (HasFatalFailure())
            return;
        enterKey();
    }

    // From "Entered By" to "Ok " on a new reservation with the window's
    // settings all enabled; the lines come through the editor.
    void reservationFromKeyboard(fRes* w, const QStringList& lines) {
        ASSERT_EQ(focusedName(), "cEmployee");
        // Names may be typed in part: "Acme" has to end up as "Acme Travel", which the stored
        // agency id proves later.
        walk({
            {"Carla", "MaskedEdit1"},
            {"", "cAgency"}, // today's date stays
            {"Acme", "cAgent"},
            {"Zed", "MaskedEdit2"},
            {"070424", "bDAdd"},
        });
        if (HasFatalFailure())
            return;
        for (int i = 0; i < lines.size(); ++i) {
            // The first line starts with the focus already on "Add". After a line, the focus is on
            // the charge, so later ones have to walk back.
            if (i > 0) {
                // Back from the charge to "Add": Delete, Edit, Add.
                for (int k = 0; k < 3; ++k)
                    press(Qt::Key_Backtab, Qt::ShiftModifier);
                ASSERT_EQ(focusedName(), "bDAdd");
            }
            enterKey();
            // A line is written as tour|special|pax|group. All four parts are read by index, so
            // none may be left out.
            const QStringList parts = lines[i].split('|');
            lineFromKeyboard(parts[0], parts[1], parts[2], parts[3]);
            settle(w);
            ASSERT_EQ(focusedName(), "tAcharge");
        }
        // The total is passed with Enter so that the window's own sum stays. The empty phone step
        // accepts the number copied from the hotel.
        walk({
            {"10", "tChDescrip"},
            {"Park fee", "tTotal"},
            {"", "cPickup"},
            {"Pier", "tPickupPax"},
            {"5", "tPickupLocation"},
            {"Lobby", "tName"},
            {"SMITH, JOHN", "tNumber"},
            {"A-1770", "cHotel"},
            {"Harbour", "tRoom"},
            {"412", "tPhone"},
            {"", "tNotes"},
            {"Vegetarian", "cPaytype"},
            {"Voucher", "cSource"},
            {"Walk", "tAdditional"},
            {"QF12", "bOk"},
        });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(w->tPhone->text(), "555-0101") << "the hotel's phone was copied";
        enterKey();
    }

    qint64 carla = 0, acme = 0, zed = 0, hotel = 0, pickup = 0, pay = 0, source = 0;
    qint64 city = 0, standard = 0, cruise = 0, sunset = 0, morning = 0;
};

TEST_F(WalkThroughTest, aWholeReservationIsEnteredFromTheKeyboardAlone) {
    fRes* w = openRes();
    trigger(w, "mAdd");
    // Read now, because the Ok at the end of the walk moves the window on to another new
    // reservation.
    const qint64 id = w->tID->text().toLongLong();
    reservationFromKeyboard(w, {"City|Standard|3|Morning"});
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(w->tCounter->text(), "new") << "the next reservation is ready";
    EXPECT_EQ(focusedName(), "cEmployee");

    // Lookup fields hold the id of the chosen row, not the name that was typed.
    EXPECT_EQ(stored("Res", "rEmployee", id), carla);
    EXPECT_EQ(stored("Res", "rDate", id), QDate::currentDate());
    EXPECT_EQ(stored("Res", "rTourDate", id), QDate(2024, 7, 4));
    EXPECT_EQ(stored("Res", "rDay", id), "Thu");
    EXPECT_EQ(stored("Res", "rAgency", id), acme);
    EXPECT_EQ(stored("Res", "rAgencyEmployee", id), zed);
    EXPECT_EQ(stored("Res", "rAcharge", id).value<Money>(), Money::fromUnits(10));
    EXPECT_EQ(stored("Res", "rChDescrip", id), "Park fee");
    // 3 x 45.00 for the line plus the park fee of 10.00.
    EXPECT_EQ(stored("Res", "rTotal", id).value<Money>(), Money::fromUnits(145));
    EXPECT_EQ(stored("Res", "rPickup", id), pickup);
    EXPECT_EQ(stored("Res", "rPickupPax", id), 5);
    EXPECT_EQ(stored("Res", "rPickupLocation", id), "Lobby");
    EXPECT_EQ(stored("Res", "rName", id), "SMITH, JOHN");
    EXPECT_EQ(stored("Res", "rNumber", id), "A-1770");
    EXPECT_EQ(stored("Res", "rHotel", id), hotel);
    EXPECT_EQ(stored("Res", "rRoom", id), "412");
    EXPECT_EQ(stored("Res", "rPhone", id), "555-0101");
    EXPECT_EQ(stored("Res", "rNotes", id), "Vegetarian");
    EXPECT_EQ(stored("Res", "rPayment", id), pay);
    EXPECT_EQ(stored("Res", "rSource", id), source);
    EXPECT_EQ(stored("Res", "rAdditional", id), "QF12");
    EXPECT_EQ(stored("Res", "rDeleted", id), false);
    EXPECT_EQ(countOf("Res"), 1);
    EXPECT_EQ(countOf("Res2"), 1);
}

TEST_F(WalkThroughTest, theRoadOfOneReservationFromTheLoginToTheSchedules) {
    // The login is stored in capitals and typed below in small letters, so the login has to accept
    // either. No password is set here, and none is typed.
    data::Database::exec("INSERT INTO Employee (eName, eLogin, eLevel) VALUES ('Dana', 'DANA', 1)");
    // Enables the reservation window's fields, which the keyboard walk relies on to meet them in
    // its fixed order. The description has to come back as a caption, first in the application
    // state and then on Label17.
    data::Database::exec(
        "UPDATE Company SET cSetting = 'eeeeeeeeeeeeee', cResDescrip = 'Flight #'");
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const QString startDir = QDir::currentPath();
    ui::resetUiState();
    app::registerAllWindows();

    auto* login = new app::fLogin(data_.path());
    ASSERT_TRUE(ui::showAndActivate(login));
    login->tUser->setFocus(Qt::OtherFocusReason);
    keys("dana");
    enterKey();
    enterKey(); // empty password, then "Ok"
    enterKey();
    gone();
    auto* main = topWindow<app::fMainTour>();
    ASSERT_TRUE(main) << msgs->texts();
    EXPECT_EQ(ui::appState().AdditionalCaption, "Flight #");

    QTest::mouseClick(main->findChild<QToolButton*>("bRes"), Qt::LeftButton);
    fRes* w = topWindow<fRes>();
    ASSERT_TRUE(w);
    ui::showAndActivate(w);
    // Each window on this road disables the one it was opened from, so the closing steps at the
    // end have to enable them again one by one.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(w->Label17->text(), "Flight #");
    trigger(w, "mAdd");
    const qint64 id = w->tID->text().toLongLong();
    // Two different tours in the same group: the daily schedule has to show them apart and the
    // group schedule has to add them up.
    reservationFromKeyboard(w, {"City|Standard|3|Morning", "Harbour|Sunset|4|Morning"});
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    // 3 x 45.00 + 4 x 67.50 + 10.00
    EXPECT_EQ(stored("Res", "rTotal", id).value<Money>(), Money::fromUnits(415));
    EXPECT_EQ(countOf("Res2"), 2);

    // Its passengers in the daily tour schedule of its day...
    click(w->bSched);
    auto* daily = topWindow<schedule::fSchedGen>();
    ASSERT_TRUE(daily);
    // The day is set explicitly, because the reservation is for 4 July 2024 and not for the day
    // the test runs.
    daily->UpdateSchedule(schedule::DayKind::AnyDay, QDate(2024, 7, 4));
    QAbstractItemModel* m = daily->gTour->model();
    // An ASSERT, since the checks below read both rows. The passenger count is in column 3.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), "City Tour");
    EXPECT_EQ(m->index(0, 3).data().toString(), "3");
    EXPECT_EQ(m->index(1, 0).data().toString(), "Harbour Cruise");
    EXPECT_EQ(m->index(1, 3).data().toString(), "4");
    click(daily->bClose);
    settle(w);

    // ... and in the group schedule, from a line opened again.
    click(w->findChild<QWidget*>("bPrevious")); // leaves the untouched new record
    // The new record stands after the last saved one, so Previous leads back to the reservation
    // just entered.
    EXPECT_EQ(w->tID->text().toLongLong(), id);
    click(w->bDEdit);
    fRes2* e = topWindow<fRes2>();
    ASSERT_TRUE(e);
    click(e->bSched);
    auto* group = topWindow<schedule::fSchedWin>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->tGroup->text(), "Morning");
    EXPECT_EQ(group->tMax->text(), "12");
    // 3 + 4 passengers: the group counts both saved lines whatever their tour.
    EXPECT_EQ(group->tTotalPax->text(), "7");
    click(group->bClose);
    settle(e);
    // The windows are closed from the innermost outwards, with a settle after each so that its
    // opener is usable before the next click.
    click(e->bCancel);
    settle(w);
    click(w->bCancel);
    settle(main);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    QDir::setCurrent(startDir);
}

} // namespace
} // namespace dalvoria::reservations

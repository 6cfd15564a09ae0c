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

class WalkThroughTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        carla = givenEmployee("Carla");
        acme = givenAgency("Acme Travel", "Percentage", 10.0);
        zed = givenAgent(acme, "Zed");
        hotel = givenHotel("Harbour Inn", "555-0101");
        pickup = givenPickup("Pier 4");
        pay = givenPayment("Voucher");
        source = givenSource("Walk-in");
        city = givenTour("City Tour", 20);
        standard = givenSpecial(city, "Standard", Money::fromUnits(45));
        cruise = givenTour("Harbour Cruise", 40);
        sunset = givenSpecial(cruise, "Sunset", Money::fromCents(6750));
        morning = givenGroup("Morning", 12);
    }

    // Enters a line in the open editor from the keyboard, ending on "Ok ".
    void lineFromKeyboard(const QString& tour, const QString& special, const QString& pax,
                          const QString& group) {
        fRes2* e = topWindow<fRes2>();
        ASSERT_TRUE(e);
        ui::showAndActivate(e);
        e->cTour->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        keys(tour);
        enterKey();
        ASSERT_EQ(focusedName(), "cSpecial");
        keys(special);
        enterKey();
        ASSERT_EQ(focusedName(), "tPrice");
        enterKey();
        ASSERT_EQ(focusedName(), "tPax");
        keys(pax);
        enterKey();
        ASSERT_EQ(focusedName(), "tTotal");
        enterKey();
        ASSERT_EQ(focusedName(), "cGroup");
        keys(group);
        enterKey();
        ASSERT_EQ(focusedName(), "tAmtCollect");
        enterKey();
        ASSERT_EQ(focusedName(), "tNotes");
        enterKey();
        ASSERT_EQ(focusedName(), "bOk");
        enterKey();
    }

    // From "Entered By" to "Ok " on a new reservation with the window's
    // settings all enabled; the lines come through the editor.
    void reservationFromKeyboard(fRes* w, const QStringList& lines) {
        ASSERT_EQ(focusedName(), "cEmployee");
        keys("Carla");
        enterKey();
        ASSERT_EQ(focusedName(), "MaskedEdit1");
        enterKey(); // today's date stays
        ASSERT_EQ(focusedName(), "cAgency");
        keys("Acme");
        enterKey();
        ASSERT_EQ(focusedName(), "cAgent");
        keys("Zed");
        enterKey();
        ASSERT_EQ(focusedName(), "MaskedEdit2");
        keys("070424");
        enterKey();
        ASSERT_EQ(focusedName(), "bDAdd");
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                // Back from the charge to "Add": Delete, Edit, Add.
                for (int k = 0; k < 3; ++k)
                    press(Qt::Key_Backtab, Qt::ShiftModifier);
                ASSERT_EQ(focusedName(), "bDAdd");
            }
            enterKey();
            const QStringList parts = lines[i].split('|');
            lineFromKeyboard(parts[0], parts[1], parts[2], parts[3]);
            settle(w);
            ASSERT_EQ(focusedName(), "tAcharge");
        }
        keys("10");
        enterKey();
        ASSERT_EQ(focusedName(), "tChDescrip");
        keys("Park fee");
        enterKey();
        ASSERT_EQ(focusedName(), "tTotal");
        enterKey();
        ASSERT_EQ(focusedName(), "cPickup");
        keys("Pier");
        enterKey();
        ASSERT_EQ(focusedName(), "tPickupPax");
        keys("5");
        enterKey();
        ASSERT_EQ(focusedName(), "tPickupLocation");
        keys("Lobby");
        enterKey();
        ASSERT_EQ(focusedName(), "tName");
        keys("SMITH, JOHN");
        enterKey();
        ASSERT_EQ(focusedName(), "tNumber");
        keys("A-1770");
        enterKey();
        ASSERT_EQ(focusedName(), "cHotel");
        keys("Harbour");
        enterKey();
        ASSERT_EQ(focusedName(), "tRoom");
        keys("412");
        enterKey();
        ASSERT_EQ(focusedName(), "tPhone");
        EXPECT_EQ(w->tPhone->text(), "555-0101") << "the hotel's phone was copied";
        enterKey();
        ASSERT_EQ(focusedName(), "tNotes");
        keys("Vegetarian");
        enterKey();
        ASSERT_EQ(focusedName(), "cPaytype");
        keys("Voucher");
        enterKey();
        ASSERT_EQ(focusedName(), "cSource");
        keys("Walk");
        enterKey();
        ASSERT_EQ(focusedName(), "tAdditional");
        keys("QF12");
        enterKey();
        ASSERT_EQ(focusedName(), "bOk");
        enterKey();
    }

    qint64 carla = 0, acme = 0, zed = 0, hotel = 0, pickup = 0, pay = 0, source = 0;
    qint64 city = 0, standard = 0, cruise = 0, sunset = 0, morning = 0;
};

TEST_F(WalkThroughTest, aWholeReservationIsEnteredFromTheKeyboardAlone) {
    fRes* w = openRes();
    trigger(w, "mAdd");
    const qint64 id = w->tID->text().toLongLong();
    reservationFromKeyboard(w, {"City|Standard|3|Morning"});
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(w->tCounter->text(), "new") << "the next reservation is ready";
    EXPECT_EQ(focusedName(), "cEmployee");

    EXPECT_EQ(stored("Res", "rEmployee", id), carla);
    EXPECT_EQ(stored("Res", "rDate", id), QDate::currentDate());
    EXPECT_EQ(stored("Res", "rTourDate", id), QDate(2024, 7, 4));
    EXPECT_EQ(stored("Res", "rDay", id), "Thu");
    EXPECT_EQ(stored("Res", "rAgency", id), acme);
    EXPECT_EQ(stored("Res", "rAgencyEmployee", id), zed);
    EXPECT_EQ(stored("Res", "rAcharge", id).value<Money>(), Money::fromUnits(10));
    EXPECT_EQ(stored("Res", "rChDescrip", id), "Park fee");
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
    data::Database::exec("INSERT INTO Employee (eName, eLogin, eLevel) VALUES ('Dana', 'DANA', 1)");
    data::Database::exec(
        "UPDATE Company SET cSetting = 'eeeeeeeeeeeeee', cResDescrip = 'Flight #'");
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
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(w->Label17->text(), "Flight #");
    trigger(w, "mAdd");
    const qint64 id = w->tID->text().toLongLong();
    reservationFromKeyboard(w, {"City|Standard|3|Morning", "Harbour|Sunset|4|Morning"});
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    // 3 x 45.00 + 4 x 67.50 + 10.00
    EXPECT_EQ(stored("Res", "rTotal", id).value<Money>(), Money::fromUnits(415));
    EXPECT_EQ(countOf("Res2"), 2);

    // Its passengers in the daily tour schedule of its day...
    click(w->bSched);
    auto* daily = topWindow<schedule::fSchedGen>();
    ASSERT_TRUE(daily);
    daily->UpdateSchedule(schedule::DayKind::AnyDay, QDate(2024, 7, 4));
    QAbstractItemModel* m = daily->gTour->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), "City Tour");
    EXPECT_EQ(m->index(0, 3).data().toString(), "3");
    EXPECT_EQ(m->index(1, 0).data().toString(), "Harbour Cruise");
    EXPECT_EQ(m->index(1, 3).data().toString(), "4");
    click(daily->bClose);
    settle(w);

    // ... and in the group schedule, from a line opened again.
    click(w->findChild<QWidget*>("bPrevious")); // leaves the untouched new record
    EXPECT_EQ(w->tID->text().toLongLong(), id);
    click(w->bDEdit);
    fRes2* e = topWindow<fRes2>();
    ASSERT_TRUE(e);
    click(e->bSched);
    auto* group = topWindow<schedule::fSchedWin>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->tGroup->text(), "Morning");
    EXPECT_EQ(group->tMax->text(), "12");
    EXPECT_EQ(group->tTotalPax->text(), "7");
    click(group->bClose);
    settle(e);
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

// The main window with the real windows it opens: while a child is open the
// main window is disabled, stays below the child and does not close, so
// nothing the child holds is lost.

#include "Input.h"
#include "MainWindowFixture.h"
#include "TestData.h"
#include "data/Database.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Program.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;

namespace {

class MainWithChildTest : public test::MainWindowFixture {
protected:
    static QWidget* shown(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    // What a click on the disabled main window does under a window manager:
    // the window system activates it.
    QWidget* clickOnMain() {
        main->activateWindow();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return QApplication::activeWindow();
    }
};

TEST_F(MainWithChildTest, closingTheMainWindowWhileAReservationIsOpenLosesNothing) {
    const qint64 agency = Database::exec("INSERT INTO Agency (AName) VALUES ('Island Tours')")
                              .lastInsertId()
                              .toLongLong();
    const qint64 id = Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency) VALUES "
                                     "('2026-12-01', '2026-12-15', ?)",
                                     {agency})
                          .lastInsertId()
                          .toLongLong();
    QTest::mouseClick(main->bRes, Qt::LeftButton);
    reservations::fRes* res = reservations::fRes::instance();
    ASSERT_NE(res, nullptr);
    ASSERT_TRUE(ui::showAndActivate(res));
    EXPECT_FALSE(main->isEnabled());
    res->tName->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(res->tName, "Ana Lima");

    EXPECT_FALSE(main->close()) << "the disabled main window refuses to close";
    EXPECT_FALSE(ui::Program::ended());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(res->isVisible());
    EXPECT_EQ(res->tName->text(), "Ana Lima");

    // A click on the disabled opener brings the child forward.
    EXPECT_EQ(clickOnMain(), res);

    // The reservation closes by its own rules, which store the name.
    QTest::mouseClick(res->bCancel, Qt::LeftButton);
    EXPECT_EQ(Database::scalar("SELECT rName FROM Res WHERE rID = ?", {id}).toString(), "Ana Lima");
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(ui::Program::ended());
}

TEST_F(MainWithChildTest, aClickOnTheMainWindowBringsForwardTheEditorOfAHiddenList) {
    QTest::mouseClick(main->bHotel, Qt::LeftButton);
    auto* list = qobject_cast<ui::Window*>(shown("fHotelList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui::showAndActivate(list));
    QTest::mouseClick(list->findChild<QPushButton*>("bAdd"), Qt::LeftButton);
    auto* editor = qobject_cast<ui::Window*>(shown("fHotelSingle"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ui::showAndActivate(editor));
    EXPECT_FALSE(list->isVisible());

    EXPECT_EQ(main->frontChild(), editor);
    EXPECT_FALSE(main->close());
    EXPECT_FALSE(ui::Program::ended());
    EXPECT_EQ(clickOnMain(), editor);
}

// The day board in the main window's empty area, for any employee: a row's
// Enter opens its daily schedule through the protocol, which disables the
// main window until the schedule closes.
TEST_F(MainWithChildTest, theDayBoardOfEveryEmployeeOpensTheScheduleOfARowWithEnter) {
    const QDate today = QDate::currentDate();
    const qint64 agency = test::givenAgency("Acme Travel");
    const qint64 tour = test::givenTour("City Tour", {{"tPersonLimit", 10}});
    const qint64 res = test::givenReservation(today, {}, agency);
    test::givenLine(
        res,
        {{"r2Tour", tour}, {"r2Special", test::givenSpecial(tour, "Standard", 45)}, {"r2Pax", 4}});
    for (bool supervisor : {false, true}) {
        SCOPED_TRACE(supervisor);
        ui::discardAllWindows();
        ui::appState().IsSupervisor = supervisor;
        main = new app::fMainTour;
        ASSERT_TRUE(ui::showAndActivate(main));
        ASSERT_TRUE(main->board);
        auto* grid = main->board->findChild<QTableView*>("gBoard");
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "4 of 10");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(shown("fSchedGen"));
        EXPECT_FALSE(main->isEnabled());
    }
}

// File > Exit ends the program while a new reservation with two lines is
// open: it is stored with both lines as closing its window would store it,
// or, when closing would not store it (a partly typed entry date), dropped
// with them. Never a line without its reservation.
struct ExitCase {
    const char* what;
    const char* entryDate; // typed over the entry date; empty keeps today's
    bool stored;
};

class ExitWithPendingReservationTest : public MainWithChildTest,
                                       public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitWithPendingReservationTest, itsLinesGoWithIt) {
    const ExitCase& c = GetParam();
    test::givenAgency("Island Tours");
    test::givenSpecial(test::givenTour("Circle Island"), "Adult",
                       QVariant::fromValue(data::Money::fromUnits(45)));
    QTest::mouseClick(main->bRes, Qt::LeftButton);
    reservations::fRes* res = reservations::fRes::instance();
    ASSERT_NE(res, nullptr);
    ASSERT_TRUE(ui::showAndActivate(res));
    test::trigger(res, "mAdd");
    const qint64 id = res->tID->text().toLongLong();
    test::choose(res->cAgency, "Island Tours");
    test::typeDate(res->MaskedEdit2, "071524");
    for (const char* pax : {"3", "1"}) {
        test::click(res->bDAdd);
        auto* e = test::topWindow<reservations::fRes2>();
        ASSERT_NE(e, nullptr);
        test::choose(e->cTour, "Circle Island");
        test::choose(e->cSpecial, "Adult");
        test::focus(e->tPax);
        test::type(e->tPax, pax);
        test::pressEnter(e->tPax);
        test::click(e->bOk);
        test::settle(res);
    }
    ASSERT_EQ(res->gDetails->model()->rowCount(), 2);
    if (*c.entryDate)
        test::typeDate(res->MaskedEdit1, c.entryDate);

    main->mExit->trigger();

    EXPECT_TRUE(ui::Program::ended());
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|").toStdString();
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res WHERE rID = ?", {id}).toInt(),
              c.stored ? 1 : 0)
        << c.what;
    EXPECT_EQ(Database::scalar("SELECT group_concat(r2Pax, ' ') FROM Res2 WHERE r2Link = ?", {id})
                  .toString(),
              c.stored ? "3 1" : "")
        << c.what;
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res2").toInt(), c.stored ? 2 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitWithPendingReservationTest,
                         ::testing::Values(ExitCase{"whole", "", true},
                                           ExitCase{"partial entry date", "12", false}),
                         [](const auto& info) { return info.index == 0 ? "stored" : "dropped"; });

} // namespace

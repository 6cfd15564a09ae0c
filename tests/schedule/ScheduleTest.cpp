// The daily tour schedule and the group schedule: what they count, what
// they show, and the day the buttons choose.

#include "TempDataDir.h"
#include "TestData.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "schedule/ScheduleQueries.h"
#include "schedule/fSchedGen.h"
#include "schedule/fSchedWin.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace dalvoria::schedule {
namespace {

using data::Money;

using namespace test;

// Each test gets its own fixture with one agency, two tours and four specials. The city tour's
// limit of 8 is small enough for two bookings to pass it, while the cruise takes 40. Tests add
// reservation lines with booking(), open a schedule window, and compare its grid as text through
// rowsOf().
class ScheduleTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the data directory and the scripted
    // messages are in place before the first record is written. The two specials named "Sunset"
    // differ in id and price but not in name, which lets a test tell grouping by name from
    // grouping by id.
    void SetUp() override {
        ui::resetUiState();
        agency = givenAgency("Acme Travel");
        city = givenTour("City Tour", {{"tPersonLimit", 8}});
        cruise = givenTour("Harbour Cruise", {{"tPersonLimit", 40}});
        standard = givenSpecial(city, "Standard", 45);
        child = givenSpecial(city, "Child", 20);
        sunset = givenSpecial(cruise, "Sunset", 60);
        sunsetTwin = givenSpecial(cruise, "Sunset", 55);
    }
    // The tests create windows with new and do not delete them. They are discarded here, while the
    // data directory and the scripted messages still exist, because members are destroyed only
    // after TearDown.
    void TearDown() override { ui::discardAllWindows(); }

    // Writes one reservation with one detail line and returns the line's id, not the
    // reservation's; check-in rows and queries on r2ID need that one. The day goes into rTourDate
    // while rDate stays fixed, so a schedule that filtered on rDate would miss these bookings.
    // Cancelling marks the reservation, not the line.
    qint64 booking(const QDate& day, qint64 tour, qint64 special, int pax, bool cancelled = false,
                   const QVariant& group = {}, const QString& name = "GUEST") {
        const qint64 r = givenRecord("Res", {{"rDate", QDate(2024, 1, 1)},
                                             {"rTourDate", day},
                                             {"rAgency", agency},
                                             {"rName", name},
                                             {"rDeleted", cancelled}});
        QVariantMap line{{"r2Link", r}, {"r2Tour", tour}, {"r2Special", special}, {"r2Pax", pax}};
        // A default QVariant is invalid, so a booking without a group leaves r2Group out of the
        // insert altogether. Any id passed in is valid, even 0, and would be written.
        if (group.isValid())
            line["r2Group"] = group;
        return givenRecord("Res2", line);
    }

    // The grid's rows as "Tour|Special|Limit|Pass #".
    static QStringList rowsOf(QTableView* grid) {
        QStringList out;
        QAbstractItemModel* m = grid->model();
        // Reads the model rather than the painted view, so rows scrolled out of sight and hidden
        // columns are compared too, in the model's own order.
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join("|");
        }
        return out;
    }

    test::TempDataDir data_;
    ui::ScopedScriptedMessages msgs;
    qint64 agency = 0, city = 0, cruise = 0, standard = 0, child = 0, sunset = 0, sunsetTwin = 0;
};

// Standard adds up to 3 + 4 = 7 and the two Sunsets to 5 + 6 = 11. Counting the cancelled booking
// would make Standard 16, and counting the next day's would make it 18. Rows are sorted by tour
// and then special: Child comes before Standard although it was booked later.
TEST_F(ScheduleTest, theDaysPassengersAreSummedPerTourAndSpecial) {
    const QDate day(2024, 7, 4);
    booking(day, city, standard, 3);
    booking(day, city, standard, 4);
    booking(day, city, child, 2);
    booking(day, cruise, sunset, 5);
    booking(day, cruise, sunsetTwin, 6);   // same name: one row with the other Sunset
    booking(day, city, standard, 9, true); // cancelled: not counted
    booking(day.addDays(1), city, standard, 11);
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    // Called once the window is showing, so it replaces the schedule of the day the window opened
    // on.
    w->UpdateSchedule(DayKind::AnyDay, day);
    EXPECT_EQ(w->gTourCaption->text(), "Daily Schedule for: 7/4/2024");
    QStringList headings;
    for (int c = 0; c < w->gTour->model()->columnCount(); ++c)
        headings << w->gTour->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Tour", "Special", "Limit", "Pass #"}));
    EXPECT_EQ(rowsOf(w->gTour), (QStringList{"City Tour|Child|8|2", "City Tour|Standard|8|7",
                                             "Harbour Cruise|Sunset|40|11"}));
    EXPECT_TRUE(msgs->texts().isEmpty());
}

// The limit is compared with the row's sum, not with single bookings: 6 and 5 each fit a tour of
// 8, but together they make 11. The cruise with 40 of 40 marks the boundary, where the row keeps
// its plain background.
TEST_F(ScheduleTest, anOverbookedRowIsShownInTheWarningColourAndNothingElseHappens) {
    const QDate day(2024, 7, 4);
    booking(day, city, standard, 6);
    booking(day, city, standard, 5);
    booking(day, cruise, sunset, 40);
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    w->UpdateSchedule(DayKind::AnyDay, day);
    QAbstractItemModel* m = w->gTour->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 3).data().toString(), "11");
    // Only the presence of a background is checked, not which colour it is. It is read from the
    // first column although the count stands in the last.
    EXPECT_TRUE(m->index(0, 0).data(Qt::BackgroundRole).isValid()) << "11 booked on a tour of 8";
    EXPECT_FALSE(m->index(1, 0).data(Qt::BackgroundRole).isValid())
        << "exactly full is not overbooked";
    EXPECT_TRUE(msgs->texts().isEmpty());
}

// Of 6 + 5 = 11 passengers booked for the day, 4 are checked in. The 3 checked in on the next
// day's line must stay out, or the label would read 7 of 11. The grid goes on showing the booked
// counts, 6 and 5, not what is left to arrive.
TEST_F(ScheduleTest, theCheckedInOfTheDayShowBelowTheGridWhichStaysAsItWas) {
    const QDate day(2024, 7, 4);
    const qint64 a = booking(day, city, standard, 6);
    booking(day, cruise, sunset, 5);
    const qint64 other = booking(day.addDays(1), city, standard, 3);
    // ciLine holds the id of the detail line, which is what booking() returned.
    for (const auto& [line, pax] : std::vector<std::pair<qint64, int>>{{a, 4}, {other, 3}})
        data::Database::exec("INSERT INTO CheckIn (ciLine, ciPax) VALUES (?, ?)", {line, pax});
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    w->UpdateSchedule(DayKind::AnyDay, day);
    EXPECT_EQ(rowsOf(w->gTour),
              (QStringList{"City Tour|Standard|8|6", "Harbour Cruise|Sunset|40|5"}));
    EXPECT_EQ(w->lCheckedIn->text(), "Checked in: 4 of 11 pax");
}

// No day is passed in here: the window picks today by itself on opening. Today and tomorrow are
// booked on different tours, so the rows as well as the caption prove which day was read.
TEST_F(ScheduleTest, opensOnTodayAndTheButtonsChooseTheDay) {
    const QDate today = QDate::currentDate();
    booking(today, city, standard, 2);
    booking(today.addDays(1), cruise, sunset, 3);
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    EXPECT_EQ(w->windowTitle(), "Tour Schedule");
    EXPECT_EQ(w->gTourCaption->text(), "Daily Schedule for: " + data::toShortDate(today));
    EXPECT_EQ(rowsOf(w->gTour), QStringList{"City Tour|Standard|8|2"});
    QTest::mouseClick(w->bTommorrow, Qt::LeftButton);
    EXPECT_EQ(w->gTourCaption->text(),
              "Daily Schedule for: " + data::toShortDate(today.addDays(1)));
    EXPECT_EQ(rowsOf(w->gTour), QStringList{"Harbour Cruise|Sunset|40|3"});
    QTest::mouseClick(w->bToday, Qt::LeftButton);
    EXPECT_EQ(w->shownDay(), today);
}

// A good answer first moves the schedule to a day in 1999, so that a bad answer which fell back to
// today, or emptied the grid, would show in the caption or the rows.
TEST_F(ScheduleTest, anyDayAsksForADateAndKeepsTheScheduleOnABadAnswer) {
    booking(QDate(1999, 6, 15), city, standard, 4);
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    // The answer has to be queued before the click, because the click handler asks its question
    // and uses the reply before mouseClick returns. The two-digit year 99 is taken as 1999, as the
    // caption shows.
    msgs->queue(ui::Answer::text("6/15/99"));
    QTest::mouseClick(w->bAnyDay, Qt::LeftButton);
    ASSERT_EQ(msgs->shown().size(), 1u);
    EXPECT_EQ(msgs->shown()[0].text,
              "Please enter a date here, using the following format '06/15/99': ");
    EXPECT_EQ(msgs->shown()[0].title, "Schedule Date Change");
    // The window is still on the day it opened with, so the proposed text is today's date.
    EXPECT_EQ(msgs->shown()[0].proposed, data::toShortDate(QDate::currentDate()));
    EXPECT_EQ(w->gTourCaption->text(), "Daily Schedule for: 6/15/1999");
    EXPECT_EQ(rowsOf(w->gTour), QStringList{"City Tour|Standard|8|4"});
    // Text that is no date, an empty answer, a cancelled prompt and an impossible month and day
    // all end alike: one warning, with the schedule untouched. Cancelling is not passed over
    // silently.
    for (const auto& answer : {ui::Answer::text("abc"), ui::Answer::text(""), ui::Answer::cancel(),
                               ui::Answer::text("13/45/99")}) {
        // Messages of the round before are dropped, so that the warning found below can only come
        // from this answer.
        msgs->clear();
        msgs->queue(answer);
        QTest::mouseClick(w->bAnyDay, Qt::LeftButton);
        // The prompt itself is also among the texts, so the warning is looked for as the last one.
        EXPECT_EQ(msgs->texts().last(),
                  "Please enter a valid date, using the following format: 6/15/99 ");
        EXPECT_EQ(w->gTourCaption->text(), "Daily Schedule for: 6/15/1999");
        EXPECT_EQ(rowsOf(w->gTour), QStringList{"City Tour|Standard|8|4"});
    }
}

// A day with nothing booked gives a model with no rows at all, not a placeholder row, and the
// caption still moves to that day.
TEST_F(ScheduleTest, aDayWithoutBookingsShowsAnEmptyGridWithItsCaption) {
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    w->UpdateSchedule(DayKind::AnyDay, QDate(2030, 1, 1));
    EXPECT_EQ(w->gTour->model()->rowCount(), 0);
    EXPECT_EQ(w->gTourCaption->text(), "Daily Schedule for: 1/1/2030");
}

// Needs no fixture, because scheduleDay() takes today as an argument instead of reading the clock.
// The cases cover a month end, 28 February in a leap year (the 29th follows) and in a common year
// (1 March follows), and the turn of the year.
TEST(ScheduleDayTest, tommorrowCrossesMonthAndYearEnds) {
    struct Case {
        QDate today;
        QDate tomorrow;
    } cases[] = {
        {QDate(2024, 1, 31), QDate(2024, 2, 1)},
        {QDate(2024, 2, 28), QDate(2024, 2, 29)},
        {QDate(2023, 2, 28), QDate(2023, 3, 1)},
        {QDate(2024, 12, 31), QDate(2025, 1, 1)},
    };
    for (const Case& c : cases) {
        // Today and Tommorrow are given an invalid date as the chosen day and must not depend on
        // it. AnyDay does the reverse: it returns the chosen day whatever today is.
        EXPECT_EQ(scheduleDay(DayKind::Tommorrow, c.today, {}), c.tomorrow);
        EXPECT_EQ(scheduleDay(DayKind::Today, c.today, {}), c.today);
        EXPECT_EQ(scheduleDay(DayKind::AnyDay, c.today, QDate(1999, 6, 15)), QDate(1999, 6, 15));
    }
}

class GroupScheduleTest : public ScheduleTest {
protected:
    // The group's id and name are set before fSchedWin::opened(), since that call already reads
    // the rows, before the window is shown. The pointer may be that of a window used earlier,
    // because a closed one is handed out again.
    fSchedWin* openGroup(qint64 group, const QString& name) {
        ui::appState().ListItemId = group;
        ui::appState().CallerContext = name;
        fSchedWin* w = fSchedWin::opened();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_TRUE(ui::showAndActivate(w));
        return w;
    }
};

// The total is 5 + 4 = 9. Unlike the daily schedule, the cancelled line counts here, while the 7
// of the next day and the 3 of the other group stay out. The maximum of 12 comes from the group's
// own record and is only shown beside the total.
TEST_F(GroupScheduleTest, totalsTheGroupsPassengersOnTheTourDateBesideItsMaximum) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    const qint64 evening = givenGroup("Evening", {{"gMaxPax", 4}});
    booking(day, city, standard, 5, false, morning, "SMITH");
    booking(day, cruise, sunset, 4, true, morning, "JONES"); // cancelled lines count too
    booking(day.addDays(1), city, standard, 7, false, morning, "LATER");
    booking(day, city, standard, 3, false, evening, "OTHER");
    ui::ReservationStandIn res(QDate(2024, 7, 4));
    fSchedWin* w = openGroup(morning, "Morning");
    EXPECT_EQ(w->property("rowCount").toInt(), 2);
    EXPECT_EQ(w->windowTitle(), "Group Schedule");
    EXPECT_EQ(w->tGroup->text(), "Morning");
    EXPECT_EQ(w->tMax->text(), "12");
    EXPECT_EQ(w->tTotalPax->text(), "9");
    // Rows are expected in the order they were booked, not by name: SMITH stands before JONES.
    EXPECT_EQ(rowsOf(w->gSched), (QStringList{"SMITH|5", "JONES|4"}));
}

// A line may be checked in in several parts: SMITH's 2 and 1 make 3, set against the 5 + 4 = 9
// scheduled. The 7 of the group's next day and the 3 of the other group on the same day test the
// two filters separately.
TEST_F(GroupScheduleTest, showsTheCheckedInBesideTheScheduledTotal) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    const qint64 evening = givenGroup("Evening", {{"gMaxPax", 4}});
    const qint64 smith = booking(day, city, standard, 5, false, morning, "SMITH");
    booking(day, cruise, sunset, 4, false, morning, "JONES");
    const qint64 later = booking(day.addDays(1), city, standard, 7, false, morning, "LATER");
    const qint64 other = booking(day, city, standard, 3, false, evening, "OTHER");
    for (const auto& [line, pax] :
         std::vector<std::pair<qint64, int>>{{smith, 2}, {smith, 1}, {later, 7}, {other, 3}})
        data::Database::exec("INSERT INTO CheckIn (ciLine, ciPax) VALUES (?, ?)", {line, pax});
    ui::ReservationStandIn res(QDate(2024, 7, 4));
    fSchedWin* w = openGroup(morning, "Morning");
    EXPECT_EQ(w->tTotalPax->text(), "9");
    EXPECT_EQ(w->tCheckedIn->text(), "3 of 9") << "only the group's lines of the day";
    // Shown whole in the window's fixed width, not as "of 9".
    const int frame = 2 * w->tCheckedIn->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Measured with a longer text than this group's own "3 of 9", so that two digits on both sides
    // are known to fit. The room left is the field's contents less its text margins, and the frame
    // is added to the text on both sides.
    EXPECT_LE(w->tCheckedIn->fontMetrics().horizontalAdvance("12 of 40") + frame,
              w->tCheckedIn->contentsRect().width() - w->tCheckedIn->textMargins().left() -
                  w->tCheckedIn->textMargins().right())
        << w->tCheckedIn->width();
}

// Without gMaxPax the maximum field stays empty instead of showing 0, and the total of 6 + 7 = 13
// is still worked out.
TEST_F(GroupScheduleTest, aGroupWithoutMaximumStillTotalsAndAnotherDateHasNoRows) {
    const QDate day(2024, 7, 4);
    const qint64 open = givenGroup("Open");
    booking(day, city, standard, 6, false, open);
    booking(day, city, standard, 7, false, open);
    ui::ReservationStandIn res(QDate(2024, 7, 4));
    fSchedWin* w = openGroup(open, "Open");
    EXPECT_EQ(w->tMax->text(), "");
    EXPECT_EQ(w->tTotalPax->text(), "13") << "past any maximum, nothing else happens";
    // Ends the life of the window that w points to; w must not be used after this.
    ui::discardAllWindows();
    ui::ReservationStandIn other(QDate(2024, 7, 5));
    ui::appState().ListItemId = open;
    // Built directly on the stack and never shown: the constructor alone reads the rows, so the
    // count can be asked for at once.
    fSchedWin unshown;
    EXPECT_EQ(unshown.property("rowCount").toInt(), 0);
}

// One grid row spans two tables: the name is stored with the reservation in Res, the pax with the
// line in Res2. Both edits go through the model, as an edit typed into the grid would.
TEST_F(GroupScheduleTest, aNameOrPaxTypedInTheGridIsWrittenBackButTheTotalStays) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    const qint64 line = booking(day, city, standard, 5, false, morning, "SMITH");
    ui::ReservationStandIn res(QDate(2024, 7, 4));
    fSchedWin* w = openGroup(morning, "Morning");
    QAbstractItemModel* m = w->gSched->model();
    ASSERT_TRUE(m->setData(m->index(0, 0), "SMYTHE"));
    ASSERT_TRUE(m->setData(m->index(0, 1), 6));
    // The id 1 holds because this is the only reservation the test creates, and SetUp adds none.
    EXPECT_EQ(data::Database::scalar("SELECT rName FROM Res WHERE rID = 1").toString(), "SMYTHE");
    EXPECT_EQ(data::Database::scalar("SELECT r2Pax FROM Res2 WHERE r2ID = ?", {line}).toInt(), 6);
    // The total is counted on opening and is not recounted after an edit, so it still says 5 while
    // the line now holds 6.
    EXPECT_EQ(w->tTotalPax->text(), "5");
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|");
}

// A pax typed over in the grid reprices its line as the detail editor's save
// does: total = price x pax, the commission by the agency's rule, in the same
// save, so that the line's pax, total and commission agree in every report.
TEST_F(GroupScheduleTest, aPaxTypedInTheGridRepricesTheLinesTotalAndCommission) {
    const QDate day(2024, 7, 4);
    // typed is what goes into the grid and pax what must be stored, so "1,200" has to become 1200.
    // The expected money follows from 45.00 a head: 6 pax make 270, of which 10 % is 27; 7 pax
    // make 315, of which 15 % is 47.25; a flat rate is paid per head, so 1200 pax at 5.00 give
    // 6000.
    struct Case {
        const char* what;
        QVariant type; // "" is stored as an empty text
        QVariant pct;
        QVariant rate;
        QVariant typed;
        qint64 pax;
        Money total;
        Money commission;
    } cases[] = {
        {"10 %", "Percentage", 10.0, {}, 6, 6, Money::fromUnits(270), Money::fromUnits(27)},
        {"15 % keeps four decimals",
         "Percentage",
         15.0,
         {},
         7,
         7,
         Money::fromUnits(315),
         Money::fromCents(4725)},
        {"flat 5.00, typed with grouping",
         "Flat rate",
         {},
         QVariant::fromValue(Money::fromUnits(5)),
         "1,200",
         1200,
         Money::fromUnits(54000),
         Money::fromUnits(6000)},
        {"no commission", "", 10.0, {}, 2, 2, Money::fromUnits(90), Money()},
    };
    ui::ReservationStandIn res(day);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own agency and group, so its window lists exactly one line and row 0
        // is the line under test.
        const qint64 a =
            givenAgency(QString("Agency %1").arg(++n), {{"aPct", c.pct}, {"aRate", c.rate}});
        data::Database::exec("UPDATE Agency SET aComm = ? WHERE AID = ?", {c.type.toString(), a});
        const qint64 group = givenGroup(QString("Group %1").arg(n));
        const qint64 r = givenRecord(
            "Res",
            {{"rDate", QDate(2024, 1, 1)}, {"rTourDate", day}, {"rAgency", a}, {"rName", "GUEST"}});
        // Five pax at 45.00, priced and commissioned when they were booked.
        const qint64 line =
            givenRecord("Res2", {{"r2Link", r},
                                 {"r2Tour", city},
                                 {"r2Special", standard},
                                 {"r2Pax", 5},
                                 {"r2Group", group},
                                 {"r2Price", QVariant::fromValue(Money::fromUnits(45))},
                                 {"r2Total", QVariant::fromValue(Money::fromUnits(225))},
                                 {"r2Comm", QVariant::fromValue(Money::fromCents(1234))}});
        fSchedWin* w = openGroup(group, "Group");
        QAbstractItemModel* m = w->gSched->model();
        ASSERT_TRUE(m->setData(m->index(0, 1), c.typed));
        // Reads the saved line from the database, not from the model, so an edit that reached only
        // the grid would fail. Money is compared as the raw integer it is stored as.
        auto value = [&](const QString& field) {
            return data::Database::scalar("SELECT " + field + " FROM Res2 WHERE r2ID = ?", {line});
        };
        EXPECT_EQ(value("r2Pax").toLongLong(), c.pax);
        EXPECT_EQ(value("r2Total").toLongLong(), c.total.raw());
        // The 12.34 stored beforehand fits none of the cases, so a commission that was left alone
        // fails in every one, including the case that expects zero.
        EXPECT_EQ(value("r2Comm").toLongLong(), c.commission.raw());
        EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|");
        // Once closed, the window can be handed out again for the next case, instead of a second
        // one opening beside it.
        w->close();
    }
}

// A column lies whole inside its grid's view, without scrolling.
bool showsWhole(QTableView* grid, int column) {
    // The position is relative to the viewport, so it turns negative once the grid is scrolled to
    // the right. Touching the edge still counts as whole: a column at 200 that is 50 wide fits a
    // viewport of 250.
    const int left = grid->columnViewportPosition(column);
    return !grid->isColumnHidden(column) && left >= 0 &&
           left + grid->columnWidth(column) <= grid->viewport()->width();
}

// The names share whatever width the two number columns leave. If the columns followed their
// contents instead, the long tour and special would push Limit and Pass # out of view.
TEST_F(ScheduleTest, passCountsShowAtTheOpeningSizeHoweverLongTheNames) {
    const QDate day = QDate::currentDate();
    const qint64 longTour =
        givenRecord("Tour", {{"tName", "Grand Circle Island Tour With Lunch And Waterfalls"},
                             {"tPersonLimit", 30}});
    const qint64 longSpecial = givenRecord(
        "Special",
        {{"sTour", longTour}, {"sName", "Senior Citizen Discount Fare"}, {"sPrice", 45}});
    booking(day, longTour, longSpecial, 3);
    booking(day, city, standard, 4);
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    // Lets pending layout and resize events run first; widths measured before that need not be the
    // ones the user sees.
    QApplication::processEvents();
    ASSERT_EQ(w->gTour->model()->rowCount(), 2);
    EXPECT_TRUE(showsWhole(w->gTour, 3)) << "Pass #";
    EXPECT_TRUE(showsWhole(w->gTour, 2)) << "Limit";
    EXPECT_EQ(w->gTour->horizontalScrollBar()->maximum(), 0);
    // Narrowed by the user, the names give way first.
    w->resize(w->width() - 60, w->height());
    QApplication::processEvents();
    EXPECT_TRUE(showsWhole(w->gTour, 3)) << "Pass #";
}

// Each tour gets one special of its own and one booking, so nine tours make exactly nine rows. The
// window must be tall enough for them without being resized.
TEST_F(ScheduleTest, aDayOfNineToursShowsEveryRowAtTheOpeningSize) {
    const QDate day = QDate::currentDate();
    for (int i = 1; i <= 9; ++i) {
        const qint64 tour = givenTour(QString("Tour %1").arg(i), {{"tPersonLimit", 20}});
        booking(day, tour, givenSpecial(tour, "Adult", 30), i);
    }
    auto* w = new fSchedGen;
    ASSERT_TRUE(ui::showAndActivate(w));
    QApplication::processEvents();
    QTableView* g = w->gTour;
    ASSERT_EQ(g->model()->rowCount(), 9);
    // Index 8 is the ninth row. Its rectangle is given in viewport coordinates, so it can be
    // compared with the viewport's height directly.
    const QRect last = g->visualRect(g->model()->index(8, 0));
    EXPECT_LE(last.bottom(), g->viewport()->height()) << "the ninth row shows whole";
    EXPECT_EQ(g->verticalScrollBar()->maximum(), 0);
    // A row is a line of the font with a little room, not a tall default.
    EXPECT_LE(g->rowHeight(0), g->fontMetrics().height() + 8);
}

// The 21 rows matter as much as the long name: a vertical scroll bar takes its width from the
// viewport, and the pax column has to fit in what remains.
TEST_F(GroupScheduleTest, longGuestNamesNeedNoSidewaysScrolling) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    booking(day, city, standard, 5, false, morning, "VAN DER BERGHE-ABERCROMBIE, MARIA-LUISA");
    for (int i = 0; i < 20; ++i) // enough rows for a vertical scroll bar
        booking(day, city, standard, 1, false, morning, QString("GUEST %1").arg(i));
    ui::ReservationStandIn res(QDate(2024, 7, 4));
    fSchedWin* w = openGroup(morning, "Morning");
    QApplication::processEvents();
    EXPECT_TRUE(showsWhole(w->gSched, 1)) << "pax";
    EXPECT_EQ(w->gSched->horizontalScrollBar()->maximum(), 0);
}

// The pax column shows a row's pax whole (what the grid's own measure asks).
bool showsPaxWhole(QTableView* grid, int row) {
    return grid->columnWidth(1) >= grid->sizeHintForIndex(grid->model()->index(row, 1)).width();
}

TEST_F(GroupScheduleTest, theWidestPaxSetsItsColumnAtOpeningAndATypedWiderOneWidensIt) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    for (int i = 0; i < 20; ++i) // the wide one is below the rows in view
        booking(day, city, standard, 1, false, morning, QString("GUEST %1").arg(i));
    booking(day, city, standard, 30000, false, morning, "CHARTER");
    ui::ReservationStandIn res(day);
    fSchedWin* w = openGroup(morning, "Morning");
    QApplication::processEvents();
    // Row 20 is CHARTER, after guests 0 to 19. A width taken from the visible rows alone would be
    // that of a single digit and would cut off 30000.
    EXPECT_TRUE(showsPaxWhole(w->gSched, 20));
    EXPECT_EQ(w->gSched->horizontalScrollBar()->maximum(), 0);

    // Narrow again on the next opening, for narrower pax.
    w->close();
    const qint64 evening = givenGroup("Evening");
    booking(day, city, standard, 2, false, evening, "SMITH");
    fSchedWin* again = openGroup(evening, "Evening");
    // The closed window is used again, so the width measured next belongs to the same grid that
    // held 30000 before.
    ASSERT_EQ(again, w);
    QAbstractItemModel* m = w->gSched->model();
    ASSERT_EQ(m->rowCount(), 1);
    // Taken while the grid holds only a 2. Had the column kept its width from 30000, typing 31000
    // would need no more room and the growth expected below would not happen, so that check also
    // proves the column narrowed on reopening.
    const int narrow = w->gSched->columnWidth(1);
    ASSERT_TRUE(m->setData(m->index(0, 1), 31000));
    QApplication::processEvents();
    EXPECT_TRUE(showsPaxWhole(w->gSched, 0));
    EXPECT_GT(w->gSched->columnWidth(1), narrow);
    EXPECT_TRUE(showsWhole(w->gSched, 1));
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|");
}

// Follows the rule for which window opened() returns. A closed window is kept and filled again;
// one that is still open is left alone and a new window takes its place as the kept one; the
// window so replaced is deleted when it closes. Group, date, maximum and total are read anew at
// each opening.
TEST_F(GroupScheduleTest, theWindowIsKeptAndEachOpeningReadsTheGroupAndDateOfThatMoment) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    const qint64 open = givenGroup("Open");
    booking(day, city, standard, 5, false, morning, "SMITH");
    booking(day, city, standard, 4, false, morning, "JONES");
    booking(day, city, standard, 6, false, open, "BROWN");
    booking(day.addDays(1), city, standard, 7, false, open, "LATER");
    // A QPointer becomes null when its window is deleted, which is how the test can tell a kept
    // window from a deleted one.
    QPointer<fSchedWin> w;
    {
        ui::ReservationStandIn res(day);
        w = openGroup(morning, "Morning");
        EXPECT_EQ(w->tTotalPax->text(), "9");
        ASSERT_TRUE(w->close());
        EXPECT_FALSE(w->isVisible());
        // A deletion asked for with deleteLater() happens only when its event is delivered.
        // Delivering it here keeps the next check from passing merely because the deletion was
        // still waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.isNull()) << "kept when closed";

        fSchedWin* again = openGroup(open, "Open");
        EXPECT_EQ(again, w.data());
        EXPECT_EQ(again->tGroup->text(), "Open");
        EXPECT_EQ(again->tMax->text(), "") << "the last group's maximum is gone";
        EXPECT_EQ(again->tTotalPax->text(), "6") << "counted afresh, not added to the last";
        EXPECT_EQ(rowsOf(again->gSched), QStringList{"BROWN|6"});

        // One still open is left as it is; the new opening gets a window of its own.
        ui::appState().ListItemId = morning;
        fSchedWin* beside = fSchedWin::opened();
        EXPECT_NE(beside, w.data());
        EXPECT_EQ(rowsOf(w->gSched), QStringList{"BROWN|6"});
        // The new window has not been shown yet: its two rows, SMITH and JONES, were read inside
        // opened().
        EXPECT_EQ(beside->property("rowCount").toInt(), 2);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the one no longer kept goes when it closes";
        w = beside;
    }
    ui::ReservationStandIn later(day.addDays(1));
    fSchedWin* next = openGroup(open, "Open");
    // The window left over from the block was never shown, so it does not count as open and is
    // handed out again, now for the other group and the next day.
    EXPECT_EQ(next, w.data());
    EXPECT_EQ(rowsOf(next->gSched), QStringList{"LATER|7"});
    EXPECT_EQ(next->tTotalPax->text(), "7");
}

// A query or connection held over from the first opening would be useless once the database has
// been closed. The kept window must therefore read through the connection that is current when it
// is opened again.
TEST_F(GroupScheduleTest, theKeptWindowReadsAgainAfterTheDatabaseWasClosedAndOpened) {
    const QDate day(2024, 7, 4);
    const qint64 morning = givenGroup("Morning", {{"gMaxPax", 12}});
    booking(day, city, standard, 5, false, morning, "SMITH");
    ui::ReservationStandIn res(day);
    fSchedWin* w = openGroup(morning, "Morning");
    w->close();
    // As a restore from a backup does underneath the program's windows.
    const QString path = data::Database::path();
    data::Database::close();
    data::Database::open(path);
    booking(day, city, standard, 3, false, morning, "JONES");
    fSchedWin* again = openGroup(morning, "Morning");
    ASSERT_EQ(again, w);
    // SMITH was booked before the database was closed and JONES after it was opened again, so both
    // rows and the total of 5 + 3 = 8 show one fresh reading.
    EXPECT_EQ(rowsOf(again->gSched), (QStringList{"SMITH|5", "JONES|3"}));
    EXPECT_EQ(again->tTotalPax->text(), "8");
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|");
}

} // namespace
} // namespace dalvoria::schedule

// The day board: its figures against independent SQL on a fixture day,
// what it shows and opens, and how it follows saves made elsewhere without
// disturbing the user.

#include "schedule/DayBoard.h"

#include "Input.h"
#include "TempDataDir.h"
#include "TestData.h"
#include "TestServer.h"
#include "data/ChangeWatch.h"
#include "data/CheckIns.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "schedule/Windows.h"
#include "schedule/fSchedGen.h"
#include "schedule/fSchedWin.h"
#include "ui/AppState.h"
#include "ui/MaskedDateEdit.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"
#include "ui/WindowRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace dalvoria::schedule {
namespace {

using data::Database;
using namespace test;

const QDate day(2026, 12, 15);

// A tenth of 20 is 2, so 18 to 20 are near and 17 is within; for 10 the border lies at 9. Reaching
// the limit exactly is still near, not over. A limit of 0 is a real limit, which one passenger
// exceeds, while no limit at all is a load of its own.
TEST(DayBoardLoad, pastTheLimitIsOverAndWithinATenthOfItNear) {
    struct Case {
        qint64 booked;
        std::optional<qint64> limit;
        Load load;
    } cases[] = {
        {17, 20, Load::Within}, {18, 20, Load::Near}, {20, 20, Load::Near},
        {21, 20, Load::Over},   {23, 20, Load::Over}, {9, 10, Load::Near},
        {8, 10, Load::Within},  {1, 0, Load::Over},   {5, std::nullopt, Load::NoLimit},
        {0, 40, Load::Within},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadOf(c.booked, c.limit), c.load)
            << c.booked << " of " << (c.limit ? *c.limit : -1);
}

// A small host standing for the main window: the board opens its
// schedules from it through the protocol.
struct Host {
    // Host has no destructor, so the window outlives the Host object and is left to the fixture's
    // TearDown. The board is created as the window's child and goes with it.
    ui::Window* window = new ui::Window;
    DayBoard* board = nullptr;
    Host() {
        window->setObjectName("fMainTour");
        auto* layout = new QVBoxLayout(window);
        board = new DayBoard(window);
        layout->addWidget(board);
        window->resize(900, 500);
    }
};

// The tours have limits of 10, 20, 40 and none, and the groups 12 and none, so booked numbers
// alone decide which load a departure gets. Tests add lines with booking, then compare the board's
// rows as shown returns them.
class DayBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        registerWindows();
        agency = givenAgency("Acme Travel");
        pickup = givenPickup("Lobby");
        city = givenTour("City Tour", {{"tPersonLimit", 10}});
        circle = givenTour("Island Circle", {{"tPersonLimit", 20}});
        walk = givenTour("Old Town Walk", {{"tPersonLimit", 40}});
        open = givenTour("Open Day", {});
        // booking looks up the special by tour id, and operator[] would quietly insert 0 for a
        // tour missing here. A tour added to the fixture therefore belongs in this loop too.
        for (qint64 t : {city, circle, walk, open})
            special[t] = givenSpecial(t, "Standard", 45);
        bus = givenGroup("Bus 1", {{"gMaxPax", 12}});
        van = givenGroup("Van", {}); // no maximum
    }
    void TearDown() override {
        ui::discardAllWindows();
        ui::WindowRegistry::clear();
        // This day is kept by the class and not by a window, so discarding the windows does not
        // reset it and it would carry over into the next test.
        fSchedWin::setDayWithoutReservation({});
    }

    // Makes one reservation with one line and returns the id of the line, not of the reservation;
    // callers get the latter from the line's r2Link. Entries in res and line are applied last and
    // replace the defaults of the same name, as {"rDeleted", true} does.
    qint64 booking(const QDate& on, qint64 tour, int pax, const QVariantMap& res = {},
                   const QVariantMap& line = {}) {
        QVariantMap r{{"rDate", QDate(2026, 1, 1)},
                      {"rTourDate", on},
                      {"rAgency", agency},
                      {"rName", "GUEST"},
                      {"rDeleted", false}};
        r.insert(res);
        const qint64 id = givenRecord("Res", r);
        QVariantMap l{
            {"r2Link", id}, {"r2Tour", tour}, {"r2Special", special[tour]}, {"r2Pax", pax}};
        l.insert(line);
        return givenRecord("Res2", l);
    }

    // The fixture day: near, over, within and no limit among the tours; a
    // group near its maximum and one without; cancelled lines and another
    // day's lines that must not count.
    void givenFixtureDay() {
        // Checked in: the whole of one line, part of another; those of a
        // cancelled reservation and of another day do not count.
        checkIn(booking(day, city, 4, {{"rPickup", pickup}}), 4);
        // City Tour comes to 4 + 5 = 9 of 10, which is near. The cancelled 30 would put it far
        // over, so counting them by mistake cannot go unnoticed.
        booking(
            day, city, 5, {},
            {{"r2Group", bus}, {"r2AmtCollect", QVariant::fromValue(data::Money::fromUnits(20))}});
        checkIn(booking(day, city, 30, {{"rDeleted", true}}), 2);
        // Island Circle comes to 15 + 8 = 23 of 20. Bus 1 carries these 15 and the 5 from City
        // Tour, 20 of 12, so a group's passengers come from several tours. The van has 8, or 14
        // with the cancelled line.
        checkIn(booking(day, circle, 15, {{"rPickup", pickup}}, {{"r2Group", bus}}), 6);
        booking(day, circle, 8, {}, {{"r2Group", van}});
        booking(day, circle, 6, {{"rDeleted", true}, {"rPickup", pickup}}, {{"r2Group", van}});
        booking(day, walk, 10, {},
                {{"r2AmtCollect", QVariant::fromValue(data::Money::fromUnits(5))}});
        booking(day, open, 5, {{"rPickup", pickup}});
        checkIn(booking(day.addDays(1), walk, 35), 1);
        // Two lines of one reservation: one pickup for the tour.
        const qint64 two =
            stored("Res2", "r2Link", booking(day, walk, 1, {{"rPickup", pickup}})).toLongLong();
        givenRecord(
            "Res2",
            {{"r2Link", two}, {"r2Tour", walk}, {"r2Special", special[walk]}, {"r2Pax", 2}});
    }

    // Takes the reservation from the line itself, so ciRes and ciLine cannot disagree. The pax may
    // be fewer than the line's, which makes a partial check-in.
    void checkIn(qint64 line, int pax) {
        givenRecord("CheckIn", {{"ciLine", line},
                                {"ciRes", stored("Res2", "r2Link", line)},
                                {"ciPax", pax},
                                {"ciWhen", "2026-12-15T08:12:00Z"},
                                {"ciBy", "ANNA"}});
    }

    // What independent SQL says of one departure: booked, limit, pickups,
    // lines to collect from, each by its own subquery.
    std::vector<BoardRow> independently(BoardRow::Kind kind) {
        const bool tour = kind == BoardRow::Kind::Tour;
        const QString line = tour ? "r2Tour" : "r2Group";
        // The lines of one departure on the day, tied to the outer row through d.id. The text ends
        // inside a WHERE clause, so a query that uses it can add a further condition with AND.
        const QString dayLines = QString("FROM Res2 WHERE %1 = d.id AND r2Link IN "
                                         "(SELECT rID FROM Res WHERE rTourDate = '%2' AND "
                                         "rDeleted = 0)")
                                     .arg(line, data::toStorageDate(day));
        // Pickups are counted over Res and not Res2, so a reservation with two lines on the tour
        // counts once. The EXISTS at the end leaves out departures without a line on the day,
        // which would otherwise come out with a NULL sum.
        const QString sql =
            QString("SELECT d.id, d.name, d.lim, (SELECT sum(r2Pax) %1), "
                    "(SELECT count(*) FROM Res WHERE rPickup IS NOT NULL AND rID IN "
                    "(SELECT r2Link %1)), "
                    "(SELECT count(*) %1 AND r2AmtCollect > 0), "
                    "(SELECT coalesce(sum(ciPax), 0) FROM CheckIn WHERE ciLine IN (SELECT r2ID "
                    "%1)) FROM (%2) d "
                    "WHERE EXISTS (SELECT 1 %1) ORDER BY d.name")
                .arg(dayLines, tour ? "SELECT tID AS id, tName AS name, tPersonLimit AS lim "
                                      "FROM Tour"
                                    : "SELECT gID AS id, gName AS name, gMaxPax AS lim "
                                      "FROM Groups");
        std::vector<BoardRow> rows;
        QSqlQuery q = Database::exec(sql);
        while (q.next()) {
            BoardRow r;
            r.kind = kind;
            r.id = q.value(0).toLongLong();
            r.name = q.value(1).toString();
            r.booked = q.value(3).toLongLong();
            // A NULL limit leaves the optional empty. Read as a number it would become 0, and
            // every booked departure without a limit would count as over.
            if (!q.value(2).isNull())
                r.limit = q.value(2).toLongLong();
            r.pickups = q.value(4).toLongLong();
            r.collects = q.value(5).toLongLong();
            r.checkedIn = q.value(6).toLongLong();
            rows.push_back(r);
        }
        return rows;
    }

    // One string per row with the cells joined by "|": name, booked of limit, free, pickups, lines
    // to collect from, checked in. A departure without a limit has an empty free cell, seen as
    // "||".
    static QStringList shown(DayBoard* b) {
        QStringList out;
        QAbstractItemModel* m = b->gBoard->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join("|");
        }
        return out;
    }

    TempDataDir data_;
    ui::ScopedScriptedMessages msgs;
    qint64 agency = 0, pickup = 0, city = 0, circle = 0, walk = 0, open = 0, bus = 0, van = 0;
    std::map<qint64, qint64> special;
};

TEST_F(DayBoardTest, theDaysFiguresAgreeWithIndependentSql) {
    givenFixtureDay();
    std::vector<BoardRow> expected = independently(BoardRow::Kind::Tour);
    // The board lists tours first and groups after them, each part by name, and the vector
    // comparison below checks that order along with the figures.
    for (BoardRow& g : independently(BoardRow::Kind::Group))
        expected.push_back(g);
    const std::vector<BoardRow> rows = dayBoard(day);
    EXPECT_EQ(rows, expected);

    // And what that means, by hand: cancelled lines and the next day left out.
    std::vector<std::pair<QString, Load>> loads;
    for (const BoardRow& r : rows)
        loads.emplace_back(r.name, r.load());
    EXPECT_EQ(loads, (std::vector<std::pair<QString, Load>>{{"City Tour", Load::Near},
                                                            {"Island Circle", Load::Over},
                                                            {"Old Town Walk", Load::Within},
                                                            {"Open Day", Load::NoLimit},
                                                            {"Bus 1", Load::Over},
                                                            {"Van", Load::NoLimit}}));
    const BoardTotals t = totalsOf(rows);
    // Passengers are summed over the tours alone, since a group's passengers are already booked on
    // some tour; adding the groups would count them twice.
    EXPECT_EQ(t.booked, 9 + 23 + 13 + 5);
    EXPECT_EQ(t.limit, 10 + 20 + 40);
    // An overbooked tour adds 0 and not its -3, so it does not eat up the free places of others.
    // Open Day adds nothing, having no limit.
    EXPECT_EQ(t.free, 1 + 0 + 27);
    EXPECT_EQ(t.pickups, 4);
    EXPECT_EQ(t.collects, 2);
    // Unlike the sums, this counts groups as well: Island Circle and Bus 1.
    EXPECT_EQ(t.over, 2);
    EXPECT_EQ(t.checkedIn, 4 + 6);
}

TEST_F(DayBoardTest, theBoardShowsEachDepartureWithItsBarTextAndTheTotals) {
    givenFixtureDay();
    Host host;
    ASSERT_TRUE(ui::showAndActivate(host.window));
    host.board->showDay(day);
    EXPECT_EQ(host.board->lHeading->text(), "Departures on Tuesday, 12/15/2026");
    EXPECT_EQ(
        shown(host.board),
        (QStringList{"City Tour|9 of 10|1|1|1|4 of 9", "Island Circle|23 of 20|-3|1|0|6 of 23",
                     "Old Town Walk|13 of 40|27|1|1|0 of 13", "Open Day|5 (no limit)||1|0|0 of 5",
                     "Group Bus 1|20 of 12|-8|1|1|6 of 20", "Group Van|8 (no limit)||0|0|0 of 8"}));
    // The 28 free is not 70 less 50: the 5 on Open Day use no limited place and the 3 too many on
    // Island Circle fill none, so 70 - (50 - 5 - 3) = 28.
    EXPECT_EQ(host.board->lTotals->text(),
              "Day's totals: 50 booked of 70, 28 free, 4 pickups, 2 lines to collect from, 10 of "
              "50 checked in, 2 over the limit");
    // What a screen reader says of a row.
    EXPECT_EQ(host.board->gBoard->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
              "Tour Island Circle: 23 booked of 20, over the limit by 3, 1 pickup, 0 lines to "
              "collect from, 6 of 23 checked in");
    EXPECT_EQ(host.board->gBoard->model()->index(0, 1).data(DayBoardModel::LoadRole).toInt(),
              int(Load::Near));

    click(host.board->bNext);
    EXPECT_EQ(host.board->shownDay(), day.addDays(1));
    EXPECT_EQ(shown(host.board), (QStringList{"Old Town Walk|35 of 40|5|0|0|1 of 35"}));
    // The first click goes back from the 16th to the 15th, the second to the 14th, which has no
    // bookings.
    click(host.board->bPrevious);
    click(host.board->bPrevious);
    EXPECT_TRUE(shown(host.board).isEmpty());
    EXPECT_EQ(host.board->lTotals->text(), "No departures on this day.");
    typeDate(host.board->tDay, "121526");
    pressEnter(host.board->tDay);
    EXPECT_EQ(host.board->shownDay(), day);
    // There is no month 13, so the entry is refused with the message and the board stays on the
    // day it showed.
    typeDate(host.board->tDay, "1399");
    pressEnter(host.board->tDay);
    EXPECT_EQ(msgs->texts(), QStringList{"Please enter a valid date, using the following format: "
                                         "6/15/99 "});
    EXPECT_EQ(host.board->shownDay(), day);
    click(host.board->bToday);
    EXPECT_EQ(host.board->shownDay(), QDate::currentDate());
}

TEST_F(DayBoardTest, enterOnATourOpensTheDailyScheduleOfThatDayAndOnAGroupItsGroupSchedule) {
    givenFixtureDay();
    Host host;
    ASSERT_TRUE(ui::showAndActivate(host.window));
    host.board->showDay(day);
    focus(host.board->gBoard);
    host.board->gBoard->setCurrentIndex(host.board->gBoard->model()->index(1, 0));
    QTest::keyClick(host.board->gBoard, Qt::Key_Return);
    auto* daily = topWindow<fSchedGen>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->shownDay(), day);
    // The host is disabled while the schedule is open, and closing the schedule has to enable it
    // again before the next row can be opened.
    EXPECT_FALSE(host.window->isEnabled());
    daily->close();
    settle(host.window);
    EXPECT_TRUE(host.window->isEnabled());

    // The group schedule counts as its window does: cancelled lines too.
    host.board->gBoard->setCurrentIndex(host.board->gBoard->model()->index(5, 0));
    QTest::keyClick(host.board->gBoard, Qt::Key_Enter);
    auto* group = topWindow<fSchedWin>();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(waitUntil([&] { return group->isVisible(); }));
    EXPECT_EQ(group->tGroup->text(), "Van");
    EXPECT_EQ(group->tMax->text(), "");
    // The 8 passengers of the valid line and the 6 of the cancelled one, where the board's own row
    // for Van says 8.
    EXPECT_EQ(group->tTotalPax->text(), "14");
    EXPECT_EQ(ui::appState().ListItemId, van);
}

// The second program of the live tests, not a test of its own (disabled, so
// that only the live tests run it): opens the data directory it is given
// and adds ten passengers to a line, through the program's own save.
TEST(DayBoardSecondProgram, DISABLED_addsTenPassengersToTheLineItIsGiven) {
    const QString dir = qEnvironmentVariable("DALVORIA_BOARD_CHILD_DIR");
    // Fails at once when somebody runs the disabled tests by hand, before a database is opened at
    // a path with no directory in front.
    ASSERT_FALSE(dir.isEmpty()) << "runs only as the second program of the live board tests";
    Database::open(dir + "/Tour.mdb");
    const qint64 line = qEnvironmentVariable("DALVORIA_BOARD_CHILD_LINE").toLongLong();
    if (qEnvironmentVariableIsSet("DALVORIA_BOARD_CHILD_CHECKS_IN")) {
        // A desk checks in the line's reservation instead.
        namespace ci = data::checkins;
        ci::Scan scan;
        // The scan gives the reservation's number, not the line's, so the line's r2Link is looked
        // up first.
        scan.kind = ci::Scan::Number;
        scan.number = stored("Res2", "r2Link", line).toLongLong();
        const ci::Result r =
            ci::checkIn(scan, {day, 0, 0}, 0, {"ANNA", "bus door"}, QDateTime::currentDateTime());
        EXPECT_EQ(r.outcome, ci::Outcome::CheckedIn) << r.words.toStdString();
    } else {
        Database::transaction([line] {
            Database::exec("UPDATE Res2 SET r2Pax = r2Pax + 10 WHERE r2ID = ?", {line});
        });
    }
    Database::close();
}

// Runs each test once per engine. In both cases the fixture's rows, the board and the second
// program have to use the same data directory, which dataDir names.
class DayBoardLiveTest : public DayBoardTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        // The server's directory is set up before the base SetUp, because that is where the
        // agency, tours and groups are inserted. TearDown goes the other way round and discards
        // the windows before the server is let go.
        if (GetParam() == Engine::Server)
            server = std::make_unique<EngineDataDir>(Engine::Server);
        DayBoardTest::SetUp();
    }
    void TearDown() override {
        DayBoardTest::TearDown();
        server.reset();
    }
    QString dataDir() const { return server ? server->path() : data_.path(); }

    // Another clerk's program saves; returns once it has ended. The watch
    // takes up this test's connection and our own saves' signals (the
    // fixture's) are let go first, so that only the other program's save
    // can refresh the board after it.
    void secondProgramSaves(qint64 line, bool checksIn = false) {
        data::ChangeWatch::changes().poll();
        QTest::qWait(200);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DALVORIA_BOARD_CHILD_DIR", dataDir());
        env.insert("DALVORIA_BOARD_CHILD_LINE", QString::number(line));
        if (checksIn)
            env.insert("DALVORIA_BOARD_CHILD_CHECKS_IN", "1");
        child.setProcessEnvironment(env);
        // Starts this same test executable again with a filter for the one disabled test. A failed
        // expectation there makes the program end with a non-zero code, which is how the failure
        // reaches this test.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=DayBoardSecondProgram.*", "--gtest_also_run_disabled_tests"});
        // An ASSERT leaves only the function it stands in, so after a failure here the calling
        // test still goes on to its own checks.
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }

    // Processes events until done() or two seconds have passed.
    static bool withinTwoSeconds(const std::function<bool()>& done) {
        // The condition is asked once more at the end, so a refresh that arrives during the last
        // wait still counts. QTest::qWait runs the event loop, without which the board could not
        // take up the change at all.
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000)
            QTest::qWait(10);
        return done();
    }

    std::unique_ptr<EngineDataDir> server;
};

TEST_P(DayBoardLiveTest, aSaveByAnotherProgramShowsWithinTwoSecondsKeepingTheCurrentRow) {
    const qint64 line = booking(day, circle, 5);
    booking(day, city, 2);
    booking(day, walk, 3);
    Host host;
    ASSERT_TRUE(ui::showAndActivate(host.window));
    host.board->showDay(day);
    QTableView* grid = host.board->gBoard;
    // By name the rows are City Tour, Island Circle and Old Town Walk. The current row is not the
    // one about to change, so a refresh that resets the grid or jumps to the changed row is
    // noticed.
    grid->selectRow(2);
    const QModelIndex before = grid->currentIndex();
    ASSERT_EQ(shown(host.board).at(1), "Island Circle|5 of 20|15|0|0|0 of 5");

    secondProgramSaves(line);
    // The second program adds ten to the five booked: 15 of 20, 5 free.
    EXPECT_TRUE(withinTwoSeconds([&] {
        return shown(host.board).at(1) == "Island Circle|15 of 20|5|0|0|0 of 15";
    })) << shown(host.board).join("\n").toStdString();
    EXPECT_EQ(grid->currentIndex(), before);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 2);
    EXPECT_TRUE(msgs->texts().isEmpty());
}

TEST_P(DayBoardLiveTest, aNewDepartureByAnotherClerkKeepsTheCurrentDepartureAndTheTypingAlone) {
    booking(day, walk, 3);
    // Booked for the next day, so at first the board shows Old Town Walk alone, in row 0.
    const qint64 other = booking(day.addDays(1), city, 1);
    Host host;
    ASSERT_TRUE(ui::showAndActivate(host.window));
    host.board->showDay(day);
    QTableView* grid = host.board->gBoard;
    grid->selectRow(0);
    // The user is half-way through typing another day.
    focus(host.board->tDay);
    host.board->tDay->clear();
    // Month and day without the year: an unfinished entry that the refresh must neither clear nor
    // take as the day to show.
    type(host.board->tDay, "1216");
    const QString typed = host.board->tDay->text();
    const int at = host.board->tDay->cursorPosition();

    // Moved onto the shown day by another clerk: a new row above the current one.
    ASSERT_TRUE(
        execAsOtherUser("UPDATE Res SET rTourDate = ? WHERE rID = ?",
                        {data::toStorageDate(day), stored("Res2", "r2ID", other, "r2Link")}));
    secondProgramSaves(other);
    // One passenger and the ten added make 11 of 10, so free is -1. The name sorts before Old Town
    // Walk and pushes that row down.
    EXPECT_TRUE(withinTwoSeconds([&] {
        return shown(host.board).value(0) == "City Tour|11 of 10|-1|0|0|0 of 11";
    })) << shown(host.board).join("\n").toStdString();
    // The current row follows the departure and not its position: Old Town Walk was row 0 and is
    // now row 1.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(host.board->tDay->text(), typed);
    EXPECT_EQ(host.board->tDay->cursorPosition(), at);
    EXPECT_EQ(focused(), host.board->tDay);
    EXPECT_EQ(host.board->shownDay(), day);
}

TEST_P(DayBoardLiveTest, aCheckInAtAnotherDeskShowsWithinTwoSecondsInTheRowAndTheTotals) {
    // The line belongs to a tour and to a group, so one check-in has to show in two rows of the
    // board.
    const qint64 line = booking(day, circle, 5, {}, {{"r2Group", bus}});
    booking(day, city, 2);
    Host host;
    ASSERT_TRUE(ui::showAndActivate(host.window));
    host.board->showDay(day);
    ASSERT_EQ(shown(host.board).at(1), "Island Circle|5 of 20|15|0|0|0 of 5");

    secondProgramSaves(line, true);
    EXPECT_TRUE(withinTwoSeconds([&] {
        return shown(host.board) == QStringList{"City Tour|2 of 10|8|0|0|0 of 2",
                                                "Island Circle|5 of 20|15|0|0|5 of 5",
                                                "Group Bus 1|5 of 12|7|0|0|5 of 5"};
    })) << shown(host.board).join("\n").toStdString();
    // The five are counted once although they appear under Island Circle and Bus 1: 5 + 2 = 7
    // passengers on the tours.
    EXPECT_TRUE(host.board->lTotals->text().contains(", 5 of 7 checked in"))
        << host.board->lTotals->text().toStdString();
    EXPECT_EQ(host.board->gBoard->model()->index(2, 0).data(Qt::AccessibleTextRole).toString(),
              "Group Bus 1: 5 booked of 12, 7 free, 0 pickups, 0 lines to collect from, 5 of 5 "
              "checked in");
}

// The last argument puts the engine's name into the test's name, so a failure tells which engine
// it happened on.
INSTANTIATE_TEST_SUITE_P(Engines, DayBoardLiveTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return engineName(info.param); });

// The counterpart of the live tests: the change comes from this process through
// Database::transaction, without a second program. With 39 of 40 booked, one place is left.
TEST_F(DayBoardTest, aSaveOfThisProgramRefreshesTheBoard) {
    const qint64 line = booking(day, walk, 3);
    Host host;
    ASSERT_TRUE(ui::showAndActivate(host.window));
    host.board->showDay(day);
    Database::transaction(
        [&] { Database::exec("UPDATE Res2 SET r2Pax = 39 WHERE r2ID = ?", {line}); });
    EXPECT_TRUE(waitUntil(
        [&] { return shown(host.board) == QStringList{"Old Town Walk|39 of 40|1|0|0|0 of 39"}; }));
}

} // namespace
} // namespace dalvoria::schedule

// The archive of a data directory whose data is on a server: the same run
// moves old reservations and their lines into the server's archive schema,
// and a failure inside a batch leaves that batch where it was.

#include "TestData.h"
#include "TestServer.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/History.h"
#include "tools/Archiver.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace dalvoria::test {
namespace {

using data::Database;
using tools::Archiver;
using tools::ArchiveStep;

qint64 count(const QString& from) {
    return Database::scalar("SELECT count(*) FROM " + from).toLongLong();
}

class ServerArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        agency = givenAgency("Island Tours");
        givenRecord("Hotel", {{"hName", "Reef Hotel"}});
        for (int i = 0; i < 3; ++i) {
            const qint64 id = givenReservation(old, {{"rName", "Guest"}}, agency);
            oldOnes.push_back(id);
            givenLine(id, {{"r2Pax", 2}});
            givenLine(id, {{"r2Pax", 1}});
        }
        recent = givenReservation(today.addDays(5), {{"rName", "Later"}}, agency);
        givenLine(recent, {{"r2Pax", 3}});
    }
    const QDate today = QDate::currentDate();
    const QDate old = today.addDays(-400);
    EngineDataDir dir{Engine::Server};
    qint64 agency = 0;
    std::vector<qint64> oldOnes;
    qint64 recent = 0;
};

TEST_F(ServerArchiveTest, oldReservationsAndTheirLinesMoveIntoTheArchiveSchema) {
    Archiver a(Archiver::defaultCutoff(today));
    const auto r = a.run();
    EXPECT_EQ(r.reservationsRemoved(), 3);
    EXPECT_EQ(r.linesMoved, 6);
    EXPECT_EQ(count("main.Res"), 1);
    EXPECT_EQ(Database::scalar("SELECT rID FROM main.Res").toLongLong(), recent);
    EXPECT_EQ(count("main.Res2"), 1);
    EXPECT_EQ(count("arc.Res"), 3);
    EXPECT_EQ(count("arc.Res2"), 6);
    EXPECT_EQ(count("arc.Agency"), 1) << "the reference tables go along";
    EXPECT_EQ(count("arc.Hotel"), 1);
    // The kept row counts agree with the rows.
    EXPECT_EQ(Database::rowCount("Res"), 1);
    EXPECT_EQ(Database::rowCount("Res2"), 1);
    // An archived reservation's history is read from the archive schema.
    EXPECT_EQ(
        count("main.History WHERE hTable = 'Res' AND hKey = " + QString::number(oldOnes.front())),
        0);
    const auto entries = data::history::ofReservation(oldOnes.front());
    ASSERT_EQ(entries.size(), 3u) << "the reservation and its two lines, as added";
    for (const auto& e : entries)
        EXPECT_EQ(e.action, "add");

    // A second run finds nothing more to move and fails on nothing.
    Archiver again(Archiver::defaultCutoff(today));
    EXPECT_EQ(again.run().reservationsRemoved(), 0);
    EXPECT_EQ(count("arc.Res"), 3);
}

TEST_F(ServerArchiveTest, aFailureBetweenCopyAndDeleteLeavesTheBatchWhereItWas) {
    Archiver a(Archiver::defaultCutoff(today));
    a.afterStep = [](ArchiveStep s) {
        if (s == ArchiveStep::ReservationsCopied)
            throw data::DbError(data::err::DiskError, "cut off");
    };
    EXPECT_THROW(a.run(), data::DbError);
    EXPECT_EQ(count("main.Res"), 4) << "nothing deleted";
    EXPECT_EQ(count("arc.Res"), 0) << "the copy went back with the transaction";
    EXPECT_EQ(Database::rowCount("Res"), 4);

    Archiver rerun(Archiver::defaultCutoff(today));
    EXPECT_EQ(rerun.run().reservationsRemoved(), 3);
    EXPECT_EQ(count("main.Res") + count("arc.Res"), 4);
    EXPECT_EQ(count("main.Res2") + count("arc.Res2"), 7);
}

// One early booking for a far-off tour date stays while the bookings made
// after it for near dates go to the archive: their lines go with them, on
// either engine, and the early booking keeps its own.
class FarOffBookingTest : public ::testing::TestWithParam<Engine> {};

TEST_P(FarOffBookingTest, theArchivedReservationsTakeTheirLinesPastAnEarlyBookingThatStays) {
    EngineDataDir dir{GetParam()};
    const QDate today = QDate::currentDate();
    const qint64 agency = givenAgency("Island Tours");
    const qint64 early = givenReservation(today.addDays(300), {{"rName", "Early"}}, agency);
    const qint64 earlyLine = givenLine(early, {{"r2Pax", 5}});
    std::vector<qint64> archivedLines;
    for (int pax : {1, 2, 3}) {
        const qint64 id = givenReservation(today.addDays(-400 + pax), {}, agency);
        archivedLines.push_back(givenLine(id, {{"r2Pax", pax}}));
        if (pax == 2)
            archivedLines.push_back(givenLine(id, {{"r2Pax", 4}}));
    }

    const auto r = Archiver(Archiver::defaultCutoff(today)).run();

    EXPECT_EQ(r.reservationsRemoved(), 3);
    EXPECT_EQ(r.linesMoved, 4);
    EXPECT_EQ(r.linesKept, 0);
    EXPECT_EQ(Database::scalar("SELECT r2ID FROM main.Res2").toLongLong(), earlyLine);
    EXPECT_EQ(count("main.Res2"), 1);
    std::vector<qint64> inArchive;
    QSqlQuery q = Database::exec("SELECT r2ID FROM arc.Res2 ORDER BY r2ID");
    while (q.next())
        inArchive.push_back(q.value(0).toLongLong());
    EXPECT_EQ(inArchive, archivedLines);
    EXPECT_EQ(count("main.Res2 WHERE r2Link NOT IN (SELECT rID FROM main.Res)"), 0)
        << "no line is left without its reservation";
}

INSTANTIATE_TEST_SUITE_P(Engines, FarOffBookingTest,
                         ::testing::Values(Engine::File, Engine::Server), [](const auto& info) {
                             return info.param == Engine::File ? "file" : "server";
                         });

} // namespace
} // namespace dalvoria::test

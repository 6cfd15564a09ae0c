/*
 * Runs the counting of refused logins against both engines, a file and a server. The times of the
 * refusals and questions are passed in from one fixed start, so waits of up to a minute are
 * checked without sleeping. The tests follow a refusal into its table and back out as a count and
 * a wait, and look at the pruning that recording a refusal brings with it.
 */
#include "data/LoginFailures.h"

#include "TestServer.h"
#include "data/Database.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;
using test::Engine;
namespace lf = data::loginfailures;

namespace {

const QDateTime t0 = QDateTime::fromString("2027-01-02T10:15:00Z", Qt::ISODate);

class LoginFailuresTest : public ::testing::TestWithParam<Engine> {
protected:
    test::EngineDataDir dir{GetParam()};
};

TEST_P(LoginFailuresTest, afterThreeRefusalsEachTryWaitsTwiceAsLongUpToAMinute) {
    // {refusals in a row, wait after the last one}
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 0},  {3, 1},  {4, 2},  {5, 4},
                                                       {6, 8}, {7, 16}, {8, 32}, {9, 60}, {10, 60}};
    QDateTime now = t0;
    for (const auto& [count, wait] : expected) {
        lf::recordRefusal("SUPERVISOR", now);
        EXPECT_EQ(lf::refusalsInARow("SUPERVISOR"), count);
        EXPECT_EQ(lf::secondsToWait("SUPERVISOR", now), wait) << count << " refusals";
        // With a wait of 4 this asks 3.7 seconds after the refusal: 0.3 seconds remain and count
        // as 1. With no wait it asks 0.3 seconds before the refusal, and the answer must still be
        // 0.
        EXPECT_EQ(lf::secondsToWait("SUPERVISOR", now.addMSecs(wait * 1000 - 300)),
                  wait > 0 ? 1 : 0)
            << "counted from the last refusal, rounded up";
        EXPECT_EQ(lf::secondsToWait("SUPERVISOR", now.addSecs(wait)), 0);
        EXPECT_EQ(lf::secondsToWait("CLERK", now), 0) << "another login is not held up";
        now = now.addSecs(wait);
    }
    lf::clearRefusals("SUPERVISOR");
    EXPECT_EQ(lf::refusalsInARow("SUPERVISOR"), 0);
    EXPECT_EQ(lf::secondsToWait("SUPERVISOR", now), 0);
}

TEST_P(LoginFailuresTest, theTableKeepsTheLatestThousandNamesAndForgetsADayOld) {
    // Unknown names are counted as known ones are, so a flood of made-up
    // names must not grow the table without end.
    Database::exec("INSERT INTO LoginFailure (lfLogin, lfCount, lfLast) VALUES ('OLD', 9, ?)",
                   {t0.addDays(-2).toString(Qt::ISODate)});
    Database::transaction([] {
        // The names lie one second apart with NAME0 the oldest, all within two hours of t0, so age
        // removes none of them.
        for (int i = 0; i < lf::keptNames; ++i)
            Database::exec("INSERT INTO LoginFailure (lfLogin, lfCount, lfLast) VALUES (?, 1, ?)",
                           {QString("NAME%1").arg(i), t0.addSecs(i - 5000).toString(Qt::ISODate)});
    });
    lf::recordRefusal("NEWEST", t0);
    // OLD goes by its age, and NAME0 makes room for NEWEST.
    EXPECT_EQ(Database::rowCount("LoginFailure"), lf::keptNames);
    EXPECT_EQ(lf::refusalsInARow("OLD"), 0) << "refused last two days ago";
    EXPECT_EQ(lf::refusalsInARow("NAME0"), 0) << "the least recent went";
    EXPECT_EQ(lf::refusalsInARow("NAME1"), 1);
    EXPECT_EQ(lf::refusalsInARow("NEWEST"), 1);
}

TEST_P(LoginFailuresTest, aClockAheadOnAnotherPcNeverMakesAWaitLongerThanAMinute) {
    for (int i = 0; i < 5; ++i)
        lf::recordRefusal("SUPERVISOR", t0.addSecs(3600)); // a PC an hour ahead
    // Five refusals ask for 4 seconds, which counted from an hour ahead would be 3604.
    EXPECT_EQ(lf::secondsToWait("SUPERVISOR", t0), lf::longestWait);
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginFailuresTest,
                         ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace

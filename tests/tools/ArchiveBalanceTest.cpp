// An archive run keeps every agency's balance whole on both engines (the
// account reads the archive's lines beside Tour.mdb's), and refuses to
// archive the unpaid lines of a closed month, naming it.

#include "TestData.h"
#include "TestServer.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "domain/Account.h"
#include "tools/Archiver.h"

#include <QFile>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace dalvoria::test {
namespace {

using data::Database;
using data::Money;
using tools::Archiver;
namespace acc = domain::account;

// Keys the balances by agency id, so that two readings compare equal whatever order the agencies
// come in. A repeated id would keep only one of its entries.
std::map<qint64, Money> asMap(const std::vector<std::pair<qint64, Money>>& v) {
    return {v.begin(), v.end()};
}

qint64 count(const QString& sql) {
    return Database::scalar(sql).toLongLong();
}

// Two agencies with reservations of a month 400 days back (an additional
// charge, lines collected, one commission paid since, one unpaid) and a
// recent one; payments received and an adjustment.
class ArchiveBalanceTest : public ::testing::TestWithParam<Engine> {
protected:
    EngineDataDir dir{GetParam()};
    const QDate today = QDate::currentDate();
    // Counted from the first of the current month, so the date stays the same throughout a month.
    // It lies more than a year back, before the default cutoff, so its reservations are due for
    // the archive.
    const QDate old = QDate(today.year(), today.month(), 1).addDays(-400);
    qint64 supervisor = 0, aloha = 0, reef = 0;
    // The line whose commission SetUp leaves unpaid, kept so that a test can pay it later.
    qint64 unpaid = 0;

    void SetUp() override {
        Database::exec("UPDATE Company SET cTaxrate = 4.166");
        supervisor = givenEmployee("Sue Visor", {{"eLevel", true}});
        aloha = givenAgency("Aloha");
        reef = givenAgency("Reef", {{"aBilltax", true}});
        const qint64 a = givenReservation(old, {{"rAcharge", "25.0050"}}, aloha);
        // Amounts such as 100.005 and 15.0005 carry parts of a cent, so an archive that rounded
        // them on the way would shift a balance.
        unpaid = givenLine(a, {{"r2Total", "100.005"}, {"r2Comm", "15.0005"}});
        const qint64 paid =
            givenLine(a, {{"r2Total", "33.335"}, {"r2Comm", "4.9995"}, {"r2AmtCollect", "10.00"}});
        const qint64 b = givenReservation(old.addDays(3), {}, reef);
        const qint64 reefLine = givenLine(b, {{"r2Total", "77.775"}, {"r2Comm", "7.7775"}});
        const qint64 r = givenReservation(today.addDays(5), {}, aloha);
        givenLine(r, {{"r2Total", "50.00"}, {"r2Comm", "5.00"}});
        // Aloha's commission is paid long after the month to be archived, Reef's only 20 days
        // after the old date, so payments fall on both sides of the days that are compared.
        acc::payCommission(aloha, {paid}, today.addDays(-10), "CK 7", supervisor);
        acc::payCommission(reef, {reefLine}, old.addDays(20), "CK 8", supervisor);
        acc::recordPayment(aloha, old.addDays(40), Money::fromCents(5000), std::nullopt, {}, {},
                           supervisor);
        acc::recordAdjustment(reef, today.addDays(-3), Money::fromCents(-250), "fee", supervisor);
    }

    // Every agency's balance on days before, within and after the archived
    // month, both ways.
    std::vector<std::map<qint64, Money>> balancesNow() const {
        // The four days catch different states: the day before the first reservation; ten days on,
        // when both old ones exist but Reef's commission is not yet paid; two months on, past the
        // payment received on day 40; and today, with the later commission and the adjustment.
        // With two ways of reckoning this gives eight maps, each compared with its own
        // counterpart.
        std::vector<std::map<qint64, Money>> out;
        for (const QDate& d : {old.addDays(-1), old.addDays(10), old.addMonths(2), today}) {
            out.push_back(asMap(acc::balances(d)));
            out.push_back(asMap(acc::balancesByRule(d)));
        }
        return out;
    }
};

TEST_P(ArchiveBalanceTest, anArchiveRunChangesNoAgencysBalanceNorItsStatement) {
    const auto before = balancesNow();
    const acc::Statement st = acc::statement(aloha, old, today);
    Archiver(Archiver::defaultCutoff(today)).run();
    // Of the four lines only the recent one may remain in the main table. Without this check, a
    // run that archived nothing would pass the comparisons below.
    ASSERT_EQ(count("SELECT count(*) FROM main.Res2"), 1) << "the old lines were archived";
    EXPECT_EQ(balancesNow(), before);
    const acc::Statement after = acc::statement(aloha, old, today);
    EXPECT_EQ(after.opening, st.opening);
    EXPECT_EQ(after.closing, st.closing);
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(after.lines.size(), st.lines.size());
    for (size_t i = 0; i < st.lines.size(); ++i) {
        EXPECT_EQ(after.lines[i].voucher, st.lines[i].voucher) << i << " named from the archive";
        EXPECT_EQ(after.lines[i].guest, st.lines[i].guest) << i;
    }
}

// The archive is filled first and then moved away, so the reservations it holds are really missing
// from the accounts. Reopening the main database has to succeed without it; the error is due only
// when a balance or statement is read.
TEST_P(ArchiveBalanceTest, anArchiveThatCannotBeReadGivesNoBalanceRatherThanAWrongOne) {
    if (GetParam() == Engine::Server)
        GTEST_SKIP() << "the server's archive is a schema of the same database";
    Archiver(Archiver::defaultCutoff(today)).run();
    // Closed before the rename so that the archive file is not in use while it is moved.
    Database::close();
    ASSERT_TRUE(QFile::rename(dir.file("Tour_arc.mdb"), dir.file("Tour_arc.mdb.away")));
    Database::open(dir.mainFile());
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { acc::balances(today); }, [&] { acc::balancesByRule(today); },
             [&] { acc::statement(aloha, old, today); }}) {
        try {
            read();
            // Reached only when the read did not throw, that is, when it returned a figure without
            // complaint.
            ADD_FAILURE() << "a figure without the archived lines";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.description().startsWith("The accounts read the archived reservations "
                                                   "too, and the archive could not be read"))
                << e.numbered();
        }
    }
}

// The old month holds one unpaid line, which is enough to stop the whole run: all 4 lines and 3
// reservations stay where they were, including the paid ones. Once that commission is paid, the
// same run goes through and leaves just the recent line.
TEST_P(ArchiveBalanceTest, theUnpaidLinesOfAClosedMonthAreNotArchivedUntilTheirCommissionIsPaid) {
    acc::closePeriod(old, supervisor);
    const auto before = balancesNow();
    const qint64 lines = count("SELECT count(*) FROM main.Res2");
    try {
        Archiver(Archiver::defaultCutoff(today)).run();
        ADD_FAILURE() << "archived an unpaid line of a closed month";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.number(), data::err::PeriodClosed);
        EXPECT_TRUE(e.description().contains(
            QString("The period %1 is closed and 1 of its detail lines")
                .arg(QLocale(QLocale::English).toString(old, "MMMM yyyy"))))
            << e.numbered();
        EXPECT_TRUE(e.description().contains("Nothing was archived"));
    }
    EXPECT_EQ(count("SELECT count(*) FROM main.Res2"), lines);
    EXPECT_EQ(count("SELECT count(*) FROM main.Res"), 3);

    acc::payCommission(aloha, {unpaid}, today, "CK 9", supervisor);
    // Taken again after the payment, because the payment itself changes today's balance; the later
    // run has to preserve this state, not the one before it.
    const auto paid = balancesNow();
    Archiver(Archiver::defaultCutoff(today)).run();
    EXPECT_EQ(count("SELECT count(*) FROM main.Res2"), 1);
    EXPECT_EQ(balancesNow(), paid);
    EXPECT_NE(paid, before) << "the payment counted today";
}

// Runs every test of the suite once for each engine and puts the engine's name into the test's
// name, so a failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveBalanceTest,
                         ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
} // namespace dalvoria::test

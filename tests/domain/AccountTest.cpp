// An agency's account: the one rule on a table of lines, and the stored
// ledger, balances and the batch commission payment on both engines,
// checked against SQL written independently of the rule.

#include "domain/Account.h"

#include "QtPrinters.h"
#include "TestData.h"
#include "TestServer.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Server.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace dalvoria;
using data::Database;
using data::Money;
using test::Engine;
namespace acc = domain::account;

namespace {

// Takes ten-thousandths, where Money::fromCents takes hundredths: raw(333350) is 33.335, an amount
// that fromCents cannot express.
Money raw(qint64 r) {
    return Money::fromRaw(r);
}

struct LineCase {
    const char* what;
    qint64 total, comm, collect; // stored, ten-thousandths
    double taxPercent;
    bool taxed;
    // Expected figures carry the sign of the stored ones; the test negates commission and collect
    // amounts, because their entries reduce what the agency owes.
    qint64 billedCents, commCents, collectCents;
};

// Rounding is half away from zero and done figure by figure. For 33.33 at 4.166 % the tax of
// 1.3885 becomes 1.39 and the line is billed at 34.72; the refund line of -33.335 becomes -33.34,
// the mirror of the positive case.
TEST(AccountRule, eachLineIsBilledWithItsTaxAndEveryFigureRoundedToTheCentOnItsOwn) {
    const std::vector<LineCase> cases = {
        {"percentage, no tax", 333300, 49995, 0, 0, true, 3333, 500, 0},
        {"flat rate on 3 pax", 1350000, 150000, 0, 0, true, 13500, 1500, 0},
        {"no commission", 500000, 0, 0, 4.166, true, 5208, 0, 0}, // 50.00 + 2.083
        {"tax on 33.33 at 4.166 %", 333300, 49995, 0, 4.166, true, 3472, 500, 0},
        {"tax off by the agency", 333300, 49995, 0, 4.166, false, 3333, 500, 0},
        {"tax exactly on half a cent", 10000, 0, 0, 4.5, true, 105, 0, 0}, // 1.00 + 0.045
        {"stored total on half a cent", 333350, 0, 0, 0, true, 3334, 0, 0},
        {"collect on half a cent", 500000, 50000, 123450, 0, true, 5000, 500, 1235},
        {"commission just under half a cent", 333300, 49949, 0, 0, true, 3333, 499, 0},
        {"a refund line", -333350, -49995, 0, 0, true, -3334, -500, 0},
    };
    for (const LineCase& c : cases) {
        // The line is unpaid and has no date paid, so no commission is counted back and the
        // commission sum below is the plain deduction.
        const acc::LineFacts l{
            1, 1, 1, QDate(2027, 1, 5), raw(c.total), raw(c.comm), raw(c.collect), false, {}};
        Money billed, comm, collected;
        // Adds the entries up by kind, since the rule may give more than one of a kind. Whatever
        // is neither Billed nor Commission lands in collected, so an unexpected entry with an
        // amount shows up as a wrong collect figure.
        for (const acc::Entry& e : acc::lineEntries(l, {c.taxPercent, c.taxed})) {
            EXPECT_EQ(e.date, l.tourDate) << c.what;
            (e.kind == acc::EntryKind::Billed       ? billed
             : e.kind == acc::EntryKind::Commission ? comm
                                                    : collected) += e.amount;
        }
        EXPECT_EQ(billed, Money::fromCents(c.billedCents)) << c.what;
        EXPECT_EQ(comm, -Money::fromCents(c.commCents)) << c.what;
        EXPECT_EQ(collected, -Money::fromCents(c.collectCents)) << c.what;
    }
}

// The commission of 15.0005 is rounded to 15.00 both when deducted and when counted back, so the
// two cancel exactly. Between the tour date and the date paid the balance is 85.00, and from
// February 10 it is 100.00 again.
TEST(AccountRule, aPaidCommissionCountsBackOnItsDatePaidOrElseItsTourDate) {
    acc::LineFacts l{1,           1,       1,    QDate(2027, 1, 5), raw(1000000),
                     raw(150005), Money(), true, QDate(2027, 2, 10)};
    const auto entries = acc::lineEntries(l, {});
    EXPECT_EQ(acc::balance(entries, QDate(2027, 1, 31)), Money::fromCents(10000 - 1500));
    EXPECT_EQ(acc::balance(entries, QDate(2027, 2, 10)), Money::fromCents(10000));
    // With the paid flag set but no date, the deduction and its return both fall on the tour date,
    // so the balance is already 100.00 that day.
    l.datePaid = {};
    EXPECT_EQ(acc::balance(acc::lineEntries(l, {}), QDate(2027, 1, 5)), Money::fromCents(10000));
}

// The 150.00 received first clears the 100.00 of January 10, then takes 50.00 off the 200.00 of
// February 20. That leaves nothing in days90, 150.00 in days60, and the newer amounts whole.
TEST(AccountRule, theAgeingAppliesCreditsToTheOldestAndFootsToTheBalance) {
    const QDate asOf(2027, 4, 30);
    // The tour date goes in twice, as the entry's own date and as its last field; the received
    // entries leave that last field empty.
    auto owed = [](qint64 res, QDate tour, qint64 c) {
        return acc::Entry{tour, acc::EntryKind::Billed, Money::fromCents(c), 1, res, res, 0, tour};
    };
    const std::vector<acc::Entry> entries = {
        owed(1, QDate(2027, 1, 10), 10000), // 110 days
        owed(2, QDate(2027, 2, 20), 20000), // 69 days
        owed(3, QDate(2027, 3, 20), 30000), // 41 days
        owed(4, QDate(2027, 4, 20), 40000), // 10 days
        owed(5, QDate(2027, 5, 20), 50000), // after asOf: left out
        {QDate(2027, 4, 1), acc::EntryKind::Received, -Money::fromCents(15000), 1, 0, 0, 7, {}},
    };
    const acc::Ageing a = acc::ageing(entries, asOf);
    EXPECT_EQ(a.days90, Money());
    EXPECT_EQ(a.days60, Money::fromCents(15000));
    EXPECT_EQ(a.days30, Money::fromCents(30000));
    EXPECT_EQ(a.current, Money::fromCents(40000));
    // Both sides must leave out the tour of May 20, which is after asOf: 1000.00 owed less 150.00
    // received is 850.00.
    EXPECT_EQ(a.total(), acc::balance(entries, asOf));
    const acc::Ageing credit = acc::ageing(
        {owed(1, QDate(2027, 1, 10), 100),
         {QDate(2027, 4, 1), acc::EntryKind::Received, -Money::fromCents(500), 1, 0, 0, 7, {}}},
        asOf);
    EXPECT_EQ(credit.current, -Money::fromCents(400)) << "a credit left over is current";
    EXPECT_EQ(credit.days90, Money());
}

// Three agencies (one without tax on its billing), lines over three months
// with percentages, flat rates, none, half cents, collect amounts, additional
// charges, a cancelled reservation, paid lines, payments and adjustments.
class AccountLedgerTest : public ::testing::TestWithParam<Engine> {
protected:
    // Being a member, it is constructed before SetUp runs, so the data directory for the engine
    // under test is in place when the first statement is executed.
    test::EngineDataDir dir{GetParam()};

    // The agencies go in before the payments and adjustments because a payment for an unknown
    // agency is refused. The tests below count on exactly two payments and two adjustments from
    // here, and on the amount of 50.005 for agency 2, which falls on half a cent.
    void SetUp() override {
        Database::exec("UPDATE Company SET cTaxrate = 4.166");
        Database::exec("INSERT INTO Agency (AID, AName, aBilltax) VALUES (1, 'Aloha', 0), "
                       "(2, 'Reef', 1), (3, 'Coral', 0)");
        test::givenLedgerLines();
        acc::recordPayment(1, QDate(2027, 2, 1), Money::fromCents(12345), std::nullopt, "CK 1001",
                           {}, 1);
        acc::recordPayment(2, QDate(2027, 3, 15), raw(500050), std::nullopt, {}, {}, 1);
        acc::recordAdjustment(1, QDate(2027, 3, 2), -Money::fromCents(1000), "damaged bus", 1);
        acc::recordAdjustment(3, QDate(2027, 1, 2), Money::fromCents(250), "late fee", 1);
    }

    // The balance by SQL alone: half away from zero on positive raws is
    // (raw + 50) / 100 cents in whole-number division on both engines (every
    // amount here is positive but the credit, whose cents are whole).
    static qint64 sqlBalance(qint64 agency, const QString& asOf) {
        const QString c = "(%1 + 50) / 100";
        // A nonzero aBilltax turns the tax off; zero or NULL bills it. The rate is scaled to a
        // whole number so that the division stays exact: 4.166 becomes 4166000, 333300 times that
        // is 1388527800000, and with half the divisor added, dividing by 10000000000 gives 139
        // cents.
        const QString tax = "CASE WHEN COALESCE(a.aBilltax, 0) = 0 THEN (%1 * CAST(ROUND((SELECT "
                            "cTaxrate FROM Company) * 1000000) AS BIGINT) + 5000000000) / "
                            "10000000000 ELSE 0 END";
        // Every figure is rounded inside the SUM, line by line, as the rule does it; rounding the
        // sum instead could differ by cents. Cancelled reservations are left out.
        const QString lines =
            QString("SELECT COALESCE(SUM(%1 + %2 - %3 - %4), 0) FROM Res2 l JOIN Res r ON "
                    "l.r2Link = r.rID JOIN Agency a ON r.rAgency = a.AID WHERE r.rDeleted = 0 "
                    "AND r.rAgency = ? AND r.rTourDate <= ?")
                .arg(c.arg("l.r2Total"), tax.arg("l.r2Total"), c.arg("l.r2Comm"),
                     c.arg("COALESCE(l.r2AmtCollect, 0)"));
        // The additional charge belongs to the reservation, so it has a query of its own: joined
        // to Res2 it would be counted once for each line. It is taxed like a line but carries no
        // commission.
        const QString charges =
            QString("SELECT COALESCE(SUM(%1 + %2), 0) FROM Res r JOIN Agency a ON r.rAgency = "
                    "a.AID WHERE r.rDeleted = 0 AND r.rAgency = ? AND r.rTourDate <= ?")
                .arg(c.arg("COALESCE(r.rAcharge, 0)"), tax.arg("COALESCE(r.rAcharge, 0)"));
        // Commission already deducted in the first query comes back here for paid lines, dated by
        // the date paid or, where that is NULL, by the tour date.
        const QString paid =
            QString("SELECT COALESCE(SUM(%1), 0) FROM Res2 l JOIN Res r ON l.r2Link = r.rID "
                    "WHERE r.rDeleted = 0 AND r.rAgency = ? AND l.r2CommPaid = 1 AND "
                    "COALESCE(l.r2DatePaid, r.rTourDate) <= ?")
                .arg(c.arg("l.r2Comm"));
        // No half cent is added here, unlike above, so the stored amounts have to be whole cents
        // already: the 50.005 from agency 2 must have been stored as 50.01.
        const QString received = "SELECT COALESCE(SUM(apAmount), 0) / 100 FROM AgencyPayment "
                                 "WHERE apAgency = ? AND apDate <= ?";
        const QString adjusted = "SELECT COALESCE(SUM(aaAmount), 0) / 100 FROM AgencyAdjustment "
                                 "WHERE aaAgency = ? AND aaDate <= ?";
        // Binds the same two values to each query, which is why all five have the agency first and
        // the date second.
        auto v = [&](const QString& sql) {
            return Database::scalar(sql, {agency, asOf}).toLongLong();
        };
        // Payments are stored positive and subtracted; adjustments carry their own sign, so the
        // credit of -10.00 lowers the balance when added.
        return v(lines) + v(charges) + v(paid) - v(received) + v(adjusted);
    }
};

TEST_P(AccountLedgerTest, balancesMatchIndependentSqlAndEachMonthOpensWhereTheLastClosed) {
    const std::vector<QDate> monthEnds = {QDate(2026, 12, 31), QDate(2027, 1, 31),
                                          QDate(2027, 2, 28), QDate(2027, 3, 31)};
    for (qint64 agency : {1, 2, 3}) {
        const auto entries = acc::ledger(agency);
        // Starts at 1 because the first month end, before any setup payment or adjustment, serves
        // only as the opening of January.
        for (size_t m = 1; m < monthEnds.size(); ++m) {
            const QDate from = monthEnds[m - 1].addDays(1);
            const Money opening = acc::balance(entries, from.addDays(-1));
            Money movement;
            // Both ends are included, and the next month starts a day after this one ends, so an
            // entry on a month end is counted in exactly one month.
            for (const acc::Entry& e : entries)
                if (e.date >= from && e.date <= monthEnds[m])
                    movement += e.amount;
            const Money closing = acc::balance(entries, monthEnds[m]);
            EXPECT_EQ(opening, acc::balance(entries, monthEnds[m - 1])) << agency;
            EXPECT_EQ(opening + movement, closing) << agency << " " << monthEnds[m].toString();
            EXPECT_EQ(closing.raw() / 100, sqlBalance(agency, monthEnds[m].toString(Qt::ISODate)))
                << "agency " << agency << " to " << monthEnds[m].toString().toStdString();
            EXPECT_EQ(acc::balance(acc::ledger(agency, monthEnds[m])), closing)
                << "a ledger read up to a date gives the balance as of it";
        }
    }
    // Hand-worked for agency 2 (no tax): 1.00 - 0.15 paid back + 77.78 -
    // 7.78 + charge 12.51 (12.5050 on half a cent) - received 50.01 (50.005)
    // + 100.00 - 10.00.
    EXPECT_EQ(acc::balance(acc::ledger(2)),
              Money::fromCents(100 + 7778 - 778 + 1251 - 5001 + 10000 - 1000));
}

TEST_P(AccountLedgerTest, aStatementsLinesBalancesAndAgeingAgreeWithSqlMonthAfterMonth) {
    const std::vector<std::pair<QDate, QDate>> months = {{QDate(2027, 1, 1), QDate(2027, 1, 31)},
                                                         {QDate(2027, 2, 1), QDate(2027, 2, 28)},
                                                         {QDate(2027, 3, 1), QDate(2027, 3, 31)}};
    for (const qint64 agency : {1, 2, 3}) {
        Money previousClosing;
        for (size_t m = 0; m < months.size(); ++m) {
            const auto [from, to] = months[m];
            const acc::Statement st = acc::statement(agency, from, to);
            const std::string at = std::to_string(agency) + " " + from.toString().toStdString();
            // The opening balance is the one at the end of the day before the period, so entries
            // dated on the first day belong to the statement's lines.
            EXPECT_EQ(st.opening.raw() / 100,
                      sqlBalance(agency, from.addDays(-1).toString(Qt::ISODate)))
                << at;
            EXPECT_EQ(st.closing.raw() / 100, sqlBalance(agency, to.toString(Qt::ISODate))) << at;
            if (m > 0) {
                EXPECT_EQ(st.opening, previousClosing) << at << ": opens where the last closed";
            }
            previousClosing = st.closing;
            Money sum = st.opening;
            // Starts as a null date, which Qt orders before every valid one, so the first line
            // passes the order check.
            QDate last;
            for (const acc::StatementLine& l : st.lines) {
                EXPECT_GE(l.entry.date, from) << at;
                EXPECT_LE(l.entry.date, to) << at;
                EXPECT_GE(l.entry.date, last) << at << ": in date order";
                last = l.entry.date;
                sum += l.entry.amount;
                // Entries not tied to a reservation, such as a payment received, have 0 here and
                // no voucher to compare.
                if (l.entry.reservation != 0) {
                    EXPECT_EQ(l.voucher, QString("V%1").arg(l.entry.reservation)) << at;
                }
            }
            EXPECT_EQ(sum, st.closing) << at << ": the lines foot";
            EXPECT_EQ(st.ageing.total(), st.closing) << at;
            // Counts reservation lines only, so the comparison also requires that an additional
            // charge is not given as another Billed entry.
            const qint64 sqlLines =
                Database::scalar("SELECT count(*) FROM Res2 JOIN Res ON r2Link = rID WHERE "
                                 "rAgency = ? AND rDeleted = 0 AND rTourDate BETWEEN ? AND ?",
                                 {agency, from.toString(Qt::ISODate), to.toString(Qt::ISODate)})
                    .toLongLong();
            qint64 billedLines = 0;
            for (const acc::StatementLine& l : st.lines)
                billedLines += l.entry.kind == acc::EntryKind::Billed;
            EXPECT_EQ(billedLines, sqlLines) << at;
        }
    }
    const acc::Statement reef = acc::statement(2, QDate(2027, 1, 1), QDate(2027, 3, 31));
    EXPECT_EQ(reef.name, "Reef");
    // The tour of 3/31 is current; that of 1/20 (70 days) is in 60 days,
    // less the 50.01 received, which goes to the oldest first.
    EXPECT_EQ(reef.ageing.current, Money::fromCents(10000 - 1000));
    // This comes to 33.50: everything owed before March 31 less the payment, so the next check can
    // expect the other two buckets to be zero together.
    EXPECT_EQ(reef.ageing.days60, Money::fromCents(100 + 7778 - 778 + 1251 - 5001));
    EXPECT_EQ(reef.ageing.days30 + reef.ageing.days90, Money());
    const acc::Statement march = acc::statement(1, QDate(2027, 3, 1), QDate(2027, 3, 31));
    ASSERT_FALSE(march.lines.empty());
    EXPECT_EQ(march.lines.back().guest, "damaged bus") << "an adjustment shows its reason";
}

// Checks the two ways of totalling against each other: the per-agency list must agree with each
// agency's own ledger, and its sum with the ledger read for no agency in particular, where nullopt
// stands for all of them.
TEST_P(AccountLedgerTest, theAgenciesBalancesAddUpToTheWholeLedger) {
    const QDate asOf(2027, 3, 31);
    Money sum;
    for (const auto& [agency, b] : acc::balances(asOf)) {
        EXPECT_EQ(b, acc::balance(acc::ledger(agency), asOf)) << agency;
        sum += b;
    }
    EXPECT_EQ(sum, acc::balance(acc::ledger(std::nullopt), asOf));
    EXPECT_EQ(sum.raw() / 100, sqlBalance(1, "2027-03-31") + sqlBalance(2, "2027-03-31") +
                                   sqlBalance(3, "2027-03-31"));
}

TEST_P(AccountLedgerTest, aBatchPaymentMarksExactlyTheTickedLinesAndKeepsOneRecord) {
    const auto paid = acc::payCommission(1, {1, 3}, QDate(2027, 3, 5), "CHK-77", 1);
    // 4.9995 rounds to 5.00 and 3.3335 to 3.33, so the payment is the sum of the rounded
    // commissions, the same cents the ledger deducted for these lines.
    EXPECT_EQ(paid.amount, Money::fromCents(500 + 333)) << "4.9995 and 3.3335, each rounded";
    QSqlQuery q = Database::exec("SELECT r2ID, COALESCE(r2CommPaid, 0), r2DatePaid, r2Checknum "
                                 "FROM Res2 ORDER BY r2ID");
    while (Database::next(q)) {
        const qint64 id = q.value(0).toLongLong();
        if (id == 1 || id == 3) {
            EXPECT_EQ(q.value(1).toInt(), 1) << id;
            EXPECT_EQ(q.value(2).toString(), "2027-03-05") << id;
            EXPECT_EQ(q.value(3).toString(), "CHK-77") << id;
        } else {
            EXPECT_EQ(q.value(3).toString(), "") << "line " << id << " untouched";
        }
    }
    EXPECT_EQ(
        Database::scalar("SELECT cpAmount FROM CommissionPayment WHERE cpID = ?", {paid.payment})
            .toLongLong(),
        paid.amount.raw());
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM CommissionPaymentLine WHERE cplPayment = ?",
                               {paid.payment})
                  .toInt(),
              2);
    // The difference between two neighbouring days isolates what is dated March 5, which must be
    // the payment alone.
    EXPECT_EQ(acc::balance(acc::ledger(1), QDate(2027, 3, 5)) -
                  acc::balance(acc::ledger(1), QDate(2027, 3, 4)),
              paid.amount + Money::fromCents(0))
        << "the payment counts back on its date";
}

TEST_P(AccountLedgerTest, aLineThatIsNotOpenForTheAgencyRefusesTheWholePayment) {
    struct Refused {
        const char* what;
        qint64 agency;
        QList<qint64> lines;
        const char* said;
    };
    for (const Refused& r : std::vector<Refused>{
             {"already paid", 1, {1, 2}, "already been paid"},
             {"another agency's", 1, {1, 7}, "not an open line"},
             {"cancelled", 1, {1, 5}, "not an open line"},
         }) {
        try {
            acc::payCommission(r.agency, r.lines, QDate(2027, 3, 5), "X", 1);
            ADD_FAILURE() << r.what << ": stored";
        } catch (const acc::AccountError& e) {
            EXPECT_TRUE(e.message().contains(r.said)) << r.what << ": " << e.what();
        }
        EXPECT_EQ(
            Database::scalar("SELECT COALESCE(r2CommPaid, 0) FROM Res2 WHERE r2ID = 1").toInt(), 0)
            << r.what << ": the open line ticked with it stays open";
        EXPECT_EQ(Database::scalar("SELECT count(*) FROM CommissionPayment").toInt(), 0) << r.what;
    }
}

TEST_P(AccountLedgerTest, ofTwoClerksPayingTheSameLineTheSecondIsToldAndStoresNothing) {
    // Clerk B pays line 1 from another PC after clerk A listed it as open.
    ASSERT_TRUE(test::execAsOtherUser(
        "UPDATE Res2 SET r2CommPaid = 1, r2DatePaid = '2027-03-04', r2Checknum = 'B-1' WHERE "
        "r2ID = 1 AND COALESCE(r2CommPaid, 0) = 0"));
    try {
        acc::payCommission(1, {3, 1}, QDate(2027, 3, 5), "A-1", 2);
        ADD_FAILURE() << "clerk A paid a paid line";
    } catch (const acc::AccountError& e) {
        EXPECT_TRUE(e.message().contains("line 1 has already been paid")) << e.what();
    }
    // Clerk B's check number must survive: A's attempt may not overwrite a line that was paid in
    // the meantime.
    EXPECT_EQ(Database::scalar("SELECT r2Checknum FROM Res2 WHERE r2ID = 1").toString(), "B-1");
    EXPECT_EQ(Database::scalar("SELECT COALESCE(r2CommPaid, 0) FROM Res2 WHERE r2ID = 3").toInt(),
              0)
        << "line 3, paid before line 1 in A's transaction, was rolled back with it";
}

TEST_P(AccountLedgerTest, aClerkWhosePaymentWaitsOnAnotherClerksIsToldOnceThatOneCommits) {
    // Clerk B, on another PC, is inside the transaction that pays line 1
    // when clerk A pays lines 3 and 1: A waits for B's commit, then finds
    // line 1 paid and stores nothing.
    const QString path = Database::path();
    // Path and server are looked up here, before the thread starts, so that clerk B's thread needs
    // only these values and not the Database connection of this one.
    const auto server = data::serverOfDataDirectory(QFileInfo(path).absolutePath());
    std::promise<bool> holding;
    std::future<bool> held = holding.get_future();
    std::thread clerkB([&] {
        {
            // A Qt SQL connection may be used only in the thread that created it, so clerk B opens
            // one of its own, under its own name.
            QSqlDatabase db = server ? QSqlDatabase::addDatabase("QPSQL", "clerk-b")
                                     : QSqlDatabase::addDatabase("QSQLITE", "clerk-b");
            if (server)
                data::openServerConnection(db, *server);
            else {
                db.setDatabaseName(path);
                db.open();
            }
            QSqlQuery q(db);
            const bool ok =
                q.exec(server ? "BEGIN" : "BEGIN IMMEDIATE") &&
                q.exec("UPDATE Res2 SET r2CommPaid = 1, r2DatePaid = '2027-03-04', r2Checknum = "
                       "'B-1' WHERE r2ID = 1 AND COALESCE(r2CommPaid, 0) = 0");
            // Set on failure too, with false, so that the waiting main thread is always released
            // and can report it.
            holding.set_value(ok);
            QThread::msleep(300);
            q.exec("COMMIT");
            q.finish();
            db.close();
        }
        // Stands outside the inner block because Qt wants every QSqlDatabase and QSqlQuery on a
        // connection gone before the connection is removed.
        QSqlDatabase::removeDatabase("clerk-b");
    });
    ASSERT_TRUE(held.get()) << "clerk B holds line 1";
    try {
        acc::payCommission(1, {3, 1}, QDate(2027, 3, 5), "A-1", 2);
        ADD_FAILURE() << "clerk A paid a line clerk B paid";
    } catch (const acc::AccountError& e) {
        EXPECT_TRUE(e.message().contains("line 1 has already been paid")) << e.what();
    }
    clerkB.join();
    EXPECT_EQ(Database::scalar("SELECT r2Checknum FROM Res2 WHERE r2ID = 1").toString(), "B-1");
    EXPECT_EQ(Database::scalar("SELECT COALESCE(r2CommPaid, 0) FROM Res2 WHERE r2ID = 3").toInt(),
              0);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM CommissionPayment").toInt(), 0);
}

TEST_P(AccountLedgerTest, paymentsAndAdjustmentsNeedTheirFacts) {
    // A reason of blanks alone counts as missing. The calls below are refused for an amount of
    // zero and for an agency that does not exist.
    EXPECT_THROW(acc::recordAdjustment(1, QDate(2027, 3, 1), Money::fromCents(5), " ", 1),
                 acc::AccountError);
    EXPECT_THROW(acc::recordPayment(1, QDate(2027, 3, 1), Money(), std::nullopt, {}, {}, 1),
                 acc::AccountError);
    EXPECT_THROW(
        acc::recordPayment(99, QDate(2027, 3, 1), Money::fromCents(5), std::nullopt, {}, {}, 1),
        acc::AccountError);
    // The two rows in each table are those of the setup, so none of the refused calls left one
    // behind.
    EXPECT_EQ(Database::rowCount("AgencyPayment"), 2);
    EXPECT_EQ(Database::rowCount("AgencyAdjustment"), 2);
}

// Each write of the accounts leaves its entries (table, action, the record
// it belongs to) in its own transaction; a refused one leaves none.
TEST_P(AccountLedgerTest, eachAccountWriteLeavesItsEntriesAndARefusedOneNone) {
    // Filled in by the third step while it runs, after the expected entries were written down;
    // they therefore say P where the payment's number belongs, and the loop below puts P for that
    // number.
    qint64 payment = 0;
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList entries;
    };
    const std::vector<Step> steps = {
        {"a payment received",
         [] {
             acc::recordPayment(3, QDate(2027, 3, 3), Money::fromCents(700), std::nullopt, "CK 9",
                                "by mail", 1);
         },
         {"AgencyPayment add of 3"}},
        {"an adjustment",
         [] { acc::recordAdjustment(3, QDate(2027, 3, 4), Money::fromCents(300), "bus", 1); },
         {"AgencyAdjustment add of 3"}},
        {"a commission payment of two lines",
         [&] {
             payment = acc::payCommission(1, {1, 3}, QDate(2027, 3, 5), "CHK-77", 1).payment;
         },
         {"Res2 edit of 1", "CommissionPaymentLine add of P", "Res2 edit of 2",
          "CommissionPaymentLine add of P", "CommissionPayment add of 1"}},
        {"a commission payment refused at its second line",
         [] {
             EXPECT_THROW(acc::payCommission(1, {4, 1}, QDate(2027, 3, 6), "CHK-78", 1),
                          acc::AccountError);
         },
         {}},
        {"a payment refused for its missing amount",
         [] {
             EXPECT_THROW(
                 acc::recordPayment(3, QDate(2027, 3, 7), Money(), std::nullopt, {}, {}, 1),
                 acc::AccountError);
         },
         {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Remembers the newest entry before the step, so that only what the step adds is compared;
        // coalesce gives 0 for an empty table.
        const qint64 last =
            Database::scalar("SELECT coalesce(max(hID), 0) FROM History").toLongLong();
        s.act();
        QStringList got;
        QSqlQuery q = Database::exec(
            "SELECT hTable, hAction, hParent FROM History WHERE hID > ? ORDER BY hID", {last});
        while (Database::next(q))
            got << QString("%1 %2 of %3")
                       .arg(q.value(0).toString(), q.value(1).toString(),
                            q.value(0).toString() == "CommissionPaymentLine" &&
                                    q.value(2).toLongLong() == payment
                                ? QString("P")
                                : q.value(2).toString());
        // Compares order as well as content, so the entries must be written in the order listed.
        EXPECT_EQ(got, s.entries);
    }
    // The line's entry says what the payment changed; the agency's history
    // holds its payments, adjustments, commission payments and their lines.
    const auto ofLine = data::history::ofRecord("Res2", 1);
    ASSERT_FALSE(ofLine.empty());
    QStringList changed;
    for (const auto& f : ofLine.front().fields)
        changed << f.field + " " + f.before.toString() + ">" + f.after.toString();
    EXPECT_EQ(changed,
              (QStringList{"r2CommPaid 0>1", "r2DatePaid >2027-03-05", "r2Checknum >CHK-77"}));
    QStringList tables;
    for (const auto& e : data::history::ofRecord("Agency", 1))
        tables << e.table;
    EXPECT_EQ(tables.count("CommissionPayment"), 1) << qPrintable(tables.join(" "));
    EXPECT_EQ(tables.count("CommissionPaymentLine"), 2) << qPrintable(tables.join(" "));
    EXPECT_EQ(tables.count("AgencyPayment"), 1) << "the one of agency 1 from the setup";
    EXPECT_EQ(tables.count("AgencyAdjustment"), 1);
    EXPECT_EQ(tables.count("Res2"), 0) << "a line's entries are its reservation's";
}

// Runs each test of the fixture once per engine, so a rule that holds only in SQLite's or only in
// the server's SQL fails under that engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, AccountLedgerTest,
                         ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace

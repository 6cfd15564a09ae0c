// Closed periods on both engines: every kind of change to a closed month
// refused with its message, wherever it is written; the changes that leave
// the month's figures alone; the adjustment in an open period; closing and
// reopening by a supervisor; the balances from the sums kept at closing
// against the rule; a closing and a change racing each other.

#include "QtPrinters.h"
#include "TestServer.h"
#include "data/ClosedPeriods.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/SampleData.h"
#include "data/Server.h"
#include "domain/Account.h"

#include <QFileInfo>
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
namespace history = data::history;

namespace {

// The ids are bound as eID in the Employee rows and passed as the acting employee to closePeriod,
// recordPayment and the other calls, so a test acts as either person just by naming one.
constexpr qint64 supervisor = 901, clerk = 902;
// A period is named by a date in its month. The tests keep the first day, which is what periods()
// gives back as the month, but any day will do: November 17 names the same period when closing.
const QDate november(2026, 11, 1);

// The two rows differ in eLevel, 1 against 0, and the supervisor tests rest on that difference.
// The eName matters too: periods() is expected to report "Sue Visor" as the one who closed and
// reopened.
void givenStaff() {
    Database::exec("INSERT INTO Employee (eID, eName, eLevel) VALUES (?, 'Sue Visor', 1), (?, "
                   "'Cal Clerk', 0)",
                   {supervisor, clerk});
}

// Drops the order in which the balances come, so two results compare by agency and amount alone.
// An agency listed twice would collapse into one entry and go unnoticed here.
std::map<qint64, Money> asMap(const std::vector<std::pair<qint64, Money>>& v) {
    return {v.begin(), v.end()};
}

// On another connection, as another PC: holds the write (on a file) or the
// closing's lock (on a server) with what it ran, and commits after a while.
class OtherPc {
public:
    // Starts the thread at once and captures this, so the object must stay where it is until the
    // destructor has joined. Both members are already built when the body runs, which lets the
    // thread use the promise straight away.
    OtherPc(bool closing, const QString& sql) {
        worker_ = std::thread([this, closing, sql] {
            {
                // The inner block ends the life of the database handle and the query before
                // removeDatabase is called. Qt requires that no handle or query on a connection is
                // left when it is removed.
                const QString path = Database::path();
                // Decides the engine from the data directory: a result means a PostgreSQL server,
                // none means an SQLite file. The BEGIN statement and the need for an advisory lock
                // both follow from it.
                const auto server = data::serverOfDataDirectory(QFileInfo(path).absolutePath());
                QSqlDatabase db = test::openAsOtherUser("other-pc", path);
                QSqlQuery q(db);
                // A closing takes the lock exclusively and a change takes it shared, so changes do
                // not hold each other up while a closing and a change do. The xact form is
                // released by the COMMIT below, with no unlock call.
                const QString lock = QString(closing ? "SELECT pg_advisory_xact_lock(%1)"
                                                     : "SELECT pg_advisory_xact_lock_shared(%1)")
                                         .arg(data::periods::closingLockKey);
                // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write.
                // The chain stops at the first statement that fails, so ok is true only when the
                // transaction is open, the lock is held where there is one, and the statement has
                // run.
                const bool ok = q.exec(server ? "BEGIN" : "BEGIN IMMEDIATE") &&
                                (!server || q.exec(lock)) && q.exec(sql);
                // Signalled after the statement has run and before the commit, so a test that goes
                // on from holding() meets a transaction that is still open.
                holding_.set_value(ok);
                // The time in which the test's own call has to run into the lock. Much shorter,
                // and the commit could come first, leaving nothing to wait for.
                QThread::msleep(400);
                q.exec("COMMIT");
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase("other-pc");
        });
    }
    // Blocks until the thread has reported. May be called once per object, since a promise gives
    // out its future a single time and a second get_future throws.
    bool holding() { return holding_.get_future().get(); }
    // Waits for the commit and the closing of the connection, so leaving the scope of the object
    // means the other PC's change is in the database. A thread destroyed without a join would end
    // the program.
    ~OtherPc() { worker_.join(); }

private:
    std::promise<bool> holding_;
    std::thread worker_;
};

// Two agencies (one without tax on its billing); November 2026 closed with
// a reservation carrying an additional charge, a line unpaid and a line
// paid and collected; December open.
class ClosedPeriodTest : public ::testing::TestWithParam<Engine> {
protected:
    // Built before SetUp runs, which uses the Database straight away, and destroyed after the test
    // body is done.
    test::EngineDataDir dir{GetParam()};

    // Runs before each test on each engine. The amounts are in ten-thousandths of a dollar, so a
    // price of 500000 is $50.00 and V1's charge of 250000 is $25.00.
    void SetUp() override {
        Database::exec("UPDATE Company SET cTaxrate = 4.166");
        givenStaff();
        Database::exec("INSERT INTO Agency (AID, AName, aBilltax) VALUES (1, 'Aloha', 0), "
                       "(2, 'Reef', 1)");
        // V1 and V2 tour in November for agency 1, V3 in December for agency 2. The tour date
        // places a reservation in its month; the rDate in October is the same for all three and
        // plays no part in the tests.
        Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rNumber, rAcharge, "
                       "rDeleted) VALUES (1, '2026-10-01', '2026-11-10', 1, 'V1', 250000, 0), "
                       "(2, '2026-10-01', '2026-11-20', 1, 'V2', 0, 0), (3, '2026-10-01', "
                       "'2026-12-05', 2, 'V3', 0, 0)");
        Database::exec("INSERT INTO Res2 (r2ID, r2Link, r2Pax, r2Price, r2Total, r2Comm, "
                       "r2AmtCollect, r2CommPaid, r2DatePaid) VALUES "
                       "(1, 1, 2, 500000, 1000000, 150000, 0, 0, NULL), "
                       "(2, 2, 1, 333350, 333350, 49995, 100000, 1, '2026-11-25'), "
                       "(3, 3, 1, 500000, 500000, 50000, 0, 0, NULL)");
        // Comes last so that the sums kept at the closing cover the rows above.
        acc::closePeriod(november, supervisor);
    }

    // Takes the change as a function so that it runs inside the try. A refusal may arrive as a
    // DbError, which must carry the PeriodClosed number and the advice to record an adjustment, or
    // as an AccountError, where only the period's name is checked. An exception of another type is
    // not caught and fails the test.
    static void expectClosedRefusal(const std::function<void()>& change, const char* what) {
        try {
            change();
            ADD_FAILURE() << what << ": stored";
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.number(), data::err::PeriodClosed) << what << ": " << e.numbered();
            EXPECT_TRUE(e.description().contains("The period November 2026 is closed")) << what;
            EXPECT_TRUE(e.description().contains("record an adjustment in an open period")) << what;
        } catch (const acc::AccountError& e) {
            EXPECT_TRUE(e.message().contains("The period November 2026 is closed")) << what;
        }
    }
};

TEST_P(ClosedPeriodTest, everyKindOfChangeToAClosedMonthIsRefusedNamingThePeriodWhereverWritten) {
    const QDate today = QDate::currentDate();
    // Taken by the rule, which works from the stored rows and not from the kept sums, so a change
    // that slipped through would show in it.
    const auto before = asMap(acc::balancesByRule(today));
    const qint64 historyBefore = Database::rowCount("History");
    using history::FieldValues;
    // Builds a change without running it. The returned function copies the table, key and values,
    // since it is called in the loop long after this lambda's arguments are gone.
    auto update = [](const char* table, qint64 key, FieldValues sets) {
        return [=] { history::updateRecord(table, key, sets); };
    };
    // Each entry touches a figure of November from one side: a value in a closed line, a row moved
    // in or out by its link, tour date or paid date, or a new or deleted row. They run one after
    // another on the same data, so each relies on the earlier ones having stored nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a line's pax", update("Res2", 1, {{"r2Pax", 3}})},
        {"a line's price", update("Res2", 1, {{"r2Price", 600000}})},
        {"a line's total", update("Res2", 1, {{"r2Total", 1200000}})},
        {"a line's commission", update("Res2", 1, {{"r2Comm", 0}})},
        {"a line's collected amount", update("Res2", 2, {{"r2AmtCollect", 0}})},
        {"a line moved to an open month's reservation", update("Res2", 1, {{"r2Link", 3}})},
        {"an open month's line moved into the closed one", update("Res2", 3, {{"r2Link", 1}})},
        {"a tour date out of the closed month", update("Res", 1, {{"rTourDate", "2026-12-10"}})},
        {"a tour date into the closed month", update("Res", 3, {{"rTourDate", "2026-11-30"}})},
        {"the agency", update("Res", 2, {{"rAgency", 2}})},
        {"the additional charge", update("Res", 2, {{"rAcharge", 10000}})},
        {"a cancellation", update("Res", 2, {{"rDeleted", 1}})},
        {"a commission marked paid on a date in it",
         update("Res2", 3, {{"r2CommPaid", 1}, {"r2DatePaid", "2026-11-20"}})},
        {"a paid commission's date moved out of it",
         update("Res2", 2, {{"r2DatePaid", "2026-12-01"}})},
        {"a paid commission marked unpaid", update("Res2", 2, {{"r2CommPaid", 0}})},
        {"a line deleted", [] { history::deleteRecord("Res2", 2); }},
        {"a reservation deleted", [] { history::deleteRecord("Res", 1); }},
        {"a new line",
         [] {
             // Reservation 1 tours in November, so a line linked to it falls in the closed month
             // although the line carries no date of its own.
             history::insertRecord("Res2", {{"r2Link", 1}, {"r2Pax", 1}, {"r2Total", 10000}});
         }},
        {"a new reservation with an additional charge",
         [] {
             // The reservation has no lines; its $1.00 charge alone is a November figure.
             history::insertRecord("Res", {{"rDate", "2026-10-01"},
                                           {"rTourDate", "2026-11-05"},
                                           {"rAgency", 1},
                                           {"rAcharge", 10000}});
         }},
        {"a record cursor's save",
         [] {
             // The cursor hands a failed save back in the result instead of throwing, so the error
             // is thrown here for expectClosedRefusal to see. Without the throw a refused save
             // would count as stored.
             data::Cursor c(data::Source::filtered("Res2", "r2ID = ?", {1}));
             c.edit();
             c.setValue("r2Total", 900000);
             const data::SaveResult saved = c.updateRecord();
             if (saved.error)
                 throw *saved.error;
         }},
        {"a payment received dated in it",
         [] {
             acc::recordPayment(1, QDate(2026, 11, 15), Money::fromCents(100), std::nullopt, {}, {},
                                clerk);
         }},
        {"an adjustment dated in it",
         [] { acc::recordAdjustment(1, QDate(2026, 11, 30), Money::fromCents(100), "x", clerk); }},
        {"a commission paid on a date in it",
         [] { acc::payCommission(2, {3}, QDate(2026, 11, 28), "CK 9", clerk); }},
    };
    for (const auto& [what, change] : changes)
        expectClosedRefusal(change, what);
    EXPECT_EQ(asMap(acc::balancesByRule(today)), before) << "nothing of it was stored";
    // Compared with the rule's figures from before, so this also shows that the balances built on
    // the kept sums agree with the rule.
    EXPECT_EQ(asMap(acc::balances(today)), before);
    EXPECT_EQ(Database::rowCount("History"), historyBefore) << "nor journalled";
}

// A line of an open month whose commission was paid in the closed one: its
// reservation's agency, cancellation and deletion move that payment out of
// the closed month's figures.
TEST_P(ClosedPeriodTest, aReservationWithACommissionPaidInAClosedMonthKeepsItThere) {
    // November has to be open for the next line to date a payment in it. The reopening is a step
    // of the setup here, not what is tested.
    acc::reopenPeriod(november, supervisor, "paid early");
    history::updateRecord("Res2", 3, {{"r2CommPaid", 1}, {"r2DatePaid", "2026-11-28"}});
    // Closes again so that the new sums include the payment of November 28.
    acc::closePeriod(november, supervisor);
    const QDate today = QDate::currentDate();
    const auto before = asMap(acc::balancesByRule(today));
    expectClosedRefusal([] { history::updateRecord("Res", 3, {{"rAgency", 1}}); }, "the agency");
    expectClosedRefusal(
        [] {
            history::updateRecord("Res", 3, {{"rDeleted", 1}});
        },
        "a cancellation");
    expectClosedRefusal([] { history::deleteRecord("Res", 3); }, "a deletion");
    EXPECT_EQ(asMap(acc::balancesByRule(today)), before);
    EXPECT_EQ(asMap(acc::balances(today)), before);
}

TEST_P(ClosedPeriodTest, changesThatLeaveTheClosedFiguresAloneAreStored) {
    // The pax is sent with the value it already has, 2. Naming a closed field is no reason to
    // refuse; changing its value is.
    history::updateRecord("Res2", 1, {{"r2Notes", "window seat"}, {"r2Pax", 2}});
    history::updateRecord("Res2", 3, {{"r2CommPaid", 1}, {"r2DatePaid", "2026-12-20"}});
    // The tour moves from November 10 to 12. The figures are kept by month, so a move within it
    // leaves them as they are.
    history::updateRecord("Res", 1, {{"rTourDate", "2026-11-12"}, {"rName", "Guest"}});
    // Its commission paid in an open month: December's figure, not November's.
    acc::payCommission(1, {1}, QDate(2026, 12, 15), "CK 1", clerk);
    history::updateRecord("Res2", 3, {{"r2Pax", 2}, {"r2Total", 1000000}});
    history::updateRecord("Res", 3, {{"rAgency", 1}});
    EXPECT_EQ(Database::scalar("SELECT r2Notes FROM Res2 WHERE r2ID = 1").toString(),
              "window seat");
    EXPECT_EQ(Database::scalar("SELECT rTourDate FROM Res WHERE rID = 1").toString(), "2026-11-12");
    EXPECT_EQ(Database::scalar("SELECT r2Total FROM Res2 WHERE r2ID = 3").toLongLong(), 1000000);
    // The dates stand on both sides of the changes: the closed month's last day, the day before
    // the commission paid on December 15, the end of December, and today.
    for (const QDate& asOf :
         {QDate(2026, 11, 30), QDate(2026, 12, 14), QDate(2026, 12, 31), QDate::currentDate()})
        EXPECT_EQ(asMap(acc::balances(asOf)), asMap(acc::balancesByRule(asOf))) << asOf;
}

TEST_P(ClosedPeriodTest, theClerkCorrectsAClosedMonthWithAnAdjustmentInAnOpenPeriod) {
    const QDate today = QDate::currentDate();
    // Agency 1 is read with the map's operator[], which would give a zero amount if the agency
    // were missing instead of failing.
    const Money before = asMap(acc::balances(today))[1];
    const QVariant frozen =
        Database::scalar("SELECT psAmount FROM ClosedPeriodSum WHERE psAgency = 1");
    // Told to, the clerk credits November's overcharge in December.
    acc::recordAdjustment(1, QDate(2026, 12, 1), -Money::fromCents(1000),
                          "November: V1 billed one pax too many", clerk);
    EXPECT_EQ(asMap(acc::balances(today))[1], before - Money::fromCents(1000));
    EXPECT_EQ(asMap(acc::balances(today)), asMap(acc::balancesByRule(today)));
    EXPECT_EQ(Database::scalar("SELECT psAmount FROM ClosedPeriodSum WHERE psAgency = 1"), frozen)
        << "November stays as it was closed";
    // V3 is agency 2's, so the adjustment is the only December entry on agency 1's statement.
    const acc::Statement dec = acc::statement(1, QDate(2026, 12, 1), QDate(2026, 12, 31));
    // An ASSERT, since the next line indexes the first element and must not run on an empty
    // statement.
    ASSERT_EQ(dec.lines.size(), 1u);
    EXPECT_EQ(dec.lines[0].guest, "November: V1 billed one pax too many");
}

// The rule bills with today's tax rate and each agency's aBilltax: a closed
// month's sums made with others are not used, and the balance stays the
// rule's to the cent.
TEST_P(ClosedPeriodTest, aMonthsSumsKeptWithAnotherTaxRateOrBilltaxAreNotUsed) {
    // The last day of the closed month, where the kept sums could serve by themselves.
    const QDate end(2026, 11, 30);
    const auto before = asMap(acc::balances(end));
    Database::exec("UPDATE Company SET cTaxrate = 4.5");
    EXPECT_EQ(asMap(acc::balances(end)), asMap(acc::balancesByRule(end)));
    // Shows that the rate really moves the balance; without it the comparison above could pass
    // with stale sums. The November tours are all Aloha's, so an agency with aBilltax 0 is one
    // whose balance follows the tax rate.
    EXPECT_NE(asMap(acc::balances(end)), before);
    // Puts the first rate back, and the balance with it, so that the next step varies aBilltax
    // alone.
    Database::exec("UPDATE Company SET cTaxrate = 4.166");
    EXPECT_EQ(asMap(acc::balances(end)), before);
    Database::exec("UPDATE Agency SET aBilltax = 1 WHERE AID = 1");
    EXPECT_EQ(asMap(acc::balances(end)), asMap(acc::balancesByRule(end)));
    EXPECT_NE(asMap(acc::balances(end)), before);
}

TEST_P(ClosedPeriodTest, aSupervisorAloneClosesAndReopensAMonthWithTheReasonKept) {
    // Accepts only an AccountError holding the given text. An act that goes through is reported as
    // done.
    auto refused = [](const std::function<void()>& act, const QString& message) {
        try {
            act();
            ADD_FAILURE() << "done: " << message.toStdString();
        } catch (const acc::AccountError& e) {
            EXPECT_TRUE(e.message().contains(message)) << e.what();
        }
    };
    const QDate today = QDate::currentDate();
    // December is a month the supervisor may close, as a later test does, so the employee is the
    // reason for this refusal.
    refused([] { acc::closePeriod(QDate(2026, 12, 1), clerk); }, "Only a supervisor can close");
    // The month that holds today's date cannot be closed, whoever asks.
    refused([&] { acc::closePeriod(today, supervisor); }, "has not ended yet");
    // A day in the middle of the month finds the closing made for its first day, so a month cannot
    // be closed twice under different dates.
    refused([] { acc::closePeriod(QDate(2026, 11, 17), supervisor); },
            "November 2026 is already closed");
    // A reason of blanks counts as none.
    refused([] { acc::reopenPeriod(november, supervisor, "  "); }, "give the reason");
    refused([] { acc::reopenPeriod(november, clerk, "late voucher"); },
            "Only a supervisor can reopen");
    refused([] { acc::reopenPeriod(QDate(2026, 12, 1), supervisor, "why"); },
            "December 2026 is not closed");

    acc::reopenPeriod(november, supervisor, "late voucher from Aloha");
    // A reopened period stays in the list with who, when and why, and only closed() turns false.
    // The row is a record of what was done and is not removed.
    std::vector<acc::Period> all = acc::periods();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].month, november);
    EXPECT_EQ(all[0].closedWho, "Sue Visor");
    EXPECT_TRUE(all[0].closedWhen.isValid());
    EXPECT_FALSE(all[0].closed());
    EXPECT_EQ(all[0].reopenedWho, "Sue Visor");
    // The time is compared in UTC with a minute's leeway either way, for the time between the call
    // and the check.
    EXPECT_LE(std::abs(all[0].reopenedWhen.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_EQ(all[0].reason, "late voucher from Aloha");
    EXPECT_EQ(Database::rowCount("ClosedPeriodSum"), 0) << "its kept sums went with the closing";

    // The same kind of change that is refused while the month is closed now goes through, and the
    // new closing has to pick it up.
    history::updateRecord("Res2", 1, {{"r2Pax", 3}, {"r2Total", 1500000}});
    acc::closePeriod(november, supervisor);
    all = acc::periods();
    // Closing again adds a second row and leaves the reopened one as it was, so a month can have
    // several rows, of which the newest tells its state.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].closed()) << "the newest closing first";
    EXPECT_FALSE(all[1].closed());
    EXPECT_EQ(asMap(acc::balances(today)), asMap(acc::balancesByRule(today)))
        << "closed again with the change";
}

// A closing and its reopening are in the history with the balances kept and
// let go, each in its own transaction; a refused one writes nothing.
TEST_P(ClosedPeriodTest, aClosingAndItsReopeningAreInTheHistoryWithTheKeptBalances) {
    // SetUp made one closing, so the table's single row is the one to follow.
    const qint64 period = Database::scalar("SELECT pcID FROM ClosedPeriod").toLongLong();
    const qint64 sums = Database::rowCount("ClosedPeriodSum");
    // With no sums the loops below would expect no sum entries and the test would prove little.
    ASSERT_GT(sums, 0);
    const qint64 before = Database::rowCount("History");
    EXPECT_THROW(acc::reopenPeriod(november, clerk, "not mine to reopen"), acc::AccountError);
    EXPECT_EQ(Database::rowCount("History"), before);
    acc::reopenPeriod(november, supervisor, "late voucher from Aloha");
    QStringList got;
    // Asked for the period's record, the history also gives the entries of its kept sums, newest
    // first: the reopening's entries, then the closing's, and in each the sums ahead of the
    // period.
    for (const auto& e : history::ofRecord("ClosedPeriod", period)) {
        QStringList fields;
        // Only these three fields are compared; values such as times and amounts are left out. A
        // deleted row has its values in before, other entries in after.
        for (const auto& f : e.fields)
            if (f.field == "pcMonth" || f.field == "pcReason" || f.field == "psAgency")
                fields << f.field + "=" + (e.action == "delete" ? f.before : f.after).toString();
        got << e.table + " " + e.action + " " + fields.join(" ");
    }
    QStringList expected;
    // Every kept sum is agency 1's, since agency 2 has nothing in November.
    for (qint64 i = 0; i < sums; ++i)
        expected << "ClosedPeriodSum delete psAgency=1";
    expected << "ClosedPeriod edit pcReason=late voucher from Aloha";
    for (qint64 i = 0; i < sums; ++i)
        expected << "ClosedPeriodSum add psAgency=1";
    expected << "ClosedPeriod add pcMonth=2026-11-01";
    EXPECT_EQ(got, expected);
}

TEST_P(ClosedPeriodTest, aChangeWaitingOnAClosingOfItsMonthIsRefusedOnceTheClosingCommits) {
    OtherPc other(true, "INSERT INTO ClosedPeriod (pcID, pcMonth, pcClosedWho) VALUES (50, "
                        "'2026-12-01', 'other PC')");
    // Until this returns the other PC may not hold anything yet, and the change below could be
    // stored before the closing begins.
    ASSERT_TRUE(other.holding());
    try {
        history::updateRecord("Res2", 3, {{"r2Pax", 4}});
        ADD_FAILURE() << "stored into a month being closed";
    } catch (const data::DbError& e) {
        // Either answer is right: PeriodClosed when the wait ended with the closing committed,
        // InUse when the database gave up waiting. Both mean that nothing was stored.
        EXPECT_TRUE(e.number() == data::err::PeriodClosed || e.number() == data::err::InUse)
            << e.numbered();
    }
    EXPECT_EQ(Database::scalar("SELECT r2Pax FROM Res2 WHERE r2ID = 3").toInt(), 1);
}

TEST_P(ClosedPeriodTest, aClosingWaitingOnAChangeToItsMonthKeepsTheSumsWithTheChange) {
    {
        OtherPc other(false, "UPDATE Res2 SET r2Total = 700000 WHERE r2ID = 3");
        ASSERT_TRUE(other.holding());
        acc::closePeriod(QDate(2026, 12, 1), supervisor);
    }
    EXPECT_EQ(Database::scalar("SELECT r2Total FROM Res2 WHERE r2ID = 3").toLongLong(), 700000);
    const QDate end(2026, 12, 31);
    EXPECT_EQ(asMap(acc::balances(end)), asMap(acc::balancesByRule(end)));
}

// Runs every test once per engine, with the engine's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ClosedPeriodTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

// The sample's reservations around September 2026, with payments received
// and adjustments: July, September and October closed (August left open),
// every agency's balance from the kept sums against the rule, to the cent.
class ClosedSampleTest : public ::testing::TestWithParam<Engine> {
protected:
    // There is no SetUp here: the test writes its own data and closes its own months.
    test::EngineDataDir dir{GetParam()};
};

TEST_P(ClosedSampleTest, theBalancesFromTheKeptSumsEqualTheRuleToTheCentForEveryAgency) {
    data::SampleOptions o;
    o.reservations = 600;
    o.around = QDate(2026, 9, 1);
    o.spreadDays = 75;
    data::writeSampleData(o);
    Database::exec("UPDATE Company SET cTaxrate = 4.166");
    // Added apart from givenStaff, since this test needs no clerk.
    Database::exec("INSERT INTO Employee (eID, eName, eLevel) VALUES (?, 'Sue Visor', 1)",
                   {supervisor});
    const QList<qint64> agencies = acc::agencies();
    // The loop below indexes three agencies, so fewer must stop the test here.
    ASSERT_GE(agencies.size(), 3);
    // Spreads the entries over closed and open months: payments of $123.45 on July 14, $246.90 on
    // September 14 and $370.35 on November 14, adjustments of -$7.77, -$7.76 and -$7.75 on the 3rd
    // of August, September and October.
    for (int i = 0; i < 3; ++i) {
        acc::recordPayment(agencies[i], QDate(2026, 7 + 2 * i, 14),
                           Money::fromCents(12345 * (i + 1)), std::nullopt, {}, {}, supervisor);
        acc::recordAdjustment(agencies[i], QDate(2026, 8 + i, 3), Money::fromCents(-777 + i), "fee",
                              supervisor);
    }
    // The closings follow the entries, because a payment or adjustment dated in a closed month is
    // refused. With August open there is a gap between the closed months that the balances have to
    // bridge.
    for (const QDate& m : {QDate(2026, 7, 1), QDate(2026, 9, 1), QDate(2026, 10, 1)})
        acc::closePeriod(m, supervisor);
    // Ends of closed months, a day in open August, and October 15, inside a closed month, where
    // the sum of the whole month would be too much.
    for (const QDate& asOf : {QDate(2026, 7, 31), QDate(2026, 8, 17), QDate(2026, 9, 30),
                              QDate(2026, 10, 15), QDate(2026, 11, 30), QDate::currentDate()}) {
        const auto kept = asMap(acc::balances(asOf));
        const auto byRule = asMap(acc::balancesByRule(asOf));
        EXPECT_EQ(kept, byRule) << asOf;
        // Two empty results would be equal as well, so each date must give at least three
        // agencies.
        EXPECT_GE(kept.size(), 3u) << asOf;
    }
}

// The same comparison on a file and on a server, as sums and rounding must come out alike on both.
INSTANTIATE_TEST_SUITE_P(Engines, ClosedSampleTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace

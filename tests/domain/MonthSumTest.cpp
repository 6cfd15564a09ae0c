// The agencies' sums of ended months kept for the balances, on both engines:
// made the first time a balance needs them, dropped in the write's own
// transaction by exactly the writes that change their month's figures
// (whichever path writes: a record's save, a line's delete, a cursor's
// save, a commission payment, another clerk's connection), remade with a
// new tax rate or aBilltax, and the balances from them equal the rule's to
// the cent for every agency.

#include "QtPrinters.h"
#include "TestServer.h"
#include "data/ClosedPeriods.h"
#include "data/Connection.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/RowWriter.h"
#include "data/SampleData.h"
#include "data/Server.h"
#include "domain/Account.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace dalvoria;
using data::Database;
using data::Money;
using test::Engine;
namespace acc = domain::account;
namespace history = data::history;

namespace {

// SetUp inserts an Employee with this id, and the payments, adjustments and commission payments
// below are recorded under it.
constexpr qint64 clerk = 902;
// First days of the months, because the tests compare them directly with the dates that
// keptMonths() reads from msMonth.
const QDate sep(2026, 9, 1), oct(2026, 10, 1), nov(2026, 11, 1), dec(2026, 12, 1);

// Keyed by agency, two results compare equal whatever order their pairs come in.
std::map<qint64, Money> asMap(const std::vector<std::pair<qint64, Money>>& v) {
    return {v.begin(), v.end()};
}

// A month counts as kept by its MonthSum row without an agency; the rows that carry an agency are
// not looked at here.
std::set<QDate> keptMonths() {
    std::set<QDate> out;
    QSqlQuery q = Database::exec("SELECT msMonth FROM MonthSum WHERE msAgency IS NULL");
    while (Database::next(q))
        out.insert(QDate::fromString(q.value(0).toString(), Qt::ISODate));
    return out;
}

// The sample's reservations from September to December 2026 (ended months
// by today), with a payment and an adjustment, and beside them two
// reservations of the first agency in November (one with an additional
// charge, one whose line's commission was paid in October) and one of the
// second in December.
class MonthSumTest : public ::testing::TestWithParam<Engine> {
protected:
    test::EngineDataDir dir{GetParam()};
    // Filled by SetUp: the first two agencies that acc::agencies() lists, and an unpaid line of a1
    // for the commission payment case.
    qint64 a1 = 0, a2 = 0, openLine = 0;

    void SetUp() override {
        // Fifty-five days before 1 November is 7 September and fifty-five after is 26 December,
        // which gives the four months the tests look for.
        data::SampleOptions o;
        o.reservations = 400;
        o.around = QDate(2026, 11, 1);
        o.spreadDays = 55;
        data::writeSampleData(o);
        // A known rate, which the tax rate test changes to 4.5 and later sets back to get its
        // first balances again.
        Database::exec("UPDATE Company SET cTaxrate = 4.166");
        Database::exec("INSERT INTO Employee (eID, eName, eLevel) VALUES (?, 'Cal Clerk', 0)",
                       {clerk});
        const QList<qint64> agencies = acc::agencies();
        ASSERT_GE(agencies.size(), 2);
        a1 = agencies[0];
        a2 = agencies[1];
        // Only a2 is switched on here; the aBilltax test turns it off again and expects the
        // balances to change.
        Database::exec("UPDATE Agency SET aBilltax = 1 WHERE AID = ?", {a2});
        // The fixed ids let the cases below name these rows directly. Their tour dates, not the
        // common rDate, put the first two in November and the third in December.
        Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rNumber, rAcharge, "
                       "rDeleted) VALUES (900001, '2026-10-01', '2026-11-10', ?, 'K1', 250000, 0), "
                       "(900002, '2026-10-01', '2026-11-20', ?, 'K2', 0, 0), (900003, "
                       "'2026-10-01', '2026-12-05', ?, 'K3', 0, 0)",
                       {a1, a1, a2});
        Database::exec("INSERT INTO Res2 (r2ID, r2Link, r2Pax, r2Price, r2Total, r2Comm, "
                       "r2AmtCollect, r2CommPaid, r2DatePaid) VALUES "
                       "(900001, 900001, 2, 500000, 1000000, 150000, 0, 0, NULL), "
                       "(900002, 900002, 1, 333350, 333350, 49995, 100000, 1, '2026-10-25'), "
                       "(900003, 900003, 1, 500000, 500000, 50000, 0, 0, NULL)");
        openLine = Database::scalar("SELECT MIN(r2ID) FROM Res2 JOIN Res ON r2Link = rID WHERE "
                                    "rAgency = ? AND rDeleted = 0 AND r2CommPaid = 0 AND r2Comm "
                                    "<> 0 AND rTourDate >= '2026-11-01'",
                                    {a1})
                       .toLongLong();
        // MIN over no rows gives NULL, which toLongLong() turns into 0.
        ASSERT_GT(openLine, 0);
        // The payment of 14 November lies between the first two dates expectTheRule() asks for,
        // while the adjustment of 3 October comes before all of them.
        acc::recordPayment(a1, QDate(2026, 11, 14), Money::fromCents(12345), std::nullopt, {}, {},
                           clerk);
        acc::recordAdjustment(a2, QDate(2026, 10, 3), Money::fromCents(-777), "fee", clerk);
    }

    // Compares the balances from kept sums with those worked out by the rule. Calling it also
    // makes dropped sums again, so a test must read keptMonths() before it.
    static void expectTheRule(const char* what) {
        const QDate today = QDate::currentDate();
        // The last day of a month, a day inside a month, and today.
        for (const QDate& asOf : {QDate(2026, 10, 31), QDate(2026, 11, 17), today}) {
            const auto kept = asMap(acc::balances(asOf));
            EXPECT_EQ(kept, asMap(acc::balancesByRule(asOf))) << what << ", as of " << asOf;
            // Two empty results would be equal too, so at least three agencies must have a
            // balance.
            EXPECT_GE(kept.size(), 3u) << what;
        }
    }
};

TEST_P(MonthSumTest, theFirstBalanceKeepsEveryEndedMonthAndTheNextReadsThem) {
    const QDate today = QDate::currentDate();
    // The test depends on the clock: today must lie in a month after December 2026, or December
    // would not be an ended month.
    ASSERT_LT(dec, data::periods::monthOf(today)) << "December 2026 has ended";
    EXPECT_TRUE(keptMonths().empty());
    const auto first = asMap(acc::balances(today));
    const std::set<QDate> kept = keptMonths();
    EXPECT_TRUE(kept.count(sep) && kept.count(oct) && kept.count(nov) && kept.count(dec));
    EXPECT_FALSE(kept.count(data::periods::monthOf(today))) << "a month not ended is read afresh";
    // An unchanged row count after the second call shows that it added no further rows.
    const qint64 rows = Database::rowCount("MonthSum");
    EXPECT_EQ(asMap(acc::balances(today)), first);
    EXPECT_EQ(Database::rowCount("MonthSum"), rows) << "read, not made again";
    EXPECT_EQ(first, asMap(acc::balancesByRule(today)));
    // A balance as of a day inside a kept month reads that month afresh.
    for (const QDate& asOf : {QDate(2026, 11, 17), QDate(2026, 9, 30), QDate(2026, 8, 1)})
        EXPECT_EQ(asMap(acc::balances(asOf)), asMap(acc::balancesByRule(asOf))) << asOf;
}

// Each kind of write, and the months whose kept sums it must drop: those
// and no others; after it, every agency's balance is the rule's.
TEST_P(MonthSumTest, aWriteDropsTheKeptSumsOfExactlyTheMonthsItChanges) {
    using history::FieldValues;
    // Returns the write without doing it. The captures are copies, so the field values outlive the
    // braces they were written in and are still there when the loop calls write().
    auto update = [](const char* table, qint64 key, FieldValues sets) {
        return [=] { history::updateRecord(table, key, sets); };
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        // Compared for equality, so a month dropped needlessly fails the case just as a month left
        // standing does.
        std::set<QDate> dropped;
    };
    const qint64 other = a2;
    const std::vector<Case> cases = {
        {"a line's pax", update("Res2", 900001, {{"r2Pax", 3}}), {nov}},
        {"a line's total", update("Res2", 900001, {{"r2Total", 1200000}}), {nov}},
        {"a line's commission", update("Res2", 900001, {{"r2Comm", 0}}), {nov}},
        {"a paid line's commission", update("Res2", 900002, {{"r2Comm", 40000}}), {nov, oct}},
        {"a line's collected amount", update("Res2", 900002, {{"r2AmtCollect", 0}}), {nov}},
        {"a line moved to another month's reservation",
         update("Res2", 900001, {{"r2Link", 900003}}),
         {nov, dec}},
        {"a tour date into another month",
         update("Res", 900003, {{"rTourDate", "2026-11-30"}}),
         {dec, nov}},
        {"a tour date within its month", update("Res", 900001, {{"rTourDate", "2026-11-12"}}), {}},
        {"the agency, with a commission paid in another month",
         update("Res", 900002, {{"rAgency", other}}),
         {nov, oct}},
        {"the additional charge", update("Res", 900001, {{"rAcharge", 10000}}), {nov}},
        {"a cancellation", update("Res", 900002, {{"rDeleted", 1}}), {nov, oct}},
        {"the cancellation undone", update("Res", 900002, {{"rDeleted", 0}}), {nov, oct}},
        {"a commission marked paid",
         update("Res2", 900003, {{"r2CommPaid", 1}, {"r2DatePaid", "2026-11-20"}}),
         {nov}},
        {"a paid commission's date moved",
         update("Res2", 900002, {{"r2DatePaid", "2026-12-01"}}),
         {oct, dec}},
        {"a paid commission marked unpaid", update("Res2", 900002, {{"r2CommPaid", 0}}), {dec}},
        {"a line's notes", update("Res2", 900001, {{"r2Notes", "window seat"}}), {}},
        {"a reservation's guest", update("Res", 900001, {{"rName", "Guest"}}), {}},
        {"a new line",
         [] {
             // Reservation 900001 has only moved from 10 to 12 November, so a line added to it
             // changes November.
             history::insertRecord("Res2", {{"r2Link", 900001}, {"r2Pax", 1}, {"r2Total", 10000}});
         },
         {nov}},
        {"a new reservation with an additional charge",
         [this] {
             // The tour date of 5 September decides the month, not the rDate of 1 October. There
             // is no line, so the charge alone changes the figures.
             history::insertRecord("Res", {{"rDate", "2026-10-01"},
                                           {"rTourDate", "2026-09-05"},
                                           {"rAgency", a1},
                                           {"rAcharge", 10000}});
         },
         {sep}},
        {"a record cursor's save",
         [] {
             data::Cursor c(data::Source::filtered("Res2", "r2ID = ?", {900003}));
             c.edit();
             c.setValue("r2Total", 900000);
             const data::SaveResult saved = c.updateRecord();
             // The cursor hands its error back in the result; throwing it stops the test instead
             // of comparing months after a save that failed.
             if (saved.error)
                 throw *saved.error;
         },
         {nov}},
        {"a commission payment",
         [this] { acc::payCommission(a1, {openLine}, QDate(2026, 10, 28), "CK 9", clerk); },
         {oct}},
        {"a payment received (read afresh, never kept)",
         [this] {
             // The date lies in November, a kept month, yet no month may be dropped.
             acc::recordPayment(a1, QDate(2026, 11, 15), Money::fromCents(100), std::nullopt, {},
                                {}, clerk);
         },
         {}},
        {"an adjustment (read afresh, never kept)",
         [this] {
             // Dated the last day of September, also a kept month, and again nothing may be
             // dropped.
             acc::recordAdjustment(a1, QDate(2026, 9, 30), Money::fromCents(100), "x", clerk);
         },
         {}},
        {"a line deleted", [] { history::deleteRecord("Res2", 900001); }, {nov}},
        {"a reservation deleted", [] { history::deleteRecord("Res", 900003); }, {nov}},
        {"another clerk's save, on their own connection",
         [] {
             // Opened on the same database under its own name, so this write does not pass through
             // the connection that made the sums.
             data::Connection second("second-clerk");
             second.open(Database::path());
             second.transaction([&] {
                 data::cursor::RowWriter{second}.update(*data::Schema::instance().table("Res2"),
                                                        {{"r2Total", 480000}},
                                                        QVariant(qint64(900002)), {});
             });
             second.close();
         },
         {nov}},
    };
    for (const Case& c : cases) {
        // Makes again whatever the previous case dropped, so each case starts with all four months
        // kept.
        acc::balances(QDate::currentDate());
        const std::set<QDate> before = keptMonths();
        // A month missing beforehand could not be seen to go, and the comparison below would mean
        // nothing.
        ASSERT_TRUE(before.count(sep) && before.count(oct) && before.count(nov) &&
                    before.count(dec))
            << c.what;
        c.write();
        std::set<QDate> gone;
        // Read straight after the write, because the balances in expectTheRule() would make the
        // dropped months again and hide the loss.
        const std::set<QDate> after = keptMonths();
        for (const QDate& m : before)
            if (!after.count(m))
                gone.insert(m);
        EXPECT_EQ(gone, c.dropped) << c.what;
        expectTheRule(c.what);
    }
}

// The rule bills with today's tax rate and each agency's aBilltax: sums kept
// with others are made again, and the balance stays the rule's.
TEST_P(MonthSumTest, sumsKeptWithAnotherTaxRateOrBilltaxAreMadeAgain) {
    const QDate today = QDate::currentDate();
    const auto before = asMap(acc::balances(today));
    Database::exec("UPDATE Company SET cTaxrate = 4.5");
    EXPECT_EQ(asMap(acc::balances(today)), asMap(acc::balancesByRule(today)));
    // Shows that the new rate really matters to these figures; otherwise stale sums would pass the
    // check above.
    EXPECT_NE(asMap(acc::balances(today)), before);
    // No row may still carry the old rate once the balances have been asked for.
    EXPECT_EQ(Database::scalar("SELECT COUNT(*) FROM MonthSum WHERE msTaxrate <> 4.5").toInt(), 0)
        << "made again with the rate";
    Database::exec("UPDATE Company SET cTaxrate = 4.166");
    EXPECT_EQ(asMap(acc::balances(today)), before);
    // SetUp had switched this on for a2, so turning it off has to change the balances.
    Database::exec("UPDATE Agency SET aBilltax = 0 WHERE AID = ?", {a2});
    EXPECT_EQ(asMap(acc::balances(today)), asMap(acc::balancesByRule(today)));
    EXPECT_NE(asMap(acc::balances(today)), before);
}

// A balance that makes the sums while another PC's change to a month is on
// its way waits for it, and keeps the sums with the change.
TEST_P(MonthSumTest, sumsMadeWhileAChangeIsOnItsWayKeepTheChange) {
    const QString path = Database::path();
    // Tells the main thread that the change has been made but not yet committed.
    std::promise<void> holding;
    std::thread other([&] {
        {
            const auto server = data::serverOfDataDirectory(QFileInfo(path).absolutePath());
            QSqlDatabase db = test::openAsOtherUser("other-pc", path);
            QSqlQuery q(db);
            // BEGIN IMMEDIATE takes SQLite's write lock at once rather than at the first write.
            q.exec(server ? "BEGIN" : "BEGIN IMMEDIATE");
            // On the server the transaction holds the closing lock shared until it commits, so
            // anyone who wants the same key exclusively has to wait.
            if (server)
                q.exec(QString("SELECT pg_advisory_xact_lock_shared(%1)")
                           .arg(data::periods::closingLockKey));
            q.exec("UPDATE Res2 SET r2Total = 700000 WHERE r2ID = 900003");
            holding.set_value();
            // Leaves the change uncommitted for a while, so that the main thread asks for its
            // balances in the meantime.
            QThread::msleep(400);
            q.exec("COMMIT");
            q.finish();
            db.close();
        }
        // Qt wants no query or connection object left when a connection is removed, hence the
        // inner block that ends before this.
        QSqlDatabase::removeDatabase("other-pc");
    });
    // Without this wait the balances could be made before the other transaction had even begun.
    holding.get_future().wait();
    const auto made = asMap(acc::balances(QDate::currentDate()));
    other.join();
    EXPECT_EQ(Database::scalar("SELECT r2Total FROM Res2 WHERE r2ID = 900003").toLongLong(),
              700000);
    EXPECT_EQ(made, asMap(acc::balancesByRule(QDate::currentDate())));
    EXPECT_TRUE(keptMonths().count(dec));
}

INSTANTIATE_TEST_SUITE_P(Engines, MonthSumTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace

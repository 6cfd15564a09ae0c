/*
 * Generates sample office data in a temporary database and checks with SQL that the rows agree
 * with each other and with the chosen options. The fixture writes the same 600 reservations before
 * each of its tests; the tests that need other options or a second database make their own
 * directory first and then write. Rules are mostly put as a count of the rows that break them,
 * which must be 0. Where no data would also give 0, a second count has to be above 0. Whole
 * databases are compared through a text dump.
 */
#include "data/SampleData.h"

#include "TempDataDir.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Money.h"
#include "data/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <map>

using namespace dalvoria::data;
using dalvoria::test::TempDataDir;

namespace {

// A NULL result, such as max() over an empty table, becomes 0.
qint64 count(const QString& sql, const QVariantList& params = {}) {
    return Database::scalar(sql, params).toLongLong();
}

// A fixed day and seed keep the data independent of the day the tests run. With 90 days to each
// side, tour dates run from 2023-12-16 to 2024-06-13.
SampleOptions smallSample(std::uint32_t seed = 7) {
    SampleOptions o;
    o.reservations = 600;
    o.around = QDate(2024, 3, 15);
    o.spreadDays = 90;
    o.seed = seed;
    return o;
}

// Every row of every table, in key order, as one text; not the office's
// key, which is random in every database.
QString dumpAll() {
    QString out;
    for (const TableDef& t : Schema::instance().tables()) {
        if (t.secret)
            continue;
        // Without a fixed order two equal databases could give different texts. The rowid order
        // makes the dumps comparable.
        QSqlQuery q = Database::exec(QString("SELECT * FROM %1 ORDER BY rowid").arg(t.name));
        out += t.name + '\n';
        while (q.next()) {
            // NULL is written as a word of its own, so that it differs from an empty text in the
            // comparison.
            for (int i = 0; i < q.record().count(); ++i)
                out += (q.isNull(i) ? QString("<null>") : q.value(i).toString()) + '|';
            out += '\n';
        }
    }
    return out;
}

class SampleDataTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so the temporary directory exists and the options
    // are set when the sample is written.
    void SetUp() override { writeSampleData(options); }
    SampleOptions options = smallSample();
    TempDataDir dir;
};

// One foreign key as a test row: the table and column that refer, then the table and key referred
// to.
struct Reference {
    const char* table;
    const char* column;
    const char* parent;
    const char* key;
};

TEST_F(SampleDataTest, everyReferencePointsToAnExistingRow) {
    const Reference refs[] = {
        {"Res", "rAgency", "Agency", "AID"},
        {"Res", "rAgencyEmployee", "AgencyEmployee", "AeID"},
        {"Res", "rEmployee", "Employee", "eID"},
        {"Res", "rHotel", "Hotel", "hID"},
        {"Res", "rPickup", "Pickup", "pID"},
        {"Res", "rPayment", "Payment", "pID"},
        {"Res", "rSource", "Source", "sID"},
        {"Res2", "r2Link", "Res", "rID"},
        {"Res2", "r2Tour", "Tour", "tID"},
        {"Res2", "r2Special", "Special", "sID"},
        {"Res2", "r2Group", "Groups", "gID"},
        {"AgencyEmployee", "AeAgency", "Agency", "AID"},
        {"Agency", "aCategory", "Category", "CID"},
        {"Special", "sTour", "Tour", "tID"},
    };
    for (const Reference& r : refs) {
        SCOPED_TRACE(QString("%1.%2").arg(r.table, r.column).toStdString());
        // count(column) skips NULLs, so this asks for at least one real reference. Without it a
        // column that is never filled would pass the next check.
        EXPECT_GT(count(QString("SELECT count(%1) FROM %2").arg(r.column, r.table)), 0)
            << "the reference is never used";
        // A reference may be NULL; one that is set must find its parent. For Res.rHotel the query
        // counts reservations whose hotel has no row in Hotel.
        EXPECT_EQ(count(QString("SELECT count(*) FROM %2 WHERE %1 IS NOT NULL AND NOT EXISTS "
                                "(SELECT 1 FROM %3 WHERE %3.%4 = %2.%1)")
                            .arg(r.column, r.table, r.parent, r.key)),
                  0);
    }
}

TEST_F(SampleDataTest, agentsBelongToTheAgencyAndSpecialsToTheTour) {
    // The joins drop reservations without an agent, so only those that name one are compared.
    EXPECT_EQ(count("SELECT count(*) FROM Res JOIN AgencyEmployee ON AeID = rAgencyEmployee "
                    "WHERE AeAgency <> rAgency"),
              0);
    EXPECT_EQ(
        count("SELECT count(*) FROM Res2 JOIN Special ON sID = r2Special WHERE sTour <> r2Tour"),
        0);
}

TEST_F(SampleDataTest, linesCopyTheirTourAndSpecialAndMultiplyOut) {
    // IS NOT treats NULL as a value. With <> a missing description or total would compare as NULL,
    // and the faulty line would slip through the WHERE.
    EXPECT_EQ(count("SELECT count(*) FROM Res2 JOIN Tour ON tID = r2Tour "
                    "JOIN Special ON sID = r2Special "
                    "WHERE r2Descrip IS NOT tName OR r2Descrip2 IS NOT sName "
                    "OR r2Price IS NOT sPrice OR r2Total IS NOT r2Price * r2Pax OR r2Pax < 1"),
              0);
}

TEST_F(SampleDataTest, reservationTotalIsItsLineTotalsPlusTheAdditionalCharge) {
    // Lines of 800000 and 400000 with a charge of 50000 need a total of 1250000. The charge must
    // be stored even when there is none: a NULL would make the whole sum NULL and the reservation
    // would count as wrong.
    EXPECT_EQ(count("SELECT count(*) FROM Res WHERE rTotal IS NOT "
                    "(SELECT sum(r2Total) FROM Res2 WHERE r2Link = rID) + rAcharge"),
              0);
    // Makes sure that the charge really occurs, as the sum above would also hold if it were 0
    // everywhere.
    EXPECT_GT(count("SELECT count(*) FROM Res WHERE rAcharge > 0 AND rChDescrip IS NOT NULL"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Res WHERE rPickupPax IS NOT "
                    "(SELECT sum(r2Pax) FROM Res2 WHERE r2Link = rID)"),
              0);
}

TEST_F(SampleDataTest, datesLieInTheRangeWithTheirWeekday) {
    const QDate from = options.around.addDays(-options.spreadDays);
    const QDate to = options.around.addDays(options.spreadDays);
    QSqlQuery q = Database::exec("SELECT rID, rDate, rTourDate, rDay FROM Res");
    int rows = 0;
    while (q.next()) {
        ++rows;
        const auto entry = fromStorageDate(q.value(1).toString());
        const auto tour = fromStorageDate(q.value(2).toString());
        ASSERT_TRUE(entry && tour) << "reservation " << q.value(0).toLongLong();
        // Both ends of the range belong to it. The entry date is bound only by its tour date, so
        // it may lie before the range begins.
        EXPECT_GE(*tour, from);
        EXPECT_LE(*tour, to);
        EXPECT_LE(*entry, *tour);
        EXPECT_EQ(q.value(3).toString(), weekdayShortName(*tour));
    }
    EXPECT_EQ(rows, options.reservations);
    // Spread over the whole range, not bunched at one end.
    EXPECT_LE(Database::scalar("SELECT min(rTourDate) FROM Res").toString(),
              toStorageDate(from.addDays(7)));
    // Dates are stored as yyyy-MM-dd, so the least and greatest text are also the earliest and
    // latest day. The first tour must fall by 2023-12-23 and the last no earlier than 2024-06-06.
    EXPECT_GE(Database::scalar("SELECT max(rTourDate) FROM Res").toString(),
              toStorageDate(to.addDays(-7)));
}

TEST_F(SampleDataTest, valuesUseTheStorageEncodings) {
    // badWhen is an SQL condition that is true for a wrongly stored value; %1 in it stands for the
    // column.
    struct Encoding {
        const char* table;
        const char* column;
        const char* badWhen;
    };
    // The type is tested besides the pattern because SQLite lets a column hold values of other
    // types. The pattern checks the shape only, not whether the day exists in its month.
    const char* date = "typeof(%1) <> 'text' OR %1 NOT GLOB "
                       "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]'";
    const char* time = "typeof(%1) <> 'text' OR %1 NOT GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'";
    const char* money = "typeof(%1) <> 'integer'";
    const char* yesNo = "%1 NOT IN (0, 1)";
    const Encoding encodings[] = {
        {"Res", "rDate", date},         {"Res", "rTourDate", date},
        {"Res2", "r2DatePaid", date},   {"Res2", "r2Time", time},
        {"Res", "rTotal", money},       {"Res", "rAcharge", money},
        {"Res2", "r2Price", money},     {"Res2", "r2Total", money},
        {"Res2", "r2Comm", money},      {"Res2", "r2AmtCollect", money},
        {"Special", "sPrice", money},   {"Tour", "tPrice", money},
        {"Res", "rDeleted", yesNo},     {"Res2", "r2CommPaid", yesNo},
        {"Special", "sExtinct", yesNo}, {"Agency", "aBilltax", yesNo},
    };
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(QString("%1.%2").arg(e.table, e.column).toStdString());
        EXPECT_GT(count(QString("SELECT count(%1) FROM %2").arg(e.column, e.table)), 0);
        // The column is put into the condition first and the result then into the query. The
        // brackets around it are needed: AND binds tighter than the OR inside the date and time
        // conditions, and without them NULL would no longer be excluded for the second half.
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND (%3)")
                            .arg(e.table, e.column, QString(e.badWhen).arg(e.column))),
                  0);
    }
}

// Worked out here from the agency's settings, apart from the generator.
Money expectedCommission(const QVariant& type, const QVariant& pct, const QVariant& rate,
                         Money total, int pax) {
    // NULL and an empty type are two different settings. A type stored as empty text earns
    // nothing, while one that was never set goes on to the percentage below.
    if (!type.isNull() && type.toString().isEmpty())
        return Money();
    // A flat rate counts per person, whatever the price: a raw rate of 50000 for 3 people gives
    // 150000. A missing rate gives zero.
    if (type.toString() == "Flat rate")
        return rate.isNull() ? Money() : Money::fromRaw(rate.toLongLong()) * pax;
    return pct.isNull() ? Money() : total.percentOf(pct.toDouble());
}

TEST_F(SampleDataTest, commissionFollowsTheAgencysSetting) {
    QSqlQuery q = Database::exec("SELECT r2ID, aComm, aPct, aRate, r2Total, r2Pax, r2Comm "
                                 "FROM Res2 JOIN Res ON rID = r2Link JOIN Agency ON AID = rAgency");
    std::map<QString, int> linesByType;
    bool sawFractionOfACent = false;
    while (q.next()) {
        // Gives the type that was never set a label of its own, so that its lines are not counted
        // together with those of the empty type.
        const QString type = q.isNull(1) ? QString("<never set>") : q.value(1).toString();
        ++linesByType[type];
        const Money comm = Money::fromRaw(q.value(6).toLongLong());
        EXPECT_EQ(comm,
                  expectedCommission(q.value(1), q.value(2), q.value(3),
                                     Money::fromRaw(q.value(4).toLongLong()), q.value(5).toInt()))
            << "line " << q.value(0).toLongLong() << " type " << type.toStdString();
        // Notes whether some commission is finer than a cent. If none were, rounding in the
        // generator would go unnoticed by the exact comparison above.
        sawFractionOfACent = sawFractionOfACent || comm != comm.roundedToCents();
    }
    // Each kind of setting needs at least one line, or its branch of the expected commission would
    // never have been compared.
    for (const char* type : {"Percentage", "Flat rate", "", "<never set>"})
        EXPECT_GT(linesByType[type], 0) << "no line sold by an agency of type '" << type << "'";
    EXPECT_TRUE(sawFractionOfACent) << "commissions are kept to four decimals, not cents";
}

TEST_F(SampleDataTest, paidCommissionsCarryDateAndCheckAndOpenOnesDoNot) {
    EXPECT_GT(count("SELECT count(*) FROM Res2 WHERE r2CommPaid = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM Res2 WHERE r2CommPaid = 0 AND r2Comm > 0"), 0);
    // A paid commission needs a date and a check number, must be above zero, must not belong to a
    // cancelled reservation, and is paid only after the day of the tour.
    EXPECT_EQ(count("SELECT count(*) FROM Res2 JOIN Res ON rID = r2Link WHERE r2CommPaid = 1 AND "
                    "(r2DatePaid IS NULL OR r2Checknum IS NULL OR r2Comm <= 0 OR rDeleted = 1 "
                    "OR r2DatePaid <= rTourDate)"),
              0);
    // The reverse: an open commission must carry neither of the two payment marks.
    EXPECT_EQ(count("SELECT count(*) FROM Res2 WHERE r2CommPaid = 0 AND "
                    "(r2DatePaid IS NOT NULL OR r2Checknum IS NOT NULL)"),
              0);
}

TEST_F(SampleDataTest, countsLookLikeARealOffice) {
    EXPECT_EQ(count("SELECT count(*) FROM Res"), options.reservations);
    EXPECT_EQ(count("SELECT count(*) FROM Res WHERE NOT EXISTS "
                    "(SELECT 1 FROM Res2 WHERE r2Link = rID)"),
              0);
    // The inner query counts the lines of each reservation, the outer one lists which counts
    // occur. All of 1 to 4 must turn up and nothing beyond.
    QSqlQuery q = Database::exec("SELECT n, count(*) FROM (SELECT count(*) AS n FROM Res2 "
                                 "GROUP BY r2Link) GROUP BY n ORDER BY n");
    std::vector<int> lineCounts;
    while (q.next())
        lineCounts.push_back(q.value(0).toInt());
    EXPECT_EQ(lineCounts, (std::vector<int>{1, 2, 3, 4}));

    const qint64 cancelled = count("SELECT count(*) FROM Res WHERE rDeleted = 1");
    // With 600 reservations, between 6 and 48 may be cancelled. The multiplication comes before
    // the division, so the upper bound loses nothing to integer rounding.
    EXPECT_GE(cancelled, options.reservations / 100);
    EXPECT_LE(cancelled, options.reservations * 8 / 100);

    EXPECT_EQ(count("SELECT count(*) FROM Agency WHERE NOT EXISTS "
                    "(SELECT 1 FROM AgencyEmployee WHERE AeAgency = AID)"),
              0);
    // Each tour needs two specials that are still on sale; extinct ones do not count towards them.
    EXPECT_EQ(count("SELECT count(*) FROM Tour WHERE "
                    "(SELECT count(*) FROM Special WHERE sTour = tID AND sExtinct = 0) < 2"),
              0);
    EXPECT_GT(count("SELECT count(*) FROM Special WHERE sExtinct = 1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Groups WHERE gMaxPax IS NULL OR gMaxPax < 1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Employee WHERE eWord IS NOT NULL"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Employee WHERE eLogin <> upper(eLogin)"), 0);
    for (const char* table : {"Category", "Hotel", "Pickup", "Payment", "Source", "Employee"}) {
        SCOPED_TRACE(table);
        EXPECT_GT(count(QString("SELECT count(*) FROM %1").arg(table)), 1);
    }
    EXPECT_EQ(count("SELECT count(*) FROM Company"), 1);
    EXPECT_EQ(Database::scalar("SELECT cSetting FROM Company").toString(), "eeeeeeeeeeeeee");
}

TEST_F(SampleDataTest, keepsEveryIndexOfTheSchema) {
    // Indexes are built after the load; each must be there as declared.
    QStringList declared, present;
    // Split at the spaces, the statement has its index name as part 5, counted from 0: CREATE,
    // INDEX, IF, NOT, EXISTS, then the name.
    for (const QString& sql : Schema::instance().createStatements())
        if (sql.startsWith("CREATE INDEX IF NOT EXISTS "))
            declared << sql.section(' ', 5, 5);
    // Indexes that SQLite makes by itself for keys and unique columns have no SQL text. They are
    // left out, since the schema does not declare them by name.
    QSqlQuery q =
        Database::exec("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    while (q.next())
        present << q.value(0).toString();
    declared.sort();
    present.sort();
    EXPECT_EQ(present, declared);
    // SQLite stores the statement without IF NOT EXISTS. The collation is compared as well,
    // because an index without it could not serve name searches that ignore case.
    EXPECT_EQ(Database::scalar("SELECT sql FROM sqlite_master WHERE name = 'Res_Name'").toString(),
              "CREATE INDEX Res_Name ON Res (rName COLLATE NOCASE)");
    EXPECT_TRUE(present.contains("Res_Date")) << "entry-date reports read through their own index";
}

TEST_F(SampleDataTest, newRecordsContinueAfterTheSampleCounters) {
    // Inserted with explicit keys, the counters must still move past them.
    EXPECT_EQ(Database::reserveCounter("Res"), options.reservations + 1);
    // The number of lines depends on the seed, so the expected counter comes from the highest key
    // instead of a fixed number as for Res.
    EXPECT_EQ(Database::reserveCounter("Res2"), count("SELECT max(r2ID) FROM Res2") + 1);
}

TEST_F(SampleDataTest, refusesADatabaseThatAlreadyHoldsRecords) {
    const QString before = dumpAll();
    try {
        writeSampleData(options);
        FAIL() << "a second sample was written over the first";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::GeneralFailure);
        EXPECT_TRUE(e.description().contains("already holds records"))
            << e.numbered().toStdString();
    }
    // The refusal must come before the first write: the dump has to be the same to the last value.
    EXPECT_EQ(dumpAll(), before);
}

// Every call has a new directory, since a second sample in the same database is refused. The dump
// is taken before the directory goes at the end of the function.
QString sampleDump(const SampleOptions& o) {
    TempDataDir dir;
    writeSampleData(o);
    return dumpAll();
}

TEST(SampleDataSeed, sameSeedGivesTheSameDatabaseAndAnotherSeedDoesNot) {
    const QString first = sampleDump(smallSample(3));
    EXPECT_EQ(sampleDump(smallSample(3)), first);
    // Guards against a generator that ignores the seed, which would pass the first comparison.
    EXPECT_NE(sampleDump(smallSample(4)), first);
}

TEST(SampleDataRange, everyTourFallsOnTheDayWhenThereIsNoSpread) {
    TempDataDir dir;
    SampleOptions o = smallSample();
    o.reservations = 50;
    // With no spread both ends of the range fall on the middle day, so all 50 tours must be on it.
    o.spreadDays = 0;
    writeSampleData(o);
    EXPECT_EQ(count("SELECT count(*) FROM Res WHERE rTourDate = ?", {toStorageDate(o.around)}), 50);
}

TEST(SampleDataProgress, reportsEachBatchUpToTheTotal) {
    TempDataDir dir;
    SampleOptions o = smallSample();
    o.reservations = 101;
    // A total that is no multiple of the batch size shows the short last batch: 40, then 80, then
    // the remaining 21 up to 101.
    o.batchSize = 40;
    std::vector<qint64> seen;
    o.progress = [&](qint64 written, qint64 total) {
        EXPECT_EQ(total, 101);
        // The table is counted inside the callback, so the reported number has to match the rows
        // already there at that moment.
        EXPECT_EQ(count("SELECT count(*) FROM Res"), written) << "the batch is not committed";
        seen.push_back(written);
    };
    writeSampleData(o);
    EXPECT_EQ(seen, (std::vector<qint64>{40, 80, 101}));
}

TEST(SampleDataConnection, keepsTheConnectionsDurabilitySettings) {
    TempDataDir dir;
    // Both settings belong to the connection, which stays in use after the load. A value changed
    // for speed and not put back would apply to all later saves.
    const QVariant synchronous = Database::scalar("PRAGMA synchronous");
    const QVariant cacheSize = Database::scalar("PRAGMA cache_size");
    writeSampleData(smallSample());
    EXPECT_EQ(Database::scalar("PRAGMA synchronous"), synchronous);
    EXPECT_EQ(Database::scalar("PRAGMA cache_size"), cacheSize);
}

} // namespace

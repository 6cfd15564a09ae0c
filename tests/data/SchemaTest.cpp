/*
 * Pins the schema description that Schema::instance() hands out: which tables and views exist, the
 * version that brought in the later tables, and which fields are required. The tests only read
 * that one shared object, so they run in any order and open no database. Two of them walk through
 * the tables to check rules over their indexes and fields; the others look up chosen names.
 */
#include "data/Schema.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace dalvoria::data;

namespace {

TEST(Schema, declaresTheTwentyFiveTablesAndThreeQueries) {
    const Schema& s = Schema::instance();
    // An exact count, so a table added to or taken from the schema fails here until the number is
    // changed with it.
    EXPECT_EQ(s.tables().size(), 25u);
    ASSERT_NE(s.table("LoginFailure"), nullptr);
    EXPECT_EQ(s.table("LoginFailure")->since, 2) << "added by the migration to version 2";
    ASSERT_NE(s.table("History"), nullptr);
    EXPECT_EQ(s.table("History")->since, 3) << "added by the migration to version 3";
    // The streamed name tells which round of the loop failed. ASSERT_NE ends the test at a missing
    // table, before the next line would dereference null.
    for (const char* name :
         {"AgencyPayment", "CommissionPayment", "CommissionPaymentLine", "AgencyAdjustment"}) {
        ASSERT_NE(s.table(name), nullptr) << name;
        EXPECT_EQ(s.table(name)->since, 4) << name << " added by the migration to version 4";
        EXPECT_FALSE(s.table(name)->archived) << name;
    }
    for (const char* name : {"CheckIn", "CheckKey"}) {
        ASSERT_NE(s.table(name), nullptr) << name;
        EXPECT_EQ(s.table(name)->since, 5) << name << " added by the migration to version 5";
    }
    for (const char* name : {"ClosedPeriod", "ClosedPeriodSum"}) {
        ASSERT_NE(s.table(name), nullptr) << name;
        EXPECT_EQ(s.table(name)->since, 6) << name << " added by the migration to version 6";
        EXPECT_FALSE(s.table(name)->archived) << name;
    }
    ASSERT_NE(s.table("MonthSum"), nullptr);
    EXPECT_EQ(s.table("MonthSum")->since, 7) << "added by the migration to version 7";
    EXPECT_FALSE(s.table("MonthSum")->archived);
    for (const char* name : {"Sched1", "Commission", "CommissionAll"})
        EXPECT_NE(s.view(name), nullptr) << name;
}

TEST(Schema, namesMatchWithoutRegardToCase) {
    const Schema& s = Schema::instance();
    // Each row asks in one spelling and expects the declared one back: "RES" with "rTourdate" must
    // give "rTourDate".
    struct Case {
        const char* table;
        const char* field;
        const char* canonical;
    } cases[] = {{"agency", "aID", "AID"},       {"Agency", "AiD", "AID"},
                 {"category", "cID", "CID"},     {"RES", "rTourdate", "rTourDate"},
                 {"employee", "EID", "eID"},     {"groups", "gname", "gName"},
                 {"special", "SPRICE", "sPrice"}};
    for (const auto& c : cases) {
        const auto f = s.fieldOf(c.table, c.field);
        ASSERT_TRUE(f.has_value()) << c.table << "." << c.field;
        EXPECT_EQ(f->name, c.canonical);
    }
    // An unknown field and an unknown table both give an empty optional.
    EXPECT_FALSE(s.fieldOf("Res", "nosuch").has_value());
    EXPECT_FALSE(s.fieldOf("NoTable", "rID").has_value());
}

TEST(Schema, everyNamedIndexNamesAFieldOfItsTable) {
    // An index holds its field by name only, so a misspelt one shows up here as a null lookup.
    for (const auto& t : Schema::instance().tables())
        for (const auto& i : t.indexes)
            EXPECT_NE(t.field(i.field), nullptr) << t.name << "." << i.name;
    const TableDef* res = Schema::instance().table("res");
    ASSERT_NE(res->index("tourdate"), nullptr);
    EXPECT_EQ(res->index("PICKUP")->field, "rPickup");
}

TEST(Schema, onlyTheThreeReservationDatesAndAgencyAreRequired) {
    QStringList required;
    for (const auto& t : Schema::instance().tables())
        for (const auto& f : t.fields)
            if (f.required)
                required << t.name + "." + f.name;
    // The lists are compared in order, so another required field fails, and so do the same three
    // declared in another order.
    EXPECT_EQ(required, QStringList({"Res.rDate", "Res.rTourDate", "Res.rAgency"}));
}

} // namespace

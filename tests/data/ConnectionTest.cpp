/*
 * Checks that two Connection objects and the program-wide Database connection can be open together
 * without sharing a transaction, an open state or stored rows. Rows are written through cursors
 * bound to one connection and counted back with plain SQL on a chosen connection, so a row that
 * lands in the wrong database shows up. The first case interleaves saves inside and outside a
 * transaction and the second closes connections in turn.
 */
#include "data/Connection.h"

#include "TestServer.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::Engine;
using dalvoria::test::EngineDataDir;

namespace {

// The second database of each case: another file, or a database on the test
// server. The first is always a file.
class ConnectionTest : public ::testing::TestWithParam<Engine> {
protected:
    EngineDataDir program{Engine::File}; // the program's own, left alone
    EngineDataDir first{Engine::File, false};
    EngineDataDir second{GetParam(), false};

    // Matches the whole name, so a renamed row no longer counts under its former name; the sums
    // expected to be 0 depend on that.
    static qint64 agencies(Connection& c, const QString& name) {
        return c.scalar("SELECT count(*) FROM Agency WHERE AName = ?", {name}).toLongLong();
    }
    // The cursor still stands on the new row after update(), which is how the stored id can be
    // read back.
    static qint64 saveAgency(Connection& c, const QString& name) {
        Cursor agency(Source::table("Agency"), c);
        agency.addNew();
        agency.setValue("AName", name);
        agency.update();
        return agency.integer("AID");
    }
};

TEST_P(ConnectionTest, cursorsOnTwoConnectionsSaveEachInItsOwnTransaction) {
    Connection a;
    Connection b;
    a.open(first.mainFile());
    b.open(second.mainFile());
    EXPECT_EQ(b.onServer(), GetParam() == Engine::Server);
    EXPECT_TRUE(Database::isOpenOn(program.mainFile())) << "the program's connection stays open";

    a.begin();
    const qint64 onA = saveAgency(a, "Saved on A");
    const qint64 onB = saveAgency(b, "Saved on B");
    EXPECT_GT(onA, 0);
    EXPECT_GT(onB, 0);
    EXPECT_TRUE(a.inTransaction());
    EXPECT_FALSE(b.inTransaction()) << "B's save committed on its own";
    EXPECT_FALSE(Database::inTransaction());
    EXPECT_EQ(agencies(a, "Saved on A"), 1) << "A reads its own pending row";

    // A second cursor on A, side by side with one on B, edits inside A's
    // transaction.
    Cursor onFirst(Source::filtered("Agency", "AID = ?", {onA}), a);
    // Each id is looked up on the connection that issued it, as it means nothing in the other
    // database.
    Cursor onSecond(Source::filtered("Agency", "AID = ?", {onB}), b);
    ASSERT_TRUE(onFirst.hasCurrent());
    ASSERT_TRUE(onSecond.hasCurrent());
    onFirst.setValue("AName", "Edited on A");
    onSecond.setValue("AName", "Edited on B");
    EXPECT_TRUE(onFirst.updateRecord().ok());
    EXPECT_TRUE(onSecond.updateRecord().ok());
    a.rollback();

    // Both names are counted because undoing the edit alone would leave the row behind as "Saved
    // on A".
    EXPECT_EQ(agencies(a, "Saved on A") + agencies(a, "Edited on A"), 0)
        << "A's rollback took back both of its saves";
    EXPECT_EQ(agencies(b, "Edited on B"), 1) << "B's saves are stored";
    EXPECT_EQ(agencies(a, "Edited on B") + agencies(b, "Saved on A"), 0)
        << "each saved only to its own database";
    // The pattern fits all four names used above, saved or edited, on A or on B.
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Agency WHERE AName LIKE '% on %'").toInt(), 0)
        << "the program's database received nothing";
}

TEST_P(ConnectionTest, closingOneConnectionLeavesTheOthersOpen) {
    {
        Connection a;
        a.open(first.mainFile());
        Connection b;
        b.open(second.mainFile());
        b.close();
        EXPECT_FALSE(b.isOpen());
        EXPECT_TRUE(a.isOpenOn(first.mainFile()));
        // No transaction is open on A here, so the row must be committed by the save itself to be
        // found after reopening.
        EXPECT_GT(saveAgency(a, "After B closed"), 0);
    } // a is closed by its destructor
    EXPECT_TRUE(Database::isOpenOn(program.mainFile()));
    Connection again;
    again.open(first.mainFile());
    EXPECT_EQ(agencies(again, "After B closed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return dalvoria::test::engineName(info.param); });

} // namespace

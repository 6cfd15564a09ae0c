// The deletion checks and deletions, without windows.

#include "reference/ReferenceData.h"

#include "ReferenceFixture.h"

namespace dalvoria::test {
namespace {

using reference::ReferenceRule;

class ReferenceDataTest : public ::testing::Test {
protected:
    TempDataDir db;
};

// The rules are tried in their listed order, so an agency with both a reservation and an agent
// yields the reservation text, although the agent was stored first.
TEST_F(ReferenceDataTest, firstReferenceReportsTheFirstRuleThatFindsAReferrer) {
    const qint64 agency = givenAgency("Sunny Tours");
    givenAgent(agency, "Mia");
    const std::vector<ReferenceRule> rules{{"Res", "Agency", "on a reservation"},
                                           {"AgencyEmployee", "Agency", "has agents"}};
    EXPECT_EQ(reference::firstReference(rules, agency), std::optional<QString>("has agents"));
    givenReservation({{"rAgency", agency}});
    EXPECT_EQ(reference::firstReference(rules, agency), std::optional<QString>("on a reservation"));
    // No record refers to this id, so the result is nullopt, which a caller can tell from an empty
    // text.
    EXPECT_EQ(reference::firstReference(rules, agency + 1000), std::nullopt);
}

TEST_F(ReferenceDataTest, deleteRecordRemovesOnlyTheKeyedRecordAndReportsAMissingOne) {
    const qint64 a = givenCategory("Hotel desk");
    const qint64 b = givenCategory("Travel agent");
    EXPECT_TRUE(reference::deleteRecord("Category", "CID", a));
    EXPECT_EQ(countOf("Category"), 1);
    EXPECT_EQ(stored("Category", "CID", b, "CName").toString(), "Travel agent");
    // The second deletion of the same key finds no row and returns false.
    EXPECT_FALSE(reference::deleteRecord("Category", "CID", a));
}

TEST_F(ReferenceDataTest, deleteOrphansKeepsChildrenThatDetailLinesStillUse) {
    const qint64 tour = 77; // a tour number that was reserved and never stored
    const qint64 used = givenSpecial(tour, "Standard Rate");
    givenSpecial(tour, "Child Rate");
    const qint64 other = givenSpecial(tour + 1, "Other tour's rate");
    // The detail line holds the "Standard Rate" key in r2Special, which is what must protect that
    // rate from the deletion.
    givenLine(givenReservation(), {{"r2Special", used}});
    // Of tour 77's two rates only "Child Rate" is unused, so one row goes and one stays. The rate
    // of tour 78 is also unused, but survives because its sTour differs.
    EXPECT_EQ(reference::deleteOrphans("Special", "sTour", tour, "sID", "Res2", "Special"), 1);
    EXPECT_EQ(countOf("Special", "sTour = ?", {tour}), 1);
    EXPECT_EQ(countOf("Special", "sID = ?", {other}), 1);
}

} // namespace
} // namespace dalvoria::test

// The search conditions without windows, run against the database so that
// what they match is what the search window finds.

#include "reservations/search/SearchCondition.h"

#include "TempDataDir.h"
#include "data/Database.h"

#include <gtest/gtest.h>

namespace dalvoria::reservations::search {
namespace {

using data::Database;

// Checks how a search index and a typed text become an SQL condition, first as a bare pattern and
// then by running the condition on a small table. SetUp inserts seven reservations whose numbers
// the tests count on. Each expected pick goes through picked(), which puts the condition's sql and
// params into a query for the highest matching rID. A result of 0 stands both for a refused
// condition and for one that matches no row, so the last test asks searchCondition directly to
// tell the two apart.
TEST(ContainsPattern, takesTheDatabasesPatternCharactersLiterally) {
    EXPECT_EQ(containsPattern("smith"), "%smith%");
    // Percent, underscore and backslash each get one backslash in front; the literals show every
    // backslash doubled, so the typed text is 50%_a\b.
    EXPECT_EQ(containsPattern("50%_a\\b"), "%50\\%\\_a\\\\b%");
    EXPECT_EQ(containsPattern("*?"), "%*?%");
    // An empty text leaves two bare percent signs, which fit any stored text but not NULL.
    EXPECT_EQ(containsPattern(""), "%%");
}

class SearchConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SQLite then does not wait for the disk after each insert, which is enough for data that
        // lasts one test.
        Database::exec("PRAGMA synchronous=OFF");
        // The order of the rows gives them rID 1 to 7, so a row added in between would shift every
        // expected number. Row 7 stores NULL in both columns, not an empty text.
        for (const auto& [name, number] :
             std::vector<std::pair<QString, QString>>{{"SMITH", "A-1770"},     // 1
                                                      {"Smithers", "77"},      // 2
                                                      {"Jones", "B 5"},        // 3
                                                      {"100% Tours", "x_y"},   // 4
                                                      {"Star*Tours", "x\\y"},  // 5
                                                      {"Back\\Slash", "q?r"},  // 6
                                                      {QString(), QString()}}) // 7
            Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rName, rNumber) "
                           "VALUES ('2026-01-01', '2026-01-02', 1, ?, ?)",
                           {name.isNull() ? QVariant() : QVariant(name),
                            number.isNull() ? QVariant() : QVariant(number)});
    }
    // The rID the condition picks, or 0 for none.
    qint64 picked(const QString& index, const QString& text,
                  std::optional<qint64> before = std::nullopt) {
        const auto cond = searchCondition(index, text, before);
        // Row numbers start at 1 here, so 0 cannot be mistaken for a reservation.
        if (!cond)
            return 0;
        // The highest number wins: "smith" fits rows 1 and 2 and gives 2.
        return Database::scalar("SELECT rID FROM Res WHERE " + cond->sql +
                                    " ORDER BY rID DESC LIMIT 1",
                                cond->params)
            .toLongLong();
    }
    // In index, each text (and number to search before) picks its expected
    // rID (0: none).
    struct Pick {
        QString text;
        // The bound is exclusive: "smith" before 2 gives 1, and before 1 gives nothing.
        std::optional<qint64> before;
        qint64 expected;
    };
    void expectPicks(const char* index, std::initializer_list<Pick> picks) {
        for (const Pick& p : picks)
            EXPECT_EQ(picked(index, p.text, p.before), p.expected)
                << index << " / " << p.text << " / before " << p.before.value_or(-1);
    }
    test::TempDataDir dir;
};

TEST_F(SearchConditionTest, picksTheLastMatchOrTheLastBeforeAGivenNumber) {
    // The empty text picks 6 and not 7, because the NULL name of row 7 fits no pattern. "Tours"
    // before 5 skips "Star*Tours" and lands on "100% Tours".
    expectPicks(paxNameIndex, {{"smith", {}, 2},
                               {"smith", 2, 1},
                               {"smith", 1, 0},
                               {"SMITHERS", {}, 2},
                               {"%", {}, 4},
                               {"*", {}, 5},
                               {"_", {}, 0},
                               {"\\", {}, 6},
                               {"Tours", 5, 4},
                               {"", {}, 6}});
    // "77" is found inside "A-1770" as well, so searching before row 2 still gives row 1.
    expectPicks(voucherNumberIndex,
                {{"77", {}, 2}, {"77", 2, 1}, {"_", {}, 4}, {"?", {}, 6}, {"b 5", {}, 3}});
    // A reservation number must match whole; blanks around it are ignored, but "3.0" is not taken
    // as 3.
    expectPicks(reservationNumberIndex, {{"3", {}, 3},
                                         {" 3 ", {}, 3},
                                         {"3", 3, 0},
                                         {"3", 5, 3},
                                         {"99", {}, 0},
                                         {"twelve", {}, 0},
                                         {"3.0", {}, 0},
                                         {"", {}, 0}});
    // An unknown index gives no condition even though the text would fit a name.
    expectPicks("Hotel", {{"smith", {}, 0}});
    expectPicks("pax name", {{"smith", {}, 0}});
}

TEST_F(SearchConditionTest, theLatestNumbersAreReadFirstAndOlderOnesThroughTheIndex) {
    // Far apart, so that some matches lie beyond the latest numbers read first.
    for (const auto& [id, name] : std::vector<std::pair<qint64, QString>>{
             {60000, "Smith Mid"}, {120000, "Jones New"}, {120001, QString()}})
        Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rName, rNumber) "
                       "VALUES (?, '2026-01-01', '2026-01-02', 1, ?, ?)",
                       {id, name.isNull() ? QVariant() : QVariant(name),
                        name.isNull() ? QVariant() : QVariant(name)});
    // Row 120001 has no name, so the highest number is never the answer here. "smith" before 60000
    // has to cross the whole gap down to row 2, while before 60001 it still finds 60000 itself.
    expectPicks(paxNameIndex, {{"jones", {}, 120000},
                               {"smith", {}, 60000},
                               {"smith", 120001, 60000},
                               {"smith", 60001, 60000},
                               {"smith", 60000, 2},
                               {"smith mid", 60000, 0}});
    expectPicks(voucherNumberIndex, {{"mid", {}, 60000}, {"77", {}, 2}, {"77", 70000, 2}});
}

TEST_F(SearchConditionTest, anUnknownIndexOrANumberThatIsNotWholeMatchesNothingAtAll) {
    // No condition at all is expected, which is more than a condition that matches no row.
    EXPECT_FALSE(searchCondition("Hotel", "smith"));
    EXPECT_FALSE(searchCondition(reservationNumberIndex, "twelve"));
    EXPECT_TRUE(searchCondition(paxNameIndex, "smith"));
}

} // namespace
} // namespace dalvoria::reservations::search

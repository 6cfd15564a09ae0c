// The search conditions without windows, run against the database so that
// what they match is what the search window finds.

#include "reservations/search/SearchCondition.h"

#include "TempDataDir.h"
#include "data/Database.h"

#include <gtest/gtest.h>

namespace dalvoria::reservations::search {
namespace {

using data::Database;

TEST(ContainsPattern, takesTheDatabasesPatternCharactersLiterally) {
    EXPECT_EQ(containsPattern("smith"), "%smith%");
    EXPECT_EQ(containsPattern("50%_a\\b"), "%50\\%\\_a\\\\b%");
    EXPECT_EQ(containsPattern("*?"), "%*?%");
    EXPECT_EQ(containsPattern(""), "%%");
}

class SearchConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database::exec("PRAGMA synchronous=OFF");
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
        if (!cond)
            return 0;
        return Database::scalar("SELECT rID FROM Res WHERE " + cond->sql +
                                    " ORDER BY rID DESC LIMIT 1",
                                cond->params)
            .toLongLong();
    }
    // Each case's index and text (and number to search before) picks its
    // expected rID (0: none).
    struct PickCase {
        const char* index;
        QString text;
        std::optional<qint64> before;
        qint64 expected;
    };
    template <size_t N> void expectPicks(const PickCase (&cases)[N]) {
        for (const PickCase& c : cases)
            EXPECT_EQ(picked(c.index, c.text, c.before), c.expected)
                << c.index << " / " << c.text << " / before " << c.before.value_or(-1);
    }
    test::TempDataDir dir;
};

TEST_F(SearchConditionTest, picksTheLastMatchOrTheLastBeforeAGivenNumber) {
    const PickCase cases[] = {
        {paxNameIndex, "smith", {}, 2},
        {paxNameIndex, "smith", 2, 1},
        {paxNameIndex, "smith", 1, 0},
        {paxNameIndex, "SMITHERS", {}, 2},
        {paxNameIndex, "%", {}, 4},
        {paxNameIndex, "*", {}, 5},
        {paxNameIndex, "_", {}, 0},
        {paxNameIndex, "\\", {}, 6},
        {paxNameIndex, "Tours", 5, 4},
        {paxNameIndex, "", {}, 6},
        {voucherNumberIndex, "77", {}, 2},
        {voucherNumberIndex, "77", 2, 1},
        {voucherNumberIndex, "_", {}, 4},
        {voucherNumberIndex, "?", {}, 6},
        {voucherNumberIndex, "b 5", {}, 3},
        {reservationNumberIndex, "3", {}, 3},
        {reservationNumberIndex, " 3 ", {}, 3},
        {reservationNumberIndex, "3", 3, 0},
        {reservationNumberIndex, "3", 5, 3},
        {reservationNumberIndex, "99", {}, 0},
        {reservationNumberIndex, "twelve", {}, 0},
        {reservationNumberIndex, "3.0", {}, 0},
        {reservationNumberIndex, "", {}, 0},
        {"Hotel", "smith", {}, 0},
        {"pax name", "smith", {}, 0},
    };
    expectPicks(cases);
}

TEST_F(SearchConditionTest, theLatestNumbersAreReadFirstAndOlderOnesThroughTheIndex) {
    // Far apart, so that some matches lie beyond the latest numbers read first.
    for (const auto& [id, name] : std::vector<std::pair<qint64, QString>>{
             {60000, "Smith Mid"}, {120000, "Jones New"}, {120001, QString()}})
        Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rName, rNumber) "
                       "VALUES (?, '2026-01-01', '2026-01-02', 1, ?, ?)",
                       {id, name.isNull() ? QVariant() : QVariant(name),
                        name.isNull() ? QVariant() : QVariant(name)});
    const PickCase cases[] = {
        {paxNameIndex, "jones", {}, 120000},    {paxNameIndex, "smith", {}, 60000},
        {paxNameIndex, "smith", 120001, 60000}, {paxNameIndex, "smith", 60001, 60000},
        {paxNameIndex, "smith", 60000, 2},      {paxNameIndex, "smith mid", 60000, 0},
        {voucherNumberIndex, "mid", {}, 60000}, {voucherNumberIndex, "77", {}, 2},
        {voucherNumberIndex, "77", 70000, 2},
    };
    expectPicks(cases);
}

TEST_F(SearchConditionTest, anUnknownIndexOrANumberThatIsNotWholeMatchesNothingAtAll) {
    EXPECT_FALSE(searchCondition("Hotel", "smith"));
    EXPECT_FALSE(searchCondition(reservationNumberIndex, "twelve"));
    EXPECT_TRUE(searchCondition(paxNameIndex, "smith"));
}

} // namespace
} // namespace dalvoria::reservations::search

/*
 * Checks password hashing, the login rule for stored values and the trimming of blanks. A stored
 * value may be null, empty, plain text or a hash, and accepts treats each form by its own rule,
 * while needsRehash picks out plain text as due for hashing.
 */
#include "ui/Password.h"

#include <gtest/gtest.h>

using dalvoria::ui::Password;
using dalvoria::ui::trimBlanks;

namespace {

TEST(PasswordTest, hashAcceptsExactlyThePasswordItWasMadeFrom) {
    const QString stored = Password::hash("SECRET1");
    EXPECT_TRUE(Password::isHash(stored));
    EXPECT_FALSE(stored.contains("SECRET1"));
    EXPECT_TRUE(Password::accepts(stored, "SECRET1"));
    // Nothing is trimmed or folded before comparing: other case, a character more or less and a
    // leading blank each make a different password.
    for (const char* wrong : {"secret1", "SECRET", "SECRET12", "", " SECRET1"})
        EXPECT_FALSE(Password::accepts(stored, wrong)) << wrong;
}

TEST(PasswordTest, samePasswordHashesDifferentlyEachTime) {
    // Since equal passwords give different hashes, a stored hash is checked through accepts, not
    // by comparing two hashes.
    EXPECT_NE(Password::hash("SECRET1"), Password::hash("SECRET1"));
}

struct StoredCase {
    const char* what;
    // A QVariant, so that a null value and an empty text can be separate cases.
    QVariant eWord;
    QString typed;
    bool accepted;
};

class StoredPasswordTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredPasswordTest, loginRule) {
    const StoredCase& c = GetParam();
    EXPECT_EQ(Password::accepts(c.eWord, c.typed), c.accepted) << c.what;
}

// Null and empty both stand for no password and match an empty entry. A damaged hash ends in a
// plain refusal, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPasswordTest,
    ::testing::Values(
        StoredCase{"null and nothing typed", QVariant(), "", true},
        StoredCase{"empty and nothing typed", QVariant(QString("")), "", true},
        StoredCase{"null refuses a typed password", QVariant(), "X", false},
        StoredCase{"plain text equal", QVariant(QString("TIGER")), "TIGER", true},
        StoredCase{"plain text compares case", QVariant(QString("TIGER")), "tiger", false},
        StoredCase{"plain text refuses nothing typed", QVariant(QString("TIGER")), "", false},
        StoredCase{"garbage hash refuses everything", QVariant(QString("$argon2id$broken")), "X",
                   false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PasswordTest, plainTextNeedsRehashButAFreshHashAndNoPasswordDoNot) {
    EXPECT_TRUE(Password::needsRehash(QString("TIGER")));
    EXPECT_FALSE(Password::needsRehash(Password::hash("TIGER")));
    // Without a password there is nothing to hash, so null and empty text are left alone.
    EXPECT_FALSE(Password::needsRehash(QVariant()));
    EXPECT_FALSE(Password::needsRehash(QString("")));
}

TEST(PasswordTest, upperCasePlainTextCannotLookLikeAHash) {
    // The hash prefix is matched with regard to case, so a value in capitals counts as plain text.
    EXPECT_FALSE(Password::isHash("$ARGON2ID$V=19$"));
}

TEST(PasswordTest, trimBlanksRemovesOnlyOuterSpaces) {
    EXPECT_EQ(trimBlanks("  JO HN  "), "JO HN");
    EXPECT_EQ(trimBlanks("   "), "");
    // A tab counts as content, as does the blank inside a name.
    EXPECT_EQ(trimBlanks("\tX"), "\tX");
}

} // namespace

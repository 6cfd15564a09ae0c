// Letters of every alphabet match without regard to case: in LIKE (the
// reservation search), in the name indexes (seek) and in the lists' order,
// and indexes built under SQLite's ASCII-only folding are rebuilt once.

#include "data/CaseFolding.h"

#include "TempDataDir.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace dalvoria::data {
namespace {

// Checks that SQLite text comparison ignores the case of non-ASCII letters as well as ASCII ones,
// along three routes: the LIKE operator, NOCASE ordering with index seeks through Cursor, and an
// index whose order was made without the folding. The fixture's temporary directory supplies the
// database that the static Database functions work on. The last test closes that connection and
// works on the same file through two private connections, one after the other, before it lets
// Database::open repair the index. The integrity helper therefore takes the connection to ask,
// since the verdict on an index depends on the collation that connection uses.
class CaseFoldingTest : public ::testing::Test {
protected:
    static QStringList column(const QString& sql) {
        QStringList out;
        QSqlQuery q = Database::exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // SQLite answers with the single row "ok" for a sound file and otherwise with a row per
    // problem, so the joined text equals "ok" only when nothing was found.
    static QString integrity(QSqlDatabase db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("PRAGMA integrity_check"));
        QStringList problems;
        while (q.next())
            problems << q.value(0).toString();
        return problems.join("; ");
    }
    static void addHotel(const QString& name) {
        Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {name});
    }

    test::TempDataDir dir;
};

struct LikeCase {
    const char* text;
    const char* pattern;
    // Empty selects the two-operand LIKE. SQLite calls a separate form of the function when ESCAPE
    // is given, so both forms need cases.
    std::optional<char> escape;
    bool matches;
};

TEST_F(CaseFoldingTest, likeIgnoresTheCaseOfEveryLetterAndKeepsItsWildcards) {
    // "Ölberg" has six letters but seven UTF-8 bytes, so "__lberg", which asks for seven letters,
    // must fail; a matcher counting bytes would accept it. In the escaped patterns the outer "%"
    // are wildcards and the middle character is literal, so "100 Tours" fails for want of a
    // percent sign.
    const LikeCase cases[] = {
        {"ÖLBERG, ÄRNI", "%ölberg%", std::nullopt, true},
        {"ölberg, ärni", "%ÄRNI", std::nullopt, true},
        {"ÉLODIE", "élodie", std::nullopt, true},
        {"ΣΟΦΙΑ", "σοφια", std::nullopt, true},
        {"Smith", "SMITH", std::nullopt, true},
        {"Ölberg", "_lberg", std::nullopt, true}, // "_" is one letter, also of two bytes
        {"Ölberg", "__lberg", std::nullopt, false},
        {"abc", "a_c", std::nullopt, true},
        {"ac", "a_c", std::nullopt, false},
        {"abcd", "abc", std::nullopt, false},
        {"abc", "%x%", std::nullopt, false},
        {"", "%", std::nullopt, true},
        {"aXbXc", "%X%c", std::nullopt, true},
        {"100% Tours", "%\\%%", '\\', true},
        {"100 Tours", "%\\%%", '\\', false},
        {"Star_Tours", "%\\_%", '\\', true},
        {"Star Tours", "%\\_%", '\\', false},
    };
    for (const LikeCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        const QVariant found =
            c.escape ? Database::scalar("SELECT ? LIKE ? ESCAPE ?",
                                        {QString::fromUtf8(c.text), QString::fromUtf8(c.pattern),
                                         QString(QChar(*c.escape))})
                     : Database::scalar("SELECT ? LIKE ?",
                                        {QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)});
        EXPECT_EQ(found.toInt(), c.matches ? 1 : 0);
    }
    // NULL has to come back as NULL; read through toInt() it would look like a plain mismatch.
    EXPECT_TRUE(Database::scalar("SELECT NULL LIKE 'a'").isNull());
    // ESCAPE takes exactly one character, and the error raised for two must surface as DbError.
    EXPECT_THROW(Database::scalar("SELECT 'a' LIKE 'a' ESCAPE 'xy'"), DbError);
}

TEST_F(CaseFoldingTest, aNameIndexSeeksAndOrdersLettersOfEveryAlphabetAlike) {
    for (const char* name : {"Öster Hof", "ölberg", "Zeta", "apple", "Édith", "ÄRNI"})
        addHotel(QString::fromUtf8(name));
    // The last two names tell the foldings apart. Folded, both begin with the same letter and "l"
    // sorts before "s", so "ölberg" comes first; under ASCII-only folding the bytes of "Ö" sort
    // before those of "ö" and "Öster Hof" would lead.
    EXPECT_EQ(column("SELECT hName FROM Hotel ORDER BY hName COLLATE NOCASE"),
              (QStringList{"apple", "Zeta", "ÄRNI", "Édith", "ölberg", "Öster Hof"}));
    // The index's own order, as a list window reads it.
    EXPECT_EQ(column("SELECT hName FROM Hotel INDEXED BY Hotel_Name ORDER BY hName COLLATE NOCASE"),
              (QStringList{"apple", "Zeta", "ÄRNI", "Édith", "ölberg", "Öster Hof"}));
    Cursor hotels(Source::table("Hotel", "Name"));
    // The sought text differs in case from the stored name, and the value read back keeps its
    // stored spelling.
    ASSERT_TRUE(hotels.seek(QString::fromUtf8("ÖLBERG")));
    EXPECT_EQ(hotels.value("hName").toString(), QString::fromUtf8("ölberg"));
    ASSERT_TRUE(hotels.seek(QString::fromUtf8("ärni")));
    EXPECT_EQ(hotels.value("hName").toString(), QString::fromUtf8("ÄRNI"));
    EXPECT_EQ(integrity(Database::connection()), "ok");
}

TEST_F(CaseFoldingTest, indexesBuiltUnderAsciiFoldingAreRebuiltWhenTheFileIsOpened) {
    const QString file = Database::path();
    Database::close();
    {
        // A file written before the folding, as by another SQLite tool: its
        // name index is in ASCII-only NOCASE order.
        QSqlDatabase plain = QSqlDatabase::addDatabase("QSQLITE", "plain");
        plain.setDatabaseName(file);
        ASSERT_TRUE(plain.open());
        QSqlQuery q(plain);
        // Without this table the file carries no record of the folding scheme its indexes follow,
        // which is the state Database::open has to recognise.
        ASSERT_TRUE(q.exec("DROP TABLE IF EXISTS CaseFolding"));
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(q.prepare("INSERT INTO Hotel (hName) VALUES (?)"));
            // Even numbers get the capital: i = 49 gives "Ö150 Inn", i = 50 gives "ö149 inn".
            // ASCII-only order puts all the capitals before all the small letters, while the full
            // folding interleaves them by number, so the two orders clash throughout the index.
            // The zero padding to three digits makes text order agree with number order.
            q.addBindValue(
                QString::fromUtf8(i % 2 ? "Ö%1 Inn" : "ö%1 inn").arg(199 - i, 3, 10, QChar('0')));
            ASSERT_TRUE(q.exec());
        }
        q.finish();
        plain.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed, which is
    // why the block above ends first.
    QSqlDatabase::removeDatabase("plain");
    {
        // Read with the folding but not rebuilt, that index is out of order.
        QSqlDatabase folded = QSqlDatabase::addDatabase("QSQLITE", "folded");
        folded.setDatabaseName(file);
        ASSERT_TRUE(folded.open());
        // Collations and functions belong to one SQLite connection, so this one needs its own
        // registration.
        registerCaseFolding(folded);
        EXPECT_NE(integrity(folded), "ok");
        folded.close();
    }
    QSqlDatabase::removeDatabase("folded");

    Database::open(file);
    EXPECT_EQ(integrity(Database::connection()), "ok");
    EXPECT_EQ(Database::scalar("SELECT scheme FROM CaseFolding").toString(), caseFoldingScheme());
    Cursor hotels(Source::table("Hotel", "Name"));
    // Finds the row stored for i = 49 by a spelling that differs in both words, which works only
    // if the rebuilt index follows the folded order.
    ASSERT_TRUE(hotels.seek(QString::fromUtf8("ö150 INN")));
    EXPECT_EQ(hotels.value("hName").toString(), QString::fromUtf8("Ö150 Inn"));
}

} // namespace
} // namespace dalvoria::data

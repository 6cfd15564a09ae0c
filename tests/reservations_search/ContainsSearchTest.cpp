// The search by a text anywhere in a name or voucher number, read through the
// trigram index, on Tour.mdb and on a server: it finds exactly what a plain
// LIKE over every reservation finds, newest first, and the index follows
// every change.

#include "TestServer.h"
#include "data/CaseFolding.h"
#include "data/Database.h"
#include "reservations/search/SearchCondition.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace dalvoria::reservations::search {
namespace {

using data::Database;
using test::Engine;

class ContainsSearchTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        dir = std::make_unique<test::EngineDataDir>(GetParam());
        for (const auto& [name, number] :
             std::vector<std::pair<QString, QString>>{{"SMITH", "A-1770"},
                                                      {"Smithers", "77"},
                                                      {"100% Tours", "x_y"},
                                                      {"Star*Tours", "x\\y"},
                                                      {"Back\\Slash", "q?r"},
                                                      {"O'Brien", "it's"},
                                                      {"Say \"hi\" Tours", "\"7\""},
                                                      {"ÖLBERG, ÄRNI", "ÖL-1"},
                                                      {"ölberg", "öl-2"},
                                                      {"ΣΊΣΥΦΟΣ", "ΣΣ"},
                                                      {"σίσυφος", "σς"},
                                                      {"Müller-Lüdenscheidt", "M\u212A1"},
                                                      {"Kelvin k", "k1"},
                                                      {QString(), QString()}})
            add(name, number);
        for (int i = 0; i < 30; ++i)
            add(QString("Tour Guest %1").arg(i), QString("TG-%1").arg(i));
        // Far past the others, so that they are found through the index and
        // not among the latest numbers read first.
        Database::exec("INSERT INTO Res (rID, rDate, rTourDate, rAgency, rName, rNumber) VALUES "
                       "(100000, '2026-01-01', '2026-01-02', 1, 'Far Tour Guest', 'FAR-1')");
    }
    void add(const QString& name, const QString& number) {
        Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rName, rNumber) "
                       "VALUES ('2026-01-01', '2026-01-02', 1, ?, ?)",
                       {name.isNull() ? QVariant() : QVariant(name),
                        number.isNull() ? QVariant() : QVariant(number)});
    }
    // What the search finds, from the last match backwards as "Next" steps.
    QList<qint64> found(const char* index, const QString& text) {
        QList<qint64> out;
        std::optional<qint64> before;
        for (;;) {
            const auto cond = searchCondition(index, text, before);
            const qint64 id = cond ? Database::scalar("SELECT rID FROM Res WHERE " + cond->sql +
                                                          " ORDER BY rID DESC LIMIT 1",
                                                      cond->params)
                                         .toLongLong()
                                   : 0;
            if (id == 0)
                return out;
            out << id;
            before = id;
        }
    }
    // What a LIKE over every reservation finds, newest first: the search
    // before the index.
    QList<qint64> scanned(const QString& field, const QString& text) {
        QList<qint64> out;
        QSqlQuery q = Database::exec("SELECT rID FROM Res WHERE " + field +
                                         " LIKE ? ESCAPE '\\' ORDER BY rID DESC",
                                     {containsPattern(text)});
        while (Database::next(q))
            out << q.value(0).toLongLong();
        return out;
    }
    void expectAsScanned(const QStringList& texts) {
        for (const QString& t : texts) {
            EXPECT_EQ(found(paxNameIndex, t), scanned("rName", t)) << "name: " << t.toStdString();
            EXPECT_EQ(found(voucherNumberIndex, t), scanned("rNumber", t))
                << "number: " << t.toStdString();
        }
    }
    std::unique_ptr<test::EngineDataDir> dir;
};

const QStringList searches{
    // short (looked for without the index), long
    "", "s", "sm", "smi", "smith", "SMITHERS", "Müller-Lüdenscheidt", "ller-Lü",
    // other alphabets and letter case, the Kelvin sign folding to "k"
    "ölberg", "ÖLBERG", "rg, ä", "σίσυφος", "ΣΊΣΥΦΟΣ", "υφοσ", "ος", "\u212Aelvin", "öl-",
    // the database's pattern characters and quotes, typed
    "%", "0% ", "100%", "_", "x_y", "*T", "\\", "k\\S", "\\y", "'", "O'B", "'s", "\"hi\"", "\"",
    "y \"h", "\"7\"",
    // no hit, many hits
    "zzq", "smithy", "tour", "Guest 1", "tg-"};

TEST_P(ContainsSearchTest, findsWhatALikeOverEveryReservationFindsInTheSameOrder) {
    const QList<qint64> many = found(paxNameIndex, "guest");
    EXPECT_EQ(many.size(), 31);
    EXPECT_TRUE(std::is_sorted(many.rbegin(), many.rend()));
    EXPECT_TRUE(found(paxNameIndex, "zzq").isEmpty());
    expectAsScanned(searches);
}

TEST_P(ContainsSearchTest, anEditADeleteAndAnArchiveKeepTheIndexRight) {
    const qint64 smith = found(paxNameIndex, "smith").last();
    const qint64 jones = found(paxNameIndex, "Guest 7").first();
    const qint64 archived = found(paxNameIndex, "Guest 3").last();
    Database::exec("UPDATE Res SET rName = 'Jonas Öberg', rNumber = 'NEW-9' WHERE rID = ?",
                   {smith});
    Database::exec("DELETE FROM Res WHERE rID = ?", {jones});
    Database::moveToArchive("Res", "rID = ?", {archived});
    add("Smithson", "S-1");
    EXPECT_EQ(found(paxNameIndex, "jonas öb"), QList<qint64>{smith});
    EXPECT_EQ(found(voucherNumberIndex, "new-9"), QList<qint64>{smith});
    EXPECT_TRUE(found(paxNameIndex, "Guest 7").isEmpty());
    EXPECT_TRUE(found(paxNameIndex, "Guest 3").isEmpty());
    expectAsScanned(searches + QStringList{"smiths", "a-17", "jonas", "smithson"});
    if (GetParam() == Engine::File) {
        // The index itself, without LIKE's last word: what it holds is what
        // is in the table.
        for (const char* t : {"smi", "öbe", "tour", "guest 3", "a-1"}) {
            QList<qint64> held;
            QSqlQuery q = Database::exec(
                "SELECT rowid FROM ResSearch WHERE ResSearch MATCH ? ORDER BY rowid DESC",
                {"rName : \"" + data::foldedText(QString::fromUtf8(t)) + "\""});
            while (Database::next(q))
                held << q.value(0).toLongLong();
            EXPECT_EQ(held, scanned("rName", t)) << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ContainsSearchTest,
                         ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace
} // namespace dalvoria::reservations::search

/*
 * Checks the change history by making changes and reading back the entries they leave, once on a
 * file database and once on a server. Changes go through the record cursor or straight through the
 * history functions. Entries are read parsed, by record or by reservation, or as the raw text of
 * the History table where the stored form matters. The tests lean on an actor set before the first
 * write, since its number and name must turn up in the entries, and on a database that starts
 * without entries. Entries made in a transaction are looked for after it has ended.
 */
#include "data/History.h"

#include "TestServer.h"
#include "data/Backup.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/Server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Cursor;
using data::Database;
using data::Source;
using test::Engine;
using test::EngineDataDir;
namespace history = data::history;

namespace {

// The parameter is the engine, and dir is built from it before SetUp runs, so a test body can
// write at once.
class HistoryTest : public ::testing::TestWithParam<Engine> {
protected:
    // The 7 and "Lani" are what the tests expect in each entry they check for its employee. The
    // actor is set outside the fixture and outlives it, so TearDown puts another in its place.
    void SetUp() override { data::setActor({7, "Lani", {}}); }
    void TearDown() override { data::setActor({0, "tester", "dalvoria test"}); }
    // Adds one record through the cursor and returns the counter value read back after update, or
    // 0 for a table without a counter. The table must be known to the schema, as the pointer is
    // used unchecked. A QVariantMap hands the fields over in key order, not in the order written.
    qint64 add(const QString& table, const QVariantMap& values) {
        Cursor c(Source::table(table));
        c.addNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            c.setValue(it.key(), it.value());
        c.update();
        const data::TableDef* t = data::Schema::instance().table(table);
        return t->counter() ? c.integer(t->counter()->name) : 0;
    }
    // The table and key names go into the SQL as text, so pass fixed names. A failed ASSERT leaves
    // just this helper, and the calling test runs on.
    void edit(const QString& table, const QString& key, qint64 id, const QVariantMap& values) {
        Cursor c(Source::sql(QString("SELECT * FROM %1 WHERE %2 = %3").arg(table, key).arg(id)));
        ASSERT_FALSE(c.isEof());
        c.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            c.setValue(it.key(), it.value());
        c.update();
    }
    // Returns the stored text of the whole table, unparsed, so that a search sees exactly what was
    // written; it also serves as the message when a check fails.
    static QString allEntries() {
        QString out;
        QSqlQuery q = Database::exec("SELECT hWho, hFields FROM History");
        while (Database::next(q))
            out += q.value(0).toString() + " " + q.value(1).toString() + "\n";
        return out;
    }
    EngineDataDir dir{GetParam()};
};

// Each write of the record cursor and of the writes outside it leaves one
// entry naming the table, the record, the employee and the fields changed.
TEST_P(HistoryTest, everyWriteOfATrackedTableLeavesItsEntryWithOldAndNewValues) {
    const qint64 agency = add("Agency", {{"AName", "Island Tours"}});
    const qint64 agent = add("AgencyEmployee", {{"AeAgency", agency}, {"AeName", "Kai"}});
    const qint64 tour = add("Tour", {{"tName", "Circle Island"}, {"tPrice", 50}});
    const qint64 special = add("Special", {{"sTour", tour}, {"sName", "Child"}});
    const qint64 res = add("Res", {{"rDate", QDate(2027, 1, 2)},
                                   {"rTourDate", QDate(2027, 1, 9)},
                                   {"rAgency", agency},
                                   {"rName", "Guest"}});
    const qint64 line = add("Res2", {{"r2Link", res}, {"r2Pax", 2}, {"r2Price", 50}});
    // Two fields change in one update, which makes one entry with two field changes; the table
    // below looks for each separately.
    edit("Res2", "r2ID", line, {{"r2Pax", 3}, {"r2CommPaid", true}});
    edit("Res", "rID", res, {{"rName", "Guest Two"}});
    edit("Tour", "tID", tour, {{"tPrice", 55}});
    history::deleteRecord("Res2", line);
    history::updateRecord("Company", 1, {{"cName", "Harbor Office"}});

    struct Case {
        QString table;
        qint64 key;
        QString action;
        QString field, before, after;
    };
    // Values are expected in their stored form: a price of 50 appears as 500000, that is 50 times
    // 10000, a flag as 0 or 1 and a date in ISO order. An empty {} equals both a null and an empty
    // QString, so it stands for a side with no value.
    const std::vector<Case> cases = {
        {"Agency", agency, "add", "AName", {}, "Island Tours"},
        {"AgencyEmployee", agent, "add", "AeName", {}, "Kai"},
        {"Special", special, "add", "sName", {}, "Child"},
        {"Res", res, "add", "rTourDate", {}, "2027-01-09"},
        {"Res2", line, "add", "r2Price", {}, "500000"},
        {"Res2", line, "edit", "r2Pax", "2", "3"},
        {"Res2", line, "edit", "r2CommPaid", "0", "1"},
        {"Res", res, "edit", "rName", "Guest", "Guest Two"},
        {"Tour", tour, "edit", "tPrice", "500000", "550000"},
        {"Res2", line, "delete", "r2Pax", "3", {}},
        {"Company", 1, "edit", "cName", {}, "Harbor Office"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.table + " " + c.action + " " + c.field));
        // Without this flag a missing entry would pass, because the expectations below run just on
        // a match. They run on each match, so a second edit of the same field of the same record
        // would need its own handling.
        bool found = false;
        for (const history::Entry& e : history::ofRecord(c.table, c.key)) {
            if (e.table != c.table || e.action != c.action)
                continue;
            for (const history::FieldChange& f : e.fields)
                if (f.field == c.field) {
                    found = true;
                    EXPECT_EQ(f.before.toString(), c.before);
                    EXPECT_EQ(f.after.toString(), c.after);
                    EXPECT_EQ(e.employee, 7);
                    EXPECT_EQ(e.who, "Lani");
                    EXPECT_TRUE(e.when.isValid());
                }
        }
        EXPECT_TRUE(found) << qPrintable(allEntries());
    }
    // The reservation's history holds its lines', newest first; an edit that
    // changes nothing writes nothing.
    const auto ofRes = history::ofReservation(res);
    // Five entries: the reservation's add and edit, and its line's add, edit and delete. The size
    // is asserted first because front and back need a list that is not empty.
    ASSERT_EQ(ofRes.size(), 5u);
    EXPECT_EQ(ofRes.front().action, "delete");
    EXPECT_EQ(ofRes.back().action, "add");
    edit("Res", "rID", res, {{"rName", "Guest Two"}});
    EXPECT_EQ(history::ofReservation(res).size(), 5u);
}

TEST_P(HistoryTest, aPasswordOrItsHashIsNeverWrittenOnlyThatItChanged) {
    // All three hashes contain the word "secret", so a single search of the raw text covers each
    // of them.
    const qint64 e = add("Employee", {{"eName", "Pua"}, {"eWord", "hash-one-secret"}});
    edit("Employee", "eID", e, {{"eWord", "hash-two-secret"}, {"eLogin", "PUA"}});
    history::updateRecord("Employee", e, {{"eWord", "hash-three-secret"}});
    history::deleteRecord("Employee", e);
    EXPECT_FALSE(allEntries().contains("secret")) << qPrintable(allEntries());
    const auto entries = history::ofRecord("Employee", e);
    // One each for the add, the cursor's edit, updateRecord and deleteRecord.
    ASSERT_EQ(entries.size(), 4u);
    for (const history::Entry& en : entries) {
        // The field must still be listed, flagged secret and with both values null: the entry
        // tells that it changed, not from what or to what.
        const auto word = std::find_if(en.fields.begin(), en.fields.end(),
                                       [](const auto& f) { return f.field == "eWord"; });
        ASSERT_NE(word, en.fields.end()) << qPrintable(en.action);
        EXPECT_TRUE(word->secret);
        EXPECT_TRUE(word->before.isNull() && word->after.isNull());
    }
}

TEST_P(HistoryTest, theHistoryCannotBeEditedOrDeletedFromTheProgram) {
    add("Agency", {{"AName", "A"}});
    Cursor c(Source::table("History"));
    ASSERT_FALSE(c.isEof());
    c.edit();
    c.setValue("hWho", "someone else");
    // Setting the value is accepted and the refusal comes at update. A try block is used instead
    // of EXPECT_THROW because the error number is checked too.
    try {
        c.update();
        ADD_FAILURE() << "an entry was edited";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.number(), data::err::ReadOnly);
    }
    // Drops the edit left pending by the refused update, so that the removal is tried by itself.
    c.cancelUpdate();
    EXPECT_THROW(c.remove(), data::DbError);
    EXPECT_EQ(Database::rowCount("History"), 1);
}

// Another clerk's program reads the same entries: on the server from its own
// connection, on a file from another connection to it.
TEST_P(HistoryTest, anEditByOneClerkShowsInTheHistoryAnotherReads) {
    const qint64 agency = add("Agency", {{"AName", "Island Tours"}});
    edit("Agency", "AID", agency, {{"aPhone", "555-0100"}});
    QSqlDatabase other = GetParam() == Engine::Server
                             ? QSqlDatabase::addDatabase("QPSQL", "other-clerk")
                             : QSqlDatabase::addDatabase("QSQLITE", "other-clerk");
    if (GetParam() == Engine::Server) {
        data::openServerConnection(other, data::ServerAddress::parse(dir.serverUrl()));
    } else {
        other.setDatabaseName(Database::path());
        ASSERT_TRUE(other.open());
    }
    {
        QSqlQuery q(other);
        // Newest first, so the first row is the edit and not the add before it.
        ASSERT_TRUE(q.exec(QString("SELECT hWho, hAction, hFields FROM History WHERE hTable = "
                                   "'Agency' AND hKey = %1 ORDER BY hID DESC")
                               .arg(agency)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "Lani");
        EXPECT_EQ(q.value(1).toString(), "edit");
        EXPECT_TRUE(q.value(2).toString().contains("555-0100"));
    }
    other.close();
    // Qt wants no query or handle left on a connection when it is removed. The block above ends
    // the query's life, and this assignment lets go of the last handle.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other-clerk");
}

TEST_P(HistoryTest, aBackupRestoredHoldsTheHistory) {
    if (GetParam() == Engine::Server)
        GTEST_SKIP() << "backup and restore copy the files; a server is carried by transfer";
    const qint64 agency = add("Agency", {{"AName", "Island Tours"}});
    QTemporaryDir dest, fresh;
    data::backupDatabases(dir.path(), dest.filePath("b"));
    // The source is closed and the restored copy opened in its place, so the entries read below
    // come from the restored file.
    Database::close();
    data::restoreDatabases(dest.filePath("b"), fresh.path(), false);
    Database::open(QDir(fresh.path()).filePath(data::mainFileName));
    const auto entries = history::ofRecord("Agency", agency);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().who, "Lani");
}

// The fields of an entry are stored as the JSON they always were (compact,
// keys sorted, the same escapes), whatever the characters of the values.
TEST_P(HistoryTest, anEntrysFieldsAreStoredAsTheJsonTheyAlwaysWere) {
    // Half of a surrogate pair, which is not valid text on its own. The cases use it and a lone
    // second half beside the complete pair of an emoji.
    const QString lone = QString(QChar(0xd83d));
    const std::vector<std::pair<QVariant, QVariant>> cases = {
        {QVariant(), "plain"},
        {"quote \" and backslash \\", "slash / and tab\t"},
        {"\b\f\n\r", QString("\x01\x1f\x7f")},
        {QString::fromUtf8("é ü ñ 漢字"), QString::fromUtf8("emoji 😀 pair")},
        {lone + "x", "x" + QString(QChar(0xdc00))},
        {"", QVariant()},
        {1.0 / 3, qint64(-5)},
    };
    const data::TableDef& agency = *data::Schema::instance().table("Agency");
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(qPrintable(before.toString() + " -> " + after.toString()));
        // The highest number so far, or 0 while the table is empty, lets the query below pick out
        // just the entry this round writes.
        const qint64 last =
            Database::scalar("SELECT coalesce(max(hID), 0) FROM History").toLongLong();
        Database::transaction([&] {
            history::recordUpdate(Database::program(), agency, 1, {{"aNotes", before}},
                                  {{"aNotes", after}}, {});
        });
        // Builds the expected value: null stays JSON null and everything else becomes a string. A
        // double gets 17 significant digits, so 1.0 / 3 is "0.33333333333333331", while the
        // integer gives "-5". The empty string must stay distinct from null.
        const auto text = [](const QVariant& v) {
            return v.isNull() ? QJsonValue(QJsonValue::Null)
                   : v.typeId() == QMetaType::Double
                       ? QJsonValue(QString::number(v.toDouble(), 'g', 17))
                       : QJsonValue(v.toString());
        };
        // QJsonObject sorts its keys, so the first case reads
        // [{"f":"aNotes","n":"plain","o":null}].
        const QJsonObject o{{"f", "aNotes"}, {"o", text(before)}, {"n", text(after)}};
        EXPECT_EQ(Database::scalar("SELECT hFields FROM History WHERE hID > ?", {last}).toString(),
                  QString::fromUtf8(QJsonDocument(QJsonArray{o}).toJson(QJsonDocument::Compact)));
    }
    const data::TableDef& employee = *data::Schema::instance().table("Employee");
    Database::transaction([&] {
        history::recordInsert(Database::program(), employee, 9,
                              {{"eName", "Pua"}, {"eWord", "hash"}});
    });
    // An insert has no "o" key at all, and a secret field carries "changed" in place of its value.
    const QJsonArray fields{QJsonObject{{"f", "eName"}, {"n", "Pua"}},
                            QJsonObject{{"f", "eWord"}, {"changed", true}}};
    EXPECT_EQ(Database::scalar("SELECT hFields FROM History WHERE hTable = 'Employee'").toString(),
              QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)));
}

// The entries of a transaction are written just before it commits: a
// savepoint rolled back takes its entries with it, the rest are written, in
// the order of their changes, however many there are.
TEST_P(HistoryTest, aTransactionsEntriesGoWithItsChangesAndARolledBackPartTakesItsOwn) {
    const qint64 agency = add("Agency", {{"AName", "Island Tours"}});
    // Taken after the add, so that its entry is not counted among those of the transaction.
    const qint64 last = Database::scalar("SELECT max(hID) FROM History").toLongLong();
    Database::transaction([&] {
        for (int i = 0; i < 40; ++i)
            history::updateRecord("Agency", agency, {{"aPhone", QString("555-%1").arg(i)}});
        // The inner exception is caught inside the outer transaction, so just the inner part is
        // undone and the outer one goes on to commit.
        try {
            Database::transaction([&] {
                history::updateRecord("Agency", agency, {{"AName", "Rolled Back"}});
                throw std::runtime_error("given up");
            });
        } catch (const std::runtime_error&) {
        }
        history::updateRecord("Agency", agency, {{"aFax", "555-9999"}});
    });
    QStringList got;
    QSqlQuery q = Database::exec("SELECT hFields FROM History WHERE hID > ? ORDER BY hID", {last});
    while (Database::next(q))
        got << q.value(0).toString();
    // The 40 phone changes plus the fax change. It is asserted because the loop and got[40] index
    // into the list.
    ASSERT_EQ(got.size(), 41) << qPrintable(got.join("\n"));
    // The closing quote is part of the text searched for, so "555-1" does not match the entry for
    // "555-10".
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(got[i].contains(QString("\"n\":\"555-%1\"").arg(i))) << qPrintable(got[i]);
    EXPECT_TRUE(got[40].contains("555-9999"));
    EXPECT_FALSE(got.join("").contains("Rolled Back"));
    EXPECT_EQ(Database::scalar("SELECT AName FROM Agency WHERE AID = ?", {agency}).toString(),
              "Island Tours");
    // A change that fails to commit leaves no entry behind for the next one.
    EXPECT_THROW(Database::transaction([&] {
                     history::updateRecord("Agency", agency, {{"AName", "Never"}});
                     throw std::runtime_error("failed");
                 }),
                 std::runtime_error);
    // This later change would carry out any entry still waiting from the failed transaction, so
    // the search for "Never" comes after it.
    history::updateRecord("Agency", agency, {{"aFax", "555-0000"}});
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM History WHERE hFields LIKE '%Never%'").toInt(),
              0);
}

// An entry that cannot be written takes its change with it, and the
// connection goes on as before.
TEST_P(HistoryTest, aChangeWhoseEntryCannotBeWrittenIsNotStored) {
    if (GetParam() == Engine::Server)
        GTEST_SKIP() << "the refusing trigger is the file's; the path is the same on both";
    const qint64 agency = add("Agency", {{"AName", "Island Tours"}});
    // Created after the agency is added, since that add writes an entry of its own and would be
    // refused.
    Database::exec("CREATE TRIGGER refuse_entries BEFORE INSERT ON History BEGIN SELECT "
                   "RAISE(ABORT, 'no entries today'); END");
    EXPECT_THROW(Database::transaction([&] {
                     history::updateRecord("Agency", agency, {{"AName", "Renamed"}});
                 }),
                 data::DbError);
    // The same change without a surrounding transaction must fail too, and must not leave one open
    // behind it.
    EXPECT_THROW(history::updateRecord("Agency", agency, {{"AName", "Renamed"}}), data::DbError);
    EXPECT_FALSE(Database::program().inTransaction());
    Database::exec("DROP TRIGGER refuse_entries");
    EXPECT_EQ(Database::scalar("SELECT AName FROM Agency WHERE AID = ?", {agency}).toString(),
              "Island Tours");
    history::updateRecord("Agency", agency, {{"AName", "Renamed"}});
    // The add and the last rename; neither refused attempt left an entry.
    EXPECT_EQ(history::ofRecord("Agency", agency).size(), 2u);
}

// Runs each test above once per engine, with the engine's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, HistoryTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace

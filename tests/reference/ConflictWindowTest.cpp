// The Hotels editor saving a record that someone else changed or deleted
// while the window was open: the user is asked, never ignored.

#include "ReferenceFixture.h"
#include "TestServer.h"
#include "data/Database.h"
#include "reference/LookupList.h"
#include "ui/AppState.h"
#include "ui/ConflictPrompt.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace dalvoria::test {
namespace {

// Another program on the same file, or another clerk on the server.
void otherUser(const QString& sql, const QVariantList& params) {
    ASSERT_TRUE(execAsOtherUser(sql, params));
}

// The walk through the window on Tour.mdb and on a server database alike.
class HotelConflictTest : public ReferenceTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        if (GetParam() == Engine::Server)
            server = std::make_unique<EngineDataDir>(Engine::Server);
        ui::installConflictPrompt();
    }
    void TearDown() override {
        data::Cursor::setConflictResolver(nullptr);
        ReferenceTest::TearDown();
        server.reset();
    }
    std::unique_ptr<EngineDataDir> server;
    // Opens the Hotels editor on hotel id and types a contact.
    ui::Window* editWithContact(qint64 id, const QString& contact) {
        ui::appState().EditMode = "Edit";
        ui::appState().HotelName = stored("Hotel", "hID", id, "hName").toString();
        ui::Window* e = openFromMain("fHotelSingle");
        typeInto(box(e, "tContact"), contact);
        return e;
    }
};

TEST_P(HotelConflictTest, savingAHotelSomeoneElseDeletedAsksAndCanStoreItAsNew) {
    const qint64 id = givenHotel("Grand Hotel", "111");
    ui::Window* e = editWithContact(id, "Ann");
    otherUser("DELETE FROM Hotel WHERE hID = ?", {id});

    msgs->queue(ui::Answer::button(2)); // back to the form
    click(button(e, "bOk"));
    expectAskedChoice(*msgs,
                      QString("Hotel %1 \"Grand Hotel\" was deleted by someone else").arg(id),
                      ui::deletedChoices);
    EXPECT_EQ(shownWindow("fHotelSingle"), e) << "the window stays with the typed change";
    EXPECT_EQ(box(e, "tContact")->text(), "Ann");
    EXPECT_EQ(countOf("Hotel"), 0);

    msgs->queue(ui::Answer::button(0)); // store mine as a new record
    click(button(e, "bOk"));
    EXPECT_EQ(shownWindow("fHotelSingle"), nullptr);
    EXPECT_EQ(countOf("Hotel", "hName = ? AND hContact = ? AND hPhone = ?",
                      {"Grand Hotel", "Ann", "111"}),
              1);
    EXPECT_EQ(msgs->unanswered(), 0);
}

TEST_P(HotelConflictTest, savingAHotelSomeoneElseChangedKeepsTheirOtherChangesWhenMineAreKept) {
    const qint64 id = givenHotel("Grand Hotel", "111");
    ui::Window* e = editWithContact(id, "Ann");
    otherUser("UPDATE Hotel SET hPhone = '999' WHERE hID = ?", {id});
    msgs->queue(ui::Answer::button(0)); // keep my changes
    click(button(e, "bOk"));
    expectAskedChoice(*msgs,
                      QString("Hotel %1 \"Grand Hotel\" was changed by someone else").arg(id),
                      ui::changedChoices);
    EXPECT_EQ(shownWindow("fHotelSingle"), nullptr);
    EXPECT_EQ(stored("Hotel", "hID", id, "hContact").toString(), "Ann");
    EXPECT_EQ(stored("Hotel", "hID", id, "hPhone").toString(), "999");
}

// The agency and tour editors alike: a record another clerk deleted while it
// was open is reported on Ok, and dropping the change leaves it deleted.
TEST_P(HotelConflictTest, anAgencyOrTourDeletedByAnotherClerkIsReportedAndNotRecreated) {
    struct Case {
        const char* list;
        const char* listName;
        const char* editor;
        const char* table;
        const char* key;
        const char* ok;
        qint64 (*given)(const QString&, const QVariantMap&);
    };
    const Case cases[] = {
        {"fAgencyList", "lAgency", "fAgencySingle", "Agency", "AID", "Command1", &givenAgency},
        {"fTourList", "lTour", "fTourSingle", "Tour", "tID", "bOk", &givenTour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const qint64 id = c.given("Harbor Days", {});
        ui::Window* list = openFromMain(c.list);
        selectListed(list, c.listName, "Harbor Days");
        click(button(list, "bEdit"));
        ui::Window* e = shownWindow(c.editor);
        ASSERT_NE(e, nullptr);
        typeInto(box(e, "tNotes"), "Call first");
        otherUser(QString("DELETE FROM %1 WHERE %2 = ?").arg(c.table, c.key), {id});

        msgs->queue(ui::Answer::button(1)); // drop my changes
        click(button(e, c.ok));
        expectAskedChoice(
            *msgs,
            QString("%1 %2 \"Harbor Days\" was deleted by someone else").arg(c.table).arg(id),
            ui::deletedChoices);
        EXPECT_EQ(countOf(c.table), 0) << "never silently stored again";
        EXPECT_EQ(msgs->unanswered(), 0);
        EXPECT_EQ(shownWindow(c.editor), nullptr) << "Ok closed the editor";
        list->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HotelConflictTest,
                         ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
} // namespace dalvoria::test

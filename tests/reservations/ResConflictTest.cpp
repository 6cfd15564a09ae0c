// The reservation window saving a reservation that another clerk changed or
// deleted while it was on screen, on Tour.mdb and on a server database: the
// clerk is asked, and a deleted reservation is never silently re-created.

#include "ResFixture.h"
#include "TestServer.h"
#include "reservations/fRes.h"
#include "ui/ConflictPrompt.h"

#include <QPushButton>

namespace dalvoria::reservations {
namespace {

using test::Engine;

class ResConflictTest : public ResFixture, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Server)
            server = std::make_unique<test::EngineDataDir>(Engine::Server);
        ResFixture::SetUp();
        ui::installConflictPrompt();
        agency = givenAgency("Acme Travel");
        id = givenReservation(agency, QDate(2024, 3, 4), "Johnson, Wei");
    }
    void TearDown() override {
        data::Cursor::setConflictResolver(nullptr);
        ResFixture::TearDown();
        server.reset();
    }
    // The window on the reservation, a note typed into it, then the other
    // clerk's statement, then "Ok ".
    fRes* typeNoteWhileOtherClerk(const QString& sql) {
        fRes* w = openRes();
        EXPECT_EQ(w->tID->text(), QString::number(id));
        type(w->tNotes, "Window seat");
        EXPECT_TRUE(test::execAsOtherUser(sql, {id}));
        return w;
    }
    std::unique_ptr<test::EngineDataDir> server;
    qint64 agency = 0;
    qint64 id = 0;
};

TEST_P(ResConflictTest, aReservationDeletedByAnotherClerkIsReportedAndNotRecreated) {
    fRes* w = typeNoteWhileOtherClerk("DELETE FROM Res WHERE rID = ?");
    msgs->queue(ui::Answer::button(2)); // back to the form
    click(w->bOk);
    test::expectAskedChoice(*msgs,
                            QString("Res %1 \"Johnson, Wei\" was deleted by someone else").arg(id),
                            ui::deletedChoices);
    EXPECT_EQ(w->tNotes->text(), "Window seat") << "the typed note stays in the form";
    EXPECT_EQ(countOf("Res"), 0);

    msgs->queue(ui::Answer::button(1)); // drop my changes
    click(w->bOk);
    EXPECT_EQ(countOf("Res"), 0) << "dropped, the reservation stays deleted";
    EXPECT_EQ(msgs->unanswered(), 0);
}

TEST_P(ResConflictTest, aDeletedReservationStoredAsNewGetsANewNumber) {
    fRes* w = typeNoteWhileOtherClerk("DELETE FROM Res WHERE rID = ?");
    msgs->queue(ui::Answer::button(0)); // store mine as a new record
    click(w->bOk);
    EXPECT_EQ(countOf("Res"), 1);
    EXPECT_FALSE(stored("Res", "rName", id).isValid()) << "never under the deleted number";
    EXPECT_EQ(test::countOf("Res", "rName = ? AND rNotes = ? AND rAgency = ?",
                            {"Johnson, Wei", "Window seat", agency}),
              1);
}

TEST_P(ResConflictTest, aReservationChangedByAnotherClerkKeepsTheirOtherFieldsWhenMineAreKept) {
    fRes* w = typeNoteWhileOtherClerk("UPDATE Res SET rPhone = '555-0100' WHERE rID = ?");
    msgs->queue(ui::Answer::button(0)); // keep my changes
    click(w->bOk);
    test::expectAskedChoice(*msgs,
                            QString("Res %1 \"Johnson, Wei\" was changed by someone else").arg(id),
                            ui::changedChoices);
    EXPECT_EQ(stored("Res", "rNotes", id).toString(), "Window seat");
    EXPECT_EQ(stored("Res", "rPhone", id).toString(), "555-0100");
    EXPECT_EQ(countOf("Res"), 1);
}

TEST_P(ResConflictTest, takingTheirsShowsTheOtherClerksVersionAndStoresNothingOfMine) {
    fRes* w = typeNoteWhileOtherClerk("UPDATE Res SET rNotes = 'Aisle' WHERE rID = ?");
    msgs->queue(ui::Answer::button(1)); // take theirs
    click(w->bOk);
    EXPECT_EQ(stored("Res", "rNotes", id).toString(), "Aisle");
    EXPECT_EQ(countOf("Res"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ResConflictTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return test::engineName(info.param); });

} // namespace
} // namespace dalvoria::reservations

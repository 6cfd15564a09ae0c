// Agencies and agents, driven through the agency list, the agency editor
// and the agent editor.

#include "ReferenceFixture.h"
#include "data/Database.h"
#include "reference/LookupList.h"
#include "reference/fAgencySingle.h"
#include "reference/fAgent.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/HistoryView.h"
#include "ui/LookupCombo.h"
#include "ui/ReservationEntry.h"
#include "ui/Twips.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace dalvoria::test {
namespace {

using reference::LookupList;

// The tests compare the whole wording, so a changed character in a message fails them.
const QString reservationMessage = "The Agency selected is currently referenced by the system (On "
                                   "a Reservation), and cannot be deleted until "
                                   "those records have been archived or modified";
const QString agentsMessage =
    "You need to delete any employees associated with this agency before deleting the Agency";
const QString agentOnReservation =
    "The Agent selected is currently referenced by the system (On a Reservation), and cannot be "
    "deleted until those "
    "records have been archived or all references to them have been removed";

class AgencyTest : public ParentEditorTest<reference::fAgencySingle, reference::fAgent> {
protected:
    // The names of the list window, its list, the agency editor and the agent editor, which the
    // base's helpers work with.
    AgencyTest() : ParentEditorTest("fAgencyList", "lAgency", "fAgencySingle", "fAgent") {}
    // Takes the first row whose name in column 1 matches exactly. If there is none, the test is
    // marked failed but goes on with the current row unchanged.
    void selectAgent(reference::fAgencySingle* e, const QString& name) {
        auto* model = e->DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString() == name)
                return e->DBGrid1->setCurrentIndex(model->index(r, 1));
        ADD_FAILURE() << "agent not listed: " << name;
    }
    // Gives the names in the order the grid shows them, so comparing the result checks the order
    // as well.
    QStringList agentsShown(reference::fAgencySingle* e) {
        QStringList names;
        auto* model = e->DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 1).data().toString();
        return names;
    }
};

// Zeta is stored before Alpha and must be listed first, which an alphabetical list would not do.
TEST_F(AgencyTest, listShowsAgenciesInTheTablesOrderAndAsksToSelectFirst) {
    givenAgency("Zeta Travel");
    givenAgency("Alpha Desk");
    ui::Window* w = openList();
    EXPECT_EQ(w->windowTitle(), "Tour Agencies");
    auto* l = child<LookupList>(w, "lAgency");
    // Stops the test here if the list is short, before an entry is read by its position.
    ASSERT_EQ(l->entryCount(), 2);
    EXPECT_EQ(l->textAt(0), "Zeta Travel");
    EXPECT_EQ(ui::Help::helpFile(), "Tour.hlp");
    expectEditAndDeleteAskForASelection(w, "Please select an Agency to Edit",
                                        "Please select an Agency before you try to delete it.");
}

// Both a reservation and an agent refer to the agency at first, so the order of the refusals shows
// which check comes first. Each refusal is paired with the statement that removes the row behind
// it.
TEST_F(AgencyTest, deletionChecksReservationsBeforeAgentsAndDeletesOnlyWhenNeitherRefers) {
    const qint64 agency = givenAgency("Busy Agency");
    const qint64 agent = givenAgent(agency, "Mia");
    const qint64 res = givenReservation({{"rAgency", agency}});
    ui::Window* w = openList();
    expectDeletedOnceUnreferenced(
        w, "Busy Agency", "Delete Agency",
        {{reservationMessage, "DELETE FROM Res WHERE rID = ?", res},
         {agentsMessage, "DELETE FROM AgencyEmployee WHERE AeID = ?", agent}},
        "Agency", "AID", agency);
    EXPECT_EQ(child<LookupList>(w, "lAgency")->entryCount(), 0);
}

TEST_F(AgencyTest, editHidesTheListWhileADoubleClickLeavesItShownButDisabled) {
    givenAgency("Harbour Tours");
    ui::Window* w = openList();
    // Opened through Edit, the editor takes the place of the list, which comes back on Cancel.
    auto* e = edit(w, "Harbour Tours");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(e->tName->text(), "Harbour Tours");
    click(e->bCancel);
    EXPECT_TRUE(w->isVisible());

    auto* l = child<LookupList>(w, "lAgency");
    // The mouse events need a point in the viewport, so the middle of the first entry is worked
    // out from its index.
    const QPoint first = l->visualRect(l->model()->index(0, 0)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, first);
    e = editor();
    EXPECT_TRUE(w->isVisible());
    // After a double click the list stays in view but takes no input until the editor closes.
    EXPECT_FALSE(w->isEnabled());
    click(e->bCancel);
    EXPECT_TRUE(w->isEnabled());
}

// The editor's save is in the agency's history, which F9 shows in the
// editor's words: the category by its name, the rate as money.
TEST_F(AgencyTest, f9ShowsTheAgencysHistoryInTheEditorsWords) {
    // Stored before the editor opens, so the typed category has an entry to match.
    const qint64 category = givenCategory("Hotel desk");
    givenAgency("Harbour Tours");
    ui::Window* w = openList();
    auto* e = edit(w, "Harbour Tours");
    e->tName->setFocus();
    // With the old name selected, the typed keys replace it instead of adding to it.
    e->tName->selectAll();
    QTest::keyClicks(e->tName, "Harbour Tours Ltd");
    e->cCategory->setFocus();
    e->cCategory->setEditText("Hotel desk");
    e->cCategory->commitTyped();
    e->tRate->clear();
    typeInto(e->tRate, "12");
    // Moving the focus away from the rate is what turns the typed 12 into money, as the next test
    // checks on the field itself.
    leave(e->tRate, e->tPct);
    click(e->Command1);
    // The save has to have closed the editor before the agency is opened again under its new name.
    ASSERT_EQ(shownWindow("fAgencySingle"), nullptr);
    e = edit(w, "Harbour Tours Ltd");
    QTest::keyClick(e, Qt::Key_F9);
    ui::HistoryView* h = nullptr;
    // The History window is a top-level widget of its own, so it is looked for among all of them,
    // and one that is not visible does not count.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<ui::HistoryView*>(t); v && v->isVisible())
            h = v;
    ASSERT_TRUE(h) << "F9 opens the History window";
    ASSERT_GE(h->table()->rowCount(), 1);
    // Row 0 is the newest save, and column 3 lists its changed fields with the old and new values.
    const QString newest = h->table()->item(0, 3)->text();
    EXPECT_TRUE(newest.contains("Name: Harbour Tours → Harbour Tours Ltd")) << qPrintable(newest);
    EXPECT_TRUE(newest.contains("Category: (empty) → Hotel desk")) << qPrintable(newest);
    // The old rate is left open; only the new one is pinned to its money form.
    EXPECT_TRUE(newest.contains("Rate: ") && newest.contains("→ $12.00")) << qPrintable(newest);
    EXPECT_GT(category, 0);
    h->close();
    click(e->bCancel);
}

// Follows each kind of field, from the typed text through the editor to the stored column.
TEST_F(AgencyTest, okStoresTheTypedAgencyWithCategoryCommissionAndSettings) {
    const qint64 category = givenCategory("Hotel desk");
    ui::Window* w = openList();
    auto* e = add(w);
    EXPECT_EQ(e->windowTitle(), "Agency Details");
    // A new agency shows its id before it is stored, and the row is later looked up by it.
    const qint64 id = e->tID->text().toLongLong();
    EXPECT_GT(id, 0);
    typeInto(e->tName, "Sunny Tours");
    typeInto(e->tPhone, "555-0100");
    e->cCategory->setFocus();
    // Typed in other letter case than the stored name, yet it must resolve to the same category
    // key.
    e->cCategory->setEditText("hotel DESK");
    e->cCategory->commitTyped();
    e->cCommission->setFocus();
    // Entry 1 of the combo is the one stored as Flat rate.
    e->cCommission->setCurrentIndex(1);
    typeInto(e->tRate, "12");
    leave(e->tRate, e->tPct);
    EXPECT_EQ(e->tRate->text(), "$12.00");
    typeInto(e->tPct, "7.5");
    // This box is stored as aBilltax.
    e->Check1->click();
    click(e->Command1);
    EXPECT_EQ(shownWindow("fAgencySingle"), nullptr);
    EXPECT_EQ(stored("Agency", "AID", id, "AName").toString(), "Sunny Tours");
    EXPECT_EQ(stored("Agency", "AID", id, "aPhone").toString(), "555-0100");
    EXPECT_EQ(stored("Agency", "AID", id, "aCategory").toLongLong(), category);
    EXPECT_EQ(stored("Agency", "AID", id, "aComm").toString(), "Flat rate");
    EXPECT_EQ(stored("Agency", "AID", id, "aRate").value<data::Money>(),
              data::Money::fromUnits(12));
    EXPECT_DOUBLE_EQ(stored("Agency", "AID", id, "aPct").toDouble(), 7.5);
    EXPECT_TRUE(stored("Agency", "AID", id, "aBilltax").toBool());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<LookupList>(w, "lAgency")->textAt(0), "Sunny Tours");
}

TEST_F(AgencyTest, leavingAnEmptyRateMakesItZeroAndANewAgencyWithNothingTypedIsNotStored) {
    const qint64 id = givenAgency("No Rate");
    ui::Window* w = openList();
    auto* e = add(w);
    // OK on an untouched new agency closes without a row, so only the agency given above is
    // counted.
    click(e->Command1);
    EXPECT_EQ(countOf("Agency"), 1);

    e = edit(w, "No Rate");
    leave(e->tRate, e->tPct);
    // An empty rate becomes a plain 0, not the $0.00 that the formatting of a typed amount might
    // suggest.
    EXPECT_EQ(e->tRate->text(), "0");
    click(e->Command1);
    EXPECT_EQ(stored("Agency", "AID", id, "aRate").value<data::Money>(), data::Money());
}

// The two ways out differ: Cancel drops what was typed, while the close box stores it.
TEST_F(AgencyTest, cancelDiscardsAndTheCloseBoxStoresTypedChanges) {
    const qint64 id = givenAgency("Original");
    ui::Window* w = openList();
    auto* e = edit(w, "Original");
    typeInto(e->tName, " changed");
    click(e->bCancel);
    EXPECT_EQ(stored("Agency", "AID", id, "AName").toString(), "Original");

    e = edit(w, "Original");
    typeInto(e->tNotes, "call first");
    e->close();
    EXPECT_EQ(stored("Agency", "AID", id, "aNotes").toString(), "call first");
    // Neither way may ask or tell the user anything.
    EXPECT_TRUE(msgs->texts().isEmpty());
}

TEST_F(AgencyTest, aValueTheDatabaseRefusesIsNeverDroppedWithoutAsking) {
    const qint64 id = givenAgency("Careful");
    auto* e = editListed("Careful");
    // The percentage column takes a number, so this text cannot be stored.
    typeInto(e->tPct, "ten");
    click(e->Command1);
    ASSERT_EQ(msgs->shown().size(), 1u);
    EXPECT_EQ(msgs->shown()[0].kind, ui::MessageKind::OkCancel);
    // The editor is still open with the typed text, so the user can correct it.
    EXPECT_EQ(shownWindow("fAgencySingle"), e);
    // With a number in its place the same OK goes through and closes the editor.
    e->tPct->setText("10");
    click(e->Command1);
    EXPECT_EQ(shownWindow("fAgencySingle"), nullptr);
    EXPECT_DOUBLE_EQ(stored("Agency", "AID", id, "aPct").toDouble(), 10.0);
}

// An agent needs the agency's id, so the agent is stored under the number the new agency already
// shows while the agency itself has no row yet.
TEST_F(AgencyTest, agentsAddedToANewUnsavedAgencyAreStoredWithItsCounter) {
    auto* e = addNamedAfterARefusedChild(
        "Please enter a name for this Tour Agency before attempting to add an Agent ", "Brand New");
    const qint64 id = e->tID->text().toLongLong();
    auto* a = addChild(e);
    EXPECT_EQ(a->windowTitle(), "Agent Details");
    // The agency editor is disabled while the agent editor is open and enabled again once that
    // closes.
    EXPECT_FALSE(e->isEnabled());
    EXPECT_TRUE(ui::appState().ChildReturned);
    typeInto(a->tName, "Omar");
    click(a->bOk);
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(agentsShown(e), QStringList{"Omar"});
    EXPECT_EQ(countOf("AgencyEmployee", "AeAgency = ? AND AeName = ?", {id, "Omar"}), 1);
    // The agent's row comes first; the agency's follows only with the OK below.
    EXPECT_EQ(countOf("Agency"), 0);
    click(e->Command1);
    EXPECT_EQ(stored("Agency", "AID", id, "AName").toString(), "Brand New");
}

TEST_F(AgencyTest, cancellingANewAgencyTakesTheAgentsAddedToItAlong) {
    auto* e = addNamedWithAChild("Short Lived", "Temp");
    // The agent is already stored at this point, so Cancel has a row to remove and not just typed
    // text to forget.
    EXPECT_EQ(countOf("AgencyEmployee"), 1);
    click(e->bCancel);
    EXPECT_EQ(countOf("Agency"), 0);
    EXPECT_EQ(countOf("AgencyEmployee"), 0);
}

TEST_F(AgencyTest, agentEditAndDeleteWorkOnTheGridsCurrentRow) {
    const qint64 agency = givenAgency("Two Agents");
    const qint64 busy = givenAgent(agency, "Busy Bea");
    const qint64 idle = givenAgent(agency, "Idle Ian");
    givenReservation({{"rAgency", agency}, {"rAgencyEmployee", busy}});
    data::Database::exec("DELETE FROM Res"); // the agency check is not under test here
    givenReservation({{"rAgencyEmployee", busy}});
    auto* e = editListed("Two Agents");
    EXPECT_EQ(agentsShown(e), (QStringList{"Busy Bea", "Idle Ian"}));
    // Column 0 is hidden, and the names the helpers look for are in column 1.
    EXPECT_TRUE(e->DBGrid1->isColumnHidden(0));

    // An invalid index clears the current row, so Edit has nothing to work on.
    e->DBGrid1->setCurrentIndex({});
    click(e->bEdit);
    EXPECT_EQ(msgs->lastText(), "Please select an AgencyEmployee to Edit");

    selectAgent(e, "Idle Ian");
    click(e->bEdit);
    auto* a = childEditor();
    EXPECT_EQ(a->tName->text(), "Idle Ian");
    typeInto(a->tNotes, "part time");
    click(a->bOk);
    EXPECT_EQ(stored("AgencyEmployee", "AeID", idle, "AeNotes").toString(), "part time");

    selectAgent(e, "Busy Bea");
    // The answer is queued before the click because the question is asked and answered while the
    // click is handled.
    msgs->queue(ui::Answer::yes());
    click(e->bDelete);
    EXPECT_EQ(msgs->shown().back().text, agentOnReservation);
    // The refusal came last, so the question is the message before it. Even after a Yes, an agent
    // on a reservation stays.
    const auto question = msgs->shown()[msgs->shown().size() - 2];
    EXPECT_EQ(question.kind, ui::MessageKind::YesNo);
    EXPECT_EQ(question.text, "Are you sure you want to delete Busy Bea");
    EXPECT_EQ(question.title, "Delete Confirmation");
    EXPECT_EQ(countOf("AgencyEmployee", "AeID = ?", {busy}), 1);

    selectAgent(e, "Idle Ian");
    msgs->queue(ui::Answer::no());
    click(e->bDelete);
    EXPECT_EQ(countOf("AgencyEmployee", "AeID = ?", {idle}), 1);
    // Ian is not selected again: after a No the current row is still his.
    msgs->queue(ui::Answer::yes());
    click(e->bDelete);
    EXPECT_EQ(countOf("AgencyEmployee", "AeID = ?", {idle}), 0);
    EXPECT_EQ(agentsShown(e), QStringList{"Busy Bea"});
    // The focus is back in the grid after a deletion.
    EXPECT_EQ(e->focusWidget(), e->DBGrid1);
}

// Exactly one message, and only information: no question is asked when there is no agent to
// delete, and the agency stays.
TEST_F(AgencyTest, agentDeleteWithNoAgentChosenDeletesNothing) {
    const qint64 agency = givenAgency("Empty");
    auto* e = editListed("Empty");
    click(e->bDelete);
    EXPECT_EQ(msgs->shown().size(), 1u);
    EXPECT_EQ(msgs->shown()[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(countOf("Agency", "AID = ?", {agency}), 1);
}

TEST_F(AgencyTest, agentEditorRefusesANamelessAgentAndKeepsItsLimits) {
    const qint64 agency = givenAgency("Limits");
    auto* e = editListed("Limits");
    auto* a = addChild(e);
    // The name is still empty, so OK is refused and the editor stays open.
    click(a->bOk);
    EXPECT_EQ(msgs->lastText(),
              "You cannot save an Agent without a name. Either add a name or use <Cancel> to go "
              "back to the Agency screen");
    EXPECT_EQ(shownWindow("fAgent"), a);

    // Forty characters are the longest name accepted; the one typed next is refused with a
    // message.
    typeInto(a->tName, QString(40, 'n'));
    EXPECT_EQ(a->tName->text().size(), 40);
    typeInto(a->tName, "x");
    EXPECT_EQ(a->tName->text().size(), 40);
    EXPECT_EQ(msgs->lastText(), "Please keep the 'Name' field lenght to 40 characters or less");
    // Of 51 typed characters the first 50 stay, so the limit cuts off the excess and not the whole
    // text.
    typeInto(a->tNotes, QString(51, 'm'));
    EXPECT_EQ(a->tNotes->text().size(), 50);
    EXPECT_EQ(msgs->lastText(), "Please keep the 'Notes' field lenght to 50 characters or less");
    pressEnter(a->tName);
    EXPECT_EQ(QApplication::focusWidget(), a->tNotes);
    pressEnter(a->tNotes);
    EXPECT_EQ(QApplication::focusWidget(), a->bOk);
    // Enter on OK works like a click and stores the agent with the forty-letter name.
    pressEnter(a->bOk);
    EXPECT_EQ(countOf("AgencyEmployee", "AeAgency = ? AND AeName = ?", {agency, QString(40, 'n')}),
              1);
}

TEST_F(AgencyTest, agentCloseBoxStoresTypedChangesButNotAnUntouchedNewAgent) {
    const qint64 agency = givenAgency("Closing");
    auto* e = editListed("Closing");
    // Nothing was typed, so closing stores no nameless agent and does not complain about the
    // missing name.
    addChild(e)->close();
    EXPECT_EQ(countOf("AgencyEmployee"), 0);
    auto* a = addChild(e);
    typeInto(a->tName, "Kept by closing");
    a->close();
    EXPECT_EQ(countOf("AgencyEmployee", "AeAgency = ? AND AeName = ?", {agency, "Kept by closing"}),
              1);
}

TEST_F(AgencyTest, editingAnAgentDeletedElsewhereSaysAgentNotFoundAndCloses) {
    const qint64 agency = givenAgency("Vanishing agent");
    const qint64 agent = givenAgent(agency, "Ghost");
    auto* e = editListed("Vanishing agent");
    selectAgent(e, "Ghost");
    // Deleted behind the editor's back after the row was selected, so the grid still offers an
    // agent that is gone.
    data::Database::exec("DELETE FROM AgencyEmployee WHERE AeID = ?", {agent});
    click(e->bEdit);
    EXPECT_EQ(msgs->lastText(), "Agent not found");
    // Waited for rather than checked at once, since the window may close only when later events
    // are handled.
    EXPECT_TRUE(waitUntil([] { return shownWindow("fAgent") == nullptr; }));
    EXPECT_TRUE(e->isEnabled());
}

// Stands in for the reservation window as the agent editor knows it; the
// real pair is tested in tests/app.
class ReservationStandIn : public ui::Window, public ui::ReservationEntry {
public:
    ReservationStandIn() {
        cAgency = new ui::LookupCombo(this);
        cAgency->setListSource(data::Source::table("Agency"), "AName", "AID");
        cAgent = new QComboBox(this);
        other = new QComboBox(this);
        cAgency->move(0, 0);
        cAgent->move(0, 40);
        other->move(0, 80);
        // The provider may be called after this window has gone. The QPointer then gives null
        // instead of a dangling pointer.
        ui::Provided<ui::ReservationEntry>::provide(
            [self = QPointer<ReservationStandIn>(this)]() -> ui::ReservationEntry* {
                return self.data();
            });
    }
    QVariant currentAgency() const override { return cAgency->key(); }
    QDate tourDate() const override { return {}; }
    void refreshAgents() override {
        // Enabled first, because Qt gives no focus to a disabled widget or to a child of one.
        setEnabled(true);
        cAgent->setFocus(Qt::OtherFocusReason);
    }
    ui::LookupCombo* cAgency;
    QComboBox* cAgent;
    QComboBox* other;
};

TEST_F(AgencyTest, agentQuickAddFromTheReservationWindowUsesItsChosenAgencyAndHandsTheFocusBack) {
    // Stored first, so an editor that simply took the first agency would file the agent under the
    // wrong one.
    givenAgency("Other Agency");
    const qint64 agency = givenAgency("Chosen Agency");
    auto* res = new ReservationStandIn;
    res->cAgency->showKey(agency);
    res->show();
    activate(res);
    // The focus starts elsewhere, so finding it in cAgent at the end proves that it was moved
    // there.
    res->other->setFocus();

    // The agent editor reads its mode and its caller from the shared state, so both are set before
    // it is opened.
    ui::appState().EditMode = "Add";
    ui::appState().CallerContext = "Res";
    auto* a = qobject_cast<reference::fAgent*>(ui::openRegistered(res, "fAgent"));
    ASSERT_NE(a, nullptr);
    activate(a);
    EXPECT_EQ(a->windowTitle(), "Add an Agent");
    EXPECT_TRUE(ui::appState().HotelAdded);
    EXPECT_TRUE(ui::appState().ChildReturned);
    EXPECT_FALSE(res->isEnabled());
    typeInto(a->tName, "Quick Agent");
    click(a->bOk);
    EXPECT_EQ(countOf("AgencyEmployee", "AeAgency = ? AND AeName = ?", {agency, "Quick Agent"}), 1);
    EXPECT_TRUE(res->isEnabled());
    // The caller is cleared again, so a later opening is not taken for one from the reservation
    // window.
    EXPECT_TRUE(ui::appState().CallerContext.isEmpty());
    EXPECT_EQ(res->focusWidget(), res->cAgent);
}

TEST_F(AgencyTest, editorsArePlacedAndNameTheirHelpTopic) {
    givenAgency("Placed");
    ui::Window* w = openList();
    const QPoint origin = w->screen()->geometry().topLeft();
    // Takes top before left, the reverse of QPoint's x and y, and counts from the corner of the
    // list's screen. The list is thus expected 1500 twips down and 90 across.
    auto at = [&](QWidget* x, int top, int left) {
        return origin + QPoint(ui::twipsToPixels(left, x), ui::twipsToPixels(top, x));
    };
    EXPECT_EQ(w->pos(), at(w, 1500, 90));
    auto* e = edit(w, "Placed");
    EXPECT_EQ(e->pos(), at(e, 600, 225));
    EXPECT_EQ(e->f1Topic(), 3);
    // The Help button must lead to the same topic that F1 names for this editor.
    click(e->bHelp);
    EXPECT_EQ(ui::Help::lastTopic(), 3);
    // The help may have taken the activation, so the editor gets it back before the agent is
    // added.
    activate(e);
    auto* a = addChild(e);
    EXPECT_EQ(a->pos(), at(a, 2650, 1620));
}

// Enter follows two separate chains, one ending on the agents' Add button and the other on OK.
TEST_F(AgencyTest, enterWalksTheAgencyFieldsToTheAgentsAddAndTheCommissionFieldsToOk) {
    ui::Window* w = openList();
    auto* e = add(w);
    expectEnterWalks({e->tName, e->tShortname, e->tAddress, e->tAddress2, e->tPhone, e->tPhone2,
                      e->tFax, e->tContact, e->cCategory, e->tNotes, e->bAdd});
    expectEnterWalks({e->cCommission, e->tRate, e->tPct, e->Command1});
    // Enter only brings the focus to Add; it must not press the button on arrival.
    EXPECT_EQ(shownWindow("fAgent"), nullptr);
}

TEST_F(AgencyTest, theAgentsGridShowsLongNamesWholeOnOneLine) {
    const qint64 agency = givenAgency("Sunrise Travel");
    givenAgent(agency, "Patricia Robinson-Hernandez");
    auto* e = edit(openList(), "Sunrise Travel");
    // Lets pending layout and resize events run, so the column widths read below are the final
    // ones.
    QApplication::processEvents();
    QTableView* g = e->DBGrid1;
    const int needed = g->fontMetrics().horizontalAdvance("Patricia Robinson-Hernandez");
    EXPECT_GE(g->columnWidth(1), needed) << "the name is not wrapped or cut";
    // The right edge of the notes column may not pass the viewport, or the grid would need to
    // scroll sideways.
    EXPECT_LE(g->columnViewportPosition(2) + g->columnWidth(2), g->viewport()->width())
        << "the notes take what is left, no more";
}

} // namespace
} // namespace dalvoria::test

// The six simple reference kinds, driven through their list and edit
// windows: one table of kinds, the same checks for each.

#include "LengthLimit.h"
#include "ReferenceFixture.h"
#include "TestServer.h"
#include "data/ChangeWatch.h"
#include "data/Database.h"
#include "reference/ListWindow.h"
#include "reference/LookupList.h"
#include "reference/SimpleEdit.h"
#include "reference/SimpleKinds.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/Twips.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

namespace dalvoria::test {
namespace {

using reference::LookupList;

// One row of the table that drives the SimpleKindTest checks: a list window, its edit window, the
// table behind them and the exact wording expected. The rows are filled by position, so a field
// added or moved here has to move in kindCases() as well.
struct KindCase {
    QString list;
    QString edit;
    // Concatenated into SQL as it stands. It also names the test instance, and the value "Groups"
    // selects the stored order in the list order test.
    QString table;
    QString idField;
    QString nameField;
    // The two selection prompts are expected when Edit and Delete are clicked on an empty list.
    QString selectToEdit;
    QString selectToDelete;
    QString deleteTitle;
    // Compared as a whole with the last message shown, so spacing and spelling must match the
    // window's text exactly.
    QString referenceMessage;
    // Makes a record refer to id; returns what undoes it.
    std::function<std::function<void()>(qint64 id)> refer;
    // The tests rely on the positions: index 1 is a box other than the name that accepts a digit,
    // and the last entry is the button on which Enter saves.
    std::vector<QString> enterOrder; // boxes, then bOk
};

// Only builds the deletion; nothing is removed until the returned function is called, which is why
// some tests write a second pair of parentheses. The arguments are captured by value, so the
// function can outlive them. Table and field names are joined into the text because SQL can bind
// values but not identifiers.
std::function<void()> removeRecord(const QString& table, const QString& keyField, qint64 key) {
    return [=] {
        data::Database::exec("DELETE FROM " + table + " WHERE " + keyField + " = ?", {key});
    };
}

// Two stages: this call fixes the field, and the returned function creates the reservation once
// the id is known. With "rPickup" and id 7 it stores a reservation whose rPickup is 7 and hands
// back the deletion of that same reservation.
std::function<std::function<void()>(qint64)> referredByReservation(const QString& field) {
    return [field](qint64 id) {
        return removeRecord("Res", "rID", givenReservation({{field, id}}));
    };
}

// The table is a local static, built on the first call, when the Kinds suite below is
// instantiated, and then shared by later calls.
const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases{
        {"fCategoryList",
         "fCategoryEdit",
         "Category",
         "CID",
         "CName",
         "Please select an Category to Edit",
         "Please select a Category before you try to delete ",
         "Delete Category",
         "The Category selected is currently referenced by the system (By an Agency), and cannot "
         "be deleted until "
         "those records have been modified. You can check for references to this category on the "
         "Agency Entry "
         "screen on the main menu.",
         [](qint64 id) {
             // The undo here moves the agency to another category instead of deleting it, which
             // covers the advice in the message to modify the referring records. The second
             // category adds a row to the table, so a test using refer should check the record by
             // id and not by the table's count.
             const qint64 agency = givenAgency("Desk", {{"aCategory", id}});
             const qint64 other = givenCategory("Another category");
             // Both ids are captured by value because the locals are gone by the time the undo
             // runs.
             return std::function<void()>([agency, other] {
                 data::Database::exec("UPDATE Agency SET aCategory = ? WHERE AID = ?",
                                      {other, agency});
             });
         },
         {"tName", "tShortName", "tDescrip", "bOk"}},
        {"fHotelList",
         "fHotelSingle",
         "Hotel",
         "hID",
         "hName",
         "Please select a Hotel to Edit",
         "Please select a Hotel before you try to delete ",
         "Delete Hotel",
         "The Hotel selected is currently referenced by the system (On a Reservation), and cannot "
         "be deleted until "
         "those records have been archived or modified",
         // A cancelled reservation still counts.
         [](qint64 id) {
             // The undo deletes the reservation row itself, since its rDeleted mark does not
             // release the hotel.
             return removeRecord("Res", "rID",
                                 givenReservation({{"rHotel", id}, {"rDeleted", true}}));
         },
         {"tName", "tShortname", "tAddress1", "tAddress2", "tPhone", "tContact", "bOk"}},
        {"fGroupList",
         "fGroupEdit",
         "Groups",
         "gID",
         "gName",
         "Please select an Group to Edit",
         "Please select a Group before you try to delete ",
         "Delete Group",
         "The Group selected is currently referenced by the system (By a Reservation), and cannot "
         "be deleted until "
         "those records have been modified. You can check for references to this group on the "
         "Reservation Details "
         "Entry screen.",
         [](qint64 id) {
             // A group is referred to from a reservation's line, not from the reservation. The
             // undo removes that line from Res2 and leaves its reservation in place.
             return removeRecord("Res2", "r2ID", givenLine(givenReservation(), {{"r2Group", id}}));
         },
         {"tName", "tMaxPax", "tDescrip", "bOk"}},
        {"fPaymentList",
         "fPaymentEdit",
         "Payment",
         "pID",
         "pName",
         "Please select an Payment Type to Edit",
         "Please select a Payment before you try to delete ",
         "Delete Payment",
         "The Payment Type elected is currently referenced by the system (By a Reservation), and "
         "cannot be deleted "
         "until those records have been modified. You can check for references to this payment "
         "type on the "
         "Reservation Entry screen.",
         referredByReservation("rPayment"),
         {"tName", "tDescrip", "bOk"}},
        {"fPickupList",
         "fPickupEdit",
         "Pickup",
         "pID",
         "pName",
         "Please select a Pickup to Edit",
         "Please select a Pickup before you try to delete ",
         "Delete Pickup",
         "The Pickup selected is currently referenced by the system (By a Reservation), and cannot "
         "be deleted until "
         "those records have been modified. You can check for references to this pickup on the "
         "Reservation Entry "
         "screen.",
         referredByReservation("rPickup"),
         {"tName", "tDescrip", "bOk"}},
        {"fSourceList",
         "fSourceEdit",
         "Source",
         "sID",
         "sName",
         "Please select a Source to Edit",
         "Please select a Source before you try to delete ",
         "Delete Source",
         "The Source selected is currently referenced by the system (By a Reservation), and cannot "
         "be deleted until "
         "those records have been modified. You can check for references to this source on the "
         "Reservation Entry "
         "screen.",
         referredByReservation("rSource"),
         {"tName", "tDescrip", "bOk"}},
    };
    return cases;
}

// Runs each test below once per row of kindCases(). The helpers take window, table and field names
// from the current row, so a test body stays free of kind-specific names unless a kind really
// behaves differently.
class SimpleKindTest : public ReferenceTest, public ::testing::WithParamInterface<KindCase> {
protected:
    const KindCase& k() const { return GetParam(); }
    // Sets the name field alone and returns the new record's id, which nameOf and refer take.
    qint64 given(const QString& name) { return givenRecord(k().table, {{k().nameField, name}}); }
    // The tests read an empty result as proof that the record is gone, so records made for that
    // purpose need a name that is not empty.
    QString nameOf(qint64 id) {
        return stored(k().table, k().idField, id, k().nameField).toString();
    }

    ui::Window* openList() { return openFromMain(k().list); }
    // The list's object name comes from the program's own kind definition, not from KindCase. The
    // lookup is dereferenced directly, so the row's list window must be one that simpleKindOf
    // knows.
    LookupList* listOf(ui::Window* w) {
        return child<LookupList>(w, reference::simpleKindOf(k().list)->list.listName);
    }
    // Reads the rows from top to bottom, so comparing the result checks the order as well as the
    // contents.
    QStringList shownNames(ui::Window* w) {
        QStringList names;
        LookupList* l = listOf(w);
        for (int i = 0; i < l->entryCount(); ++i)
            names << l->textAt(i);
        return names;
    }
    void select(ui::Window* w, const QString& name) {
        selectListed(w, reference::simpleKindOf(k().list)->list.listName, name);
    }
    // Opens the edit window from the list with Add (or Edit on the selected entry).
    ui::Window* openEditor(ui::Window* list, const QString& how) {
        // The button name is put together from how: "Add" gives bAdd and "Edit" gives bEdit.
        click(button(list, "b" + how));
        return shown<ui::Window>(k().edit);
    }
};

TEST_P(SimpleKindTest, listShowsGroupsInStoredOrderAndTheOthersByName) {
    // Stored in an order that differs from the alphabetical one, so the two expected results
    // cannot be confused.
    for (const char* n : {"beta", "Alpha", "gamma"})
        given(n);
    ui::Window* w = openList();
    const QStringList expected = k().table == "Groups" ? QStringList{"beta", "Alpha", "gamma"}
                                                       : QStringList{"Alpha", "beta", "gamma"};
    EXPECT_EQ(shownNames(w), expected);
}

TEST_P(SimpleKindTest, emptyListAsksToSelectFirstForEditAndDeleteButAddsARecord) {
    ui::Window* w = openList();
    EXPECT_EQ(listOf(w)->entryCount(), 0);
    // With no entries nothing can be selected, so both buttons must answer with their prompt.
    expectEditAndDeleteAskForASelection(w, k().selectToEdit, k().selectToDelete);
    EXPECT_EQ(shownWindow(k().edit), nullptr);

    ui::Window* e = openEditor(w, "Add");
    // The list hides while the edit window is open and has to come back, already showing the new
    // entry, once Ok closes it.
    EXPECT_FALSE(w->isVisible());
    typeInto(box(e, "tName"), "New one");
    click(button(e, "bOk"));
    EXPECT_EQ(shownWindow(k().edit), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shownNames(w), QStringList{"New one"});
    EXPECT_EQ(countOf(k().table), 1);
}

TEST_P(SimpleKindTest, editShowsTheSelectedRecordAndOkStoresTheChange) {
    // A second record makes sure that Edit opens the selected entry and not simply the first one.
    given("First");
    const qint64 id = given("Second");
    ui::Window* w = openList();
    select(w, "Second");
    ui::Window* e = openEditor(w, "Edit");
    QLineEdit* name = box(e, "tName");
    EXPECT_EQ(name->text(), "Second");
    // Puts the cursor at the end with nothing selected, so the typed text is appended: "Second"
    // becomes "Second Street".
    name->end(false);
    typeInto(name, " Street");
    click(button(e, "bOk"));
    EXPECT_EQ(nameOf(id), "Second Street");
    EXPECT_TRUE(shownNames(w).contains("Second Street"));
}

TEST_P(SimpleKindTest, deleteAsksFirstAndDeletesOnlyOnOk) {
    // The spaces are kept in the record and in the list entry, and are trimmed only in the
    // question, which must read "delete Padded?".
    const qint64 id = given("  Padded  ");
    ui::Window* w = openList();
    select(w, "  Padded  ");
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    msgs->queue(ui::Answer::cancel());
    click(button(w, "bDelete"));
    EXPECT_EQ(countOf(k().table), 1);
    // Stops the test here if no message was shown, since the next lines index the first one.
    // Exactly one also means that Cancel brings up nothing further.
    ASSERT_EQ(msgs->shown().size(), 1u);
    EXPECT_EQ(msgs->shown()[0].kind, ui::MessageKind::OkCancel);
    EXPECT_EQ(msgs->shown()[0].text, "Are you sure you want to delete Padded?");
    EXPECT_EQ(msgs->shown()[0].title, k().deleteTitle);

    msgs->queue(ui::Answer::ok());
    // Nothing is selected again, so this also needs the selection to survive the cancelled
    // attempt.
    click(button(w, "bDelete"));
    EXPECT_TRUE(nameOf(id).isEmpty());
    EXPECT_EQ(listOf(w)->entryCount(), 0);
}

TEST_P(SimpleKindTest, deleteIsRefusedWhileARecordRefersToItAndAllowedAfter) {
    const qint64 id = given("Used");
    // The reference must exist before Delete is clicked; the returned function is kept to remove
    // it later.
    const auto undo = k().refer(id);
    ui::Window* w = openList();
    select(w, "Used");
    // Ok answers the "Are you sure" question. The refusal comes after it, which is why lastText()
    // finds the refusal and not the question.
    msgs->queue(ui::Answer::ok());
    click(button(w, "bDelete"));
    EXPECT_EQ(msgs->lastText(), k().referenceMessage);
    EXPECT_EQ(nameOf(id), "Used");

    undo();
    msgs->queue(ui::Answer::ok());
    // The refused entry is still listed and selected, so a second click is enough.
    click(button(w, "bDelete"));
    EXPECT_TRUE(nameOf(id).isEmpty());
}

TEST_P(SimpleKindTest, deletingARecordDeletedElsewhereSaysItWasNotFound) {
    const qint64 id = given("Gone");
    ui::Window* w = openList();
    select(w, "Gone");
    // Runs the deletion at once, after the entry was selected, so the list still offers a record
    // that no longer exists.
    removeRecord(k().table, k().idField, id)();
    msgs->queue(ui::Answer::ok());
    click(button(w, "bDelete"));
    EXPECT_EQ(msgs->lastText(), "That record was not found");
}

TEST_P(SimpleKindTest, enterWalksTheBoxesToOkWithoutSavingAndEnterOnOkSaves) {
    ui::Window* w = openList();
    ui::Window* e = openEditor(w, "Add");
    typeInto(box(e, "tName"), "Walked");
    std::vector<QWidget*> order;
    // Looked up as plain widgets because the order mixes text boxes with the Ok button.
    for (const QString& name : k().enterOrder)
        order.push_back(child<QWidget>(e, name));
    expectEnterWalks(order);
    // Reaching Ok by Enter must not press it: no record is stored yet and the window is still
    // open. The next Enter, on the button itself, saves.
    EXPECT_EQ(countOf(k().table), 0);
    EXPECT_NE(shownWindow(k().edit), nullptr);
    pressEnter(button(e, "bOk"));
    EXPECT_EQ(countOf(k().table), 1);
    EXPECT_EQ(shownWindow(k().edit), nullptr);
}

TEST_P(SimpleKindTest, cancelLeavesNoNewRecordAndNoChange) {
    const qint64 id = given("Kept");
    ui::Window* w = openList();
    ui::Window* e = openEditor(w, "Add");
    typeInto(box(e, "tName"), "Dropped");
    click(button(e, "bCancel"));
    // The one record counted is "Kept", so the cancelled Add left nothing behind.
    EXPECT_EQ(countOf(k().table), 1);

    select(w, "Kept");
    e = openEditor(w, "Edit");
    typeInto(box(e, "tName"), "X");
    click(button(e, "bCancel"));
    EXPECT_EQ(nameOf(id), "Kept");
    EXPECT_TRUE(w->isVisible());
}

TEST_P(SimpleKindTest, okWithoutANameKeepsTheWindowOpenWithTheNoNameMessage) {
    ui::Window* w = openList();
    ui::Window* e = openEditor(w, "Add");
    // Fills a box other than the name, so the record is not blank and the missing name is what
    // stops it. A digit is used because for groups this box is tMaxPax, where letters lead to a
    // different error.
    typeInto(box(e, k().enterOrder[1]), "1");
    click(button(e, "bOk"));
    // The wording between these two parts depends on the kind, so only the common parts are
    // checked.
    EXPECT_TRUE(msgs->lastText().startsWith("You cannot save a "));
    EXPECT_TRUE(msgs->lastText().contains("without a name"));
    EXPECT_NE(shownWindow(k().edit), nullptr);
    EXPECT_EQ(countOf(k().table), 0);
}

TEST_P(SimpleKindTest, closeBoxStoresAValidChangeButNeverANamelessRecord) {
    ui::Window* w = openList();
    ui::Window* e = openEditor(w, "Add");
    typeInto(box(e, "tName"), "Closed by the box");
    e->close();
    EXPECT_EQ(countOf(k().table, k().nameField + " = ?", {"Closed by the box"}), 1);
    // Closing with a valid record saves it without asking anything.
    EXPECT_TRUE(msgs->texts().isEmpty());

    e = openEditor(w, "Add");
    typeInto(box(e, k().enterOrder[1]), "2");
    // Without a name the close box asks first: Cancel returns to the window, Ok closes it and
    // drops the record.
    msgs->queue(ui::Answer::cancel());
    e->close();
    EXPECT_EQ(msgs->lastText(), ui::closeQuestion(ui::noNameReason));
    // An ASSERT because e is used again below, which needs the window to be still open.
    ASSERT_EQ(shownWindow(k().edit), e) << "Cancel keeps the window open";
    msgs->queue(ui::Answer::ok());
    e->close();
    EXPECT_EQ(shownWindow(k().edit), nullptr);
    // Still the one record from the first half of the test; the nameless one was never stored.
    EXPECT_EQ(countOf(k().table), 1);
}

TEST_P(SimpleKindTest, editingARecordDeletedElsewhereSaysNotFoundAndGoesBackToTheList) {
    const qint64 id = given("Vanishing");
    // A remaining record shows that the failed Edit neither falls back on another entry nor
    // changes it.
    given("Other");
    ui::Window* w = openList();
    select(w, "Vanishing");
    removeRecord(k().table, k().idField, id)();
    ui::Window* e = openEditor(w, "Edit");
    EXPECT_TRUE(msgs->lastText().contains("not found!"));
    // Waits because the editor need not be gone yet when the click on Edit returns.
    EXPECT_TRUE(waitUntil([&] { return shownWindow(k().edit) == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(countOf(k().table, k().nameField + " = ?", {"Other"}), 1);
    (void)e;
}

TEST_P(SimpleKindTest, listCloseButtonClosesTheListAndGivesTheMainWindowBack) {
    ui::Window* w = openList();
    // The main window is disabled while a list is open, so closing the list has to enable it
    // again.
    EXPECT_FALSE(mainWindow->isEnabled());
    click(button(w, reference::simpleKindOf(k().list)->list.closeName));
    EXPECT_EQ(shownWindow(k().list), nullptr);
    EXPECT_TRUE(mainWindow->isEnabled());
}

// The table name serves as the test suffix. GoogleTest needs suffixes that are unique and made of
// letters, digits or underscores, so a new row needs its own table name.
INSTANTIATE_TEST_SUITE_P(Kinds, SimpleKindTest, ::testing::ValuesIn(kindCases()),
                         [](const auto& info) { return info.param.table.toStdString(); });

// --- the length rule, per limited box ---------------------------------------------------

struct LimitCase {
    QString edit;
    LengthLimit rule;
};

// Runs once per limited box, not once per window, so a failure names the exact box.
class LengthRuleTest : public ReferenceTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LengthRuleTest, aBoxTakesItsLimitRefusesOneMoreAndCutsAPasteAtTheNextKey) {
    const LimitCase& c = GetParam();
    // Set before the window opens, because the edit window takes its mode from here on opening.
    ui::appState().EditMode = "Add";
    ui::Window* e = openFromMain(c.edit);
    QLineEdit* b = box(e, c.rule.box);
    // An ASSERT that fails inside a helper only leaves the helper; this wrapper ends the test too,
    // since the steps below need a box filled to its limit.
    ASSERT_NO_FATAL_FAILURE(expectTypingStopsAt(b, c.rule, *msgs));

    // Backspace still works at the limit.
    QTest::keyClick(b, Qt::Key_Backspace);
    EXPECT_EQ(b->text().size(), c.rule.limit - 1);

    // Forgets the message from typing past the limit, so the last check sees only what the paste
    // and the next key bring up.
    msgs->clear();
    b->clear();
    // For a limit of 5 the paste is "pppppqrs", and all 8 characters go in. The next key then cuts
    // the text to "ppppp", is itself dropped, and shows the message once.
    QApplication::clipboard()->setText(QString(c.rule.limit, 'p') + "qrs");
    b->paste();
    EXPECT_EQ(b->text().size(), c.rule.limit + 3);
    QTest::keyClick(b, Qt::Key_Z);
    EXPECT_EQ(b->text(), QString(c.rule.limit, 'p'));
    EXPECT_EQ(msgs->texts(), QStringList{c.rule.message});
}

// The suffix joins window and box, because names such as tName and tDescrip occur in several
// windows and would clash alone.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LengthRuleTest,
    ::testing::Values(LimitCase{"fCategoryEdit", keepThe("tName", "Name", 30)},
                      LimitCase{"fCategoryEdit", keepYour("tShortName", "Short Name", 5)},
                      LimitCase{"fCategoryEdit", keepThe("tDescrip", "Description", 50)},
                      LimitCase{"fHotelSingle", keepThe("tName", "Name", 40)},
                      LimitCase{"fHotelSingle", keepYour("tShortname", "Short Name", 5)},
                      LimitCase{"fHotelSingle", keepYour("tAddress1", "Address", 50)},
                      LimitCase{"fHotelSingle", keepYour("tAddress2", "Address", 50)},
                      LimitCase{"fHotelSingle", keepYour("tPhone", "Phone", 20)},
                      LimitCase{"fHotelSingle", keepYour("tContact", "Contact", 40)},
                      LimitCase{"fGroupEdit", keepThe("tName", "Name", 20)},
                      LimitCase{"fGroupEdit", keepThe("tDescrip", "Description", 50)},
                      LimitCase{"fPickupEdit", keepThe("tName", "Pickup", 20)},
                      LimitCase{"fPickupEdit", keepThe("tDescrip", "Description", 50)},
                      LimitCase{"fSourceEdit", keepThe("tName", "Source", 30)},
                      LimitCase{"fSourceEdit", keepThe("tDescrip", "Description", 50)}),
    [](const auto& info) { return (info.param.edit + "_" + info.param.rule.box).toStdString(); });

// --- windows: captions, placement, help -------------------------------------------------

struct WindowCase {
    QString name;
    QString caption;
    // Top and left are in twips, 1440 to the inch, and top comes first, the reverse of QPoint's
    // order.
    int top;
    int left;
    int helpButtonTopic; // 0: no Help button
    int f1Topic;         // 0: none
};

class WindowLookTest : public ReferenceTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowLookTest, captionPlacementAndHelpTopics) {
    const WindowCase& c = GetParam();
    ui::appState().EditMode = "Add";
    ui::Window* w = openFromMain(c.name);
    EXPECT_EQ(w->windowTitle(), c.caption);
    const QPoint origin = w->screen()->geometry().topLeft();
    // Measured from the corner of the window's own screen, which need not be at 0,0 with several
    // monitors. At 96 dots per inch 15 twips make one pixel, so 1500 and 90 become 100 down and 6
    // across.
    EXPECT_EQ(w->pos(), origin + QPoint(ui::twipsToPixels(c.left, w), ui::twipsToPixels(c.top, w)));
    EXPECT_EQ(w->f1Topic(), c.f1Topic);
    auto* help = w->findChild<QPushButton*>("bHelp");
    // Checks the button's presence both ways: it must exist for a topic other than 0 and must be
    // absent for 0.
    EXPECT_EQ(help != nullptr, c.helpButtonTopic != 0);
    if (help) {
        click(help);
        EXPECT_EQ(ui::Help::lastTopic(), c.helpButtonTopic);
    }
}

// The Help button and F1 are independent: the Hotels list has no button, yet F1 leads to topic 7.
// The caption "Edit Groups " ends in a space that belongs to the comparison.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLookTest,
    ::testing::Values(WindowCase{"fCategoryList", "Categories", 1500, 90, 0, 0},
                      WindowCase{"fCategoryEdit", "Edit Categories", 1500, 90, 5, 5},
                      WindowCase{"fHotelList", "Hotels", 1500, 90, 0, 7},
                      WindowCase{"fHotelSingle", "Hotel Details", 1500, 90, 7, 7},
                      WindowCase{"fGroupList", "Groups", 1500, 90, 0, 16},
                      WindowCase{"fGroupEdit", "Edit Groups ", 1500, 90, 16, 16},
                      WindowCase{"fPaymentList", "Payment Types", 1500, 90, 0, 0},
                      WindowCase{"fPaymentEdit", "Edit Payment Types", 2882, 1815, 0, 0},
                      WindowCase{"fPickupList", "Pickups", 1500, 90, 0, 0},
                      WindowCase{"fPickupEdit", "Edit Pickups", 1500, 90, 19, 19},
                      WindowCase{"fSourceList", "Sources", 1500, 90, 0, 0},
                      WindowCase{"fSourceEdit", "Edit Sources", 1500, 90, 20, 20}),
    [](const auto& info) { return info.param.name.toStdString(); });

// --- kind-specific behaviour -------------------------------------------------------------

class SimpleWindowsTest : public ReferenceTest {};

TEST_F(SimpleWindowsTest, editOnEitherOfTwoSameNamedHotelsOpensTheFirstInTheNameIndex) {
    const qint64 first = givenHotel("Grand Hotel", "111");
    givenHotel("Grand Hotel", "222");
    ui::Window* w = openFromMain("fHotelList");
    auto* l = child<LookupList>(w, "lHotel");
    ASSERT_EQ(l->entryCount(), 2);
    // Selects the second of the two, yet the first one opens: the editor is handed the hotel's
    // name, not its id. The phone number "111" tells which record was loaded, and the save must
    // reach that same record.
    l->selectRow(1);
    click(button(w, "bEdit"));
    ui::Window* e = shownWindow("fHotelSingle");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ui::appState().HotelName, "Grand Hotel");
    EXPECT_EQ(box(e, "tPhone")->text(), "111");
    typeInto(box(e, "tContact"), "Ann");
    click(button(e, "bOk"));
    EXPECT_EQ(stored("Hotel", "hID", first, "hContact").toString(), "Ann");
}

TEST_F(SimpleWindowsTest, hotelQuickAddFromTheReservationWindowReturnsThereWithTheNewHotel) {
    // A bare window under the name fRes is enough here, as the test looks only at whether it is
    // disabled and given back.
    auto* res = new ui::Window;
    res->setObjectName("fRes");
    res->show();
    activate(res);
    ui::appState().EditMode = "Add";
    // Has to be set before the window opens. It changes the caption from "Hotel Details" to "Add a
    // Hotel" and makes Ok return to the caller.
    ui::appState().CallerContext = "ResAddHotel";
    ui::Window* e = ui::openRegistered(res, "fHotelSingle");
    ASSERT_NE(e, nullptr);
    activate(e);
    EXPECT_EQ(e->windowTitle(), "Add a Hotel");
    // HotelAdded is already set on opening, before anything is saved, and EditMode has been used
    // up by then. CallerContext is found empty after Ok.
    EXPECT_TRUE(ui::appState().HotelAdded);
    EXPECT_TRUE(ui::appState().EditMode.isEmpty());
    EXPECT_FALSE(res->isEnabled());
    typeInto(box(e, "tName"), "Harbour Inn");
    typeInto(box(e, "tPhone"), "555-0101");
    click(button(e, "bOk"));
    EXPECT_EQ(shownWindow("fHotelSingle"), nullptr);
    EXPECT_TRUE(res->isEnabled());
    EXPECT_TRUE(ui::appState().CallerContext.isEmpty());
    // The hotel list must not appear, since this route did not start from it.
    EXPECT_EQ(shownWindow("fHotelList"), nullptr);
    EXPECT_EQ(countOf("Hotel", "hName = ? AND hPhone = ?", {"Harbour Inn", "555-0101"}), 1);
}

TEST_F(SimpleWindowsTest, lettersInMaximumPaxGiveTheGroupSaveErrorAndKeepTheTypedValues) {
    ui::appState().EditMode = "Add";
    ui::Window* e = openFromMain("fGroupEdit");
    typeInto(box(e, "tName"), "Blue");
    typeInto(box(e, "tMaxPax"), "ten");
    click(button(e, "bOk"));
    EXPECT_EQ(msgs->lastText(), "You have entered some invalid, or maybe just too much data. "
                                "Please make sure the data in your "
                                "Description field is no longer than 50 characters, your Name "
                                "field is not longer than 20 characters, "
                                "and your Maximum Pax field has a number (or 0) in it, before "
                                "attempting to save this record.");
    // The same window stays open with "ten" still in the box, so the user can correct it without
    // typing the rest again.
    EXPECT_EQ(shownWindow("fGroupEdit"), e);
    EXPECT_EQ(box(e, "tMaxPax")->text(), "ten");
    // Replaces the whole text, where typing would add to "ten".
    box(e, "tMaxPax")->setText("12");
    click(button(e, "bOk"));
    EXPECT_EQ(countOf("Groups", "gName = ? AND gMaxPax = ?", {"Blue", 12}), 1);
}

TEST_F(SimpleWindowsTest, hiddenIdBoxShowsTheRecordsCounterAlreadyOnANewRecord) {
    ui::appState().EditMode = "Add";
    ui::Window* e = openFromMain("fCategoryEdit");
    auto* id = box(e, "tNumber");
    EXPECT_FALSE(id->isVisible());
    // The number is assigned when the window opens, not on Ok, and the record must later be found
    // under that same number.
    EXPECT_GT(id->text().toLongLong(), 0);
    typeInto(box(e, "tName"), "Walk-in");
    click(button(e, "bOk"));
    EXPECT_EQ(stored("Category", "CID", id->text().toLongLong(), "CName").toString(), "Walk-in");
}

TEST_F(SimpleWindowsTest, everySimpleWindowIsRegisteredByName) {
    // EXPECT lets the loop go on after a failure, so one run reports every missing name.
    for (const char* n : {"fCategoryList", "fCategoryEdit", "fHotelList", "fHotelSingle",
                          "fGroupList", "fGroupEdit", "fPaymentList", "fPaymentEdit", "fPickupList",
                          "fPickupEdit", "fSourceList", "fSourceEdit"})
        EXPECT_TRUE(ui::WindowRegistry::has(n)) << n;
}

} // namespace
// An open list follows another clerk's save within two seconds, the chosen
// entry staying chosen.
TEST_F(SimpleWindowsTest, anOpenListShowsAnotherClerksNewHotelAndKeepsTheChosenOne) {
    givenHotel("Beach Hotel");
    givenHotel("Harbour Inn");
    ui::Window* w = openFromMain("fHotelList");
    auto* l = child<LookupList>(w, "lHotel");
    // Row 1 is "Harbour Inn", as the list is sorted by name.
    l->selectRow(1);
    data::ChangeWatch::changes().poll();
    // qWait keeps the event loop running, so updates already pending can finish before the other
    // clerk's insert.
    QTest::qWait(200);
    ASSERT_TRUE(test::execAsOtherUser("INSERT INTO Hotel (hName) VALUES ('Anchor Lodge')"));
    QElapsedTimer t;
    t.start();
    // Ends as soon as the third row appears, or after 2000 ms. The wait must process events,
    // because a plain sleep would also hold up the list's refresh.
    while (l->entryCount() != 3 && t.elapsed() < 2000)
        QTest::qWait(10);
    ASSERT_EQ(l->entryCount(), 3);
    EXPECT_EQ(l->textAt(0), "Anchor Lodge");
    // "Anchor Lodge" sorts first and pushes "Harbour Inn" from row 1 to row 2. A selection kept by
    // row number would now be on "Beach Hotel", so this proves that it follows the entry.
    EXPECT_EQ(l->selectedText(), "Harbour Inn");
}

} // namespace dalvoria::test

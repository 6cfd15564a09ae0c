// Tours and specials, driven through the tour list, the tour editor with
// its specials grid, and the special editor.

#include "ReferenceFixture.h"
#include "data/Database.h"
#include "reference/LookupList.h"
#include "reference/SpecialsModel.h"
#include "reference/fSpecial.h"
#include "reference/fTourSingle.h"
#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace dalvoria::test {
namespace {

using reference::LookupList;
using reference::SpecialsModel;

// The tests compare whole message texts, so this must match the program's wording character for
// character, down to the space before the closing bracket. The tour's boxes and the special's
// price box are both held to it.
const QString numberMessage =
    "Please enter a number here, or leave it blank (or a 0 is ok ) to continue";
// Expected while a detail line still refers to the tour. It takes precedence over the message
// about specials when both would apply.
const QString lineMessage = "The Tour selected is currently referenced by the system (On a "
                            "Reservation(s)), and cannot be deleted until "
                            "those records have been archived or modified";
const QString specialsMessage =
    "Please delete all Specials related to this tour before deleting the Tour itself";
// Expected from both ways of deleting a special, the Delete key in the grid and the Delete button,
// when a detail line uses it.
const QString specialOnLine =
    "The Special selected is currently referenced by the system (On a Reservation), and cannot be "
    "deleted until "
    "those records have been archived or all references to it have been removed";

// Binds the shared parent-and-child editor fixture to tours: the template arguments give the types
// of the two editors, the strings the names of the list window, its list and both editors. The
// helpers below add what the specials grid needs, since specials can be entered in its last row as
// well as in their own window.
class TourTest : public ParentEditorTest<reference::fTourSingle, reference::fSpecial> {
protected:
    TourTest() : ParentEditorTest("fTourList", "lTour", "fTourSingle", "fSpecial") {}
    // Reads the names as the grid's model displays them. The loop ends at specialCount(), so the
    // blank row for a new special, which the model counts in rowCount(), is left out.
    QStringList specialsShown(reference::fTourSingle* e) {
        QStringList names;
        for (int r = 0; r < e->specials().specialCount(); ++r)
            names << e->gSpecials->model()->index(r, SpecialsModel::Name).data().toString();
        return names;
    }
    // Finds a special by its stored name, so that tests need not rely on the grid's order; with
    // equal names the first row wins. ADD_FAILURE marks the test failed but does not stop it, so
    // the caller goes on with -1.
    int rowOf(reference::fTourSingle* e, const QString& special) {
        for (int r = 0; r < e->specials().specialCount(); ++r)
            if (e->specials().value(r, "sName").toString() == special)
                return r;
        ADD_FAILURE() << "special not shown: " << special;
        return -1;
    }
    // Types text into a cell of the grid's new row, as the user would, and
    // moves on with Tab.
    void typeCell(reference::fTourSingle* e, int column, const QString& text) {
        // Rows count from 0, so specialCount() is itself the index of the new row: with one
        // special stored, that special is row 0 and the new row is row 1.
        const QModelIndex cell = e->gSpecials->model()->index(e->specials().specialCount(), column);
        e->gSpecials->setFocus();
        e->gSpecials->setCurrentIndex(cell);
        e->gSpecials->edit(cell);
        // The cell's editor is reached through the focus it takes when editing begins. If no
        // editor opened, the focus would still be on the grid, which the second assertion catches.
        // A failed ASSERT leaves only this helper; the calling test continues.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, e->gSpecials);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    }
};

// The tours are stored in the opposite order to their names, so finding City Lights first rules
// out order of entry. It says nothing about case, since C comes before h with or without it.
TEST_F(TourTest, listIsByNameAndAsksToSelectFirst) {
    givenTour("harbour cruise");
    givenTour("City Lights");
    ui::Window* w = openList();
    auto* l = child<LookupList>(w, "lTour");
    ASSERT_EQ(l->entryCount(), 2);
    EXPECT_EQ(l->textAt(0), "City Lights");
    expectEditAndDeleteAskForASelection(w, "Please select a Tour to Edit",
                                        "Please select a Tour before you try to delete ");
}

// The line refers to the tour and its special, and the special refers to the tour, so both
// obstacles exist from the start. The order of the entries is the order in which the refusals are
// expected, each with the statement and id that clear its obstacle.
TEST_F(TourTest, deletionChecksDetailLinesBeforeSpecialsAndDeletesWhenNeitherRefers) {
    const qint64 tour = givenTour("Canyon Day");
    const qint64 special = givenSpecial(tour, "Standard Rate");
    const qint64 line = givenLine(givenReservation(), {{"r2Tour", tour}, {"r2Special", special}});
    expectDeletedOnceUnreferenced(openList(), "Canyon Day", "Delete Tour",
                                  {{lineMessage, "DELETE FROM Res2 WHERE r2ID = ?", line},
                                   {specialsMessage, "DELETE FROM Special WHERE sID = ?", special}},
                                  "Tour", "tID", tour);
    EXPECT_EQ(countOf("Tour"), 0);
}

// One visit to a box: the box's name, the text typed, the text it must show once left, and whether
// the text is refused, which decides both the message and where the focus ends up.
struct LeaveCase {
    QString box;
    QString typed;
    QString shown;
    bool refused;
};

// Adds the parameter in a class of its own, so that the plain TEST_F tests on TourTest stay free
// of parameters while these cases share its helpers.
class TourLeaveCheckTest : public TourTest, public ::testing::WithParamInterface<LeaveCase> {};

// Moving on to the notes is what sets off the check. An accepted text is shown in its final form
// and the focus stays in the notes; a refused one gives a single message, turns into 0 and brings
// the focus back. So "12x" in Text4 ends as "0" with the focus still in Text4.
TEST_P(TourLeaveCheckTest, leavingAMoneyOrNumberBoxChecksAndShowsItsText) {
    const LeaveCase& c = GetParam();
    ui::Window* w = openList();
    auto* e = add(w);
    auto* b = box(e, c.box);
    typeInto(b, c.typed);
    leave(b, e->tNotes);
    EXPECT_EQ(b->text(), c.shown);
    EXPECT_EQ(msgs->texts(), c.refused ? QStringList{numberMessage} : QStringList{});
    // The two branches are pointers to different widget classes, so one is cast to QWidget* to
    // give the conditional a common type.
    EXPECT_EQ(QApplication::focusWidget(), c.refused ? static_cast<QWidget*>(b) : e->tNotes);
}

// Text3 and Text4 show money: a comma is accepted on input, so "1,234.5" comes back as
// "$1,234.50", and a blank Text3 becomes "$0.00". Text5 and Text6 take whole numbers only, so
// "2.5" and "7.25" are refused like letters, while a blank Text5 stays blank.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TourLeaveCheckTest,
    ::testing::Values(LeaveCase{"Text3", "", "$0.00", false},
                      LeaveCase{"Text3", " 0 ", "$0.00", false},
                      LeaveCase{"Text3", "45", "$45.00", false},
                      LeaveCase{"Text3", "1,234.5", "$1,234.50", false},
                      LeaveCase{"Text3", "abc", "0", true},
                      LeaveCase{"Text4", "12.25", "$12.25", false},
                      LeaveCase{"Text4", "12x", "0", true}, LeaveCase{"Text5", "", "", false},
                      LeaveCase{"Text5", "40", "40", false}, LeaveCase{"Text5", "ten", "0", true},
                      LeaveCase{"Text6", "90", "90", false}, LeaveCase{"Text6", "1h", "0", true},
                      LeaveCase{"Text5", "2.5", "0", true}, LeaveCase{"Text6", "7.25", "0", true}),
    [](const auto& info) {
        // Several cases share a box, and googletest needs unique names made of letters, digits and
        // underscores, so the index is added: the first case is Text3_0.
        return (info.param.box + "_" + QString::number(info.index)).toStdString();
    });

TEST_F(TourTest, okStoresANamedTourAndRefusesANamelessOne) {
    ui::Window* w = openList();
    auto* e = add(w);
    // A new tour has its id before it is saved. It is read now because Ok closes the editor, and
    // the stored row is looked up by it afterwards.
    const qint64 id = e->tID->text().toLongLong();
    typeInto(e->Text3, "45");
    expectOkRefused(e, "Please enter a Tour name before pressing <Ok> to save it. "
                       "Otherwise, use <Cancel> to exit.");
    typeInto(e->tName, QString(50, 'T'));
    // This would be the 51st character: it brings the message and is not taken, so the name keeps
    // its 50 letters and can still be saved.
    typeInto(e->tName, "x");
    EXPECT_EQ(msgs->lastText(), "Please keep your 'Name' field lenght to 50 characters or less");
    EXPECT_EQ(e->tName->text(), QString(50, 'T'));
    typeInto(e->Text5, "40");
    click(e->bOk);
    EXPECT_EQ(shownWindow("fTourSingle"), nullptr);
    EXPECT_EQ(stored("Tour", "tID", id, "tName").toString(), QString(50, 'T'));
    // Compared as Money, not as text, so the check does not depend on how the box formats the
    // amount.
    EXPECT_EQ(stored("Tour", "tID", id, "tPrice").value<data::Money>(), data::Money::fromUnits(45));
    EXPECT_EQ(stored("Tour", "tID", id, "tPersonLimit").toLongLong(), 40);
    EXPECT_TRUE(w->isVisible());
}

// The message speaks of dollar values and the description although it is the person limit that
// fails here, so its wording does not point to the field at fault. The refused Ok must leave no
// row behind.
TEST_F(TourTest, aValueThatCannotBeStoredGivesTheTourSaveMessageAndKeepsTheTour) {
    ui::Window* w = openList();
    auto* e = add(w);
    typeInto(e->tName, "Odd");
    // A whole number the field takes but the column cannot hold.
    e->Text5->setFocus();
    // Set in one go instead of typed key by key. All the characters are digits, so it is the size
    // of the number, eleven digits, that has to make the save fail.
    e->Text5->setText("99999999999");
    expectOkRefused(e, "There is some invalid data in one of the fields on the entry "
                       "screen. Please make sure your fields for "
                       "dollar values (price, cost) have numbers in them, and not "
                       "letters. Please also make sure your Tour "
                       "Description field does not exceed 50 characters in lenght");
    EXPECT_EQ(countOf("Tour"), 0);
}

// Both ways out are tried with a name typed in, so it is not a missing name that keeps the tour
// from being stored. Each needs an editor of its own, hence the second add().
TEST_F(TourTest, cancelAndTheCloseBoxOnANewTourLeaveNoTour) {
    ui::Window* w = openList();
    auto* e = add(w);
    typeInto(e->tName, "Cancelled");
    click(e->bCancel);
    EXPECT_EQ(countOf("Tour"), 0);

    e = add(w);
    typeInto(e->tName, "Closed");
    e->close();
    // On a new tour the close box shows this text and drops the tour. On an existing tour it
    // stores the changes instead, as the next test checks.
    EXPECT_EQ(msgs->lastText(), "We're in");
    EXPECT_EQ(countOf("Tour"), 0);
    EXPECT_TRUE(w->isVisible());
}

// The close box acts like Ok for a tour that already exists, but without a name it stores nothing
// at all: the notes typed in the same visit are lost together with the emptied name.
TEST_F(TourTest, closeBoxOnAnExistingTourStoresChangesUnlessTheNameWasEmptied) {
    const qint64 id = givenTour("Sunset Walk");
    ui::Window* w = openList();
    auto* e = edit(w, "Sunset Walk");
    typeInto(e->tDescrip, "two hours");
    e->close();
    EXPECT_EQ(stored("Tour", "tID", id, "tDescrip").toString(), "two hours");

    e = edit(w, "Sunset Walk");
    // The name is emptied by selecting it all and pressing Delete, so the box goes through the
    // same key handling as it would for a user.
    e->tName->setFocus();
    e->tName->selectAll();
    QTest::keyClick(e->tName, Qt::Key_Delete);
    typeInto(e->tNotes, "lost");
    e->close();
    EXPECT_EQ(stored("Tour", "tID", id, "tName").toString(), "Sunset Walk");
    // Null, not merely empty, shows that the notes were never written: the tour was set up without
    // any.
    EXPECT_TRUE(stored("Tour", "tID", id, "tNotes").isNull());
}

// Follows the tour's id into its special. The special is counted with sTour equal to that id
// before the tour's own Ok is clicked, so the link must not wait for the tour to be saved.
TEST_F(TourTest, aSpecialAddedToANewUnsavedTourIsStoredWithItsId) {
    auto* e = addNamedAfterARefusedChild(
        "Please enter a Tour name before attempting to add a Special to this Tour", "Island Hop");
    const qint64 id = e->tID->text().toLongLong();
    auto* s = addChild(e);
    EXPECT_EQ(s->windowTitle(), "Tour Special Details");
    // The tour editor is locked for as long as the special's window is open, and usable again once
    // Ok has closed it.
    EXPECT_FALSE(e->isEnabled());
    typeInto(s->tName, "Standard Rate");
    typeInto(s->tPrice, "45");
    // Leaving the box is what turns "45" into "$45.00"; the grid must later show the price in the
    // same form.
    leave(s->tPrice, s->tNetPrice);
    EXPECT_EQ(s->tPrice->text(), "$45.00");
    click(s->bOk);
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(specialsShown(e), QStringList{"Standard Rate"});
    EXPECT_EQ(e->gSpecials->model()->index(0, SpecialsModel::Price).data().toString(), "$45.00");
    EXPECT_EQ(countOf("Special", "sTour = ? AND sName = ?", {id, "Standard Rate"}), 1);
    click(e->bOk);
    EXPECT_EQ(stored("Tour", "tID", id, "tName").toString(), "Island Hop");
}

// A special is stored as soon as its own window is done, before its tour is, as the count of 1
// shows. Dropping the tour therefore has to delete the special too, or it would stay behind with
// the id of a tour that does not exist.
TEST_F(TourTest, discardingANewTourTakesItsSpecialsAlong) {
    auto* e = addNamedWithAChild("Never Was", "Orphan");
    EXPECT_EQ(countOf("Special"), 1);
    e->close();
    EXPECT_EQ(countOf("Special"), 0);
    EXPECT_EQ(countOf("Tour"), 0);
}

TEST_F(TourTest, aSpecialTypedIntoTheGridsLastRowIsStoredWithTheTourWhenTheGridIsLeft) {
    const qint64 tour = givenTour("Whale Watch");
    givenSpecial(tour, "Standard Rate", "80");
    auto* e = editListed("Whale Watch");
    // One stored special and the blank row for a new one.
    EXPECT_EQ(e->gSpecials->model()->rowCount(), 2);
    // A stored special cannot be typed over in the grid; changing it takes the special editor.
    EXPECT_FALSE(
        e->gSpecials->model()->flags(e->gSpecials->model()->index(0, SpecialsModel::Name)) &
        Qt::ItemIsEditable);
    typeCell(e, SpecialsModel::Name, "Child Rate");
    typeCell(e, SpecialsModel::Price, "40");
    EXPECT_EQ(countOf("Special"), 1) << "stored only when the grid leaves the row";
    e->tNotes->setFocus();
    // The row need not be stored by the time setFocus() returns, so the test waits for the count
    // to reach 2 instead of checking it at once.
    EXPECT_TRUE(waitUntil([] { return countOf("Special") == 2; }));
    // Money is compared in its raw stored form, since the price is bound as a plain number in the
    // SQL. The tour's id in the condition proves that the typed row was linked to its tour.
    EXPECT_EQ(countOf("Special", "sTour = ? AND sName = ? AND sPrice = ?",
                      {tour, "Child Rate", qint64(data::Money::fromUnits(40).raw())}),
              1);
    EXPECT_EQ(specialsShown(e), (QStringList{"Standard Rate", "Child Rate"}));
}

// Destroying the window takes the focus from its grid and boxes while the
// base classes run; the window's watch of the focus must be gone by then
// (shown under the sanitizers: before, a member read of a half-destroyed window).
TEST_F(TourTest, aWindowDestroyedWithTheFocusInItsGridStoresNothingAndReadsNothingOfItself) {
    const qint64 tour = givenTour("Reef Dive");
    givenSpecial(tour, "Standard Rate", "80");
    // The focus can sit in the grid itself or in the editor of a cell, which is a child widget of
    // the grid. Both are tried, each with a fresh window on the same tour.
    for (const bool inCellEditor : {false, true}) {
        SCOPED_TRACE(inCellEditor ? "a cell being typed" : "the grid itself");
        auto* e = editListed("Reef Dive");
        if (inCellEditor) {
            const QModelIndex cell =
                e->gSpecials->model()->index(e->specials().specialCount(), SpecialsModel::Name);
            e->gSpecials->setFocus();
            e->gSpecials->setCurrentIndex(cell);
            e->gSpecials->edit(cell);
            QTest::keyClicks(QApplication::focusWidget(), "Night Rate");
        } else {
            e->gSpecials->setFocus();
        }
        // The test means something only if the focus is within the grid at the moment of
        // destruction, so this is asserted first, for either place.
        ASSERT_TRUE(e->gSpecials->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == e->gSpecials);
        // Deleted directly and not closed, so the storing that comes with the close box plays no
        // part. Events still waiting are then run, and the half-typed Night Rate must not have
        // become a second special.
        delete e;
        QApplication::processEvents();
        EXPECT_EQ(countOf("Special"), 1);
    }
}

// The two specials differ only in that a detail line uses one of them. The Delete key is refused
// for that one and removes the other without asking first, unlike the Delete button.
TEST_F(TourTest, theDeleteKeyDeletesASelectedSpecialUnlessADetailLineUsesIt) {
    const qint64 tour = givenTour("Glacier Flight");
    const qint64 used = givenSpecial(tour, "Used Rate");
    const qint64 unused = givenSpecial(tour, "Unused Rate");
    givenLine(givenReservation(), {{"r2Tour", tour}, {"r2Special", used}});
    auto* e = editListed("Glacier Flight");
    e->gSpecials->setFocus();
    e->gSpecials->selectRow(rowOf(e, "Used Rate"));
    QTest::keyClick(e->gSpecials, Qt::Key_Delete);
    EXPECT_EQ(msgs->texts(), QStringList{specialOnLine});
    EXPECT_EQ(countOf("Special", "sID = ?", {used}), 1);

    // The row is looked up again by name, as a row number is good only until the grid changes.
    e->gSpecials->selectRow(rowOf(e, "Unused Rate"));
    QTest::keyClick(e->gSpecials, Qt::Key_Delete);
    EXPECT_EQ(msgs->texts().size(), 1) << "no question before the Delete key deletes";
    EXPECT_EQ(countOf("Special", "sID = ?", {unused}), 0);
    EXPECT_EQ(specialsShown(e), QStringList{"Used Rate"});
}

// Takes the buttons through no current row, an edit, a refused deletion and a successful one. The
// detail line names the special but no tour, so the special's reference alone has to cause the
// refusal.
TEST_F(TourTest, specialButtonsEditAndDeleteTheCurrentRow) {
    const qint64 tour = givenTour("Rainforest");
    const qint64 used = givenSpecial(tour, "Busy");
    const qint64 free = givenSpecial(tour, "Free");
    givenLine(givenReservation(), {{"r2Special", used}});
    auto* e = editListed("Rainforest");
    click(e->bEdit);
    EXPECT_EQ(msgs->lastText(), "Please select a Special to Edit");
    // Without a current row Delete must do nothing, so both specials are still there.
    click(e->bDelete);
    EXPECT_EQ(countOf("Special"), 2);

    e->gSpecials->setCurrentIndex(
        e->gSpecials->model()->index(rowOf(e, "Free"), SpecialsModel::Name));
    click(e->bEdit);
    auto* s = childEditor();
    EXPECT_EQ(s->tName->text(), "Free");
    EXPECT_EQ(s->tID->text().toLongLong(), free);
    s->cExtinct->click();
    typeInto(s->tNetPrice, "30");
    click(s->bOk);
    EXPECT_TRUE(stored("Special", "sID", free, "sExtinct").toBool());
    EXPECT_EQ(stored("Special", "sID", free, "sNetPrice").value<data::Money>(),
              data::Money::fromUnits(30));

    activate(e);
    e->gSpecials->setCurrentIndex(
        e->gSpecials->model()->index(rowOf(e, "Busy"), SpecialsModel::Name));
    // Messages from the earlier steps are dropped, so that positions 0 and 1 below belong to this
    // deletion alone.
    msgs->clear();
    // The answer is queued before the click because the question is asked while the click is being
    // handled. The question comes first and the check for detail lines after it, so even a Yes can
    // end in a refusal.
    msgs->queue(ui::Answer::yes());
    click(e->bDelete);
    ASSERT_EQ(msgs->shown().size(), 2u);
    EXPECT_EQ(msgs->shown()[0].kind, ui::MessageKind::YesNo);
    EXPECT_EQ(msgs->shown()[0].text, "Are you sure you want to delete Busy");
    EXPECT_EQ(msgs->shown()[0].title, "Delete Confirmation");
    EXPECT_EQ(msgs->shown()[1].text, specialOnLine);

    e->gSpecials->setCurrentIndex(
        e->gSpecials->model()->index(rowOf(e, "Free"), SpecialsModel::Name));
    msgs->queue(ui::Answer::yes());
    click(e->bDelete);
    EXPECT_EQ(countOf("Special", "sID = ?", {free}), 0);
    // After a deletion the focus goes back to the grid, not to the button that was clicked.
    EXPECT_EQ(e->focusWidget(), e->gSpecials);
}

// Ok and the close box treat a nameless special differently: Ok drops it with a message even
// though a description was typed, while the close box stores it without a name, provided something
// was typed.
TEST_F(TourTest, specialOkWithoutANameDiscardsItAndTheCloseBoxStoresWhatWasTyped) {
    const qint64 tour = givenTour("Volcano");
    auto* e = editListed("Volcano");
    auto* s = addChild(e);
    typeInto(s->tDescrip, "no name");
    click(s->bOk);
    EXPECT_EQ(msgs->lastText(),
              "Without entering a name for this Special, there are no changes to save.");
    EXPECT_EQ(shownWindow("fSpecial"), nullptr);
    EXPECT_EQ(countOf("Special"), 0);

    activate(e);
    addChild(e)->close();
    EXPECT_EQ(countOf("Special"), 0) << "nothing typed, nothing stored";

    activate(e);
    s = addChild(e);
    typeInto(s->tDescrip, "typed, no name");
    s->close();
    EXPECT_EQ(countOf("Special", "sTour = ? AND sDescrip = ?", {tour, "typed, no name"}), 1);
}

TEST_F(TourTest, specialMoneyBoxesCheckAndTheDescriptionStopsAt100) {
    const qint64 tour = givenTour("Lagoon");
    auto* e = editListed("Lagoon");
    auto* s = addChild(e);
    typeInto(s->tPrice, "abc");
    leave(s->tPrice, s->tNetPrice);
    EXPECT_EQ(msgs->lastText(), numberMessage);
    EXPECT_EQ(s->tPrice->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), s->tPrice);
    // One character over the limit: the first 100 stay in the box and the last one brings the
    // message.
    typeInto(s->tDescrip, QString(101, 'd'));
    EXPECT_EQ(s->tDescrip->text().size(), 100);
    EXPECT_EQ(msgs->lastText(),
              "Please keep your 'Description' field lenght to 100 characters or less");
    typeInto(s->tName, "Rate");
    click(s->bOk);
    // The refused "abc" was replaced by 0, and that is what gets stored. The comparison would not
    // match a null price, so it also shows that the column was filled.
    EXPECT_EQ(countOf("Special", "sTour = ? AND sPrice = 0", {tour}), 1);
}

// The tour is removed by SQL while the list is open, so the editor has to notice the missing row
// itself, and the list window must survive it.
TEST_F(TourTest, editingATourDeletedElsewhereSaysTourNotFound) {
    const qint64 id = givenTour("Gone Tour");
    ui::Window* w = openList();
    expectEditOfDeletedSays(w, "Gone Tour", "DELETE FROM Tour WHERE tID = ?", id,
                            "Tour not found!");
    EXPECT_TRUE(w->isVisible());
}

// Coming back from the special's window puts the focus in the name both after Ok and after Cancel,
// not on the Add button or the grid. The window's own focusWidget() is asked, which holds whether
// or not the window is the active one.
TEST_F(TourTest, everyActivationPutsTheFocusInTheName) {
    givenTour("Harbour");
    auto* e = editListed("Harbour");
    EXPECT_EQ(e->focusWidget(), e->tName);
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Ok" : "Cancel");
        auto* s = addChild(e);
        typeInto(s->tName, save ? "Saved" : "Cancelled");
        click(save ? s->bOk : s->bCancel);
        activate(e);
        EXPECT_EQ(e->focusWidget(), e->tName);
    }
}

TEST_F(TourTest, windowsArePlacedAndNameTheirHelpTopics) {
    givenTour("Placed");
    ui::Window* w = openList();
    const QPoint origin = w->screen()->geometry().topLeft();
    // Takes the top before the left, while QPoint wants x first, hence the swap. A twip is 1/1440
    // inch, so at 96 dots per inch 1500 twips down and 90 across are 100 and 6 pixels from the
    // screen's corner.
    auto at = [&](QWidget* x, int top, int left) {
        return origin + QPoint(ui::twipsToPixels(left, x), ui::twipsToPixels(top, x));
    };
    EXPECT_EQ(w->windowTitle(), "Tours");
    EXPECT_EQ(w->pos(), at(w, 1500, 90));
    EXPECT_EQ(w->f1Topic(), 8);
    auto* e = edit(w, "Placed");
    EXPECT_EQ(e->windowTitle(), "Tour Details");
    EXPECT_EQ(e->pos(), at(e, 555, 90));
    EXPECT_EQ(e->f1Topic(), 9);
    click(e->bHelp);
    // The Help button must open the same topic that F1 gives on this window; the special's window
    // shares it.
    EXPECT_EQ(ui::Help::lastTopic(), 9);
    activate(e);
    auto* s = addChild(e);
    EXPECT_EQ(s->pos(), at(s, 3315, 375));
    EXPECT_EQ(s->f1Topic(), 9);
}

// The walk ends on the Add button. Enter may bring the focus there but must not press it as well,
// so no special window may have opened.
TEST_F(TourTest, enterWalksTheTourFieldsToTheSpecialsAdd) {
    ui::Window* w = openList();
    auto* e = add(w);
    expectEnterWalks({e->tName, e->tShortname, e->tDescrip, e->Text3, e->Text4, e->Text5, e->Text6,
                      e->tNotes, e->bAdd});
    EXPECT_EQ(shownWindow("fSpecial"), nullptr);
}

TEST_F(TourTest, theSpecialsGridShowsLongDescriptionsWhole) {
    const qint64 tour = givenTour("Island Circle");
    const qint64 s = givenSpecial(tour, "Family", "99");
    // The description is written by SQL, since the fixture's call sets just the name and the price
    // here.
    data::Database::exec("UPDATE Special SET sDescrip = ? WHERE sID = ?",
                         {"Two adults and up to three children under twelve, lunch included", s});
    auto* e = edit(openList(), "Island Circle");
    // Lets pending layout and resize events run, so that the widths measured below are the final
    // ones.
    QApplication::processEvents();
    QTableView* g = e->gSpecials;
    const int c = reference::SpecialsModel::Description;
    const int needed = g->fontMetrics().horizontalAdvance(
        "Two adults and up to three children under twelve, lunch included");
    EXPECT_GE(g->columnWidth(c), needed) << "the description is not cut";
    // The column's right edge must also lie inside the visible part of the grid; otherwise a
    // column wide enough for the text could still be cut off by the window.
    EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width());
}

} // namespace
} // namespace dalvoria::test

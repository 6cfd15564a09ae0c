/*
 * Runs a LookupCombo against a temporary database of three hotels and one reservation. A fixture
 * rebuilds the data, the window and the combo for each test; tests that need a record bind the
 * combo to a cursor on Res, then type, pick or refill and compare the combo's key and text with
 * the record. Typed text is judged once focus has moved to the neighbouring line edit, so the
 * typing tests need a shown, active window.
 */
#include "ui/LookupCombo.h"

#include "TempDataDir.h"
#include "data/Database.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace dalvoria;
using namespace dalvoria::ui;
using data::Cursor;
using data::Database;
using data::Source;

namespace {

class LookupComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUiState();
        // The names go in out of alphabetical order, so key order (Surf Inn, Beach Palace, Coral
        // Tower) differs from the listed order (Beach Palace, Coral Tower, Surf Inn), and a test
        // can tell row numbers from keys.
        hotelA = givenHotel("Surf Inn");
        hotelB = givenHotel("Beach Palace");
        hotelC = givenHotel("Coral Tower");
        Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rHotel) VALUES (?, ?, 1, ?)",
                       {"2026-01-05", "2026-01-06", hotelA});
        window = new Window;
        auto* layout = new QVBoxLayout(window);
        combo = new LookupCombo;
        other = new QLineEdit;
        layout->addWidget(combo);
        layout->addWidget(other);
        // Set after the three inserts so that the list has them; a test that adds a hotel later
        // calls refill().
        combo->setListSource(Source::sql("SELECT * FROM Hotel ORDER BY hName"), "hName", "hID");
    }
    void TearDown() override { discardAllWindows(); }

    // Reads the new key back as the largest hID, which holds only while keys grow with each insert
    // and nothing else inserts in between.
    qint64 givenHotel(const QString& name) {
        Database::exec("INSERT INTO Hotel (hName) VALUES (?)", {name});
        return Database::scalar("SELECT max(hID) FROM Hotel").toLongLong();
    }

    // The combo bound to the reservation's hotel, shown in its active window.
    void showBoundTo(Cursor& res) {
        // Binding comes before showRecord(), which needs the cursor and field to read from. A
        // failed ASSERT in here ends only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        combo->bindField(&res, "rHotel");
        combo->showRecord();
        ASSERT_TRUE(showAndActivate(window));
    }

    void typeAndLeave(const QString& text) {
        combo->setFocus();
        // With everything selected, the first key replaces the old text. Empty text needs a real
        // Delete key, because keyClicks() with no characters would send nothing and leave the old
        // name standing.
        combo->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(combo, Qt::Key_Delete);
        else
            QTest::keyClicks(combo, text);
        other->setFocus(Qt::TabFocusReason);
    }

    // Members are constructed before SetUp() runs, so the directory and the message script are in
    // place before the first insert; dir, declared first, is destroyed last.
    test::TempDataDir dir;
    ScopedScriptedMessages msgs;
    qint64 hotelA = 0, hotelB = 0, hotelC = 0;
    // The layout makes combo and other children of window, so they are deleted with it and must
    // not be deleted separately.
    Window* window = nullptr;
    LookupCombo* combo = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(LookupComboTest, listsTheShownFieldInTheSourcesOrderAndYieldsTheKeys) {
    ASSERT_EQ(combo->entryCount(), 3);
    EXPECT_EQ(combo->itemText(0), "Beach Palace");
    EXPECT_EQ(combo->itemText(2), "Surf Inn");
    EXPECT_EQ(combo->keyAt(0).toLongLong(), hotelB);
    EXPECT_FALSE(combo->hasChoice());
}

TEST_F(LookupComboTest, theListShowsItsLongestEntryWholeInANarrowCombo) {
    const QString longest = "Grand Marina Hotel and Beach Residences";
    givenHotel(longest);
    combo->refill();
    combo->setFixedWidth(80);
    ASSERT_TRUE(showAndActivate(window));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const QModelIndex entry = list->model()->index(combo->findText(longest), 0);
    // The combo is fixed at 80 pixels, so the popup has to be wider than its combo: the viewport
    // must reach from the entry's left edge past the full width of its text.
    EXPECT_GE(list->viewport()->width(),
              list->visualRect(entry).left() + list->fontMetrics().horizontalAdvance(longest));
    combo->hidePopup();
}

TEST_F(LookupComboTest, showingTheRecordIsNoChange) {
    Cursor res(Source::table("Res"));
    combo->bindField(&res, "rHotel");
    // Created before showRecord(), so a signal sent while the record is being shown would be
    // counted.
    QSignalSpy spy(combo, &LookupCombo::chosen);
    combo->showRecord();
    EXPECT_EQ(combo->currentText(), "Surf Inn");
    EXPECT_EQ(combo->key().toLongLong(), hotelA);
    EXPECT_FALSE(res.isDirty());
    EXPECT_EQ(res.editMode(), data::EditMode::None);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(LookupComboTest, typingANameInAnyCaseChoosesItAndWritesTheKeyIntoTheRecord) {
    Cursor res(Source::table("Res"));
    ASSERT_NO_FATAL_FAILURE(showBoundTo(res));
    QSignalSpy spy(combo, &LookupCombo::chosen);

    // Lower case and a trailing space both differ from the stored "Coral Tower", yet the entry
    // must be found and its own spelling shown.
    typeAndLeave("coral tower ");

    EXPECT_EQ(combo->key().toLongLong(), hotelC);
    EXPECT_EQ(combo->currentText(), "Coral Tower");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), hotelC);
    EXPECT_TRUE(res.isDirty());
    EXPECT_EQ(res.integer("rHotel"), hotelC);
}

// Records shown one after another (a window's moves) leave the completion
// of what is typed next as it was: the start of a name completes to it.
TEST_F(LookupComboTest, afterRecordsShownTheStartOfANameCompletesToIt) {
    Cursor res(Source::table("Res"));
    combo->bindField(&res, "rHotel");
    // Two different hotels are shown in turn, first hotelB by key and then the record's hotelA,
    // before anything is typed.
    combo->showKey(hotelB);
    combo->showRecord();
    ASSERT_TRUE(showAndActivate(window));
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "co");
    EXPECT_EQ(combo->lineEdit()->text().toLower(), "coral tower");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(combo->key().toLongLong(), hotelC);
    EXPECT_EQ(res.integer("rHotel"), hotelC);
}

TEST_F(LookupComboTest, textNamingNoEntryGoesBackToTheEarlierChoice) {
    Cursor res(Source::table("Res"));
    ASSERT_NO_FATAL_FAILURE(showBoundTo(res));

    typeAndLeave("Nowhere Motel");

    EXPECT_EQ(combo->currentText(), "Surf Inn");
    EXPECT_EQ(combo->key().toLongLong(), hotelA);
    EXPECT_FALSE(res.isDirty());
}

TEST_F(LookupComboTest, emptyingTheComboChoosesNothing) {
    Cursor res(Source::table("Res"));
    ASSERT_NO_FATAL_FAILURE(showBoundTo(res));

    typeAndLeave("");

    EXPECT_FALSE(combo->hasChoice());
    EXPECT_TRUE(res.isDirty());
    // An emptied combo stores null, not 0 or an empty string.
    EXPECT_TRUE(res.isNull("rHotel"));
}

TEST_F(LookupComboTest, pickingFromTheDropDownChoosesThatEntry) {
    ASSERT_TRUE(showAndActivate(window));
    combo->setFocus();
    QSignalSpy spy(combo, &LookupCombo::chosen);
    // Emits the combo's signal directly instead of opening the list. Row 1 of the sorted names is
    // Coral Tower, hence hotelC.
    emit combo->activated(1);
    EXPECT_EQ(combo->key().toLongLong(), hotelC);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(LookupComboTest, refillListsNewRecordsAndKeepsTheChoiceWhileItIsListed) {
    combo->showKey(hotelB);
    const qint64 added = givenHotel("Aloha Lodge");
    combo->refill();
    EXPECT_EQ(combo->entryCount(), 4);
    EXPECT_EQ(combo->itemText(0), "Aloha Lodge");
    EXPECT_EQ(combo->key().toLongLong(), hotelB);
    EXPECT_EQ(combo->currentText(), "Beach Palace");

    // The new source lists only Aloha Lodge, so the chosen hotelB is no longer among the entries
    // and the choice is dropped along with its text.
    combo->setListSource(Source::sql("SELECT * FROM Hotel WHERE hID = ?", {added}), "hName", "hID");
    EXPECT_FALSE(combo->hasChoice());
    EXPECT_EQ(combo->currentText(), "");
}

TEST_F(LookupComboTest, sourceWithoutTheShownFieldIsRefused) {
    try {
        combo->setListSource(Source::table("Hotel"), "hNoSuchField", "hID");
        FAIL() << "no error";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.number(), data::err::NoSuchField);
    }
}

} // namespace

// The reservation list and search windows, driven from the reservation
// window's Tools menu as the operator uses them.

#include "TempDataDir.h"
#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "reservations/Windows.h"
#include "reservations/fRes.h"
#include "reservations/search/Windows.h"
#include "reservations/search/fResSearch.h"
#include "reservations/search/fResSearch2.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace dalvoria::reservations::search {
namespace {

using data::Database;
using Ids = std::vector<qint64>;

// A test first adds its rows, then calls openRes, then openList or openSearch, because the
// reservation window must exist before its menu can be triggered. What the two search windows do
// is read back through that same window with shownReservation.
class SearchWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        ui::appState().EntrySettings = "eeeeeeeeeeeeee";
        ui::appState().AdditionalCaption = "Additional:";
        ui::WindowRegistry::clear();
        reservations::registerWindows();
        search::registerWindows();
        // SQLite then does not wait for the disk on each insert, which matters for tests that add
        // up to sixty rows one at a time. The rows live in a temporary directory, so losing them
        // in a crash costs nothing.
        Database::exec("PRAGMA synchronous=OFF");
        agency = Database::exec("INSERT INTO Agency (AName) VALUES ('Island Tours')")
                     .lastInsertId()
                     .toLongLong();
    }
    // Runs before the fixture's members are destroyed, so the windows go while the data directory
    // and the scripted messages still exist.
    void TearDown() override { ui::discardAllWindows(); }

    // A null name or voucher is stored as SQL NULL, while an empty but non-null string would be
    // stored as text. Returns the new row's id.
    qint64 givenReservation(const QString& name, const QString& voucher = {},
                            QDate tourDate = QDate(2026, 7, 1)) {
        return Database::exec("INSERT INTO Res (rDate, rTourDate, rAgency, rName, rNumber) VALUES "
                              "(?, ?, ?, ?, ?)",
                              {"2026-06-01", data::toStorageDate(tourDate), agency,
                               name.isNull() ? QVariant() : QVariant(name),
                               voucher.isNull() ? QVariant() : QVariant(voucher)})
            .lastInsertId()
            .toLongLong();
    }
    // Reservations numbered 1 to n, all called "Guest <n>" but for the names given.
    void givenNumberedReservations(int n, const std::map<int, QString>& names) {
        // The number i is also the reservation's rID only if the table is empty beforehand, so
        // tests call this before adding any other reservation and then compare ids with plain
        // numbers.
        for (int i = 1; i <= n; ++i)
            givenReservation(names.count(i) ? names.at(i) : QString("Guest %1").arg(i));
    }
    qint64 givenLine(qint64 reservation, int pax) {
        return Database::exec(
                   "INSERT INTO Res2 (r2Link, r2Pax, r2Descrip) VALUES (?, ?, 'Circle Island')",
                   {reservation, pax})
            .lastInsertId()
            .toLongLong();
    }

    // Sets res, which openFromMenu and shownReservation use without a null check, so it has to
    // come before either of them.
    fRes* openRes() {
        ui::appState().ResOpenedFromMain = true;
        res = new fRes;
        EXPECT_TRUE(ui::showAndActivate(res));
        return res;
    }
    // Triggers the action by object name, then looks for a visible top-level window called name.
    // If there is none, or it is of another class, the cast yields null and the expectation fails,
    // but the null still goes back to the caller.
    template <typename W> W* openFromMenu(const char* action, const char* name) {
        QAction* a = res->findChild<QAction*>(action);
        EXPECT_TRUE(a) << action;
        if (a)
            a->trigger();
        auto* w = qobject_cast<W*>(shownWindow(name));
        EXPECT_NE(w, nullptr) << name;
        if (w)
            ui::showAndActivate(w);
        return w;
    }
    fResSearch* openList() { return openFromMenu<fResSearch>("mList", "fResSearch"); }
    fResSearch2* openSearch() { return openFromMenu<fResSearch2>("mSearch", "fResSearch2"); }

    // Hidden windows are passed over, so null means closed to the user even if the object itself
    // still exists.
    static QWidget* shownWindow(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    // Gives 0 when the cursor stands on no record; row ids here start at 1, so 0 cannot be taken
    // for a reservation.
    qint64 shownReservation() const {
        return res->reservationCursor().hasCurrent()
                   ? res->reservationCursor().value("rID").toLongLong()
                   : 0;
    }
    // Ids in row order, so one comparison checks both which reservations are listed and how they
    // are sorted.
    static Ids listed(fResSearch* w) {
        Ids ids;
        for (int r = 0; r < w->model().rowCount(); ++r)
            ids.push_back(w->model().value(r, "rID").toLongLong());
        return ids;
    }
    // Goes through the widgets as the operator would. A Qt combo box takes a text outside its list
    // only when it is editable, and the "Hotel" cases depend on that.
    void searchFor(fResSearch2* w, const QString& index, const QString& text) {
        w->cIndex->setCurrentText(index);
        w->tSearch->setText(text);
        QTest::mouseClick(w->bOk, Qt::LeftButton);
    }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    qint64 agency = 0;
    fRes* res = nullptr;
};

// The three rows are chosen so that the orders by date (c, b, a), by name (b, c, a) and by number
// (a, c, b) all differ, and a sort by the wrong column cannot pass.
TEST_F(SearchWindowsTest, theListOpensByTourDateAndSortsByEachIndex) {
    const qint64 a = givenReservation("walker", "100", QDate(2026, 9, 1));
    const qint64 b = givenReservation("adams", "300", QDate(2026, 8, 1));
    const qint64 c = givenReservation("MILLER", "200", QDate(2026, 7, 1));
    openRes();
    fResSearch* w = openList();
    EXPECT_EQ(w->windowTitle(), "Reservation List");
    EXPECT_FALSE(res->isEnabled());
    EXPECT_EQ(w->cSort->currentText(), "TourDate");
    EXPECT_EQ(w->cSort->count(), 3);
    EXPECT_EQ(listed(w), (Ids{c, b, a}));
    QStringList headings;
    for (int col = 0; col < w->model().columnCount(); ++col)
        headings << w->model().headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Date", "", "Pax Name", "Voucher"}));
    EXPECT_EQ(w->model().data(w->model().index(0, 0)).toString(), "7/1/2026");
    EXPECT_EQ(w->model().data(w->model().index(0, 2)).toString(), "MILLER");

    // The cases run in sequence on one window. "Number" comes again after "TourDate" so that
    // "Guest" follows an order other than the opening one: a, c, b must be left standing, not
    // replaced by the date order.
    struct Case {
        const char* sortBy;
        Ids expected;
    } const cases[] = {
        {"Name", {b, c, a}}, // letters in either case sort together
        {"Number", {a, c, b}}, {"TourDate", {c, b, a}},
        {"Number", {a, c, b}}, {"Guest", {a, c, b}}, // not an index: the order stays
    };
    for (const Case& k : cases) {
        w->cSort->setCurrentText(k.sortBy);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(listed(w), k.expected) << k.sortBy;
    }
}

TEST_F(SearchWindowsTest, editDropsAPendingNewRecordAndShowsTheChosenReservationWithItsLines) {
    const qint64 first = givenReservation("Adams");
    const qint64 chosen = givenReservation("Baker");
    givenLine(chosen, 3);
    givenLine(chosen, 1);
    givenLine(first, 2);
    givenReservation("Clark");
    openRes();
    // Leaves an unsaved new record in the reservation window, which Edit in the list has to
    // discard before it can show another one.
    res->findChild<QAction*>("mAdd")->trigger();
    ASSERT_TRUE(res->isAddingNew());
    res->tName->setText("Never saved");

    fResSearch* w = openList();
    w->cSort->setCurrentText("Name");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // By name the rows are Adams, Baker, Clark, so row 1 is Baker, the chosen reservation.
    w->gRes->setCurrentIndex(w->model().index(1, 0));
    QTest::mouseClick(w->bEdit, Qt::LeftButton);

    EXPECT_EQ(shownWindow("fResSearch"), nullptr);
    EXPECT_TRUE(res->isEnabled());
    EXPECT_FALSE(res->isAddingNew());
    EXPECT_EQ(shownReservation(), chosen);
    EXPECT_EQ(res->tName->text(), "Baker");
    EXPECT_EQ(res->tID->text(), QString::number(chosen));
    // Baker has two lines and Adams one; a count of 3 would mean the details were not limited to
    // the shown reservation.
    EXPECT_EQ(res->gDetails->model()->rowCount(), 2);
    // Still the three given rows, so "Never saved" did not reach the table.
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toInt(), 3);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
}

// With no reservations at all there is no row to edit. The message appears and the list closes all
// the same, giving the reservation window back.
TEST_F(SearchWindowsTest, editOnAnEmptyListCannotEditAndCloses) {
    openRes();
    fResSearch* w = openList();
    ASSERT_EQ(w->model().rowCount(), 0);
    QTest::mouseClick(w->bEdit, Qt::LeftButton);
    EXPECT_EQ(msgs->texts(), QStringList{"Cannot edit that record at this time"});
    EXPECT_EQ(shownWindow("fResSearch"), nullptr);
    EXPECT_TRUE(res->isEnabled());
}

TEST_F(SearchWindowsTest, searchLandsOnTheLatestMatchAndNextStepsBack) {
    givenNumberedReservations(60, {{12, "SMITH"}, {40, "Smithers"}, {55, "Jones"}});
    openRes();
    // The window opens on the last reservation, so a later change of record can only come from the
    // search.
    ASSERT_EQ(shownReservation(), 60);
    fResSearch2* w = openSearch();
    EXPECT_EQ(w->windowTitle(), "Reservation Search");
    EXPECT_EQ(w->cIndex->currentText(), "Pax Name");
    EXPECT_EQ(w->cIndex->count(), 3);
    EXPECT_EQ(QApplication::focusWidget(), w->tSearch);

    QTest::keyClicks(w->tSearch, "smith");
    QTest::keyClick(w->tSearch, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->bOk);
    EXPECT_EQ(shownReservation(), 60) << "Enter only moves to Search";
    QTest::keyClick(w->bOk, Qt::Key_Return);
    // Both 12 and 40 contain "smith" in some mixture of case; the higher number is found first,
    // and Next then goes down to 12.
    EXPECT_EQ(shownReservation(), 40);
    EXPECT_EQ(res->tName->text(), "Smithers");

    QTest::mouseClick(w->bNext, Qt::LeftButton);
    EXPECT_EQ(shownReservation(), 12);
    EXPECT_EQ(res->tName->text(), "SMITH");
    EXPECT_TRUE(msgs->texts().isEmpty());

    // Below 12 there is no further match: the message is shown, the record stays and the search
    // window remains open for another try.
    QTest::mouseClick(w->bNext, Qt::LeftButton);
    EXPECT_EQ(msgs->texts(), QStringList{"No more matches found"});
    EXPECT_EQ(shownReservation(), 12);
    EXPECT_EQ(shownWindow("fResSearch2"), w);
}

TEST_F(SearchWindowsTest, eachIndexFindsWhatTheOfficeTypes) {
    givenNumberedReservations(20, {{3, "100% Tours"}, {5, "Star*Tours"}, {7, "Plain"}});
    // The other reservations have a NULL voucher number. "77" stands in the middle of A-1770, so
    // the voucher search has to match inside the text and not just at its start.
    Database::exec("UPDATE Res SET rNumber = 'A-1770' WHERE rID = 9");
    Database::exec("UPDATE Res SET rNumber = 'B-200' WHERE rID = 11");
    openRes();
    fResSearch2* w = openSearch();
    // The signs %, * and _ must be taken literally. As wildcards they would match every name and
    // land on 20, the latest; instead % finds 3, * finds 5, and _ finds nothing because no name
    // contains it.
    struct Case {
        const char* index;
        const char* text;
        qint64 expected; // 0: not found, the record stays
    } const cases[] = {
        {"Voucher Number", "77", 9},
        {"Reservation Number", "12", 12},
        {"Reservation Number", "twelve", 0},
        {"Pax Name", "%", 3},
        {"Pax Name", "*", 5},
        {"Pax Name", "_", 0},
        {"Pax Name", "PLAIN", 7},
        {"Hotel", "Plain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " / " + c.text);
        msgs->clear();
        // All cases share one window, so a miss must leave the record that the case before it
        // found: "twelve" stays on 12, and "_" stays on 5.
        const qint64 before = shownReservation();
        searchFor(w, c.index, c.text);
        if (c.expected) {
            EXPECT_EQ(shownReservation(), c.expected);
            EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
        } else {
            EXPECT_EQ(msgs->texts(), QStringList{"This record cannot be located"});
            EXPECT_EQ(shownReservation(), before);
        }
    }
}

// SQLite's built-in LIKE folds the case of ASCII letters only, so these names need a wider
// comparison. Accents still count: if Ö equalled O, "ölberg" would land on 9, the later match, and
// not on 3.
TEST_F(SearchWindowsTest, lettersOfEveryAlphabetMatchWithoutRegardToCase) {
    givenNumberedReservations(
        12, {{3, "ÖLBERG, ÄRNI"}, {6, "élodie Brun"}, {8, "ΣΟΦΙΑ"}, {9, "Olberg"}});
    openRes();
    fResSearch2* w = openSearch();
    struct Case {
        const char* text;
        qint64 expected;
    } const cases[] = {
        {"ölberg", 3}, {"ÄRNI", 3}, {"ÉLODIE", 6}, {"σοφια", 8}, {"OLBERG", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        msgs->clear();
        searchFor(w, "Pax Name", QString::fromUtf8(c.text));
        EXPECT_EQ(shownReservation(), c.expected);
        EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
    }
}

TEST_F(SearchWindowsTest, nextNeedsASearchTextAndAnUnknownIndexFindsNothing) {
    givenNumberedReservations(3, {{2, "Plain"}});
    openRes();
    fResSearch2* w = openSearch();
    QTest::mouseClick(w->bNext, Qt::LeftButton);
    EXPECT_EQ(msgs->texts(), QStringList{"Use the <Search> button to initiate a search"});
    EXPECT_EQ(shownReservation(), 3);

    msgs->clear();
    // Next works from the typed text here without an earlier click on Search. Reservation 2 is
    // called "Plain", so falling back to the name index would have moved the record; staying on 3
    // shows that an unknown index matches nothing.
    w->cIndex->setCurrentText("Hotel");
    w->tSearch->setText("Plain");
    QTest::mouseClick(w->bNext, Qt::LeftButton);
    EXPECT_EQ(msgs->texts(), QStringList{"No more matches found"});
    EXPECT_EQ(shownReservation(), 3);
}

TEST_F(SearchWindowsTest, aPendingNewRecordThatCannotBeSavedKeepsTheSearchWhereItIs) {
    givenNumberedReservations(3, {{2, "Plain"}});
    openRes();
    res->findChild<QAction*>("mAdd")->trigger();
    res->tName->setFocus();
    // Typed key by key because QLineEdit reports typed input as an edit by the user, which it does
    // not do for setText.
    QTest::keyClicks(res->tName, "Half typed");
    fResSearch2* w = openSearch();
    // Reservation 2 matches, so the pending record is the one thing that can hold the search back.
    searchFor(w, "Pax Name", "Plain");
    // The reservation window tells why the record cannot be saved; the
    // search adds nothing and the typed record stays.
    EXPECT_EQ(msgs->texts().size(), 1);
    EXPECT_FALSE(msgs->texts().contains("This record cannot be located"))
        << msgs->texts().join(" | ").toStdString();
    EXPECT_TRUE(res->isAddingNew());
    EXPECT_EQ(res->tName->text(), "Half typed");
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toInt(), 3);
}

TEST_F(SearchWindowsTest, theBlankRecordOkLeavesIsDroppedAndTheSearchFinds) {
    givenNumberedReservations(5, {{2, "Smith"}});
    openRes();
    ASSERT_EQ(shownReservation(), 5);
    QTest::mouseClick(res->bOk, Qt::LeftButton);
    ASSERT_TRUE(res->isAddingNew());
    fResSearch2* w = openSearch();
    // The first run has to drop the blank record; the second starts with none pending and already
    // on 2. Landing on 2 again shows that Search starts over and does not go on below the current
    // record as Next does.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        searchFor(w, "Pax Name", "smith");
        EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
        EXPECT_FALSE(res->isAddingNew());
        EXPECT_EQ(shownReservation(), 2);
        EXPECT_EQ(res->tName->text(), "Smith");
    }
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Res").toInt(), 5);
}

TEST_F(SearchWindowsTest, cancelClosesEitherWindowAndGivesTheReservationWindowBack) {
    givenNumberedReservations(2, {});
    openRes();
    fResSearch2* s = openSearch();
    QTest::mouseClick(s->bCancel2, Qt::LeftButton);
    EXPECT_EQ(shownWindow("fResSearch2"), nullptr);
    EXPECT_TRUE(res->isEnabled());

    // The reservation window was disabled while the search was open, so it is brought to the front
    // again before its menu is used for the list.
    ui::showAndActivate(res);
    fResSearch* l = openList();
    QTest::mouseClick(l->bCancel, Qt::LeftButton);
    EXPECT_EQ(shownWindow("fResSearch"), nullptr);
    EXPECT_TRUE(res->isEnabled());
    // The second of two reservations was current at the start, and neither cancelled window has
    // moved it.
    EXPECT_EQ(shownReservation(), 2);
}

} // namespace
} // namespace dalvoria::reservations::search

// Detail lines: the grid and its buttons on the reservation window, the
// detail editor (pricing, pax, time, commission, its messages) and the
// reservation's charges and total.

#include "ResFixture.h"
#include "data/Database.h"
#include "reservations/NavigatorBar.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/TestSupport.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dalvoria::reservations {
namespace {

using data::Money;

// Drives the reservation window fRes and its line editor fRes2 through their widgets, then checks
// the text on screen, the messages caught by the scripted service and the stored Res and Res2
// rows. A line goes from the Add or Edit button into the editor, from the editor's bOk into the
// window's grid, and reaches the database with the window's bOk, so tests call saveReservation
// before they read a row. The parameterised classes derive from ResLinesTest and run one such flow
// over a table of cases. Many steps just move the focus, because the boxes check, reformat and
// compute when they are left.
const QString noPaxMessage = "Please note that you are attempting to save a tour detail with NO "
                             "PASSENGERS, and the total for this record "
                             "will be 0. If you want to add passengers, put the number of them "
                             "into the 'Pax Amt' field. Press the <OK> "
                             "button to save this detail, or <Cancel> to cancel it";

class ResLinesTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        agency = givenAgency("Acme Travel", "Percentage", 10.0);
        city = givenTour("City Tour", 20);
        standard = givenSpecial(city, "Standard", Money::fromUnits(45));
        child = givenSpecial(city, "Child", Money::fromCents(2250));
        // An extinct special beside two current ones, to show that the editor leaves it out of the
        // list.
        givenSpecial(city, "Old Rate", Money::fromUnits(30), true);
        cruise = givenTour("Harbour Cruise", 40);
        sunset = givenSpecial(cruise, "Sunset", Money::fromCents(6750));
        // This tour has an extinct special and no other, so the editor has to treat it as a tour
        // without specials.
        retiredOnly = givenTour("Closed Tour");
        givenSpecial(retiredOnly, "Gone", Money::fromUnits(10), true);
        res = givenReservation(agency, QDate(2024, 6, 15), "GUEST");
    }

    // Finds the open line editor among the application's top-level windows. Null means that none
    // is visible, which the tests also use to prove that an editor closed or did not open.
    static fRes2* editor() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<fRes2*>(w); e && e->isVisible())
                return e;
        return nullptr;
    }

    // Puts text into the reservation window's box at once, as a paste does,
    // and leaves it for the name box.
    static void setAndLeave(fRes* w, QLineEdit* box, const QString& text) {
        // The box needs the focus first, or moving to tName afterwards would not count as leaving
        // it and its check would not run.
        focus(box);
        box->setText(text);
        focus(w->tName);
    }
    // Opens the line editor with "Add" (a failure when it does not open).
    static fRes2* addLine(fRes* w) {
        click(w->bDAdd);
        fRes2* e = editor();
        // EXPECT records the failure but carries on, so null can be returned and callers have to
        // test for it before using the editor.
        EXPECT_TRUE(e);
        return e;
    }
    // Opens the editor with "Add" and fills a line as the operator does.
    fRes2* startLine(fRes* w, const QString& tour, const QString& special, const QString& pax) {
        // Follows the order an operator works in. The tour comes first because the list of
        // specials depends on it, and an empty special or pax leaves that box untouched.
        fRes2* e = addLine(w);
        if (!e)
            return nullptr;
        choose(e->cTour, tour);
        if (!special.isEmpty())
            choose(e->cSpecial, special);
        focus(e->tPax);
        if (!pax.isEmpty())
            type(e->tPax, pax);
        // Enter leaves the pax box, which checks the number and works out the total. The editor is
        // returned still open, so a test can look at it or change more before OK.
        enter(e->tPax);
        return e;
    }
    // Adds a complete line and closes the editor. The line is then held in the window's grid; it
    // takes a saveReservation call to store it. The settle lets the window take back the focus
    // before the caller looks at it.
    void addLine(fRes* w, const QString& tour, const QString& special, const QString& pax) {
        fRes2* e = startLine(w, tour, special, pax);
        if (e)
            click(e->bOk);
        settle(w);
    }
    // Reads the highest key, so it means the newest line stored for any reservation. With an empty
    // table the null maximum becomes 0.
    qint64 lastLine() { return data::Database::scalar("SELECT max(r2ID) FROM Res2").toLongLong(); }
    // Saves the reservation on screen with "Ok ", which stores its lines.
    static void saveReservation() {
        fRes* w = fRes::instance();
        ASSERT_TRUE(w);
        // An editor opened with Add keeps the window disabled until it has closed, so pending
        // events are handled before bOk is clicked.
        settle(w);
        click(w->bOk);
    }

    qint64 agency = 0, city = 0, standard = 0, child = 0, cruise = 0, sunset = 0, retiredOnly = 0,
           res = 0;
};

TEST_F(ResLinesTest, theGridShowsTheReservationsLinesUnderItsCaptions) {
    givenLine(res, city, standard, 3, Money::fromUnits(135));
    // A second reservation with a different tour, so that a grid showing lines of the wrong
    // reservation would be noticed.
    const qint64 other = givenReservation(agency, QDate(2024, 6, 16));
    givenLine(other, cruise, sunset, 1, Money::fromCents(6750));
    // The window opens on the newest reservation, here the second one, so one step back reaches
    // the fixture's own.
    click(openRes()->Data1->bPrevious);
    fRes* w = fRes::instance();
    QAbstractItemModel* m = w->gDetails->model();
    ASSERT_EQ(m->rowCount(), 1);
    QStringList headings;
    for (int c = 0; c < m->columnCount(); ++c)
        headings << m->headerData(c, Qt::Horizontal).toString();
    // The blanks before Tour are part of the caption and are compared exactly.
    EXPECT_EQ(headings,
              (QStringList{"ID", "Pax", "             Tour", "Special", "Price", "Total"}));
    // The ID column is hidden but stays in the model, so column numbers still count it: 1 is the
    // pax, 2 the tour and 5 the total.
    EXPECT_TRUE(w->gDetails->isColumnHidden(0));
    EXPECT_EQ(m->index(0, 1).data().toString(), "3");
    EXPECT_EQ(m->index(0, 2).data().toString(), "City Tour");
    EXPECT_EQ(m->index(0, 5).data().toString(), "$135.00");
    click(w->Data1->bNext);
    // The model pointer fetched before the move is read again here, so the window has to refill
    // its model and not put a new one in its place.
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 2).data().toString(), "Harbour Cruise");
}

// Each move shows the lines of the record it reaches, whatever the lines of
// the one before, with the first line chosen; a line someone else added
// shows once the record is reached again.
TEST_F(ResLinesTest, eachMoveShowsTheReachedReservationsOwnLines) {
    givenLine(res, city, standard, 3, Money::fromUnits(135));
    givenLine(res, cruise, sunset, 1, Money::fromCents(6750));
    const qint64 none = givenReservation(agency, QDate(2024, 6, 16), "NO LINES");
    const qint64 three = givenReservation(agency, QDate(2024, 6, 17), "THREE");
    for (int pax : {1, 2, 4})
        givenLine(three, city, child, pax, Money::fromCents(2250 * pax));
    fRes* w = openRes();
    // Gives each row as pax and tour, such as "3 City Tour", so that one comparison covers the
    // number, the content and the order of the rows.
    auto shown = [w] {
        QStringList out;
        QAbstractItemModel* m = w->gDetails->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString() + " " + m->index(r, 2).data().toString();
        return out;
    };
    // An empty button name stands for no move at all: the first step checks the record the window
    // opened on. The others follow one another, so each starts from where the last one ended.
    struct Step {
        const char* button;
        const char* guest;
        QStringList lines;
    } steps[] = {
        {"", "THREE", {"1 City Tour", "2 City Tour", "4 City Tour"}},
        {"bPrevious", "NO LINES", {}},
        {"bPrevious", "GUEST", {"3 City Tour", "1 Harbour Cruise"}},
        {"bPrevious", "GUEST", {"3 City Tour", "1 Harbour Cruise"}}, // already the first
        {"bNext", "NO LINES", {}},
        {"bNext", "THREE", {"1 City Tour", "2 City Tour", "4 City Tour"}},
        {"bFirst", "GUEST", {"3 City Tour", "1 Harbour Cruise"}},
    };
    for (const auto& s : steps) {
        if (*s.button)
            click(w->Data1->findChild<QPushButton*>(s.button));
        EXPECT_EQ(w->tName->text(), s.guest) << s.button;
        EXPECT_EQ(shown(), s.lines) << s.guest;
        // A reservation without lines has no row that could be current.
        if (!s.lines.isEmpty()) {
            EXPECT_EQ(w->gDetails->currentIndex().row(), 0) << s.guest;
        }
    }
    // Chooses the second line first, so that a row number carried over to the next record would
    // show up.
    w->gDetails->setCurrentIndex(w->gDetails->model()->index(1, 1));
    // Stored directly while the window is on GUEST. The record was already visited without lines,
    // so the next move has to read them again to find this one.
    givenLine(none, cruise, sunset, 2, Money::fromCents(13500));
    click(w->Data1->bNext);
    EXPECT_EQ(shown(), (QStringList{"2 Harbour Cruise"}));
    EXPECT_EQ(w->gDetails->currentIndex().row(), 0) << "the first line, not the second before";
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|");
}

TEST_F(ResLinesTest, addNeedsAnAgencyAndATourDate) {
    fRes* w = openRes();
    // A new reservation has neither agency nor tour date. The agency is asked for first, and once
    // it is chosen the same button asks for the date.
    trigger(w, "mAdd");
    click(w->bDAdd);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please select a Tour Agency before attempting to add Tour details to "
                          "this Reservation"});
    choose(w->cAgency, "Acme Travel");
    msgs->clear();
    click(w->bDAdd);
    EXPECT_EQ(
        msgs->texts(),
        QStringList{"Please enter a Tour Date or Agency before attempting to add Tour details "
                    "to this Reservation"});
    EXPECT_FALSE(editor());
}

TEST_F(ResLinesTest, linesAddedToANewReservationAreHeldWithItAndStoredWithIt) {
    fRes* w = openRes();
    trigger(w, "mAdd");
    // The new reservation shows its number before it is stored, so the line can be linked to it
    // and looked up by it afterwards.
    const qint64 id = w->tID->text().toLongLong();
    choose(w->cAgency, "Acme Travel");
    typeDate(w->MaskedEdit2, "071524");
    fRes2* e = addLine(w);
    ASSERT_TRUE(e);
    // During an Add the window behind the editor is disabled, so the reservation cannot be saved
    // or left while a line is half entered.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(e->tr2Link->text().toLongLong(), id);
    EXPECT_TRUE(ui::appState().EditMode.isEmpty());
    choose(e->cTour, "City Tour");
    choose(e->cSpecial, "Standard");
    // Leaving the special's box brings in its price; leaving the pax box below then multiplies it,
    // $45.00 x 3 = $135.00.
    focus(e->tPax);
    EXPECT_EQ(e->tPrice->text(), "$45.00");
    type(e->tPax, "3");
    enter(e->tPax);
    EXPECT_EQ(e->tTotal->text(), "$135.00");
    click(e->bOk);
    settle(w);
    EXPECT_FALSE(editor());
    EXPECT_TRUE(w->isEnabled());
    // Once the editor has closed, the focus goes on to the additional charge, the next thing to
    // enter after the lines.
    EXPECT_EQ(focusedName(), "tAcharge");
    EXPECT_EQ(w->gDetails->model()->rowCount(), 1);
    EXPECT_EQ(w->gDetails->model()->index(0, 5).data().toString(), "$135.00");
    EXPECT_EQ(w->tTotal->text(), "$135.00");
    EXPECT_EQ(countOf("Res2"), 0) << "no line is stored before its reservation";
    click(w->bOk);
    EXPECT_EQ(countOf("Res2"), 1);
    const qint64 line = lastLine();
    EXPECT_EQ(stored("Res2", "r2Link", line), id);
    EXPECT_EQ(stored("Res2", "r2Tour", line), city);
    EXPECT_EQ(stored("Res2", "r2Special", line), standard);
    EXPECT_EQ(stored("Res2", "r2Descrip", line), "City Tour");
    EXPECT_EQ(stored("Res2", "r2Descrip2", line), "Standard");
    EXPECT_EQ(stored("Res2", "r2Pax", line), 3);
    EXPECT_EQ(stored("Res2", "r2Price", line).value<Money>(), Money::fromUnits(45));
    EXPECT_EQ(stored("Res2", "r2Total", line).value<Money>(), Money::fromUnits(135));
    // The agency takes 10 percent of the line's total: $135.00 gives $13.50.
    EXPECT_EQ(stored("Res2", "r2Comm", line).value<Money>(), Money::fromCents(1350));
    EXPECT_EQ(stored("Res", "rTotal", id).value<Money>(), Money::fromUnits(135));
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

// One agency setting with the commission it must lead to. Several cases fill in both a percentage
// and a rate, so that the type alone decides which of them counts. The expected amount is in
// ten-thousandths, so $13.50 is written 135000.
struct CommissionCase {
    const char* what;
    QVariant type; // "" is stored as an empty text, an invalid QVariant as never set
    QVariant pct;
    QVariant rate;
    const char* pax;
    const char* typedTotal; // "" keeps price x pax
    qint64 raw;             // the stored commission in ten-thousandths
};

class CommissionWindowTest : public ResLinesTest,
                             public ::testing::WithParamInterface<CommissionCase> {};

TEST_P(CommissionWindowTest, theLinesCommissionComesFromTheAgencysSettingsOnSaving) {
    const CommissionCase& c = GetParam();
    const qint64 a = givenAgency("Commission Co", {}, c.pct, c.rate);
    // The type is written by SQL, exactly as the case spells it, and not through the builder. A
    // case with an invalid QVariant skips this, and the agency keeps what the builder stored for
    // no type.
    if (c.type.isValid())
        data::Database::exec("UPDATE Agency SET aComm = ? WHERE AID = ?", {c.type.toString(), a});
    const qint64 r = givenReservation(a, QDate(2024, 6, 20));
    fRes* w = openRes();
    // The window has to open on this new reservation and not on the fixture's, whose agency has
    // other settings.
    ASSERT_EQ(w->tID->text().toLongLong(), r);
    const QString tour = c.raw == 49995 ? "City Tour" : "Harbour Cruise";
    fRes2* e = startLine(w, "Harbour Cruise", "Sunset", c.pax);
    ASSERT_TRUE(e);
    if (*c.typedTotal) {
        // With the computed total selected, typing replaces it and does not add to it.
        e->tTotal->selectAll();
        type(e->tTotal, c.typedTotal);
        // Leaving the total formats it, so 33.33 becomes $33.33, and the commission must then come
        // from this amount and not from price x pax.
        focus(e->cGroup);
        EXPECT_EQ(e->tTotal->text(), Money::parse(c.typedTotal)->toString());
    }
    click(e->bOk);
    saveReservation();
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    // Compared as the raw number, because a commission may be finer than a cent: 15 percent of
    // $33.33 is $4.9995, stored as 49995 without rounding.
    EXPECT_EQ(stored("Res2", "r2Comm", lastLine()).value<Money>().raw(), c.raw) << c.what;
}

// A flat rate is paid for each passenger: $5.00 x 3 = $15.00, or 150000. The type has to match
// "Flat rate" exactly; "flat rate" and a type never set both fall to the percentage, 10 percent of
// 2 x $67.50 = $13.50. An empty type earns nothing, and neither does a percentage that is not
// filled in.
INSTANTIATE_TEST_SUITE_P(
    Agencies, CommissionWindowTest,
    ::testing::Values(CommissionCase{"flat 5.00 x 3", "Flat rate", 10.0,
                                     QVariant::fromValue(Money::fromUnits(5)), "3", "", 150000},
                      CommissionCase{"10 % of 67.50", "Percentage", 10.0, {}, "1", "", 67500},
                      CommissionCase{"15 % of 33.33", "Percentage", 15.0, {}, "1", "33.33", 49995},
                      CommissionCase{"empty type", "", 10.0,
                                     QVariant::fromValue(Money::fromUnits(5)), "2", "", 0},
                      CommissionCase{"type never set", {}, 10.0, {}, "2", "", 135000},
                      CommissionCase{"flat rate in other letter case", "flat rate", 10.0,
                                     QVariant::fromValue(Money::fromUnits(5)), "2", "", 135000},
                      CommissionCase{
                          "typed-over total", "Percentage", 10.0, {}, "2", "120", 120000},
                      CommissionCase{"percentage without pct", "Percentage", {}, {}, "2", "", 0}));

TEST_F(ResLinesTest, editingALineRecomputesItsCommissionFromTheAgencysCurrentSettings) {
    const qint64 line = givenLine(res, city, standard, 2, Money::fromUnits(90));
    fRes* w = openRes();
    // Changed behind the open window, after the line was stored. 70000 is $7.00, so the commission
    // must become 2 x $7.00 = $14.00 although nothing in the line itself is edited.
    data::Database::exec("UPDATE Agency SET aComm = 'Flat rate', aRate = ? WHERE AID = ?",
                         {70000, agency});
    click(w->bDEdit);
    fRes2* e = editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->cTour->currentText(), "City Tour");
    EXPECT_EQ(e->cSpecial->currentText(), "Standard");
    EXPECT_EQ(e->tTotal->text(), "$90.00");
    // An amount that was not given shows as an empty box and not as $0.00.
    EXPECT_EQ(e->tAmtCollect->text(), "");
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(stored("Res2", "r2Comm", line).value<Money>(), Money::fromUnits(14));
    // Still one row, so the edit updated the line and did not add another.
    EXPECT_EQ(countOf("Res2"), 1);
}

TEST_F(ResLinesTest, anEmptyPaxWarnsOnceThenSavesNoPassengers) {
    fRes* w = openRes();
    fRes2* e = startLine(w, "City Tour", "Standard", "");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tPax->text(), "0") << "an empty pax becomes 0 when left";
    // Emptied once more, so that OK itself meets an empty pax and has to deal with it.
    e->tPax->clear();
    click(e->bOk);
    EXPECT_EQ(msgs->texts(), QStringList{noPaxMessage});
    EXPECT_EQ(e->tPax->text(), "0");
    // A total without passengers is shown as a plain 0, not as $0.00.
    EXPECT_EQ(e->tTotal->text(), "0");
    EXPECT_EQ(countOf("Res2"), 0);
    EXPECT_TRUE(e->isVisible());
    // The first press warned, put in the 0 and kept the editor open; this second press accepts the
    // line with no passengers and a zero total.
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(countOf("Res2"), 1);
    EXPECT_EQ(stored("Res2", "r2Pax", lastLine()), 0);
    EXPECT_EQ(stored("Res2", "r2Total", lastLine()).value<Money>(), Money());
}

TEST_F(ResLinesTest, okNamesTheFirstMissingValue) {
    fRes2* e = addLine(openRes());
    ASSERT_TRUE(e);
    // Nothing is filled in yet, and still one message appears: the tour is checked first and stops
    // the save there.
    click(e->bOk);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->texts()[0].startsWith(
        "You cannot save a Tour Details record without having a Tour. "));
    EXPECT_TRUE(msgs->texts()[0].endsWith("to close this window. "));
    choose(e->cTour, "City Tour");
    // Leaves the tour's box for the notes without entering the special, so the special is still
    // missing at the next OK.
    focus(e->tNotes);
    msgs->clear();
    click(e->bOk);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->texts()[0].startsWith(
        "You cannot save a Tour Details record without having a Tour SPECIAL."));
    EXPECT_TRUE(msgs->texts()[0].endsWith("before continuing. "));
    EXPECT_EQ(countOf("Res2"), 0);
}

TEST_F(ResLinesTest, retiredSpecialsAreNotOfferedAndATourWithoutSpecialsSaysSo) {
    fRes2* e = addLine(openRes());
    ASSERT_TRUE(e);
    // Without a tour there is nothing to list, so the editor explains that and sends the focus
    // back to cTour.
    focus(e->cSpecial);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please select a Tour before attempting to select a Special"});
    EXPECT_EQ(focusedName(), "cTour");
    choose(e->cTour, "City Tour");
    focus(e->cSpecial);
    QStringList offered;
    for (int i = 0; i < e->cSpecial->count(); ++i)
        offered << e->cSpecial->itemText(i);
    // Old Rate is extinct and Sunset belongs to another tour, so neither is listed. The order is
    // the one in which the specials were added; by name, Child would come first.
    EXPECT_EQ(offered, (QStringList{"Standard", "Child"}));
    msgs->clear();
    choose(e->cTour, "Closed Tour");
    focus(e->cSpecial);
    EXPECT_EQ(e->cSpecial->count(), 0);
    EXPECT_EQ(
        msgs->texts(),
        QStringList{"The tour selected has no Specials. Use the <Tours> button on the main menu "
                    "to edit this Tour and add a Special. The Special is where you specify "
                    "Price and other details."});
}

TEST_F(ResLinesTest, changingTheTourKeepsSpecialAndPriceUntilASpecialIsChosen) {
    fRes* w = openRes();
    // Starts from 2 x $22.50 = $45.00.
    fRes2* e = startLine(w, "City Tour", "Child", "2");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tPrice->text(), "$22.50");
    EXPECT_EQ(e->tTotal->text(), "$45.00");
    // A new tour clears nothing by itself: the special's name, its price and the total of the old
    // tour stay in their boxes.
    choose(e->cTour, "Harbour Cruise");
    focus(e->tPax);
    EXPECT_EQ(e->cSpecial->currentText(), "Child");
    EXPECT_EQ(e->tPrice->text(), "$22.50");
    choose(e->cSpecial, "Sunset");
    focus(e->tNotes);
    // The price follows the chosen special as soon as its box is left, while the total still
    // belongs to the old price.
    EXPECT_EQ(e->tPrice->text(), "$67.50");
    EXPECT_EQ(e->tTotal->text(), "$45.00") << "the total follows only when the pax is left";
    // Entering and leaving the pax box without typing is enough to recompute: 2 x $67.50 =
    // $135.00.
    focus(e->tPax);
    focus(e->tNotes);
    EXPECT_EQ(e->tTotal->text(), "$135.00");
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(stored("Res2", "r2Descrip", lastLine()), "Harbour Cruise");
    EXPECT_EQ(stored("Res2", "r2Descrip2", lastLine()), "Sunset");
    EXPECT_EQ(stored("Res2", "r2Special", lastLine()), sunset);
}

TEST_F(ResLinesTest, copiedNamesAreCutToThirtyAndTwentyNineCharacters) {
    const QString tourName =
        QString("Grand Island Circle Tour With Lunch And Snorkel Gear").left(50);
    // The tour's name has 50 characters, and the 30th is the blank after "With". The stored copy
    // keeps that blank, so the name is cut but not trimmed.
    const qint64 t = givenTour(tourName);
    // One character longer than the 29 that the line keeps of a special's name, so just the last S
    // is lost.
    givenSpecial(t, QString(30, 'S'), Money::fromCents(1234));
    fRes* w = openRes();
    fRes2* e = startLine(w, tourName, QString(30, 'S'), "1");
    ASSERT_TRUE(e);
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(stored("Res2", "r2Descrip", lastLine()), tourName.left(30));
    EXPECT_EQ(stored("Res2", "r2Descrip2", lastLine()), QString(29, 'S'));
}

TEST_F(ResLinesTest, aTypedPriceIsStoredAtCentsAndATypedTotalIsKept) {
    fRes* w = openRes();
    fRes2* e = startLine(w, "City Tour", "Standard", "3");
    ASSERT_TRUE(e);
    focus(e->tPrice);
    e->tPrice->selectAll();
    // Half a cent rounds up when the price is left, so 12.345 becomes $12.35. The total is then
    // worked out from the rounded price, 3 x $12.35 = $37.05, and not from what was typed.
    type(e->tPrice, "12.345");
    focus(e->tPax);
    EXPECT_EQ(e->tPrice->text(), "$12.35");
    focus(e->tTotal);
    EXPECT_EQ(e->tTotal->text(), "$37.05");
    e->tTotal->selectAll();
    // OK follows straight after the typing. The line must keep this $30.00 and not go back to
    // $37.05.
    type(e->tTotal, "30");
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(stored("Res2", "r2Price", lastLine()).value<Money>(), Money::fromCents(1235));
    EXPECT_EQ(stored("Res2", "r2Total", lastLine()).value<Money>(), Money::fromUnits(30));
}

TEST_F(ResLinesTest, letteredPaxIsReportedAndNeverHalfSaved) {
    fRes* w = openRes();
    // The Enter inside startLine leaves the pax box, so the first message has already been given
    // when the editor comes back.
    fRes2* e = startLine(w, "City Tour", "Standard", "two");
    ASSERT_TRUE(e);
    EXPECT_EQ(msgs->texts(),
              QStringList{"You have entered an invalid value for either your Price, or you Pax #, "
                          "please check it before continuing."});
    msgs->clear();
    // OK checks the values again and refuses with a message of its own, so going past the first
    // warning does not save the line.
    click(e->bOk);
    EXPECT_EQ(msgs->texts(),
              QStringList{"The system has encountered some invalid data, please make sure the data "
                          "in your fields is correct before attempting to save this record."});
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(countOf("Res2"), 0);
    e->tPax->selectAll();
    // The same editor can go on once the pax is put right; nothing else has to be entered again.
    type(e->tPax, "2");
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(countOf("Res2"), 1);
}

// A typed time and what becomes of it. The stored time is null both for an empty box, which is
// accepted, and for the refused cases, where it is not looked at.
struct TimeCase {
    const char* typed;
    bool valid;
    QTime stored;
};

class DepartureTimeTest : public ResLinesTest, public ::testing::WithParamInterface<TimeCase> {};

// Types the time and leaves the box, which is when it is read. A refused time has to give the
// message and take the focus back, and the test ends there; an accepted one is followed through to
// the stored row.
TEST_P(DepartureTimeTest, theTimeIsReadAsTheOfficeTypesIt) {
    const TimeCase& c = GetParam();
    fRes* w = openRes();
    fRes2* e = startLine(w, "City Tour", "Standard", "1");
    ASSERT_TRUE(e);
    focus(e->tTime);
    type(e->tTime, c.typed);
    focus(e->tNotes);
    if (!c.valid) {
        EXPECT_EQ(
            msgs->texts(),
            QStringList{
                "Please enter a valid time here, or simply leave this field blank. Some examples "
                "of "
                "valid times are: 1pm, 2:15, 8a, or 3:00. Note: If you leave out the AM/pm or A/p, "
                "the time will default to AM"});
        EXPECT_EQ(focusedName(), "tTime");
        return;
    }
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    click(e->bOk);
    saveReservation();
    const QVariant t = stored("Res2", "r2Time", lastLine());
    // An empty time is stored as null, which reads back as an invalid QVariant. It is turned into
    // a null QTime here so that one comparison serves both kinds of case.
    EXPECT_EQ(t.isValid() ? t.toTime() : QTime(), c.stored) << c.typed;
}

// Without a suffix the hour is taken as it stands, so 2:15 is in the morning and 14:30 is read on
// the 24-hour clock. 13pm is refused, although 13 would be a valid hour without the suffix.
INSTANTIATE_TEST_SUITE_P(
    Times, DepartureTimeTest,
    ::testing::Values(TimeCase{"1pm", true, QTime(13, 0)}, TimeCase{"2:15", true, QTime(2, 15)},
                      TimeCase{"8a", true, QTime(8, 0)}, TimeCase{"3:00", true, QTime(3, 0)},
                      TimeCase{"14:30", true, QTime(14, 30)}, TimeCase{"", true, QTime()},
                      TimeCase{"abc", false, {}}, TimeCase{"25:00", false, {}},
                      TimeCase{"13pm", false, {}}));

TEST_F(ResLinesTest, enterInTheTimeGoesToThePriceAndTheOrderEndsOnOk) {
    fRes2* e = addLine(openRes());
    ASSERT_TRUE(e);
    focus(e->tTime);
    enter(e->tTime);
    EXPECT_EQ(focusedName(), "tPrice");
    enter(e->tPrice);
    EXPECT_EQ(focusedName(), "tPax");
    // The walk is taken up again at the amount to collect; the boxes between the pax and this one
    // are not part of the check.
    focus(e->tAmtCollect);
    enter(e->tAmtCollect);
    EXPECT_EQ(focusedName(), "tNotes");
    // Passing through the empty box fills in $0.00.
    EXPECT_EQ(e->tAmtCollect->text(), "$0.00");
    enter(e->tNotes);
    EXPECT_EQ(focusedName(), "bOk");
}

TEST_F(ResLinesTest, theAmountToCollectIsCheckedWhenLeft) {
    fRes* w = openRes();
    fRes2* e = startLine(w, "City Tour", "Standard", "1");
    ASSERT_TRUE(e);
    focus(e->tAmtCollect);
    type(e->tAmtCollect, "lots");
    focus(e->tNotes);
    EXPECT_EQ(msgs->texts(),
              QStringList{"You have entered an invalid value for your 'Amount Collected', please "
                          "check it before continuing."});
    // Unlike a wrong time or pax, a wrong amount is reported without pulling the focus back.
    EXPECT_EQ(focusedName(), "tNotes");
    e->tAmtCollect->setText("20");
    // Setting the text does not format it; the box has to be entered and left for 20 to become
    // $20.00.
    focus(e->tAmtCollect);
    focus(e->tNotes);
    EXPECT_EQ(e->tAmtCollect->text(), "$20.00");
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(stored("Res2", "r2AmtCollect", lastLine()).value<Money>(), Money::fromUnits(20));
}

TEST_F(ResLinesTest, theEditorIsLeftOnlyThroughOkOrCancel) {
    fRes* w = openRes();
    fRes2* e = startLine(w, "City Tour", "Standard", "2");
    ASSERT_TRUE(e);
    // close() returns false when the window refuses its close event, so the editor has to stay
    // open and visible.
    EXPECT_FALSE(e->close()) << "no close box";
    EXPECT_TRUE(e->isVisible());
    click(e->bCancel);
    settle(w);
    EXPECT_FALSE(editor());
    EXPECT_EQ(countOf("Res2"), 0);
    EXPECT_TRUE(w->isEnabled());
    // Cancel hands the focus to the same box as OK does.
    EXPECT_EQ(focusedName(), "tAcharge");
}

TEST_F(ResLinesTest, editAndDoubleClickNeedALine) {
    fRes* w = openRes();
    // The grid is empty, so there is no current line. Edit, double click and Delete each have
    // their own message for this, and the double click also beeps.
    click(w->bDEdit);
    EXPECT_EQ(msgs->texts(), QStringList{"Please select a Tour before you try to Edit it"});
    msgs->clear();
    // Given no position, the click lands in the middle of the viewport, where an empty grid has no
    // row.
    QTest::mouseDClick(w->gDetails->viewport(), Qt::LeftButton);
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please select a tour to Edit, or use the <Add> button to add a tour"});
    EXPECT_EQ(msgs->beeps(), 1);
    msgs->clear();
    click(w->bDDelete);
    EXPECT_EQ(msgs->texts(), QStringList{"Please select a Tour before you try to delete it "});
    EXPECT_FALSE(editor());
}

TEST_F(ResLinesTest, aDoubleClickedLineOpensTheEditorLeavingTheReservationUsable) {
    const qint64 line = givenLine(res, city, standard, 2, Money::fromUnits(90));
    fRes* w = openRes();
    // The cell is taken from the Tour column, since the hidden ID column has no area to click on.
    const QRect cell = w->gDetails->visualRect(w->gDetails->model()->index(0, 2));
    QTest::mouseDClick(w->gDetails->viewport(), Qt::LeftButton, {}, cell.center());
    fRes2* e = editor();
    ASSERT_TRUE(e);
    // Unlike Add, a double click leaves the window usable, so the operator can switch between the
    // two. That is why the next steps go back and forth.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(ui::appState().DetailId, line);
    focus(e->tPax);
    e->tPax->selectAll();
    type(e->tPax, "4");
    // Coming back to the reservation and then to the editor must not begin the line again.
    ui::showAndActivate(w);
    ui::showAndActivate(e);
    EXPECT_EQ(e->tPax->text(), "4");
    // Leaving the pax box brings the total to 4 x $45.00 = $180.00 before OK.
    focus(e->tTotal);
    click(e->bOk);
    saveReservation();
    EXPECT_EQ(stored("Res2", "r2Pax", line), 4);
    EXPECT_EQ(stored("Res2", "r2Total", line).value<Money>(), Money::fromUnits(180));
    EXPECT_EQ(countOf("Res2"), 1);
}

TEST_F(ResLinesTest, deleteAsksWithTheToursNameAndTheFocusThenGoesToTheCharge) {
    givenLine(res, city, standard, 3, Money::fromUnits(135));
    givenLine(res, cruise, sunset, 1, Money::fromCents(6750));
    fRes* w = openRes();
    setAndLeave(w, w->tAcharge, "10");
    // The two lines and the charge: $135.00 + $67.50 + $10.00 = $212.50.
    EXPECT_EQ(w->tTotal->text(), "$212.50");
    w->gDetails->setCurrentIndex(w->gDetails->model()->index(1, 2));
    // The first round answers Cancel: the question must name the tour of the chosen line and
    // nothing may be deleted. The second round repeats the delete with OK.
    msgs->queue(ui::Answer::cancel());
    click(w->bDDelete);
    ASSERT_EQ(msgs->shown().size(), 1u);
    EXPECT_EQ(msgs->shown()[0].text,
              "Are you sure you want to delete the following tour:  Harbour Cruise?");
    EXPECT_EQ(msgs->shown()[0].title, "Delete Tour");
    EXPECT_EQ(countOf("Res2"), 2);
    // The focus moves to the charge even when the delete is called off.
    EXPECT_EQ(focusedName(), "tAcharge");

    msgs->clear();
    msgs->queue(ui::Answer::ok());
    w->gDetails->setCurrentIndex(w->gDetails->model()->index(1, 2));
    click(w->bDDelete);
    EXPECT_EQ(countOf("Res2"), 2) << "deleted with the reservation's save";
    EXPECT_EQ(w->gDetails->model()->rowCount(), 1);
    EXPECT_EQ(focusedName(), "tAcharge");
    // The total follows the grid at once, $135.00 + $10.00, while the row itself stays in the
    // table until the reservation is saved.
    EXPECT_EQ(w->tTotal->text(), "$145.00");
    saveReservation();
    EXPECT_EQ(countOf("Res2"), 1);
    EXPECT_EQ(stored("Res", "rTotal", res).value<Money>(), Money::fromUnits(145));
}

// An edited reservation's own change and its line's change commit together
// or not at all: a failure injected into either statement of the save
// leaves both as they were, still pending in the window, and the next "Ok "
// stores both.
class WholeSaveTest : public ResLinesTest, public ::testing::WithParamInterface<const char*> {};

// Makes one change to the reservation and one to its line, lets the save fail at one of the two
// tables, and then saves again. The parameter names the failing table, so between them the two
// runs show that neither change is stored without the other.
TEST_P(WholeSaveTest, aLinesChangeAndTheReservationsChangeCommitTogether) {
    const qint64 line = givenLine(res, city, standard, 2, Money::fromUnits(90));
    fRes* w = openRes();
    focus(w->tName);
    w->tName->selectAll();
    type(w->tName, "CHANGED");
    click(w->bDEdit);
    fRes2* e = editor();
    ASSERT_TRUE(e);
    focus(e->tPax);
    e->tPax->selectAll();
    type(e->tPax, "4");
    focus(e->tTotal);
    click(e->bOk);
    settle(w);
    // The new pax is already held in the grid, so the save below has two changes to write.
    ASSERT_EQ(w->gDetails->model()->index(0, 1).data().toString(), "4");
    // From here on SQLite aborts an UPDATE of the chosen table. The table's name is put into the
    // text because a name cannot be bound as a parameter, and the trigger comes after the builders
    // so that it cannot disturb them.
    data::Database::exec(QString("CREATE TRIGGER injected BEFORE UPDATE ON %1 BEGIN SELECT "
                                 "RAISE(ABORT, 'injected failure'); END")
                             .arg(GetParam()));
    msgs->clear();
    click(w->bOk);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->texts()[0].startsWith("There has been an error ")) << msgs->texts()[0];
    EXPECT_EQ(stored("Res", "rName", res), "GUEST");
    EXPECT_EQ(stored("Res2", "r2Pax", line), 2);
    EXPECT_EQ(w->tName->text(), "CHANGED") << "still pending";
    EXPECT_EQ(w->gDetails->model()->index(0, 1).data().toString(), "4");

    // With the cause gone, the same button must succeed without anything being typed again, which
    // shows that the window kept both changes after the failure.
    data::Database::exec("DROP TRIGGER injected");
    msgs->clear();
    click(w->bOk);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(stored("Res", "rName", res), "CHANGED");
    EXPECT_EQ(stored("Res2", "r2Pax", line), 4);
    EXPECT_EQ(stored("Res", "rTotal", res).value<Money>(), Money::fromUnits(180));
}

// The generator gives each run a readable name in place of a number.
INSTANTIATE_TEST_SUITE_P(FailingStatement, WholeSaveTest, ::testing::Values("Res2", "Res"),
                         [](const auto& info) {
                             // Wrapped in a std::string so that the text is compared; two const
                             // char pointers would be compared by address.
                             return std::string(info.param) == "Res2" ? "theLine"
                                                                      : "theReservation";
                         });

TEST_F(ResLinesTest, withTheChargeSwitchedOffTheFocusGoesToTheTotalWhichStays) {
    // The d in third place switches the additional charge off; the other letters are as usual. It
    // is set before the window is opened.
    ui::appState().EntrySettings = "eedeeeeeeeeeee";
    givenLine(res, city, standard, 3, Money::fromUnits(135));
    // 1350000 is $135.00 in ten-thousandths. It is written directly so that the reservation starts
    // with a stored total, which the window then has to leave alone.
    data::Database::exec("UPDATE Res SET rTotal = ? WHERE rID = ?", {1350000, res});
    fRes* w = openRes();
    // With this line the grid adds up to $202.50, yet the total has to stay at $135.00.
    addLine(w, "Harbour Cruise", "Sunset", "1");
    EXPECT_EQ(focusedName(), "tTotal");
    EXPECT_EQ(w->tTotal->text(), "$135.00") << "nothing recomputes the total";
    EXPECT_EQ(w->gDetails->model()->rowCount(), 2);
    enter(w->tTotal);
    EXPECT_EQ(focusedName(), "cPickup");
    msgs->queue(ui::Answer::ok());
    // Deleting takes the same way as adding: the focus goes to the total and its amount does not
    // change.
    click(w->bDDelete);
    EXPECT_EQ(focusedName(), "tTotal");
    EXPECT_EQ(w->tTotal->text(), "$135.00");
}

TEST_F(ResLinesTest, theTotalIsTheLinesPlusTheChargeInExactMoney) {
    givenLine(res, city, standard, 1, Money::fromUnits(45));
    givenLine(res, cruise, sunset, 1, Money::fromCents(6750));
    fRes* w = openRes();
    // The lines come to $112.50, and each charge is added to that. An empty charge becomes a plain
    // 0, and so does an unreadable one, but with a message. An amount with a dollar sign and
    // grouping is accepted and left as typed: $1,000.05 + $112.50 = $1,112.55.
    struct Case {
        const char* charge;
        const char* chargeAfter;
        const char* total;
        const char* message;
    } cases[] = {
        {"10", "10", "$122.50", nullptr},
        {"", "0", "$112.50", nullptr},
        {"abc", "0", "$112.50",
         "You have entered an invalid value for your Additional Charge, please check it before "
         "continuing."},
        {"$1,000.05", "$1,000.05", "$1,112.55", nullptr},
    };
    for (const Case& c : cases) {
        msgs->clear();
        setAndLeave(w, w->tAcharge, c.charge);
        EXPECT_EQ(w->tAcharge->text(), c.chargeAfter) << c.charge;
        EXPECT_EQ(w->tTotal->text(), c.total) << c.charge;
        EXPECT_EQ(msgs->texts(), c.message ? QStringList{c.message} : QStringList{}) << c.charge;
    }
}

TEST_F(ResLinesTest, aTypedTotalStandsUntilTheChargeIsEnteredAgain) {
    givenLine(res, city, standard, 3, Money::fromUnits(135));
    fRes* w = openRes();
    // Passing through the charge works out the total, so $135.00 is on screen before another
    // amount is typed over it.
    focus(w->tAcharge);
    focus(w->tTotal);
    EXPECT_EQ(w->tTotal->text(), "$135.00");
    w->tTotal->selectAll();
    type(w->tTotal, "120");
    focus(w->tName);
    EXPECT_EQ(w->tTotal->text(), "$120.00");
    // Emptied, the total shows a plain 0, as the additional charge does.
    focus(w->tTotal);
    w->tTotal->clear();
    focus(w->tName);
    EXPECT_EQ(w->tTotal->text(), "0");
    w->tTotal->setText("$120.00");
    click(w->Data1->bLast); // saves on the way
    EXPECT_EQ(stored("Res", "rTotal", res).value<Money>(), Money::fromUnits(120));
    // Entering the charge's box is enough to compute the total again, so the $120.00 that was
    // typed and stored gives way to the sum of the lines.
    focus(w->tAcharge);
    EXPECT_EQ(w->tTotal->text(), "$135.00");
    setAndLeave(w, w->tTotal, "lots");
    EXPECT_EQ(
        msgs->texts(),
        QStringList{"You have entered an invalid value for your Total Charge, please check it "
                    "before continuing."});
    // An unreadable total is reported but left in its box, whereas an unreadable charge is
    // replaced by 0.
    EXPECT_EQ(w->tTotal->text(), "lots");
}

TEST_F(ResLinesTest, noLinesAndAChargeOfFifteenTotalsFifteen) {
    fRes* w = openRes();
    setAndLeave(w, w->tAcharge, "15");
    EXPECT_EQ(w->tTotal->text(), "$15.00");
}

TEST_F(ResLinesTest, pickupPaxMustBeANumberOrEmpty) {
    fRes* w = openRes();
    focus(w->tPickupPax);
    type(w->tPickupPax, "two");
    focus(w->tName);
    EXPECT_EQ(
        msgs->texts(),
        QStringList{"Please enter the number of Pax (a numeric value) here or leave the field "
                    "blank"});
    // The refused text is replaced by 0 and the focus comes back, so the operator can correct it
    // at once.
    EXPECT_EQ(w->tPickupPax->text(), "0");
    EXPECT_EQ(focusedName(), "tPickupPax");
    msgs->clear();
    w->tPickupPax->clear();
    focus(w->tName);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    type(w->tName, "X");
    click(w->bOk);
    // An emptied box is stored as null and not as 0, which keeps "not given" apart from "nobody".
    EXPECT_TRUE(stored("Res", "rPickupPax", res).isNull());
}

// A pax with digit grouping is the number it shows: accepted when the box is
// left, totalled and stored alike. Every pax text is accepted at the box
// exactly when "Ok " stores it.
TEST_F(ResLinesTest, aLinesPaxIsAcceptedWhenLeftExactlyWhenOkStoresIt) {
    // About reading pax, not capacity: no limit, so no question past it.
    data::Database::exec("UPDATE Tour SET tPersonLimit = NULL WHERE tID = ?", {city});
    const QString invalid = "You have entered an invalid value for either your Price, or you Pax "
                            "#, please check it before continuing.";
    // A case without a stored value is one that must be refused twice, first when the box is left
    // and again at OK.
    struct Case {
        const char* typed;
        std::optional<qint64> stored; // accepted, and stored as this
        const char* total;            // shown when the box is left
    } cases[] = {
        {"1,200", 1200, "$54,000.00"},
        {"12", 12, "$540.00"},
        {"2.5", std::nullopt, nullptr},
        {"two", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        msgs->clear();
        fRes* w = openRes();
        // Cases accepted earlier leave their lines behind, so a refused case is measured against
        // this count and not against zero.
        const qint64 before = countOf("Res2");
        fRes2* e = startLine(w, "City Tour", "Standard", c.typed);
        ASSERT_TRUE(e);
        if (c.stored) {
            EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
            EXPECT_EQ(e->tTotal->text(), c.total);
        } else {
            EXPECT_EQ(msgs->texts(), QStringList{invalid});
        }
        // Forgets what leaving the box reported, so that the checks below see just what OK says.
        msgs->clear();
        click(e->bOk);
        if (c.stored) {
            EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
            EXPECT_FALSE(e->isVisible());
            saveReservation();
            EXPECT_EQ(stored("Res2", "r2Pax", lastLine()), *c.stored);
            // For 1,200 pax this is 1200 x $45.00 = $54,000.00, with a commission of 10 percent,
            // $5,400.00. Reading the text as 1 or 200 would fail here.
            EXPECT_EQ(stored("Res2", "r2Total", lastLine()).value<Money>(),
                      Money::fromUnits(45 * *c.stored));
            EXPECT_EQ(stored("Res2", "r2Comm", lastLine()).value<Money>(),
                      Money::fromUnits(45 * *c.stored).percentOf(10));
        } else {
            EXPECT_FALSE(msgs->texts().isEmpty()) << "refused at Ok too";
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(countOf("Res2"), before);
            // A refused line leaves its editor open, and it has to be closed before the windows
            // are cleared for the next case.
            click(e->bCancel);
        }
        settle(w);
        ui::discardAllWindows();
    }
}

TEST_F(ResLinesTest, aPickupPaxWithDigitGroupingIsStoredAsTheNumberItShows) {
    fRes* w = openRes();
    focus(w->tPickupPax);
    // The grouped number has to pass both the check on leaving the box and the save, which stores
    // 1200.
    type(w->tPickupPax, "1,200");
    focus(w->tName);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    click(w->bOk);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
    EXPECT_EQ(stored("Res", "rPickupPax", res), 1200);
}

// A new reservation that is discarded takes the lines held with it.
enum class Discard { Exit, CloseAndLoseTheChanges };

class DiscardNewReservationTest : public ResLinesTest,
                                  public ::testing::WithParamInterface<Discard> {};

TEST_P(DiscardNewReservationTest, itsLinesGoWithIt) {
    // A stored line of another reservation, to show that the discard touches nothing but the new
    // one.
    const qint64 kept = givenLine(res, city, standard, 2, Money::fromUnits(90));
    fRes* w = openRes();
    trigger(w, "mAdd");
    // Taken down while the window still shows it, because the queries at the end need it once the
    // window has closed.
    const qint64 id = w->tID->text().toLongLong();
    choose(w->cAgency, "Acme Travel");
    typeDate(w->MaskedEdit2, "071524");
    addLine(w, "City Tour", "Standard", "3");
    addLine(w, "Harbour Cruise", "Sunset", "1");
    ASSERT_EQ(w->gDetails->model()->rowCount(), 2);
    // Exit is expected to close without a question, so no answer is queued for it. The other way
    // asks whether to lose the changes and is answered Yes.
    if (GetParam() == Discard::Exit) {
        trigger(w, "mExit");
    } else {
        typeDate(w->MaskedEdit1, "12"); // a partial entry date: the save on closing is refused
        msgs->queue(ui::Answer::yes());
        click(w->bCancel);
        // Looks at the last message, since the refused save may have reported something before the
        // question came.
        EXPECT_EQ(msgs->shown().back().kind, ui::MessageKind::YesNo);
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(data::Database::scalar("SELECT count(*) FROM Res WHERE rID = ?", {id}).toInt(), 0);
    EXPECT_EQ(data::Database::scalar("SELECT count(*) FROM Res2 WHERE r2Link = ?", {id}).toInt(),
              0);
    EXPECT_EQ(stored("Res2", "r2Link", kept), res) << "other reservations keep their lines";
}

INSTANTIATE_TEST_SUITE_P(Ways, DiscardNewReservationTest,
                         ::testing::Values(Discard::Exit, Discard::CloseAndLoseTheChanges),
                         [](const auto& info) {
                             return info.param == Discard::Exit ? "exit" : "closeAndLose";
                         });

// Pax is a whole number of passengers: the field refuses anything else when
// it is left, in the window's own words.
struct PaxCase {
    const char* typed;
    bool refused;
};

TEST_F(ResLinesTest, pickupPaxRefusesNegativeAndFractionalCounts) {
    // The brackets in "(3)" are the way a negative amount is written, so it must be refused just
    // as -2 is. 0 is accepted as a proper count.
    const PaxCase cases[] = {
        {"-2", true}, {"2.5", true}, {"(3)", true}, {"4", false}, {"0", false}};
    fRes* w = openRes();
    for (const PaxCase& c : cases) {
        SCOPED_TRACE(c.typed);
        msgs->clear();
        focus(w->tPickupPax);
        // All cases run in one window, and a refused one leaves a 0 behind that would mix with the
        // next typing.
        w->tPickupPax->clear();
        type(w->tPickupPax, c.typed);
        focus(w->tName);
        if (c.refused) {
            EXPECT_EQ(msgs->texts(),
                      QStringList{"Please enter the number of Pax (a numeric value) here or leave "
                                  "the field blank"});
            EXPECT_EQ(w->tPickupPax->text(), "0");
            EXPECT_EQ(focusedName(), "tPickupPax");
        } else {
            EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
            EXPECT_EQ(w->tPickupPax->text(), c.typed);
        }
    }
    focus(w->tName);
    click(w->bOk);
    // The last case was 0, and a typed 0 is stored as 0 and not as null.
    EXPECT_EQ(stored("Res", "rPickupPax", res), 0);
}

TEST_F(ResLinesTest, aLinesPaxRefusesNegativeAndFractionalCounts) {
    const QString invalid = "You have entered an invalid value for either your Price, or you Pax "
                            "#, please check it before continuing.";
    // Beside each pax stands the total that plain multiplication would give: -3 x $45.00 is
    // ($135.00) and 1.5 x $45.00 is $67.50. Neither may appear in the total.
    const std::pair<const char*, const char*> cases[] = {{"-3", "($135.00)"}, {"1.5", "$67.50"}};
    for (const auto& [typed, product] : cases) {
        SCOPED_TRACE(typed);
        msgs->clear();
        // The first round opens the window and the second goes on with it, since just the editor
        // was cancelled in between.
        fRes* w = fRes::instance() ? fRes::instance() : openRes();
        fRes2* e = startLine(w, "City Tour", "Standard", typed);
        ASSERT_TRUE(e);
        EXPECT_EQ(msgs->texts(), QStringList{invalid});
        EXPECT_EQ(focusedName(), "tPax") << "back into the field";
        EXPECT_NE(e->tTotal->text(), product) << "no total from it";
        msgs->clear();
        click(e->bOk);
        // OK has to refuse as well. The last message is compared, so an earlier one from the same
        // click would do no harm.
        EXPECT_EQ(msgs->lastText(), invalid);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(countOf("Res2"), 0);
        click(e->bCancel);
        settle(w);
    }
}

// How full the tour and the group are, shown as the pax is typed, and the
// one question before a save past a limit; both answers.
TEST_F(ResLinesTest, theEditorShowsHowFullTheTourAndGroupAreAndAsksOnceBeforeBookingPastALimit) {
    const QDate day(2024, 6, 15);
    const qint64 bus = givenGroup("Bus 1", 12);
    // These 18 passengers are the ones that count, for the tour and for the bus alike: same day,
    // and a reservation that is not deleted.
    givenLine(givenReservation(agency, day, "OTHER"), city, standard, 18, Money::fromUnits(810),
              bus);
    // Thirty passengers on the same day, but on a reservation marked as deleted, and forty more a
    // day later. Counting either of them would spoil the 18 expected below.
    const qint64 cancelled = givenReservation(agency, day, "CANCELLED");
    givenLine(cancelled, city, standard, 30, Money::fromUnits(1350));
    data::Database::exec("UPDATE Res SET rDeleted = 1 WHERE rID = ?", {cancelled});
    givenLine(givenReservation(agency, day.addDays(1), "LATER"), city, standard, 40,
              Money::fromUnits(1800));
    // Added last, so that the window opens on a reservation of that day with no lines of its own.
    givenReservation(agency, day, "MINE");

    struct Case {
        bool bookAnyway;
        int linesAfter;
    } cases[] = {{false, 0}, {true, 1}};
    // No comes first because it leaves nothing behind, so the Yes round starts from the same 18
    // booked.
    for (const Case& c : cases) {
        fRes* w = openRes();
        fRes2* e = startLine(w, "City Tour", "Standard", "2");
        ASSERT_TRUE(e);
        EXPECT_EQ(e->lCapacity->text(), "City Tour: 18 booked + 2 = 20 of 20");
        e->tPax->clear();
        // The box is not left after the typing, so the new figure shows that the label follows the
        // keys themselves.
        type(e->tPax, "5");
        EXPECT_EQ(e->lCapacity->text(), "City Tour: 18 booked + 5 = 23 of 20");
        choose(e->cGroup, "Bus 1");
        focus(e->tAmtCollect);
        // Choosing a group adds a second line to the label. The bus was past its 12 before this
        // booking, and the question below names both limits in one message.
        EXPECT_EQ(e->lCapacity->text(),
                  "City Tour: 18 booked + 5 = 23 of 20\nBus 1: 18 booked + 5 = 23 of 12");
        msgs->clear();
        msgs->queue(c.bookAnyway ? ui::Answer::yes() : ui::Answer::no());
        click(e->bOk);
        EXPECT_EQ(msgs->texts(), QStringList{"This will put City Tour at 23 of 20 and Bus 1 at 23 "
                                             "of 12 on 06/15/24. Book anyway?"});
        // Booked: the line is the reservation's, saved with it.
        EXPECT_EQ(w->gDetails->model()->rowCount(), c.linesAfter);
        EXPECT_EQ(e->isVisible(), !c.bookAnyway) << "No keeps the line in the editor";
        if (!c.bookAnyway)
            click(e->bCancel);
        settle(w);
        // Throws the window away together with the line that the Yes round left in its grid
        // unsaved.
        ui::discardAllWindows();
    }
}

TEST_F(ResLinesTest, aLineWithinTheLimitsIsSavedWithoutAQuestion) {
    const QDate day(2024, 6, 15);
    // Fifteen booked and five more make exactly 20. Reaching the limit is allowed without a
    // question; just going past it asks.
    givenLine(givenReservation(agency, day, "OTHER"), city, standard, 15, Money::fromUnits(675));
    givenReservation(agency, day, "MINE");
    fRes* w = openRes();
    fRes2* e = startLine(w, "City Tour", "Standard", "5");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->lCapacity->text(), "City Tour: 15 booked + 5 = 20 of 20");
    msgs->clear();
    click(e->bOk);
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join("|").toStdString();
    EXPECT_FALSE(e->isVisible());
}

} // namespace
} // namespace dalvoria::reservations

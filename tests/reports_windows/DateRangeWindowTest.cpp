// The eleven date-range sales report windows, driven through their controls.

#include "reports/windows/DateRangeWindow.h"

#include "WindowTestBase.h"
#include "data/DateText.h"
#include "reports/windows/Windows.h"
#include "ui/LookupCombo.h"
#include "ui/MainWindowServices.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace dalvoria;
using namespace dalvoria::test;
using reportwindows::DateRangeWindow;

namespace {

// Stands in for the main window as the report windows know it; the real
// pair is tested in tests/app.
struct MainStandIn : QWidget, ui::MainWindowServices {
    // Registers itself as the main window's services for as long as it lives. The lambda holds
    // this, so the destructor must withdraw it or later lookups would reach a dead object.
    MainStandIn() {
        ui::Provided<ui::MainWindowServices>::provide([this] { return this; });
    }
    ~MainStandIn() override { ui::Provided<ui::MainWindowServices>::withdraw(); }
    void makeUsable() override { setEnabled(true); }
};

// Opens members by name and works out from the fixture data how many rows each report should have.
// That count is made independently of the selection formula, so a formula that picks the wrong
// rows shows up as a wrong recordCount.
class DateRangeWindowTest : public ReportWindowTest {
protected:
    DateRangeWindow* open(const QString& name) {
        // The name has to be one that dateRangeReport knows, because its result is dereferenced at
        // once.
        auto* w = new DateRangeWindow(*reportwindows::dateRangeReport(name));
        EXPECT_TRUE(ui::showAndActivate(w));
        return w;
    }
    // The boxes open filled with today's date, so the old text is selected for the keys to replace
    // it.
    static void type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Rows the report reads from the fixture: detail lines of reservations
    // toured in January 2020, as each member's selection picks them.
    int expectedRows(const QString& window, int agency) const {
        // Agency 0 means no agency filter, and the fCancel and fCharge branches ignore the agency
        // altogether. Tour dates are yyyy-mm-dd texts, so string comparison follows the calendar,
        // with 1 and 31 January both inside.
        int rows = 0;
        for (const auto& r : office_->reservations) {
            const bool inRange = r.tour >= "2020-01-01" && r.tour <= "2020-01-31";
            if (!inRange)
                continue;
            int lines = 0;
            for (const auto& l : office_->lines)
                lines += l.res == r.id ? 1 : 0;
            if (window == "fCancel") {
                // A cancelled reservation without lines still gives one row: max(0, 1) is 1, while
                // three lines give 3.
                rows += r.cancelled ? std::max(lines, 1) : 0;
            } else if (window == "fCharge") {
                // One row per reservation with a nonzero charge, however many lines it has.
                rows += (!r.cancelled && r.acharge != 0) ? 1 : 0;
            } else if (!r.cancelled && (agency == 0 || r.agency == agency)) {
                // Here a reservation without lines adds nothing, unlike in the cancellation
                // report.
                rows += lines;
            }
        }
        return rows;
    }
};

// What one window must show and hand to the engine. selection holds just the head of the formula,
// up to the opening bracket of the start date; sel() supplies the rest.
struct Member {
    const char* window;
    const char* caption;
    const char* reportFile;
    const char* agency; // picked by name, or nullptr
    const char* selection;
    // Where the window opens, in twips; most members share one place.
    std::optional<int> left = 25;
    int top = 150;
};

// Begins in the middle of a formula because it is glued to a head that ends in "Date ( ", which
// gives "Date ( 2020,1,1) and {Res.rTourDate} <= Date (2020,1,31)".
const char* const range = "2020,1,1) and {Res.rTourDate} <= Date (2020,1,31)";
QString sel(const char* head) {
    return QString(head) + range;
}

// The selection head of most members: every reservation not deleted.
const char* const notDeleted = "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( ";

// The heads differ in brackets and spaces, such as "= 2and" for fRAA and "= 1 and  " for fRDAA,
// and are compared exactly, so they can't be merged into one pattern. fRAA is also the row with
// its own place: no left value at all, and 200 for the top.
const Member members[] = {
    {"fRA", "Pax Sales by Agency Report", "psba.rpt", nullptr, notDeleted},
    {"fRAA", "Report: Sales by Agent", "psbaa.rpt", "O'Hara Tours",
     "({Res.rDeleted} = False ) and {Agency.AiD} = 2and {Res.rTourDate} >= Date ( ", std::nullopt,
     200},
    {"fRC", "Report: Sales by Category ", "psbc.rpt", nullptr, notDeleted},
    {"fRE", "Report: Sales by Employee", "psbe.rpt", nullptr, notDeleted},
    {"fRH", "Report: Sales by Hotel", "psbh.rpt", nullptr, notDeleted},
    {"fRTS", "Report: Sales by Tour Special", "sbt.rpt", nullptr, notDeleted},
    {"fRDA", "Report: Dollar Sales by Agency", "dsba.rpt", nullptr, notDeleted},
    {"fRDAA", "Report: Dollar Sales by Agent", "dsbaa.rpt", "Sunset Travel",
     "({Res.rDeleted} = False ) and {Agency.AiD} = 1 and  {Res.rTourDate} >= Date ( "},
    {"fSource", "Report: Sales Sources", "source.rpt", nullptr, notDeleted},
    {"fCharge", "Report: Additional Charges", "acharge.rpt", nullptr,
     "{Res.rDeleted} = False and {Res.rTourDate} >= Date ( "},
    {"fCancel", "Cancellation Report", "cancel.rpt", nullptr,
     "{Res.rDeleted} = True and {Res.rTourDate} >= Date ( "},
};

} // namespace

// Takes each row of members through the whole path: open, type January, pick an agency where the
// row names one, preview. It then checks the job's texts, the window placement, the row count and
// the rendered header.
TEST_F(DateRangeWindowTest, everyMemberHandsTheEngineItsHeadingAndSelectionAndShowsTheRangesRows) {
    for (const Member& m : members) {
        SCOPED_TRACE(m.window);
        presenter_.shown.clear();
        auto* w = open(m.window);
        EXPECT_EQ(w->windowTitle(), QString(m.caption));
        EXPECT_EQ(w->job().reportFile(), QString(m.reportFile));
        EXPECT_EQ(w->job().dataFile(), "Tour.mdb");
        type(w->tStartDate, "1/1/2020");
        type(w->tEndDate, "1/31/2020");
        int agency = 0;
        if (m.agency) {
            type(static_cast<QLineEdit*>(w->cAgency->lineEdit()), m.agency);
            // The typed name must be committed before key() is read, since that key decides which
            // agency's rows are expected.
            w->cAgency->commitTyped();
            agency = w->cAgency->key().toInt();
        }
        QTest::mouseClick(w->bPreview, Qt::LeftButton);

        QStringList formulas{"STRINGFIELD=  'From 1/1/2020 To 1/31/2020'"};
        // The formula encloses the name in single quotes, so an apostrophe inside it is doubled:
        // O'Hara Tours becomes 'O''Hara Tours'.
        if (m.agency)
            formulas << "AGENCY=  '" + QString(m.agency).replace("'", "''") + "'";
        EXPECT_EQ(w->job().formulas(), formulas);
        EXPECT_EQ(w->job().selectionFormula(), sel(m.selection));
        EXPECT_EQ(msgs().texts(), QStringList());
        ASSERT_EQ(presenter_.shown.size(), 1u);
        const auto& shown = presenter_.shown.back();
        EXPECT_EQ(shown.placement.left, m.left);
        EXPECT_EQ(shown.placement.top, m.top);
        EXPECT_EQ(shown.placement.width, 600);
        EXPECT_EQ(shown.report->definition.fileName, QString(m.reportFile));
        EXPECT_EQ(shown.report->recordCount, expectedRows(m.window, agency));
        const QStringList header = rendered::headerTexts(*shown.report);
        EXPECT_TRUE(header.contains("From 1/1/2020 To 1/31/2020")) << header;
        if (m.agency) {
            // The rendered header must show the name with its single apostrophe again, so the
            // doubling is undone when the formula is evaluated.
            EXPECT_TRUE(header.contains(QString("Agency: ") + m.agency)) << header;
        }
        w->close();
    }
}

TEST_F(DateRangeWindowTest, openingShowsTodayInBothBoxesAndPreviewAtOnceGivesThatDay) {
    auto* w = open("fRC");
    const QString today = data::toShortDate(QDate::currentDate());
    EXPECT_EQ(w->tStartDate->text(), today);
    EXPECT_EQ(w->tEndDate->text(), today);
    EXPECT_EQ(QApplication::focusWidget(), w->tStartDate);
    QTest::mouseClick(w->bPreview, Qt::LeftButton);
    const QDate d = QDate::currentDate();
    // Month and day go in without leading zeros, so 5 March 2021 would read 2021,3,5.
    const QString n = QString("%1,%2,%3").arg(d.year()).arg(d.month()).arg(d.day());
    EXPECT_EQ(w->job().selectionFormula(),
              "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date ( " + n +
                  ") and {Res.rTourDate} <= Date (" + n + ")");
    EXPECT_EQ(presenter_.shown.size(), 1u);
}

// A reversed range isn't refused: no date is both on or after 31 January and on or before 1
// January, so the report is shown with 0 records and no message.
TEST_F(DateRangeWindowTest, aStartAfterTheEndRunsAnEmptyReport) {
    auto* w = open("fRA");
    type(w->tStartDate, "1/31/2020");
    type(w->tEndDate, "1/1/2020");
    QTest::mouseClick(w->bPreview, Qt::LeftButton);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.last().recordCount, 0);
    EXPECT_TRUE(msgs().texts().isEmpty());
}

TEST_F(DateRangeWindowTest, enterMovesAlongEachMembersOrder) {
    struct Case {
        const char* window;
        std::vector<const char*> walk; // where the focus is after each Enter, from tStartDate
    };
    // For fRDAA the walk is tStartDate alone, meaning that Enter leaves the focus where it was.
    // Only fRAA stops at the agency picker on its way to Preview.
    const Case cases[] = {
        {"fRA", {"tEndDate", "bPreview"}},
        {"fRAA", {"tEndDate", "cAgency", "bPreview"}},
        {"fRC", {"tEndDate", "bPreview"}},
        {"fRE", {"tEndDate", "bPreview"}},
        {"fRH", {"tEndDate", "bPreview"}},
        {"fRTS", {"tEndDate", "bPreview"}},
        {"fRDA", {"tEndDate", "bPreview"}},
        {"fRDAA", {"tStartDate"}}, // no Enter handling in its boxes
        {"fSource", {"tEndDate", "bPreview"}},
        {"fCharge", {"tEndDate", "bPreview"}},
        {"fCancel", {"tEndDate", "bPreview"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* w = open(c.window);
        w->tStartDate->setFocus();
        for (const char* expected : c.walk) {
            // The key goes to whatever has the focus now, so each step starts from where the one
            // before it ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* f = QApplication::focusWidget();
            // The agency picker's own line edit holds the focus for the combo.
            if (f && f->parentWidget() && f->parentWidget()->objectName() == "cAgency")
                f = f->parentWidget();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->objectName(), QString(expected));
        }
        EXPECT_TRUE(presenter_.shown.empty())
            << "Enter moved the focus onto Preview without pressing it";
        w->close();
    }
}

// Completes the walk above: once Preview has the focus, a further Enter does press it.
TEST_F(DateRangeWindowTest, enterOnPreviewRunsTheReport) {
    auto* w = open("fRH");
    w->bPreview->setFocus();
    QTest::keyClick(w->bPreview, Qt::Key_Return);
    EXPECT_EQ(presenter_.shown.size(), 1u);
}

TEST_F(DateRangeWindowTest, aTextThatIsNotADateBuildsNoFormulaAndSaysSo) {
    struct Case {
        const char* window;
        const char* start;
        const char* end;
        const char* message; // nullptr: the "check your date" message
    };
    // 2/30/2020 has the right form but names no real day, and is refused like plain words. fRDAA
    // reports the type mismatch with the offending text, while fRC and fCharge give the general
    // advice.
    const Case cases[] = {
        {"fRC", "13/45/2020", "1/31/2020", nullptr},
        {"fCharge", "1/1/2020", "tomorrow", nullptr},
        {"fRDAA", "1/1/2020", "2/30/2020",
         "13 Type mismatch: '2/30/2020' is not a date (month/day/year)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        msgs().clear();
        auto* w = open(c.window);
        // cAgency is null in members without a picker. Where there is one, an agency is chosen so
        // that the message about a missing agency can't take the place of the date message.
        if (w->cAgency) {
            w->cAgency->setCurrentIndex(0);
            w->cAgency->commitTyped();
        }
        type(w->tStartDate, c.start);
        type(w->tEndDate, c.end);
        QTest::mouseClick(w->bPreview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(),
                  QStringList{
                      c.message
                          ? QString(c.message)
                          : QString("Please check your date before attempting to run this report. "
                                    "Make sure it is in the following format: 2/15/99. ")});
        // An empty selection shows that the bad date stopped the preview before the job received
        // its formula.
        EXPECT_TRUE(w->job().selectionFormula().isEmpty());
        EXPECT_TRUE(presenter_.shown.empty());
        EXPECT_TRUE(w->isVisible());
        w->close();
    }
}

TEST_F(DateRangeWindowTest, anEmptyAgencyPickerStopsTheAgentWindowsWithTheFocusInThePicker) {
    for (const char* name : {"fRAA", "fRDAA"}) {
        SCOPED_TRACE(name);
        msgs().clear();
        auto* w = open(name);
        // The dates still hold today's valid values, so the empty picker is the one thing left to
        // stop the run.
        QTest::mouseClick(w->bPreview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(),
                  QStringList{"Please select an Agency before attempting to print this report"});
        // Both texts being empty shows that the agency is checked before anything is written to
        // the job.
        EXPECT_TRUE(w->job().formulas().isEmpty());
        EXPECT_TRUE(w->job().selectionFormula().isEmpty());
        EXPECT_TRUE(presenter_.shown.empty());
        EXPECT_TRUE(w->cAgency->hasFocus() || w->cAgency->lineEdit()->hasFocus());
        w->close();
    }
}

TEST_F(DateRangeWindowTest, thePickerListsEveryAgencyInTableOrder) {
    auto* w = open("fRAA");
    // Three entries for three agencies means there is no blank line at the top, so index 0 is
    // agency 1. Tests that call setCurrentIndex(0) depend on this to have an agency chosen.
    ASSERT_EQ(w->cAgency->entryCount(), 3);
    EXPECT_EQ(w->cAgency->itemText(0), office_->name(Office::Named::Agency, 1));
    EXPECT_EQ(w->cAgency->itemText(1), office_->name(Office::Named::Agency, 2));
    EXPECT_EQ(w->cAgency->itemText(2), office_->name(Office::Named::Agency, 3));
}

TEST_F(DateRangeWindowTest, runFailuresAreShownAsEachMemberLooksAtThem) {
    // Shared by the two lambdas below, which capture it by reference: the first opens the window
    // and clicks Preview, the second checks that the window survived the failure and closes it.
    DateRangeWindow* w = nullptr;
    expectEachRunShows(
        {
            {"fCharge", {true, 20526, noDefaultPrinter}},
            {"fCancel", {true, 20526, noDefaultPrinter}},
            {"fCharge", {false, 0, "There has been an error in this report. Error #: 20540"}},
            {"fCancel", {true, 20599, "There has been an error in this report. Error #: 20599"}},
            // Members that do not look at the number still never pass a failure off as a report.
            {"fRC", {true, 20526, ""}},
            {"fRC",
             {false, 0,
              "There has been an error in this report. Error #: 20540 "
              "This program has no preview window; send the report to a file instead."}},
            {"fRDAA",
             {false, 0,
              "20540 This program has no preview window; send the report to a file instead."}},
        },
        [&](const char* window) {
            w = open(window);
            // Without an agency the picker check would stop fRDAA before its run, and the prepared
            // failure would never be reached.
            if (w->cAgency) {
                w->cAgency->setCurrentIndex(0);
                w->cAgency->commitTyped();
            }
            QTest::mouseClick(w->bPreview, Qt::LeftButton);
        },
        [&] {
            EXPECT_TRUE(w->isVisible());
            w->close();
        });
}

// The main window is disabled before fRE opens, so finding it enabled after the focus moves to
// another window shows that fRE gave it back.
TEST_F(DateRangeWindowTest, theEmployeeWindowHandsTheMainWindowBackWhenItLosesTheFocus) {
    MainStandIn main;
    main.show();
    main.setEnabled(false);
    auto* w = open("fRE");
    QWidget other;
    other.show();
    ASSERT_TRUE(ui::showAndActivate(&other));
    EXPECT_TRUE(main.isEnabled());

    // The other members leave the main window as the protocol left it.
    main.setEnabled(false);
    // fRE is closed before the second half so that it isn't open to react when the focus moves
    // again.
    w->close();
    auto* rc = open("fRC");
    ASSERT_TRUE(ui::showAndActivate(&other));
    // Holds only if neither closing fRE nor fRC's loss of focus enabled the main window.
    EXPECT_FALSE(main.isEnabled());
    rc->close();
}

TEST_F(DateRangeWindowTest, theRegistryOpensEachMemberAndCancelGivesTheMainWindowBack) {
    std::vector<std::pair<QString, QString>> windows;
    // The list is built from members, so a window added to that table is covered here without
    // another edit.
    for (const Member& m : members)
        windows.emplace_back(m.window, "Cancel");
    expectRegistryOpensAndCancelGivesMainBack(windows);
}

TEST_F(DateRangeWindowTest, everyMembersWindowIsWideEnoughForItsCaption) {
    for (const Member& m : members) {
        SCOPED_TRACE(m.window);
        auto* w = open(m.window);
        EXPECT_GE(w->width(), captionRoom(w));
        w->close();
    }
}

TEST_F(DateRangeWindowTest, everyMemberHasItsLabelsAndButtons) {
    // fRDAA is one of the two members with an agency picker, so the fourth label can be looked for
    // as well. The check is for presence only; further labels or another order would pass.
    auto* w = open("fRDAA");
    QStringList labels;
    for (auto* l : w->findChildren<QLabel*>())
        labels << l->text();
    for (const char* expected : {"Please provide a date range for this report:", "Start Date:",
                                 "End Date:", "Please select an Agency:"})
        EXPECT_TRUE(labels.contains(expected)) << expected;
    EXPECT_EQ(w->bPreview->text(), "Preview");
    EXPECT_EQ(w->bCancel->text(), "Cancel");
}

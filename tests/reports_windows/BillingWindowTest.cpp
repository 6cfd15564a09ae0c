// fBilling: its three variants from CallerContext, the optional agency and
// its error messages.

#include "WindowTestBase.h"
#include "reports/windows/fBilling.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace dalvoria;
using namespace dalvoria::test;
using reportwindows::fBilling;

namespace {

class BillingWindowTest : public ReportWindowTest {
protected:
    // The code must be in CallerContext before the window is built and shown, because the variant
    // is chosen from it. Callers close the window themselves.
    fBilling* open(const QString& code) {
        ui::appState().CallerContext = code;
        auto* w = new fBilling;
        ui::showAndActivate(w);
        return w;
    }
    // Selecting first makes the typed keys replace the date the box opened with. An empty text
    // sends no keys and so leaves the box as it was.
    static void type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // January's lines that are not cancelled, of one agency or all.
    int januaryLines(int agency) const {
        // Agency 0 stands for all agencies. Tour dates are yyyy-mm-dd texts, so comparing them as
        // strings follows the calendar and both ends of January count.
        int n = 0;
        for (const auto& l : office_->lines) {
            const auto& r = office_->res(l.res);
            n += (!r.cancelled && r.tour >= "2020-01-01" && r.tour <= "2020-01-31" &&
                  (agency == 0 || r.agency == agency))
                     ? 1
                     : 0;
        }
        return n;
    }
};

} // namespace

TEST_F(BillingWindowTest, eachCodeOpensItsOwnReportAndCaptionAndIsReadOnce) {
    const Variant cases[] = {
        {"B", "billing.rpt", "Report: Billing Breakdown"},
        {"NP", "billingN.rpt", "Report: Billing Breakdown with Net Price"},
        {"BAC", "billingA2.rpt", "Report: Billing Statement with Collect Amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto* w = open(c.code);
        EXPECT_EQ(w->tEndDate->text(), w->tStartDate->text());
        EXPECT_TRUE(msgs().texts().isEmpty());
        expectOpenedAs(w, c);
        EXPECT_TRUE(msgs().texts().isEmpty());
        w->close();
    }
}

TEST_F(BillingWindowTest, noCodeShowsNoReportSelectedAndClosesTheWindow) {
    // The unknown "Tour" and the lower-case "b" must end like no code at all, so codes match
    // exactly, case included.
    for (const char* code : {"", "Tour", "b"}) {
        SCOPED_TRACE(code);
        msgs().clear();
        ui::appState().CallerContext = code;
        // QPointer turns null when its object is destroyed, which lets the last check tell a
        // deleted window from one that is merely hidden.
        QPointer<fBilling> w = new fBilling;
        w->show();
        EXPECT_EQ(msgs().texts(), QStringList{"No report selected"});
        QCoreApplication::processEvents();
        // Deferred deletes wait until control returns to an event loop, which does not happen
        // inside a test body, so they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
    }
}

TEST_F(BillingWindowTest, previewSelectsOneAgencyOrAllAgencies) {
    struct Case {
        const char* agency; // typed into the picker; empty: all
        const char* selection;
        int agencyId;
    };
    // Selections are compared character by character, spacing such as "2and" included, so tidying
    // the text that the window builds breaks these cases.
    const Case cases[] = {
        {"",
         "({Res.rDeleted} = False ) and {Res.rTourDate} >= Date (2020,1,1) and {Res.rTourDate} <= "
         "Date (2020,1,31)",
         0},
        {"O'Hara Tours",
         "( {Res.rDeleted} = False ) and {Agency.AiD} = 2and {Res.rTourDate} >= Date ( 2020,1,1) "
         "and {Res.rTourDate} <= Date (2020,1,31)",
         ohara},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agency);
        // The presenter outlives each pass of the loop; without clearing it, the count of one
        // shown report would fail on the second case.
        presenter_.shown.clear();
        auto* w = open("B");
        type(w->tStartDate, "1/1/2020");
        type(w->tEndDate, "1/31/2020");
        // Nothing commits the typed name explicitly: clicking Preview has to be enough for the
        // agency to reach the selection.
        type(static_cast<QLineEdit*>(w->cAgency->lineEdit()), c.agency);
        QTest::mouseClick(w->bPreview, Qt::LeftButton);
        EXPECT_EQ(w->job().formulas(), QStringList{"STRINGFIELD=  'From 1/1/2020 To 1/31/2020'"});
        EXPECT_EQ(w->job().selectionFormula(), QString(c.selection));
        EXPECT_TRUE(msgs().texts().isEmpty()) << msgs().texts();
        ASSERT_EQ(presenter_.shown.size(), 1u);
        EXPECT_EQ(presenter_.shown[0].placement.left, 25);
        EXPECT_EQ(presenter_.shown[0].placement.top, 150);
        EXPECT_EQ(presenter_.shown[0].placement.width, 600);
        EXPECT_EQ(presenter_.last().recordCount, januaryLines(c.agencyId));
        w->close();
    }
}

TEST_F(BillingWindowTest, enterWalksDatesAgencyAndPreview) {
    auto* w = open("NP");
    w->tStartDate->setFocus();
    QTest::keyClick(w->tStartDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->tEndDate);
    QTest::keyClick(w->tEndDate, Qt::Key_Return);
    // Focus inside a combo may rest on the combo or on its inner line edit, so either is accepted.
    EXPECT_TRUE(w->cAgency->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == w->cAgency);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->bPreview);
    // Enter brings the focus to Preview without pressing it.
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(BillingWindowTest, aTextThatIsNotADateGivesTheEncounteringAnErrorMessageAndNoReport) {
    auto* w = open("BAC");
    type(w->tStartDate, "1/1/2020");
    type(w->tEndDate, "1/32/2020");
    QTest::mouseClick(w->bPreview, Qt::LeftButton);
    // The message quotes the rejected text, and the window stays open with that text still in its
    // box, ready to be corrected.
    EXPECT_EQ(
        msgs().texts(),
        QStringList{
            "This report is encountering an error.  13  Type mismatch: '1/32/2020' is not a date "
            "(month/day/year). Please reenter your start date, and attempt to run it again. "});
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->tEndDate->text(), "1/32/2020");
}

TEST_F(BillingWindowTest, runNumbersAreLookedAt) {
    const RunEnd ends[] = {
        {true, 20526, noDefaultPrinter},
        {false, 0, "There has been an error in this report. Error #: 20540"},
    };
    for (const RunEnd& end : ends) {
        // The outcome has to be set before the click, since the click starts the run. The dates
        // keep their opening values because only the ending matters here.
        nextRunEndsAs(end);
        auto* w = open("B");
        QTest::mouseClick(w->bPreview, Qt::LeftButton);
        expectShown(end);
        w->close();
    }
}

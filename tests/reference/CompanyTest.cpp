// The company window: one record, stored by Ok and by Cancel alike.

#include "LengthLimit.h"
#include "ReferenceFixture.h"
#include "data/Database.h"
#include "reference/fComp.h"
#include "ui/Help.h"
#include "ui/Twips.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace dalvoria::test {
namespace {

// Each test opens the company window from the main window, types into it and leaves by one of its
// buttons. It then checks through company() what reached the table. The table is expected to hold
// a single row, which the window updates, or creates if it is absent.
class CompanyTest : public ReferenceTest {
protected:
    // Gives null when the window did not open or is of another class.
    reference::fComp* open() { return qobject_cast<reference::fComp*>(openFromMain("fComp")); }
    // The field name is pasted into the SQL because a column cannot be a bound parameter, so pass
    // literal column names only. LIMIT 1 without an order is enough for a table of one row.
    QVariant company(const QString& field) {
        return data::Database::scalar("SELECT " + field + " FROM Company LIMIT 1");
    }
};

TEST_F(CompanyTest, okAndCancelBothStoreTypedChanges) {
    auto* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Company Information");
    // Typing adds to what a box holds, so the old name is cleared first.
    c->tName->clear();
    typeInto(c->tName, "Bay Tours");
    click(c->bOk);
    EXPECT_EQ(shownWindow("fComp"), nullptr);
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_EQ(company("cName").toString(), "Bay Tours");

    c = open();
    EXPECT_EQ(c->tName->text(), "Bay Tours");
    typeInto(c->tPhone, "555-0142");
    // Command1 is the Cancel button here, and it stores the phone number just as Ok would.
    click(c->Command1);
    EXPECT_EQ(shownWindow("fComp"), nullptr);
    EXPECT_EQ(company("cPhone").toString(), "555-0142");
    // Two rounds of storing still leave one row: the record is updated, not added again.
    EXPECT_EQ(countOf("Company"), 1);
}

TEST_F(CompanyTest, anEmptyCompanyTableGetsItsRecord) {
    // Without its row the window has to open with empty boxes and insert the record on Ok.
    data::Database::exec("DELETE FROM Company");
    auto* c = open();
    EXPECT_TRUE(c->tName->text().isEmpty());
    typeInto(c->tName, "First Company");
    typeInto(c->tTaxrate, "0.0825");
    click(c->bOk);
    EXPECT_EQ(countOf("Company"), 1);
    EXPECT_EQ(company("cName").toString(), "First Company");
    EXPECT_DOUBLE_EQ(company("cTaxrate").toDouble(), 0.0825);
}

TEST_F(CompanyTest, aTaxRateThatIsNotANumberKeepsTheWindowOpenWithItsText) {
    auto* c = open();
    typeInto(c->tTaxrate, "high");
    click(c->bOk);
    EXPECT_FALSE(msgs->texts().isEmpty());
    EXPECT_EQ(shownWindow("fComp"), c);
    EXPECT_EQ(c->tTaxrate->text(), "high");
    // Cancel would have to drop the text that cannot be stored, so it asks first. This answer
    // declines, and the window must stay.
    msgs->queue(ui::Answer::cancel());
    click(c->Command1);
    EXPECT_EQ(shownWindow("fComp"), c)
        << "Cancel asked before dropping the change, and was told no";
    c->tTaxrate->setText("7");
    click(c->Command1);
    EXPECT_EQ(shownWindow("fComp"), nullptr);
    EXPECT_DOUBLE_EQ(company("cTaxrate").toDouble(), 7.0);
}

class CompanyLimitTest : public CompanyTest, public ::testing::WithParamInterface<LengthLimit> {};

TEST_P(CompanyLimitTest, aBoxStopsAtItsLimitWithItsMessage) {
    auto* c = open();
    expectTypingStopsAt(box(c, GetParam().box), GetParam(), *msgs);
}

// Each entry gives the box, the label used in its message and the longest text allowed. The three
// address lines share one label. The box name also names the test, so it must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CompanyLimitTest,
    ::testing::Values(keepThe("tName", "Name", 50), keepThe("tA1", "Address", 40),
                      keepThe("tA2", "Address", 40), keepThe("tA3", "Address", 40),
                      keepThe("tPhone", "Phone", 20), keepThe("tFax", "Fax", 20),
                      keepThe("tEmail", "Email", 50), keepThe("tWebsite", "Website", 50),
                      keepThe("tAdditional", "Additional", 50)),
    [](const auto& info) { return info.param.box.toStdString(); });

TEST_F(CompanyTest, enterWalksToOkButNotOutOfTheTaxRateAndTheWindowIsPlacedWithItsHelp) {
    auto* c = open();
    expectEnterWalks({c->tName, c->tA1, c->tA2, c->tA3, c->tPhone, c->tFax, c->tEmail, c->tWebsite,
                      c->tAdditional, c->bOk});
    c->tTaxrate->setFocus();
    // Enter leaves the focus in the tax rate, which is not part of the walk to Ok.
    pressEnter(c->tTaxrate);
    EXPECT_EQ(QApplication::focusWidget(), c->tTaxrate);
    const QPoint origin = c->screen()->geometry().topLeft();
    EXPECT_EQ(c->pos(), origin + QPoint(ui::twipsToPixels(90, c), ui::twipsToPixels(1500, c)));
    click(c->bHelp);
    // The Help button opens topic 13, while F1 has no topic of its own here and reports 0.
    EXPECT_EQ(ui::Help::lastTopic(), 13);
    EXPECT_EQ(c->f1Topic(), 0);
}

// Windows are opened by name at run time, so the compiler cannot notice a missing registration;
// this test does.
TEST_F(CompanyTest, everyReferenceWindowIsRegisteredByName) {
    for (const char* n : {"fAgencyList", "fAgencySingle", "fAgent", "fTourList", "fTourSingle",
                          "fSpecial", "fEmployeeList", "fEmployeeSingle", "fComp"})
        EXPECT_TRUE(ui::WindowRegistry::has(n)) << n;
}

TEST_F(CompanyTest, opensWithTheFocusOnItsFirstFieldSoEnterDoesNotStoreAtOnce) {
    auto* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), c->tName);
    // The key goes to whatever holds the focus. Were that the Ok button, Return would press it and
    // close the window at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownWindow("fComp"), c);
}

} // namespace
} // namespace dalvoria::test

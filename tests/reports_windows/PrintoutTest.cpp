// The reservation printer as the reservation window reaches it: through
// the ui::ReservationPrinting it provides, with the printout of the menu
// entry and the tID text.

#include "WindowTestBase.h"
#include "reports/windows/ReservationPrintout.h"
#include "reports/windows/Windows.h"

#include <QCoreApplication>

using namespace dalvoria;
using namespace dalvoria::test;
using namespace dalvoria::reportwindows;

namespace {

// Each test sets off a print through press(), which reaches the printer by its installed interface
// alone, so the tests cover the same path as a menu entry and need no reservation window.
class PrintoutTest : public ReportWindowTest {
protected:
    // What the reservation window does for one of its three entries.
    static bool press(const QString& entry, const QString& tId) {
        ui::ReservationPrinting* p = ui::ReservationPrinting::installed();
        const auto kind = printoutOfEntry(entry);
        // False means that no printer is installed or that the entry has no printout. A refusal
        // inside print() still gives true and has to be read from the messages.
        if (!p || !kind)
            return false;
        p->print(*kind, tId);
        return true;
    }
};

} // namespace

TEST_F(PrintoutTest, eachEntryRunsItsReportForTheReservationOnScreen) {
    // Registering the windows is enough to install the printer: press() finds it although
    // installReservationPrinter() has not been called yet.
    registerWindows();
    const std::pair<const char*, const char*> entries[] = {
        {"mPrint", "res.rpt"}, {"mReciept", "receipt.rpt"}, {"mConf", "res_conf.rpt"}};
    for (const auto& [entry, file] : entries) {
        SCOPED_TRACE(entry);
        // Emptied for each entry, so that the size of 1 below counts this entry's preview alone.
        presenter_.shown.clear();
        ASSERT_TRUE(press(entry, "57"));
        ASSERT_EQ(presenter_.shown.size(), 1u);
        EXPECT_EQ(presenter_.last().definition.fileName, QString(file));
        EXPECT_EQ(presenter_.last().recordCount, 2);
    }
    EXPECT_TRUE(msgs().texts().isEmpty());
    // One job for the three entries keeps the last settings.
    auto* printer = installReservationPrinter();
    // The loop ends with mConf, so the shared job still holds that report and the formula for 57.
    EXPECT_EQ(printer->job().reportFile(), "res_conf.rpt");
    EXPECT_EQ(printer->job().selectionFormula(), "{Res.rID} = 57");
}

TEST_F(PrintoutTest, theReceiptAndConfirmationLookAtTheRunsNumberAndThePrintoutDoesNot) {
    installReservationPrinter();
    expectEachRunShows(
        {
            {"mReciept", {true, 20526, noDefaultPrinter}},
            {"mConf", {true, 20526, noDefaultPrinter}},
            {"mPrint", {true, 20526, ""}},
            {"mConf", {false, 0, "There has been an error in this report. Error #: 20540"}},
        },
        [&](const char* entry) { ASSERT_TRUE(press(entry, "57")); });
}

// Blank text and a word are refused like an empty number: one message each, and nothing reaches
// the presenter.
TEST_F(PrintoutTest, noReservationNumberRunsNothing) {
    installReservationPrinter();
    for (const char* id : {"", "  ", "new"}) {
        msgs().clear();
        ASSERT_TRUE(press("mReciept", id));
        EXPECT_EQ(msgs().texts(), QStringList{"There is no reservation on screen to print."});
    }
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(PrintoutTest, thePrinterIsMadeOnce) {
    auto* a = installReservationPrinter();
    registerWindows();
    EXPECT_EQ(installReservationPrinter(), a);
    // The equal pointers show that the same printer is handed back; the count also rules out a
    // second one left behind under the application object.
    EXPECT_EQ(qApp->findChildren<ReservationPrinter*>().size(), 1);
}

// The typed interfaces between subsystems, with the real windows on both
// sides as the program registers them at start-up: the reservation window
// with the agent editor and the group schedule, the reservation window with
// the printer of the reports, the main window with a report window. A
// control renamed on one side, or a provider missing from the start-up,
// fails here.

#include "Input.h"
#include "MainWindowFixture.h"
#include "data/Database.h"
#include "reference/fAgent.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportPresenter.h"
#include "reports/windows/CheckInReportWindows.h"
#include "reservations/fRes.h"
#include "schedule/fSchedWin.h"
#include "tools/fCheckIn.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/MainWindowServices.h"
#include "ui/ReservationEntry.h"
#include "ui/ReservationPrinting.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dalvoria;
using data::Database;
using reservations::fRes;

namespace {

// Takes the place of the report preview, so a test can compare what was printed without a window
// opening. A test installs it by the address of a local variable, which is why TearDown uninstalls
// it before anything else.
class RecordingPresenter : public reports::ReportPresenter {
public:
    QStringList files;
    // One line for each run, in the order the reports were asked for. The tests compare the whole
    // list, so a report run twice or out of order fails as well.
    QStringList runs; // "noshow.rpt DAY=12/15/2026 TOUR= records 1"
    int preview(std::shared_ptr<const reports::RenderedReport> report,
                const reports::PreviewPlacement&) override {
        files << report->definition.fileName;
        QString run = report->definition.fileName;
        // Only formulas the report really has are noted, in this fixed order. A formula that is
        // absent leaves no trace, while one that is there but empty shows as "TOUR=", so the two
        // cases can be told apart.
        for (const char* f : {"DAY", "TOUR", "GROUP"})
            if (report->formulas.contains(f))
                run += QString(" %1=%2").arg(f, report->formulas.value(f));
        runs << run + QString(" records %1").arg(report->recordCount);
        return 0;
    }
};

// Every test starts from one agency with the agent Amy and one reservation with a single line for
// two passengers, and then works the real windows through their buttons and menu entries.
class ContractsTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        // The current directory belongs to the whole process, so it is kept here and put back at
        // the very end of TearDown. Otherwise later tests would start in this test's data
        // directory.
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir.path()); // as the program does: the reports read Tour.mdb there
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the
        // inserts below would run on a set-up that is not complete.
        if (HasFatalFailure())
            return;
        // The order of the inserts matters: the agency's id goes into the agent and the
        // reservation, and the reservation's id into its line.
        agency = insert("INSERT INTO Agency (AName) VALUES ('Island Tours')");
        insert("INSERT INTO AgencyEmployee (AeAgency, AeName) VALUES (?, 'Amy')", {agency});
        // The booking date and the tour date differ on purpose of the checks: a window that read
        // rDate would give December 1, not the expected December 15.
        reservation = insert("INSERT INTO Res (rDate, rTourDate, rAgency, rName) VALUES "
                             "('2026-12-01', '2026-12-15', ?, 'Ana Lima')",
                             {agency});
        // The line has no tour and no group yet. The check-in test fills them in, and this one row
        // is what its "records 1" counts.
        insert("INSERT INTO Res2 (r2Link, r2Pax, r2Descrip) VALUES (?, 2, 'Circle Island')",
               {reservation});
    }
    void TearDown() override {
        reports::ReportPresenter::install(nullptr);
        MainWindowFixture::TearDown();
        QDir::setCurrent(previousDir_);
    }

    // Binds the values to the question marks in order and returns the new row's id, so that the
    // next row can refer to it.
    static qint64 insert(const QString& sql, const QVariantList& values = {}) {
        return Database::exec(sql, values).lastInsertId().toLongLong();
    }
    // The reservation window as the main window's button opens it, on the
    // last reservation.
    fRes* openReservations() {
        // Failures are noted with EXPECT because ASSERT cannot be used in a function that returns
        // a value. Callers therefore check the result for null themselves.
        QTest::mouseClick(main->bRes, Qt::LeftButton);
        fRes* res = fRes::instance();
        EXPECT_NE(res, nullptr);
        if (res) {
            EXPECT_TRUE(ui::showAndActivate(res));
        }
        return res;
    }
    // The button hands back no pointer, so the editor is looked for among the top-level windows.
    // The visibility check passes over an editor that is closed but not yet deleted.
    static reference::fAgent* shownAgentEditor() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<reference::fAgent*>(w); a && a->isVisible())
                return a;
        return nullptr;
    }

    qint64 agency = 0;
    qint64 reservation = 0;
    QString previousDir_;
};

TEST_F(ContractsTest, theReservationEntryIsTheOpenReservationWindowAndShowsItsTourDate) {
    EXPECT_EQ(ui::ReservationEntry::current(), nullptr) << "no reservation window yet";
    fRes* res = openReservations();
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(ui::ReservationEntry::current(), static_cast<ui::ReservationEntry*>(res));
    EXPECT_EQ(res->tID->text().toLongLong(), reservation);
    EXPECT_EQ(ui::ReservationEntry::current()->currentAgency().toLongLong(), agency);
    // The schedule gets no window as an argument; it has to find the date through the open
    // reservation window.
    EXPECT_EQ(schedule::fSchedWin::reservationTourDate(), QDate(2026, 12, 15));
    QTest::mouseClick(res->bCancel, Qt::LeftButton);
    // A deferred delete is not carried out by ordinary event processing outside an event loop, so
    // it is forced here. Without this the closed window could still exist when the schedule asks
    // for its date.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(schedule::fSchedWin::reservationTourDate(), QDate());
}

TEST_F(ContractsTest, theAgentEditorsQuickAddTakesTheReservationsAgencyAndHandsBackTheAgentList) {
    fRes* res = openReservations();
    ASSERT_NE(res, nullptr);
    QTest::mouseClick(res->bAddAgent, Qt::LeftButton);
    reference::fAgent* agent = shownAgentEditor();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(ui::showAndActivate(agent));
    EXPECT_EQ(agent->windowTitle(), "Add an Agent");
    // The reservation window is locked while the editor is open; the same check after Ok expects
    // it to be free again.
    EXPECT_FALSE(res->isEnabled());
    agent->tName->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(agent->tName, "Xavier");
    QTest::mouseClick(agent->bOk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ui::showAndActivate(res)); // back in the reservation window
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
    // Counting by agency and name shows that the agent went to the reservation's agency: the count
    // would be 0 under another agency and 2 if stored twice.
    EXPECT_EQ(Database::scalar("SELECT COUNT(*) FROM AgencyEmployee WHERE AeAgency = ? AND "
                               "AeName = 'Xavier'",
                               {agency})
                  .toInt(),
              1);
    EXPECT_TRUE(res->isEnabled());
    EXPECT_EQ(res->focusWidget(), res->cAgent);
    // Xavier did not exist when the reservation window filled this list, so finding him shows that
    // the list was brought up to date after Ok.
    QStringList agents;
    for (int i = 0; i < res->cAgent->count(); ++i)
        agents << res->cAgent->itemText(i);
    EXPECT_TRUE(agents.contains("Xavier")) << agents.join(", ").toStdString();
}

TEST_F(ContractsTest, eachPrintoutOfTheReservationWindowRunsItsReportThroughTheReports) {
    RecordingPresenter presenter;
    reports::ReportPresenter::install(&presenter);
    // Without a printing provider from the start-up there is nothing to run the reports, so the
    // test stops here with a clear cause.
    ASSERT_NE(ui::ReservationPrinting::installed(), nullptr);
    fRes* res = openReservations();
    ASSERT_NE(res, nullptr);
    for (QAction* entry : {res->mPrint, res->mReciept, res->mConf})
        entry->trigger();
    EXPECT_EQ(presenter.files, (QStringList{"res.rpt", "receipt.rpt", "res_conf.rpt"}))
        << msgs->texts().join(" | ").toStdString();
}

TEST_F(ContractsTest, theEmployeeSalesWindowHandsTheRealMainWindowBackWhenItLosesTheFocus) {
    ASSERT_EQ(ui::MainWindowServices::current(), static_cast<ui::MainWindowServices*>(main));
    main->pSBE->trigger();
    EXPECT_FALSE(main->isEnabled());
    // Any other window that becomes active will do: it takes the focus from the sales window,
    // which must then enable the main window again.
    QWidget other;
    other.show();
    ASSERT_TRUE(ui::showAndActivate(&other));
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ContractsTest, theCheckInReportsRunFromTheCheckInWindowTheGroupScheduleAndTheReportsMenu) {
    RecordingPresenter presenter;
    reports::ReportPresenter::install(&presenter);
    const qint64 tour = insert("INSERT INTO Tour (tName) VALUES ('Circle Island')");
    const qint64 group = insert("INSERT INTO Groups (gName) VALUES ('Bus 1')");
    // There is no WHERE, so every line gets this tour and group. That ties SetUp's line to both,
    // so the reports can find it by either.
    Database::exec("UPDATE Res2 SET r2Tour = ?, r2Group = ?", {tour, group});

    // The Check-in window: its day, every tour, its group.
    main->mCheckIn->trigger();
    auto* desk = test::topWindow<tools::fCheckIn>();
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(ui::showAndActivate(desk));
    // The year is typed with two digits, yet the runs below expect DAY=12/15/2026: the window has
    // to complete it.
    desk->tDate->setText("12/15/26");
    // The group is looked up by its id, not its text. An id that is not listed gives -1, which
    // leaves nothing selected, and the expected GROUP value would be missing.
    desk->cGroup->setCurrentIndex(desk->cGroup->findData(group));
    QTest::mouseClick(desk->bNoShows, Qt::LeftButton);
    QTest::mouseClick(desk->bManifest, Qt::LeftButton);
    EXPECT_EQ(desk->focusWidget(), desk->tScan) << "the next scan needs no mouse";
    desk->close();

    // The group schedule of the group on the day the board opened it for.
    ui::appState().ListItemId = group;
    ui::appState().CallerContext = "Bus 1";
    // No reservation window is open in this test, so the day has to be set by hand. It is static
    // state and is cleared again below, so that it does not reach later tests.
    schedule::fSchedWin::setDayWithoutReservation(QDate(2026, 12, 15));
    auto* sched = qobject_cast<schedule::fSchedWin*>(
        ui::openRegistered(main, "fSchedWin", ui::Opening::DisableOpener));
    ASSERT_NE(sched, nullptr);
    QTest::mouseClick(sched->bManifest, Qt::LeftButton);
    sched->close();
    schedule::fSchedWin::setDayWithoutReservation({});

    // The Reports menu's window: a date and a tour.
    main->mNoShows->trigger();
    auto* window = test::topWindow<reportwindows::fCheckInReport>();
    ASSERT_NE(window, nullptr);
    // The class alone does not tell which report the window is for, so its object name is checked
    // too.
    EXPECT_EQ(window->objectName(), "fNoShows");
    window->tDate->setText("12/15/26");
    window->cChoice->setCurrentIndex(window->cChoice->findData(tour));
    QTest::mouseClick(window->bPreview, Qt::LeftButton);

    // The first two runs come from the Check-in window, the third from the group schedule and the
    // last from the menu. The two manifest lines are equal because both windows must pass on the
    // same day and group. TOUR is empty in the first run, where no tour was chosen, and holds the
    // id in the last.
    EXPECT_EQ(presenter.runs,
              (QStringList{
                  "noshow.rpt DAY=12/15/2026 TOUR= records 1",
                  QString("manifest.rpt DAY=12/15/2026 GROUP=%1 records 1").arg(group),
                  QString("manifest.rpt DAY=12/15/2026 GROUP=%1 records 1").arg(group),
                  QString("noshow.rpt DAY=12/15/2026 TOUR=%1 records 1").arg(tour),
              }))
        << msgs->texts().join(" | ").toStdString();
}

} // namespace

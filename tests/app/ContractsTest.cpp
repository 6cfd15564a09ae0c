// The typed interfaces between subsystems, with the real windows on both
// sides as the program registers them at start-up: the reservation window
// with the agent editor and the group schedule, the reservation window with
// the printer of the reports, the main window with a report window. A
// control renamed on one side, or a provider missing from the start-up,
// fails here.

#include "MainWindowFixture.h"
#include "data/Database.h"
#include "reference/fAgent.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportPresenter.h"
#include "reservations/fRes.h"
#include "schedule/fSchedWin.h"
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

class RecordingPresenter : public reports::ReportPresenter {
public:
    QStringList files;
    int preview(std::shared_ptr<const reports::RenderedReport> report,
                const reports::PreviewPlacement&) override {
        files << report->definition.fileName;
        return 0;
    }
};

class ContractsTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir.path()); // as the program does: the reports read Tour.mdb there
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        agency = insert("INSERT INTO Agency (AName) VALUES ('Island Tours')");
        insert("INSERT INTO AgencyEmployee (AeAgency, AeName) VALUES (?, 'Amy')", {agency});
        reservation = insert("INSERT INTO Res (rDate, rTourDate, rAgency, rName) VALUES "
                             "('2026-12-01', '2026-12-15', ?, 'Ana Lima')",
                             {agency});
        insert("INSERT INTO Res2 (r2Link, r2Pax, r2Descrip) VALUES (?, 2, 'Circle Island')",
               {reservation});
    }
    void TearDown() override {
        reports::ReportPresenter::install(nullptr);
        MainWindowFixture::TearDown();
        QDir::setCurrent(previousDir_);
    }

    static qint64 insert(const QString& sql, const QVariantList& values = {}) {
        return Database::exec(sql, values).lastInsertId().toLongLong();
    }
    // The reservation window as the main window's button opens it, on the
    // last reservation.
    fRes* openReservations() {
        QTest::mouseClick(main->bRes, Qt::LeftButton);
        fRes* res = fRes::instance();
        EXPECT_NE(res, nullptr);
        if (res) {
            EXPECT_TRUE(ui::showAndActivate(res));
        }
        return res;
    }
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
    EXPECT_EQ(schedule::fSchedWin::reservationTourDate(), QDate(2026, 12, 15));
    QTest::mouseClick(res->bCancel, Qt::LeftButton);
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
    EXPECT_FALSE(res->isEnabled());
    agent->tName->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(agent->tName, "Xavier");
    QTest::mouseClick(agent->bOk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ui::showAndActivate(res)); // back in the reservation window
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(" | ").toStdString();
    EXPECT_EQ(Database::scalar("SELECT COUNT(*) FROM AgencyEmployee WHERE AeAgency = ? AND "
                               "AeName = 'Xavier'",
                               {agency})
                  .toInt(),
              1);
    EXPECT_TRUE(res->isEnabled());
    EXPECT_EQ(res->focusWidget(), res->cAgent);
    QStringList agents;
    for (int i = 0; i < res->cAgent->count(); ++i)
        agents << res->cAgent->itemText(i);
    EXPECT_TRUE(agents.contains("Xavier")) << agents.join(", ").toStdString();
}

TEST_F(ContractsTest, eachPrintoutOfTheReservationWindowRunsItsReportThroughTheReports) {
    RecordingPresenter presenter;
    reports::ReportPresenter::install(&presenter);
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
    QWidget other;
    other.show();
    ASSERT_TRUE(ui::showAndActivate(&other));
    EXPECT_TRUE(main->isEnabled());
}

} // namespace

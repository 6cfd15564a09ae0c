// The reservation window on a server database whose connection was lost
// under it: "Ok " stores the typed reservation once the connection is made
// again, telling the clerk once; while the server is away the error says so
// and the typed values stay in the window.

#include "ResFixture.h"
#include "ServerProxy.h"
#include "TestServer.h"
#include "data/Database.h"
#include "reservations/fRes.h"
#include "ui/ReconnectNotice.h"

#include <QPushButton>

namespace dalvoria::reservations {
namespace {

class ResReconnectTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        test::openThroughProxy(server, proxy);
        ui::installReconnectNotice();
        id = givenReservation(givenAgency("Acme Travel"), QDate(2024, 3, 4), "Johnson, Wei");
    }
    void TearDown() override {
        data::Database::setReconnectNotice(nullptr);
        ResFixture::TearDown();
    }
    fRes* openWithNote() {
        fRes* w = openRes();
        EXPECT_EQ(w->tID->text(), QString::number(id));
        type(w->tNotes, "Window seat");
        return w;
    }
    test::ServerProxy proxy{test::TestServer::instance().socketDir()};
    test::EngineDataDir server{test::Engine::Server, false};
    qint64 id = 0;
};

TEST_F(ResReconnectTest, okAfterTheServerRestartedStoresTheReservationAndSaysSoOnce) {
    fRes* w = openWithNote();
    // A restart ends the window's session; the server is back at once.
    proxy.setDown(true);
    proxy.setDown(false);
    click(w->bOk);
    EXPECT_EQ(msgs->texts(), QStringList{ui::reconnectedMessage});
    EXPECT_EQ(stored("Res", "rNotes", id).toString(), "Window seat");
    EXPECT_EQ(countOf("Res"), 1);
}

TEST_F(ResReconnectTest, okWhileTheServerIsAwayKeepsTheTypedValuesUntilItIsBack) {
    fRes* w = openWithNote();
    proxy.setDown(true);
    click(w->bOk);
    EXPECT_TRUE(msgs->lastText().startsWith(
        "There has been an error 3051 The connection to the PostgreSQL server at " +
        proxy.socketDir()))
        << qPrintable(msgs->lastText());
    EXPECT_EQ(w->tNotes->text(), "Window seat");
    EXPECT_EQ(w->tID->text(), QString::number(id));

    proxy.setDown(false);
    msgs->clear();
    click(w->bOk);
    EXPECT_EQ(msgs->texts(), QStringList{ui::reconnectedMessage});
    EXPECT_EQ(stored("Res", "rNotes", id).toString(), "Window seat");
    EXPECT_EQ(countOf("Res"), 1);
}

} // namespace
} // namespace dalvoria::reservations

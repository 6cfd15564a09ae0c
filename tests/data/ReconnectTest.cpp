// The program's connection to the server lost under open cursors: the
// session ended on the server (as a restart of the server ends it), the
// connection broken with a COMMIT on its way, the server stopped. The next
// move or save connects again once and goes on, and says so once; a save is
// never stored twice; a server that stays away is 3051 with its reason.

#include "ServerProxy.h"
#include "TestData.h"
#include "TestServer.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria::data;
using dalvoria::test::countOf;
using dalvoria::test::Engine;
using dalvoria::test::EngineDataDir;
using dalvoria::test::givenHotel;
using dalvoria::test::ServerProxy;
using dalvoria::test::TestServer;

namespace {

// Counts what the user would have been told or asked: the notices of a new connection and the
// conflicts. A conflict is answered with BackToForm, which leaves the edit pending, so a test sees
// it both in the counter and in the outcome of the save.
class Reconnect : public ::testing::Test {
protected:
    void SetUp() override {
        Database::setReconnectNotice([this] { ++notices; });
        // A conflict would mean the save was taken for someone else's.
        Cursor::setConflictResolver([this](const SaveConflict&) {
            ++conflicts;
            return ConflictChoice::BackToForm;
        });
    }
    // Both callbacks hold a pointer to this fixture and are registered for the whole process. They
    // must be gone before the fixture is destroyed.
    void TearDown() override {
        Database::setReconnectNotice(nullptr);
        Cursor::setConflictResolver(nullptr);
    }
    // Ends the program's session on the server, as a restart of the server
    // does, and waits until it has ended.
    static void endSession() {
        // The number is asked for on the program's own connection and names the session behind it.
        // The end is then ordered over the administrator's connection, waiting up to 10000
        // milliseconds. The program learns of it only with its next statement.
        const qint64 pid = Database::scalar("SELECT pg_backend_pid()").toLongLong();
        TestServer::instance().admin(QString("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
    }
    int notices = 0;
    int conflicts = 0;
};

class ReconnectOnServer : public Reconnect {
protected:
    EngineDataDir dir{Engine::Server};
};

TEST_F(ReconnectOnServer, anOpenCursorMovesOnToTheRightRecordAfterItsSessionEnded) {
    for (const char* name : {"Charlie", "Alpha", "Bravo"})
        givenHotel(name);
    // The cursor runs in the order of the names, not of the inserts, so after a reconnection the
    // next record cannot be right merely by following the order of entry.
    Cursor hotels(Source::table("Hotel", "Name"));
    ASSERT_EQ(hotels.text("hName"), "Alpha");

    endSession();
    ASSERT_TRUE(hotels.moveNext());
    EXPECT_EQ(hotels.text("hName"), "Bravo");
    EXPECT_EQ(notices, 1);
    ASSERT_TRUE(hotels.moveNext());
    EXPECT_EQ(hotels.text("hName"), "Charlie");
    EXPECT_EQ(notices, 1) << "told once for each reconnection";

    endSession();
    ASSERT_TRUE(hotels.movePrevious());
    EXPECT_EQ(hotels.text("hName"), "Bravo");
    // Positions count from 0, so Bravo, the second of three names, is at 1.
    EXPECT_EQ(hotels.absolutePosition(), 1);
    EXPECT_EQ(notices, 2);

    // A source read into memory reads again.
    Cursor names(Source::sql("SELECT hName FROM Hotel ORDER BY hName DESC"));
    endSession();
    ASSERT_TRUE(names.requery());
    EXPECT_EQ(names.recordCount(), 3);
    EXPECT_EQ(names.text("hName"), "Charlie");
    EXPECT_EQ(notices, 3);
}

TEST_F(ReconnectOnServer, aSaveAfterItsSessionEndedIsStoredOnceAndToldOnce) {
    const qint64 inn = givenHotel("Old Inn");
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "a new record" : "an edit");
        notices = 0;
        const QString name = adding ? "New Lodge" : "Renamed Inn";
        Cursor hotels(Source::filtered("Hotel", "hID = ?", {inn}));
        if (adding)
            hotels.addNew();
        hotels.setValue("hName", name);
        // The session ends between the typing and the save, so the save itself is the first to
        // meet the lost connection and has to carry the pending values over to the new one.
        endSession();
        EXPECT_EQ(hotels.updateRecord().outcome, SaveOutcome::Saved);
        EXPECT_EQ(countOf("Hotel", "hName = ?", {name}), 1);
        EXPECT_EQ(hotels.text("hName"), name);
        EXPECT_EQ(notices, 1);
    }
    // The first round renames the one hotel and the second adds another. A save run twice would
    // leave a third.
    EXPECT_EQ(countOf("Hotel"), 2);
    EXPECT_EQ(conflicts, 0);
}

TEST_F(ReconnectOnServer, aSaveInsideACallersTransactionIsNotRunAgainOnANewConnection) {
    // What the caller wrote before went with the old connection: running
    // only the rest again would store half of its work.
    const qint64 inn = givenHotel("Old Inn");
    Cursor hotels(Source::filtered("Hotel", "hID = ?", {inn}));
    hotels.setValue("hName", "Renamed Inn");
    // The insert is made, the session ends, and only then does the cursor save. The error has to
    // leave the transaction, so that the caller learns that its insert is gone too.
    EXPECT_EQ(dalvoria::test::errorNumberOf([&] {
                  Database::transaction([&] {
                      Database::exec("INSERT INTO Hotel (hName) VALUES ('Written first')");
                      endSession();
                      hotels.update();
                  });
              }),
              err::CannotOpenFile);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(hotels.editMode(), EditMode::Editing) << "the edit stays pending";
    // The next save, outside, connects again and stores the edit alone.
    EXPECT_EQ(hotels.updateRecord().outcome, SaveOutcome::Saved);
    EXPECT_EQ(countOf("Hotel", "hName = ?", {"Renamed Inn"}), 1);
    EXPECT_EQ(countOf("Hotel", "hName = ?", {"Written first"}), 0);
    EXPECT_EQ(notices, 1);
}

TEST_F(ReconnectOnServer, aStatementOnTheLostConnectionInsideATransactionIs3051WithItsReason) {
    // The first statement meets the server's own word; those after it meet a
    // connection libpq has given up, which refuses them with no error of its
    // own.
    Database::begin();
    endSession();
    // Two statements in a row, because the second must still give the reason although the
    // connection is already known to be lost.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QString message;
        EXPECT_EQ(dalvoria::test::errorNumberOf([] { Database::exec("SELECT 1"); }, &message),
                  err::CannotOpenFile);
        EXPECT_TRUE(message.startsWith("The connection to the PostgreSQL server at "))
            << qPrintable(message);
        EXPECT_TRUE(message.contains("was lost (") && !message.contains("()"))
            << qPrintable(message);
        // libpq's own reason, not a stand-in for it.
        EXPECT_FALSE(message.contains("(no connection to the server)")) << qPrintable(message);
    }
    // The rollback has to get through on a dead connection without an error. It ends the
    // transaction, and only then may the next statement connect again, which the one notice below
    // shows.
    Database::rollback();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Database::scalar("SELECT count(*) FROM Hotel").toLongLong(), 0);
    EXPECT_EQ(notices, 1);
}

// The test server's database reached through a proxy that breaks the
// connection where told.
class ReconnectThroughProxy : public Reconnect {
protected:
    void SetUp() override {
        Reconnect::SetUp();
        dalvoria::test::openThroughProxy(dir, proxy);
    }
    // Declared before dir and therefore destroyed after it. The proxy is still there while the
    // data directory is taken down.
    ServerProxy proxy{TestServer::instance().socketDir()};
    EngineDataDir dir{Engine::Server, false};
};

TEST_F(ReconnectThroughProxy, aSaveWhoseCommitWasCutOffIsStoredExactlyOnce) {
    struct Case {
        const char* what;
        bool adding;
        // Seen from the program both cuts look the same: the connection breaks and no answer to
        // the COMMIT arrives. Whether the save was stored can only be found out from the database
        // after connecting again.
        ServerProxy::Cut cut;
    };
    const Case cases[] = {
        {"an edit whose COMMIT never reached the server", false, ServerProxy::Cut::BeforeCommit},
        {"an edit whose COMMIT was carried out", false, ServerProxy::Cut::AfterCommit},
        {"a new record whose COMMIT never reached the server", true,
         ServerProxy::Cut::BeforeCommit},
        {"a new record whose COMMIT was carried out", true, ServerProxy::Cut::AfterCommit},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices = 0;
        const qint64 inn = givenHotel("Inn " + QString::number(n));
        // The number goes up with each case, so the names differ and a count of 1 speaks for this
        // case alone.
        const QString name = "Saved " + QString::number(n++);
        Cursor hotels(Source::filtered("Hotel", "hID = ?", {inn}));
        if (c.adding)
            hotels.addNew();
        hotels.setValue("hName", name);
        hotels.setValue("hPhone", "555-0100");
        const int connections = proxy.connections();
        proxy.cutAtNextCommit(c.cut);
        const SaveResult saved = hotels.updateRecord();
        EXPECT_EQ(saved.outcome, SaveOutcome::Saved)
            << (saved.error ? qPrintable(saved.error->numbered()) : "");
        EXPECT_EQ(proxy.connections(), connections + 1) << "connected again once";
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(countOf("Hotel", "hName = ? AND hPhone = ?", {name, "555-0100"}), 1);
        EXPECT_EQ(hotels.editMode(), EditMode::None);
        EXPECT_EQ(hotels.text("hName"), name);
    }
    EXPECT_EQ(conflicts, 0) << "a save that landed is recognised, not taken for another's";
    // Four hotels were entered beforehand, one for each case, and the two cases with a new record
    // add one each.
    EXPECT_EQ(countOf("Hotel"), 6);
}

TEST_F(ReconnectThroughProxy, aSaveThatLandedAndWasChangedSinceIsAConflictNotASecondSave) {
    const qint64 inn = givenHotel("Old Inn");
    Cursor hotels(Source::filtered("Hotel", "hID = ?", {inn}));
    hotels.setValue("hName", "Renamed Inn");
    // Stored, the answer lost, and the server away: the outcome is unknown.
    proxy.cutAtNextCommit(ServerProxy::Cut::AfterCommit, true);
    // With the server away the save cannot connect again to see whether its COMMIT was carried
    // out, so it has to report a failure although the record is stored.
    const SaveResult failed = hotels.updateRecord();
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    const QString message = failed.error ? failed.error->numbered() : QString();
    EXPECT_TRUE(message.startsWith("3051 The connection to")) << qPrintable(message);
    // Meanwhile another clerk changed the record.
    proxy.setDown(false);
    ASSERT_TRUE(
        dalvoria::test::execAsOtherUser("UPDATE Hotel SET hName = 'Theirs' WHERE hID = ?", {inn}));
    // The record now holds neither the old name nor the one this save wrote. It must not be taken
    // for the save that landed, nor be written over, so the conflict is put to the user and the
    // edit stays.
    EXPECT_EQ(hotels.updateRecord().outcome, SaveOutcome::KeptPending);
    EXPECT_EQ(conflicts, 1);
    EXPECT_EQ(countOf("Hotel", "hName = ?", {"Theirs"}), 1);
    EXPECT_EQ(notices, 1);
}

TEST_F(ReconnectThroughProxy, aServerThatStaysAwayIsReportedWithItsReasonEveryTime) {
    givenHotel("Alpha");
    givenHotel("Bravo");
    Cursor hotels(Source::table("Hotel", "Name"));
    hotels.setValue("hPhone", "555-0100");
    proxy.setDown(true);
    // The first attempt finds the connection broken, the second starts with none. Both have to
    // name the server and the reason.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const SaveResult saved = hotels.updateRecord();
        EXPECT_EQ(saved.outcome, SaveOutcome::Failed);
        const QString saveMessage = saved.error ? saved.error->numbered() : QString();
        EXPECT_TRUE(saveMessage.startsWith("3051 The connection to the PostgreSQL server at " +
                                           proxy.socketDir()))
            << qPrintable(saveMessage);
        EXPECT_TRUE(saveMessage.contains("was lost (") && !saveMessage.contains("()"))
            << qPrintable(saveMessage);
        EXPECT_EQ(hotels.value("hPhone").toString(), "555-0100") << "the edit stays pending";
        QString moveMessage;
        EXPECT_EQ(dalvoria::test::errorNumberOf([&] { Cursor other(Source::table("Hotel")); },
                                                &moveMessage),
                  err::CannotOpenFile);
        EXPECT_TRUE(moveMessage.contains("was lost (")) << qPrintable(moveMessage);
    }
    // A notice is given only for a connection that was made, not for attempts that failed.
    EXPECT_EQ(notices, 0);
    proxy.setDown(false);
    EXPECT_EQ(hotels.updateRecord().outcome, SaveOutcome::Saved);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(countOf("Hotel", "hPhone = ?", {"555-0100"}), 1);
}

TEST_F(Reconnect, aServerStoppedAndStartedAgainUnderAnOpenCursor) {
    // A server of the test's own, since stopping the shared one would take it from the other tests
    // in the process.
    const auto server = TestServer::startPrivate();
    const QString database = server->createDatabase();
    QTemporaryDir dataDir;
    Database::createOnServer(dataDir.path(), server->url(database));
    Database::open(QDir(dataDir.path()).filePath(mainFileName));
    givenHotel("Alpha");
    givenHotel("Bravo");
    Cursor hotels(Source::table("Hotel", "Name"));
    hotels.setValue("hPhone", "555-0100");

    server->stop();
    QString message;
    hotels.onError = [&](const DbError& e) { message = e.numbered(); };
    // Leaving a record saves its pending edit first. Here the failure does not come as an
    // exception: it goes to onError, the move returns false, and the cursor stays on its record
    // with the value as typed.
    EXPECT_FALSE(hotels.moveNext()) << "the save on leaving failed, so the move did not happen";
    EXPECT_TRUE(message.startsWith("3051 The connection to the PostgreSQL server at " +
                                   server->socketDir()))
        << qPrintable(message);
    EXPECT_EQ(hotels.text("hName"), "Alpha");
    EXPECT_EQ(hotels.value("hPhone").toString(), "555-0100");

    server->start();
    // The same call now does everything that was left: it connects again, saves the phone number
    // of Alpha and moves on to Bravo.
    EXPECT_TRUE(hotels.moveNext());
    EXPECT_EQ(hotels.text("hName"), "Bravo");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(countOf("Hotel", "hName = 'Alpha' AND hPhone = ?", {"555-0100"}), 1);
    // Closed by hand, because the private server and the directory are destroyed at the end of
    // this test, before TearDown runs.
    Database::close();
}

} // namespace

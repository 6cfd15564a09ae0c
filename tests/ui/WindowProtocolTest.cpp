/*
 * Checks how control passes between a window and the one it opens: the opener is disabled or
 * hidden and becomes usable again when the child closes. ProbeWindow counts calls of activated,
 * which lets the tests tell a return from another program window from a return from a message box
 * or preview. Opening by registered name also blocks the opener, but an unknown name or a failing
 * factory must leave it usable.
 */
#include "data/DbError.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

namespace {

// A window that counts how often it became active and can refuse to close,
// as a window with a record that cannot be saved does.
class ProbeWindow : public Window {
public:
    int activations = 0;
    bool refuseClose = false;

protected:
    void activated() override { ++activations; }
    void closeEvent(QCloseEvent* e) override {
        // Ignoring the event makes close return false and leaves the window open.
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

class WindowProtocolTest : public ::testing::Test {
protected:
    void SetUp() override { resetUiState(); }
    void TearDown() override {
        discardAllWindows();
        // The registry is shared by the whole program, so factories added by one test would
        // otherwise still be there in the next.
        WindowRegistry::clear();
    }
    ScopedScriptedMessages msgs;
};

TEST_F(WindowProtocolTest, disablingOpenerShowsChildNonModalAndClosingGivesControlBack) {
    auto* opener = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(opener));
    ASSERT_EQ(opener->activations, 1);

    auto* child = new ProbeWindow;
    openWindow(opener, child, Opening::DisableOpener);

    EXPECT_FALSE(opener->isEnabled());
    EXPECT_TRUE(opener->isVisible());
    EXPECT_TRUE(child->isVisible());
    // Only the opener is blocked, by being disabled; a modal child would block the program's other
    // windows too.
    EXPECT_FALSE(child->isModal());
    EXPECT_EQ(child->activations, 1);

    ASSERT_TRUE(child->close());
    EXPECT_TRUE(opener->isEnabled());
    // Control comes back within close itself, so the count is already 2 before the events below
    // are processed.
    EXPECT_EQ(opener->activations, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(opener->activations, 2) << "the platform's activation must not count a second time";
}

TEST_F(WindowProtocolTest, hidingOpenerShowsItAgainWhenTheChildCloses) {
    auto* list = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(list));
    auto* edit = new ProbeWindow;
    openWindow(list, edit, Opening::HideOpener);
    EXPECT_FALSE(list->isVisible());
    // A hidden opener is not disabled as well, so showing it again is enough to make it usable.
    EXPECT_TRUE(list->isEnabled());

    edit->close();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->activations, 2);
}

TEST_F(WindowProtocolTest, childRefusingToCloseKeepsTheOpenerDisabled) {
    auto* opener = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(opener));
    auto* child = new ProbeWindow;
    child->refuseClose = true;
    openWindow(opener, child, Opening::DisableOpener);

    EXPECT_FALSE(child->close());
    // Control may not go back while the child is still open, or both windows could be used at
    // once.
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_TRUE(child->isVisible());
}

TEST_F(WindowProtocolTest, closedChildIsDeleted) {
    auto* opener = new ProbeWindow;
    showAndActivate(opener);
    // QPointer becomes null when the object is destroyed, so deletion can be tested without
    // touching freed memory.
    QPointer<ProbeWindow> child = new ProbeWindow;
    openWindow(opener, child, Opening::DisableOpener);
    child->close();
    // Deletion on close is only queued, so the queued deletions are carried out here before
    // looking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
}

TEST_F(WindowProtocolTest, aChildKeptAfterClosingGivesControlBackOnlyToItsLatestOpener) {
    auto* first = new ProbeWindow;
    auto* second = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(first));
    ASSERT_TRUE(showAndActivate(second));
    QPointer<ProbeWindow> child = new ProbeWindow;
    // Keeps the child alive after closing, so that a second window can open it again.
    child->setAttribute(Qt::WA_DeleteOnClose, false);

    openWindow(first, child, Opening::DisableOpener);
    ASSERT_TRUE(child->close());
    EXPECT_TRUE(first->isEnabled());
    // Taken after the first handover; a later rise would reveal a leftover link to the first
    // opener.
    const int firstActivations = first->activations;

    second->noteActivation(); // the user goes to the other window
    // Opening again must replace the earlier opener, not add a second one to be told of the close.
    openWindow(second, child, Opening::DisableOpener);
    EXPECT_TRUE(child->isVisible());
    ASSERT_TRUE(child->close());
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(first->activations, firstActivations)
        << "the first opener was handed control back again";
    EXPECT_TRUE(Window::lastActive() == second);
    // A queued deletion would take effect here, so the child's survival shows that the cleared
    // attribute was respected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(child.isNull());
}

TEST_F(WindowProtocolTest, openerGoneBeforeTheChildClosesIsNoFault) {
    auto* opener = new ProbeWindow;
    showAndActivate(opener);
    auto* child = new ProbeWindow;
    openWindow(opener, child, Opening::DisableOpener);
    // The child outlives its opener and must close without reaching for it.
    delete opener;
    EXPECT_TRUE(child->close());
}

TEST_F(WindowProtocolTest, returningFromAMessageBoxDoesNotMakeTheWindowActiveAgain) {
    auto* w = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(w));
    ASSERT_EQ(w->activations, 1);

    auto* box = new QDialog; // stands for a message box: not one of the program's windows
    ASSERT_TRUE(showAndActivate(box));
    delete box;
    ASSERT_TRUE(showAndActivate(w));
    // The dialog leaves the last active program window unchanged, so coming back to that same
    // window is no new activation.
    EXPECT_EQ(w->activations, 1);
}

TEST_F(WindowProtocolTest, returningFromTheReportPreviewDoesNotCountButFromAnotherWindowDoes) {
    auto* w = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(w));

    auto* preview = new ProbeWindow;
    // The preview is a program window too, and only this setting keeps a visit to it from
    // counting.
    preview->setCountsForActivation(false);
    ASSERT_TRUE(showAndActivate(preview));
    ASSERT_TRUE(showAndActivate(w));
    EXPECT_EQ(w->activations, 1);

    // The same steps with a window that does count raise the total of w to 2.
    auto* other = new ProbeWindow;
    ASSERT_TRUE(showAndActivate(other));
    ASSERT_TRUE(showAndActivate(w));
    EXPECT_EQ(w->activations, 2);
    EXPECT_EQ(other->activations, 1);
}

TEST_F(WindowProtocolTest, registeredWindowOpensByNameWithoutRegardToCase) {
    // Looked up in capitals below, while names keeps the spelling given here.
    WindowRegistry::add("fHotelList", [] { return new ProbeWindow; });
    auto* main = new ProbeWindow;
    showAndActivate(main);

    Window* w = openRegistered(main, "FHOTELLIST");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(WindowRegistry::names().contains("fHotelList"));
}

TEST_F(WindowProtocolTest, unregisteredNameOpensNothingAndLeavesTheOpenerUsable) {
    auto* main = new ProbeWindow;
    showAndActivate(main);
    EXPECT_EQ(openRegistered(main, "fRes"), nullptr);
    EXPECT_TRUE(main->isEnabled());
    // Only main remains, so the failed lookup left no stray window behind.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 1);
}

TEST_F(WindowProtocolTest, windowThatCannotLoadShowsTheErrorAndLeavesTheOpenerUsable) {
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void, not a window pointer.
    WindowRegistry::add("fTourList", []() -> Window* {
        throw dalvoria::data::DbError(3011, "The table 'Tour' does not exist.");
    });
    auto* main = new ProbeWindow;
    showAndActivate(main);
    // The exception ends inside openRegistered as one message and a null result. The opener must
    // stay enabled, since no child exists whose closing could enable it again.
    EXPECT_EQ(openRegistered(main, "fTourList"), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(msgs->texts(),
              QStringList{"There has been an error 3011 The table 'Tour' does not exist."});
}

} // namespace

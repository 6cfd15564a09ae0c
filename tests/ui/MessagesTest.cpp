/*
 * Exercises the static Messages calls, first through a scripted service that records each message
 * and answers questions from a queue, then through the real box. The scripted service stands in
 * only while its scoped object lives, so answers must be queued before the question is asked.
 */
#include "ui/Messages.h"

#include "data/DbError.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

// Only questions use up answers: the information message and the beep leave the queue alone, so
// okCancel gets ok, yesNo gets no and input gets the text.
TEST(ScriptedMessagesTest, recordsEveryMessageAndAnswersQuestionsInOrder) {
    ScopedScriptedMessages msgs;
    msgs->queue(Answer::ok());
    msgs->queue(Answer::no());
    msgs->queue(Answer::text("06/15/99"));

    Messages::information("Hotel not found!");
    EXPECT_TRUE(Messages::okCancel("Are you sure you want to delete X?", "Delete Hotel"));
    EXPECT_FALSE(Messages::yesNo("Are you sure you would like to cancel this Reservation?"));
    EXPECT_EQ(Messages::input("Please enter a date", "Schedule Date Change", "12/15/26"),
              QString("06/15/99"));
    Messages::beep();

    EXPECT_EQ(msgs->texts(), (QStringList{"Hotel not found!", "Are you sure you want to delete X?",
                                          "Are you sure you would like to cancel this Reservation?",
                                          "Please enter a date"}));
    // Five entries for four texts: the beep is recorded in shown() but adds nothing to texts().
    // Index 1 is the okCancel question and index 3 the prompt.
    ASSERT_EQ(msgs->shown().size(), 5u);
    EXPECT_EQ(msgs->shown()[1].title, "Delete Hotel");
    EXPECT_EQ(msgs->shown()[1].kind, MessageKind::OkCancel);
    EXPECT_EQ(msgs->shown()[3].proposed, "12/15/26");
    EXPECT_EQ(msgs->beeps(), 1);
    EXPECT_EQ(msgs->unanswered(), 0);
}

TEST(ScriptedMessagesTest, unansweredQuestionsAreRefusedAndCounted) {
    ScopedScriptedMessages msgs;
    EXPECT_FALSE(Messages::okCancel("Delete?"));
    EXPECT_FALSE(Messages::yesNo("Cancel?"));
    EXPECT_EQ(Messages::input("Date?"), std::nullopt);
    EXPECT_EQ(msgs->unanswered(), 3);
}

// A cancelled prompt returns nullopt, while an empty entry returns an optional that holds an empty
// string, so callers must test for a value and not for emptiness.
TEST(ScriptedMessagesTest, cancelledPromptGivesNoAnswerButAnEmptyAnswerIsOne) {
    ScopedScriptedMessages msgs;
    msgs->queue(Answer::cancel());
    msgs->queue(Answer::text(""));
    EXPECT_EQ(Messages::input("Date?"), std::nullopt);
    EXPECT_EQ(Messages::input("Date?"), QString(""));
}

TEST(ScriptedMessagesTest, scopeEndPutsBackTheServiceItReplaced) {
    ScopedScriptedMessages outer;
    {
        ScopedScriptedMessages inner;
        Messages::information("inner");
        EXPECT_EQ(inner->texts(), QStringList{"inner"});
    }
    // Sent after inner is destroyed, it must reach outer, whose list holds just this text because
    // "inner" went to the other script.
    Messages::information("outer");
    EXPECT_EQ(outer->texts(), QStringList{"outer"});
}

TEST(MessagesTest, errorShowsNumberAndDescriptionInTheCommonForm) {
    ScopedScriptedMessages msgs;
    Messages::error(dalvoria::data::DbError(3426, "The value cannot be stored."));
    EXPECT_EQ(msgs->lastText(), "There has been an error 3426 The value cannot be stored.");
}

// A message that comes while no window is active (the window manager has not
// yet activated the window that asks) stands over the program's window that
// was active last, not in the middle of the screen.
TEST(MessagesTest, aBoxStandsOverTheLastActiveWindowWhenNoneIsActive) {
    resetUiState();
    auto* w = new Window;
    w->resize(300, 200);
    ASSERT_TRUE(showAndActivate(w));
    ASSERT_EQ(Window::lastActive(), w);
    {
        // A plain QWidget, not a Window, takes the activation and is destroyed at the end of the
        // block, leaving no window active while w is still the last active Window.
        QWidget other;
        ASSERT_TRUE(showAndActivate(&other));
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    QWidget* owner = nullptr;
    bool seen = false;
    // Queued beforehand because information() does not return until the box closes. The timer
    // fires while the box is open, notes its parent and closes it; seen tells a box without a
    // parent from no box at all.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            seen = true;
            owner = box->parentWidget();
            box->close();
        }
    });
    BoxMessages().information("Over the window", "Title");
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, w);
    discardAllWindows();
}

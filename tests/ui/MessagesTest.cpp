/*
 * Checks the scripted replacement for message boxes and prompts, which lets tests run without a
 * user. Answers queued beforehand go to the questions in order, and what was shown, beeped or left
 * unanswered is recorded for comparison. A scope object installs the replacement and restores the
 * earlier service when it ends.
 */
#include "data/DbError.h"
#include "ui/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace dalvoria::ui;

TEST(ScriptedMessagesTest, recordsEveryMessageAndAnswersQuestionsInOrder) {
    ScopedScriptedMessages msgs;
    // Plain information takes nothing from the queue, so these answers go to okCancel, yesNo and
    // input in turn.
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
    // Four messages and the beep make five entries here, while texts leaves the beep out.
    ASSERT_EQ(msgs->shown().size(), 5u);
    EXPECT_EQ(msgs->shown()[1].title, "Delete Hotel");
    EXPECT_EQ(msgs->shown()[1].kind, MessageKind::OkCancel);
    EXPECT_EQ(msgs->shown()[3].proposed, "12/15/26");
    EXPECT_EQ(msgs->beeps(), 1);
    EXPECT_EQ(msgs->unanswered(), 0);
}

TEST(ScriptedMessagesTest, unansweredQuestionsAreRefusedAndCounted) {
    ScopedScriptedMessages msgs;
    // With nothing queued a question does not wait: the two choices give false and the prompt
    // gives no value.
    EXPECT_FALSE(Messages::okCancel("Delete?"));
    EXPECT_FALSE(Messages::yesNo("Cancel?"));
    EXPECT_EQ(Messages::input("Date?"), std::nullopt);
    EXPECT_EQ(msgs->unanswered(), 3);
}

TEST(ScriptedMessagesTest, cancelledPromptGivesNoAnswerButAnEmptyAnswerIsOne) {
    ScopedScriptedMessages msgs;
    msgs->queue(Answer::cancel());
    msgs->queue(Answer::text(""));
    // Callers must test whether a value is present, not whether the text is empty, to tell a
    // cancelled prompt from a blank answer.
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
    Messages::information("outer");
    // Holding "outer" alone shows that the message sent inside the block never reached this one.
    EXPECT_EQ(outer->texts(), QStringList{"outer"});
}

TEST(MessagesTest, errorShowsNumberAndDescriptionInTheCommonForm) {
    ScopedScriptedMessages msgs;
    Messages::error(dalvoria::data::DbError(3426, "The value cannot be stored."));
    EXPECT_EQ(msgs->lastText(), "There has been an error 3426 The value cannot be stored.");
}

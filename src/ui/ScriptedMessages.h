#pragma once

// The message service for tests: records every message and answers questions
// from a queue. Install it for the life of a test with ScopedScriptedMessages:
//
//   ScopedScriptedMessages msgs;
//   msgs->queue(Answer::ok());                 // the next question gets OK
//   QTest::mouseClick(w.bDelete, Qt::LeftButton);
//   EXPECT_EQ(msgs->texts(), QStringList{"Are you sure you want to delete X?"});
//
// A question with no answer queued is answered No / Cancel / cancelled
// prompt and counted in unanswered(), so a forgotten answer shows up as a
// failure instead of a hang.

#include "Messages.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace dalvoria::ui {

enum class MessageKind { Information, OkCancel, YesNo, Input, Beep, Choice };

struct ShownMessage {
    MessageKind kind;
    QString text;             // empty for a beep
    QString title;            // as passed (empty means the program's name)
    QString proposed;         // input prompts: the proposed answer
    QStringList buttons = {}; // choices: the buttons offered
};

struct Answer {
    bool accept = false; // OK / Yes / prompt answered; false = Cancel / No / prompt cancelled
    QString typed;       // input prompts: the typed answer
    int choice = -1;     // choices: the button's index (-1: the last one)

    static Answer ok() { return {true, {}}; }
    static Answer cancel() { return {false, {}}; }
    static Answer yes() { return {true, {}}; }
    static Answer no() { return {false, {}}; }
    static Answer text(const QString& t) { return {true, t}; }
    static Answer button(int i) { return {true, {}, i}; }
};

class ScriptedMessages : public MessageService {
public:
    void queue(Answer a) { answers_.push_back(std::move(a)); }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The texts of every message and question so far, beeps left out.
    QStringList texts() const;
    QString lastText() const;
    int beeps() const;
    int unanswered() const { return unanswered_; }
    int answersLeft() const { return int(answers_.size()); }
    void clear();

    // Runs when a message is shown, before it is answered: lets a test look
    // at the windows as the user would see them with the box open.
    std::function<void(const ShownMessage&)> onShown;

    void information(const QString& text, const QString& title) override;
    bool okCancel(const QString& text, const QString& title) override;
    bool yesNo(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& proposed) override;
    void beep() override;
    // An unanswered choice takes the last button (Escape's), and is counted.
    int choose(const QString& text, const QString& title, const QStringList& buttons) override;

private:
    void record(MessageKind kind, const QString& text, const QString& title,
                const QString& proposed = {});
    Answer next(); // an unanswered question gets Cancel / No

    std::vector<ShownMessage> shown_;
    std::deque<Answer> answers_;
    int unanswered_ = 0;
};

// Installs a ScriptedMessages for its lifetime and puts back the service it replaced.
class ScopedScriptedMessages {
public:
    ScopedScriptedMessages();
    ~ScopedScriptedMessages();
    ScopedScriptedMessages(const ScopedScriptedMessages&) = delete;
    ScopedScriptedMessages& operator=(const ScopedScriptedMessages&) = delete;

    ScriptedMessages* operator->() const { return fake_; }
    ScriptedMessages& operator*() const { return *fake_; }

private:
    ScriptedMessages* fake_;
    std::unique_ptr<MessageService> previous_;
};

} // namespace dalvoria::ui

/*
 * Stands in for the message boxes by recording what would be shown and answering from a queue
 * filled beforehand. A question is recorded first and then takes one answer from the front through
 * next(), so the answers must be queued in the order the questions come; information and beeps
 * take none.
 */
#include "ScriptedMessages.h"

namespace dalvoria::ui {

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const auto& m : shown_)
        if (m.kind != MessageKind::Beep)
            out << m.text;
    return out;
}

QString ScriptedMessages::lastText() const {
    const QStringList t = texts();
    return t.isEmpty() ? QString() : t.last();
}

int ScriptedMessages::beeps() const {
    int n = 0;
    for (const auto& m : shown_)
        n += m.kind == MessageKind::Beep;
    return n;
}

void ScriptedMessages::clear() {
    shown_.clear();
    answers_.clear();
    unanswered_ = 0;
}

void ScriptedMessages::record(MessageKind kind, const QString& text, const QString& title,
                              const QString& proposed) {
    shown_.push_back({kind, text, title, proposed});
    // Runs before next() takes the answer, so the callback sees a question while it is still open.
    if (onShown)
        onShown(shown_.back());
}

Answer ScriptedMessages::next() {
    // A question without a queued answer counts as cancelled instead of waiting, and unanswered_
    // keeps the tally.
    if (answers_.empty()) {
        ++unanswered_;
        return Answer::cancel();
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

void ScriptedMessages::information(const QString& text, const QString& title) {
    record(MessageKind::Information, text, title);
}

bool ScriptedMessages::okCancel(const QString& text, const QString& title) {
    record(MessageKind::OkCancel, text, title);
    return next().accept;
}

bool ScriptedMessages::yesNo(const QString& text, const QString& title) {
    record(MessageKind::YesNo, text, title);
    return next().accept;
}

std::optional<QString> ScriptedMessages::input(const QString& prompt, const QString& title,
                                               const QString& proposed) {
    record(MessageKind::Input, prompt, title, proposed);
    const Answer a = next();
    if (!a.accept)
        return std::nullopt;
    return a.typed;
}

void ScriptedMessages::beep() {
    record(MessageKind::Beep, {}, {});
}

int ScriptedMessages::choose(const QString& text, const QString& title,
                             const QStringList& buttons) {
    shown_.push_back({MessageKind::Choice, text, title, {}, buttons});
    if (onShown)
        onShown(shown_.back());
    const Answer a = next();
    const int last = int(buttons.size()) - 1;
    // An answer outside the buttons falls back to the last one: with three buttons, -1 or 3 gives
    // 2. An empty list gives -1.
    return a.choice >= 0 && a.choice <= last ? a.choice : last;
}

ScopedScriptedMessages::ScopedScriptedMessages() {
    auto fake = std::make_unique<ScriptedMessages>();
    fake_ = fake.get();
    previous_ = Messages::install(std::move(fake));
}

ScopedScriptedMessages::~ScopedScriptedMessages() {
    // Nested scopes must end in reverse order, since each puts back what it found installed.
    Messages::install(std::move(previous_));
}

} // namespace dalvoria::ui

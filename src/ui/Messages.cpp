/*
 * Shows the program's messages and questions through one replaceable service. The static Messages
 * functions pass each call to the installed MessageService, which is BoxMessages, with its modal
 * Qt boxes, until install() puts another in its place. The boxes take their parent from
 * messageOwner() and their title from defaultMessageTitle() when the caller gives none.
 */
#include "Messages.h"

#include "Window.h"
#include "data/DbError.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace dalvoria::ui {

namespace {

// Built at the first use, so a message can be shown before install() was ever called. The pointer
// is never null, which service() relies on when it dereferences it.
std::unique_ptr<MessageService>& current() {
    static std::unique_ptr<MessageService> s = std::make_unique<BoxMessages>();
    return s;
}

QString titleOr(const QString& title) {
    return title.isEmpty() ? defaultMessageTitle() : title;
}

int ask(QMessageBox::Icon icon, const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton dflt) {
    QMessageBox box(icon, titleOr(title), text, buttons, messageOwner());
    box.setDefaultButton(dflt);
    return box.exec();
}

} // namespace

QString defaultMessageTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Dalvoria") : name;
}

void Messages::information(const QString& text, const QString& title) {
    service().information(text, title);
}
bool Messages::okCancel(const QString& text, const QString& title) {
    return service().okCancel(text, title);
}
bool Messages::yesNo(const QString& text, const QString& title) {
    return service().yesNo(text, title);
}
std::optional<QString> Messages::input(const QString& prompt, const QString& title,
                                       const QString& proposed) {
    return service().input(prompt, title, proposed);
}
void Messages::beep() {
    service().beep();
}
// The service takes the title before the buttons, the other way round from here.
int Messages::choose(const QString& text, const QStringList& buttons, const QString& title) {
    return service().choose(text, title, buttons);
}

QString Messages::errorText(const data::DbError& e) {
    return "There has been an error " + e.numbered();
}
void Messages::error(const data::DbError& e) {
    information(errorText(e));
}

MessageService& Messages::service() {
    return *current();
}

// Returns the service that was in place, now owned by the caller, who can install it again later.
// A null argument brings back the standard boxes. References taken earlier from service() last
// only as long as that returned pointer.
std::unique_ptr<MessageService> Messages::install(std::unique_ptr<MessageService> service) {
    if (!service)
        service = std::make_unique<BoxMessages>();
    std::swap(current(), service);
    return service;
}

void BoxMessages::information(const QString& text, const QString& title) {
    ask(QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool BoxMessages::okCancel(const QString& text, const QString& title) {
    return ask(QMessageBox::Question, text, title, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

// Yes is the default button, so Enter answers true; anything but Yes gives false.
bool BoxMessages::yesNo(const QString& text, const QString& title) {
    return ask(QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> BoxMessages::input(const QString& prompt, const QString& title,
                                          const QString& proposed) {
    bool ok = false;
    const QString answer = QInputDialog::getText(messageOwner(), titleOr(title), prompt,
                                                 QLineEdit::Normal, proposed, &ok);
    // The flag tells a cancelled box from an empty answer: Cancel gives nullopt, OK on an empty
    // line gives an empty string.
    if (!ok)
        return std::nullopt;
    return answer;
}

void BoxMessages::beep() {
    QApplication::beep();
}

int BoxMessages::choose(const QString& text, const QString& title, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::NoButton,
                    messageOwner());
    std::vector<QAbstractButton*> made;
    for (const QString& b : buttons)
        made.push_back(box.addButton(b, QMessageBox::ActionRole));
    // With no buttons there is nothing to choose, so -1 comes back without a box being shown.
    if (made.empty())
        return -1;
    box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    // Enter takes the first button and Escape the last, so callers should put the harmless choice
    // at the end: with three buttons, Escape gives 2.
    box.setEscapeButton(made.back());
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return int(i);
    return int(made.size()) - 1;
}

// Finds the parent for a box: the active window first, then the last active Window or its front
// child, then a visible and enabled top-level Window. With nullptr the box opens without a parent.
QWidget* messageOwner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (Window* last = Window::lastActive(); last && last->isVisible())
        return last->frontChild() ? last->frontChild() : last;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window*>(w) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

} // namespace dalvoria::ui

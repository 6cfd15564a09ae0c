/*
 * Sends Qt Test key and mouse events to widgets and pumps the event loop so that their effects can
 * be checked. append(), choose() and typeDate() go through focus(), which activates the window
 * first; typeInto() and leave() only move the focus and rely on the window being active already.
 * Waits run in 5 ms steps up to a bound, so a condition that never comes true can't hang a test.
 * Running events may delete a window, so activate() and closeAllWindows() hold guarded pointers.
 */
#include "Input.h"

#include "ui/Help.h"
#include "ui/LookupCombo.h"
#include "ui/MaskedDateEdit.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Twips.h"
#include "ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace dalvoria::test {

ui::Window* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto* win = qobject_cast<ui::Window*>(w))
                return win;
    return nullptr;
}

void activate(QWidget* w) {
    if (!w)
        return;
    // The window may close itself meanwhile (a record not found), so it is
    // watched through a guarded pointer.
    QPointer<QWidget> p(w);
    w->activateWindow();
    w->raise();
    // 200 rounds of 5 ms make the one-second limit. The pointer is tested again each round because
    // qWait() runs events that may delete the window.
    for (int i = 0; i < 200 && p && p->isVisible() && !p->isActiveWindow(); ++i)
        QTest::qWait(5);
    // Under a real window manager the frame comes to its place a moment later.
    for (int i = 0; i < 2000 && p && ui::placementSettling(p); ++i)
        QTest::qWait(5);
}

void focus(QWidget* w) {
    if (QApplication::activeWindow() != w->window())
        ui::showAndActivate(w->window());
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

void leave(QWidget* box, QWidget* to) {
    // The box must hold the focus first, or moving on would send it no focus-out event.
    box->setFocus(Qt::OtherFocusReason);
    to->setFocus(Qt::TabFocusReason);
}

QWidget* focused() {
    return QApplication::focusWidget();
}

QString focusedName() {
    return focused() ? focused()->objectName() : QString("(none)");
}

void type(QWidget* w, const QString& text) {
    QTest::keyClicks(w, text);
}

void typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, text);
}

void append(QLineEdit* box, const QString& text) {
    focus(box);
    box->end(false);
    QTest::keyClicks(box, text);
}

void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

void expectEnterWalks(const std::vector<QWidget*>& order) {
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        order[i]->setFocus();
        pressEnter(order[i]);
        EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << order[i]->objectName();
    }
}

void choose(ui::LookupCombo* combo, const QString& text) {
    focus(combo);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, text);
}

void typeDate(ui::MaskedDateEdit* field, const QString& digits) {
    focus(field);
    field->selectAll();
    // The first digit replaces the selection, as when the operator types over it.
    if (digits.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, digits);
}

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void trigger(QWidget* window, const char* action) {
    QAction* a = window->findChild<QAction*>(action);
    ASSERT_TRUE(a) << action;
    a->trigger();
}

bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(5);
    // Asked once more, so a condition met during the last wait still counts.
    return done();
}

void gone() {
    // processEvents() alone doesn't run deferred deletions, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settle(QWidget* w) {
    gone();
    ui::showAndActivate(w);
}

void closeAllWindows() {
    ui::Help::reset();
    // The list is copied into guarded pointers before anything closes, since closing one window
    // may delete others; those entries then read as null.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Window*>(w))
            windows.emplace_back(w);
    for (auto& w : windows)
        if (w && w->isVisible())
            w->close();
    // Hidden openers, and windows that refused to close, go as well.
    for (auto& w : windows)
        delete w.data();
    gone();
    QCoreApplication::processEvents();
}

void expectAskedChoice(const ui::ScriptedMessages& msgs, const QString& opening,
                       const QStringList& buttons) {
    if (msgs.shown().empty()) {
        ADD_FAILURE() << "nothing was asked";
        return;
    }
    // Only the latest message counts; earlier ones are ignored.
    const ui::ShownMessage& asked = msgs.shown().back();
    EXPECT_EQ(asked.kind, ui::MessageKind::Choice);
    EXPECT_TRUE(asked.text.startsWith(opening)) << qPrintable(asked.text);
    EXPECT_EQ(asked.buttons, buttons);
}

} // namespace dalvoria::test

#pragma once

// Driving windows as an operator does, for the widget tests of every
// folder: finding and activating windows, focus, typing, keys and clicks,
// waiting for the event loop, and clearing every window away.

#include "QtPrinters.h"
#include "ui/Window.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;

namespace dalvoria::ui {
class LookupCombo;
class MaskedDateEdit;
class ScriptedMessages;
} // namespace dalvoria::ui

namespace dalvoria::test {

// The visible top-level window of that name, or nullptr.
ui::Window* shownWindow(const QString& name);
// The first visible top-level widget of type W, or nullptr.
template <typename W> W* topWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
            return found;
    return nullptr;
}
// Makes w the active window and waits (a second at most) until the platform
// says so, or w has closed itself meanwhile.
void activate(QWidget* w);

// Gives w the focus as a click would, activating its window first (focus
// events reach only the active window's widgets).
void focus(QWidget* w);
// Gives the focus to another widget, as the user leaving box would.
void leave(QWidget* box, QWidget* to);
QWidget* focused();
QString focusedName(); // "(none)" when nothing has the focus

// Key presses into w as it stands (no focus change).
void type(QWidget* w, const QString& text);
// Key presses into box after giving it the focus.
void typeInto(QWidget* box, const QString& text);
// Types at the end of the box's text.
void append(QLineEdit* box, const QString& text);
void pressEnter(QWidget* w);
// Enter in each widget of order but the last moves the focus to the next one.
void expectEnterWalks(const std::vector<QWidget*>& order);
// Selects the combo's text and types over it.
void choose(ui::LookupCombo* combo, const QString& text);
// Replaces the masked field's digits by typing them (empty: Delete).
void typeDate(ui::MaskedDateEdit* field, const QString& digits);
void click(QWidget* button);
// Triggers the window's action of that object name (a failure when none).
void trigger(QWidget* window, const char* action);

// The last message shown is a choice that opens with opening and offers
// buttons (a conflict question, say).
void expectAskedChoice(const ui::ScriptedMessages& msgs, const QString& opening,
                       const QStringList& buttons);

// Processes events until done() holds or a second has passed; returns done().
bool waitUntil(const std::function<bool()>& done);
// Lets windows closed with WA_DeleteOnClose go.
void gone();
// After a child window closed: lets it go and makes w active again, as
// the desktop does at once.
void settle(QWidget* w);
// Closes every program window (deleting those that refuse, and hidden
// openers) and runs pending deletions.
void closeAllWindows();

} // namespace dalvoria::test

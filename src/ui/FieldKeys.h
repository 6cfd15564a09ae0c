#pragma once

// Key handling of the input fields, written once for every window:
//
//  - the length rule: a box with a limit of N characters refuses a key that
//    would leave more than N characters in it, showing the box's message;
//    a box that already holds more (after a paste) shows the message, is cut
//    to its first N characters and loses the key, whatever the key.
//    Backspace, Delete, the arrows and Enter are never refused below the limit.
//  - Enter moves on: Enter in a field is swallowed and runs the field's Enter
//    action (moving the focus along the window's Enter order, or anything a
//    window needs). Enter in a masked date field also clears its typed flag
//    before the action runs.
//  - upper-casing while typing: every typed letter reaches the box in upper
//    case (the login and password boxes).
//  - Enter (and Space) on a focused push button presses it, in every window.
//
// The rules of one field share one key filter and always run in this order:
// length rule, Enter, upper-casing; so the order in which a window sets
// them up does not matter.
//
//   setLengthRule(tName, 30, "Please keep the 'Name' field lenght to 30 characters or less");
//   setEnterOrder({tName, tShortName, tDescrip, bOk});
//   moveOnEnter(tPhone, tNotes);
//   setEnterAction(tAcharge, [this] { GotoNextControl("tAcharge"); });

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;
class QAbstractButton;

namespace dalvoria::ui {

// Works on QLineEdit (also the edit of an editable combo), QPlainTextEdit
// and QTextEdit. limit <= 0 removes the rule.
void setLengthRule(QWidget* box, int limit, const QString& message);

// Enter in field runs action (the key never reaches the field).
void setEnterAction(QWidget* field, std::function<void()> action);
// Enter in from puts the focus into to.
void moveOnEnter(QWidget* from, QWidget* to);
// Enter in each widget of order moves the focus to the next one that can take
// it (enabled and visible), passing over the others; a push button in the
// order is pressed by Enter instead. Returns nothing; later calls for the
// same widgets replace their Enter actions.
void setEnterOrder(std::initializer_list<QWidget*> order);
void setEnterOrder(const std::vector<QWidget*>& order);

// Every typed letter reaches the box in upper case.
void setUpperCaseTyping(QWidget* box);

// Enter and Space press the button when it has the focus, also outside dialogs.
void pressOnEnter(QAbstractButton* button);
// The same for every push button inside root (call when the window is built).
void pressOnEnterAll(QWidget* root);

} // namespace dalvoria::ui

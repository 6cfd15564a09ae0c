#pragma once

// The length limit of a text box, as the windows of every folder enforce it:
// the box, its limit and what it says past it, and the check that typing
// stops there.

#include "QtPrinters.h"

#include <QString>
#include <ostream>

class QLineEdit;

namespace dalvoria::ui {
class ScriptedMessages;
}

namespace dalvoria::test {

struct LengthLimit {
    QString box; // object name
    int limit;
    QString message;
};

// Test lists and failures name the box.
void PrintTo(const LengthLimit& l, std::ostream* os);

// Past its limit a box says "Please keep the 'Name' field lenght to 30
// characters or less"; some say "your 'Name'".
LengthLimit keepThe(const QString& box, const QString& label, int limit);
LengthLimit keepYour(const QString& box, const QString& label, int limit);

// Typing up to the limit into box (emptied first) is taken without a
// message; one key more is refused with the limit's message.
void expectTypingStopsAt(QLineEdit* box, const LengthLimit& l, ui::ScriptedMessages& msgs);

} // namespace dalvoria::test

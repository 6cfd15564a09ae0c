#pragma once

// The program's answer to a save conflict: when a record was changed or
// deleted by someone else after a window began editing it, every cursor asks
// here (through Cursor::setConflictResolver) and the user chooses, in a
// message that names the record.

#include "data/Cursor.h"

#include <QString>
#include <QStringList>

namespace dalvoria::ui {

// Buttons, in the order offered; the last is Escape's.
inline const QStringList changedChoices{"Keep my changes", "Take theirs", "Back to the form"};
inline const QStringList deletedChoices{"Store mine as a new record", "Drop my changes",
                                        "Back to the form"};

QString conflictText(const data::SaveConflict& conflict);
// Asks through Messages and returns the choice.
data::ConflictChoice askAboutConflict(const data::SaveConflict& conflict);
// Makes askAboutConflict the resolver of every cursor.
void installConflictPrompt();

} // namespace dalvoria::ui

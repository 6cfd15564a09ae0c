/*
 * Turns a save conflict into a question for the user and the pressed button into a ConflictChoice.
 * Once installConflictPrompt() has registered askAboutConflict with data::Cursor, conflicts are
 * answered here. Text, buttons and results all depend on whether the record was changed or
 * deleted.
 */
#include "ConflictPrompt.h"

#include "Messages.h"

namespace dalvoria::ui {

using data::ConflictChoice;
using data::SaveConflict;

QString conflictText(const SaveConflict& c) {
    if (c.kind == SaveConflict::Kind::Changed)
        return QString("%1 was changed by someone else after you began editing it.\n\n"
                       "Keep my changes: save yours over theirs.\n"
                       "Take theirs: show their version and drop your changes.\n"
                       "Back to the form: keep your changes in the form, unsaved for now.")
            .arg(c.record);
    return QString("%1 was deleted by someone else after you began editing it.\n\n"
                   "Store mine as a new record: save what the form holds under a new number.\n"
                   "Drop my changes: let the record go.\n"
                   "Back to the form: keep your changes in the form, unsaved for now.")
        .arg(c.record);
}

// The index follows the order of changedChoices and deletedChoices, so reordering those lists
// means changing this mapping too. Index 1 is TakeTheirs for a changed record but Drop for a
// deleted one; any index other than 0 or 1 goes back to the form.
ConflictChoice askAboutConflict(const SaveConflict& c) {
    const bool changed = c.kind == SaveConflict::Kind::Changed;
    const int i = Messages::choose(conflictText(c), changed ? changedChoices : deletedChoices,
                                   "Record changed");
    if (changed)
        return i == 0   ? ConflictChoice::KeepMine
               : i == 1 ? ConflictChoice::TakeTheirs
                        : ConflictChoice::BackToForm;
    return i == 0   ? ConflictChoice::StoreAsNew
           : i == 1 ? ConflictChoice::Drop
                    : ConflictChoice::BackToForm;
}

void installConflictPrompt() {
    data::Cursor::setConflictResolver(askAboutConflict);
}

} // namespace dalvoria::ui

/*
 * Lets records be added under an owner that is not stored yet, and clears them away if it is
 * discarded. beginNew notes the new owner's counter, openNewOwned offers the key through tID,
 * cameBack refreshes the grid, and closing checks whether the owner reached its table.
 */
#include "OwnerEditor.h"

#include "ui/AppState.h"
#include "ui/Messages.h"
#include "ui/WindowProtocol.h"

#include <QLineEdit>

namespace dalvoria::reference {

OwnerEditor::OwnerEditor(QWidget* parent, Qt::WindowFlags flags, QString idField,
                         OwnedRecords owned)
    : BoundEditor(parent, flags), idField_(std::move(idField)), owned_(std::move(owned)) {}

void OwnerEditor::openNewOwned(ui::Window* editor) {
    if (tID->text().isEmpty() && record().hasCurrent())
        tID->setText(record().text(idField_));
    ui::appState().EditMode = "Add";
    ui::openWindow(this, editor, ui::Opening::DisableOpener);
}

void OwnerEditor::deleteOwned(const QVariant& id, const QString& name, bool ask) {
    if (ask &&
        !ui::Messages::yesNo("Are you sure you want to delete " + name, "Delete Confirmation"))
        return;
    try {
        // References are checked first; the grid is re-read after a deletion, not after a refusal.
        if (const auto refused = firstReference({owned_.inUse}, id))
            ui::Messages::information(*refused);
        else if (!deleteRecord(owned_.table, owned_.keyField, id))
            ui::Messages::information("That record was not found");
        else
            reloadOwned();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

bool OwnerEditor::beginNew() {
    record().addNew();
    // Kept for closing, which does nothing when no new owner was begun.
    newOwner_ = record().integer(idField_);
    return true;
}

void OwnerEditor::cameBack() {
    reloadOwned();
    ui::appState().ChildReturned = false;
}

void OwnerEditor::closing() {
    if (!newOwner_)
        return;
    // A new owner that was not stored takes the records added to it along.
    try {
        // With counter 57, a table without record 57 means the owner was not stored. Owned records
        // holding 57 then go, except those something refers to.
        if (!data::Cursor(
                 data::Source::filtered(record().source().name, idField_ + " = ?", {*newOwner_}))
                 .hasCurrent())
            deleteOrphans(owned_.table, owned_.ownerField, *newOwner_, owned_.keyField,
                          owned_.inUse.table, owned_.inUse.index);
    } catch (const data::DbError& err) {
        ui::Messages::error(err);
    }
}

} // namespace dalvoria::reference

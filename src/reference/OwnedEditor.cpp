/*
 * Starts a record under the owner whose key stands in the opener's tID box, and decides at the
 * close box whether that record is stored.
 */
#include "OwnedEditor.h"

#include <QLineEdit>

namespace dalvoria::reference {

OwnedEditor::OwnedEditor(QWidget* ownerEditor, Qt::WindowFlags flags, QWidget* parent)
    : BoundEditor(parent, flags), ownerEditor_(ownerEditor) {}

QVariant OwnedEditor::ownerFromEditor() const {
    if (auto* id = ownerEditor_ ? ownerEditor_->findChild<QLineEdit*>("tID") : nullptr)
        if (!id->text().isEmpty())
            return id->text().toLongLong();
    return {};
}

bool OwnedEditor::beginOwned(const QVariant& owner, const QString& ownerField,
                             const QString& refusal) {
    // Checked before addNew, so a refusal leaves no new record pending.
    if (!owner.isValid() || owner.isNull()) {
        closeWithout(refusal);
        return false;
    }
    record().addNew();
    record().setValue(ownerField, owner);
    return true;
}

ui::RecordEditor::CloseBox OwnedEditor::beforeCloseBox() {
    // The owner field was set on the record directly, not through the binder, so it does not count
    // as a user change.
    if (record().editMode() == data::EditMode::Adding && !binder_->userChanged())
        return CloseBox::Discard;
    return CloseBox::Store;
}

} // namespace dalvoria::reference

#include "OwnedEditor.h"

#include <QLineEdit>

namespace dalvoria::reference {

OwnedEditor::OwnedEditor(QWidget* ownerEditor, Qt::WindowFlags flags, QWidget* parent)
    : ui::RecordEditor(parent, flags), ownerEditor_(ownerEditor) {}

OwnedEditor::~OwnedEditor() {
    record().onReposition = nullptr;
}

void OwnedEditor::openRecord(const QString& table, std::function<QVariant()> key,
                             const QString& notFound) {
    setRecord(std::make_unique<data::Cursor>(data::Source::table(table)),
              {.key = std::move(key), .notFound = notFound});
    binder_ = new RecordBinder(record(), table, this);
    record().onReposition = [this] { binder_->load(); };
}

QVariant OwnedEditor::ownerFromEditor() const {
    if (auto* id = ownerEditor_ ? ownerEditor_->findChild<QLineEdit*>("tID") : nullptr)
        if (!id->text().isEmpty())
            return id->text().toLongLong();
    return {};
}

bool OwnedEditor::beginOwned(const QVariant& owner, const QString& ownerField,
                             const QString& refusal) {
    if (!owner.isValid() || owner.isNull()) {
        closeWithout(refusal);
        return false;
    }
    record().addNew();
    record().setValue(ownerField, owner);
    return true;
}

void OwnedEditor::showRecord() {
    binder_->load();
    tName->setFocus(Qt::OtherFocusReason);
}

ui::RecordEditor::CloseBox OwnedEditor::beforeCloseBox() {
    if (record().editMode() == data::EditMode::Adding && !binder_->userChanged())
        return CloseBox::Discard;
    return CloseBox::Store;
}

} // namespace dalvoria::reference

/*
 * Ties a new record cursor to a binder that reloads the bound boxes on every move. openRecord has
 * to run first, because bindBoxes and showRecord use the binder it creates.
 */
#include "BoundEditor.h"

#include "ui/FieldKeys.h"

#include <QLineEdit>

namespace dalvoria::reference {

BoundEditor::BoundEditor(QWidget* parent, Qt::WindowFlags flags)
    : ui::RecordEditor(parent, flags) {}

BoundEditor::~BoundEditor() {
    // A move while the window goes shows nothing.
    record().onReposition = nullptr;
}

void BoundEditor::openRecord(const QString& table, Lookup lookup, Opening opening) {
    // setRecord comes before the binder and the callback, which both reach the cursor through
    // record().
    setRecord(std::make_unique<data::Cursor>(data::Source::table(table)), std::move(lookup),
              opening);
    binder_ = new ui::RecordBinder(record(), table, this);
    record().onReposition = [this] { binder_->load(); };
}

void BoundEditor::bindBoxes(std::initializer_list<BoundBox> boxes) {
    for (const BoundBox& b : boxes) {
        if (!b.field.isEmpty())
            binder_->bindText(b.box, b.field, b.form);
        if (b.limit > 0)
            ui::setLengthRule(b.box, b.limit, b.lengthMessage);
    }
}

void BoundEditor::showRecord() {
    binder_->load();
    // tName starts as null and may still be unset here.
    if (tName)
        tName->setFocus(Qt::OtherFocusReason);
}

} // namespace dalvoria::reference

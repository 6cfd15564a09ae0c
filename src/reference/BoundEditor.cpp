/*
 * Ties the cursor of a record editor to the binder that fills its boxes. A derived window calls
 * openRecord() first, because bindBoxes() and showRecord() work through the binder_ created there;
 * after that, each reposition of the cursor reloads the boxes.
 */
#include "BoundEditor.h"

#include "data/History.h"
#include "ui/FieldKeys.h"
#include "ui/HistoryView.h"

#include <QLineEdit>

namespace dalvoria::reference {

BoundEditor::BoundEditor(QWidget* parent, Qt::WindowFlags flags)
    : ui::RecordEditor(parent, flags) {}

BoundEditor::~BoundEditor() {
    // A move while the window goes shows nothing.
    record().onReposition = nullptr;
}

void BoundEditor::openRecord(const QString& table, Lookup lookup, Opening opening) {
    setRecord(std::make_unique<data::Cursor>(data::Source::table(table)), std::move(lookup),
              opening);
    binder_ = new ui::RecordBinder(record(), table, this);
    record().onReposition = [this] { binder_->load(); };
    // F9: the history of the record in the window (and of its agents or specials).
    const data::TableDef* t = data::Schema::instance().table(table);
    if (t && t->counter() && data::history::tracked(*t)) {
        const QString key = t->counter()->name;
        // The key is read when the lambda runs, so it follows the cursor; 0 stands for no current
        // record or one still being added.
        ui::addHistoryKey(this, t->name, [this, key] {
            return record().hasCurrent() && record().editMode() != data::EditMode::Adding
                       ? record().integer(key)
                       : 0;
        });
    }
}

void BoundEditor::bindBoxes(std::initializer_list<BoundBox> boxes) {
    for (const BoundBox& b : boxes) {
        // The two tests are independent: an empty field with limit 20 gets a length rule but no
        // binding.
        if (!b.field.isEmpty())
            binder_->bindText(b.box, b.field, b.form);
        if (b.limit > 0)
            ui::setLengthRule(b.box, b.limit, b.lengthMessage);
    }
}

void BoundEditor::showRecord() {
    binder_->load();
    if (tName)
        tName->setFocus(Qt::OtherFocusReason);
}

} // namespace dalvoria::reference

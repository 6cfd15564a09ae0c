#pragma once

// The editor of one record of a table whose boxes are bound to it through a
// RecordBinder: every move of the record cursor shows the record, and
// showing a record puts the focus into tName (Enter on Ok would otherwise
// store and close before anything was typed). The agency, tour, employee,
// company, agent, special and simple-kind editors are all of this kind.

#include "ui/RecordBinder.h"
#include "ui/RecordEditor.h"

#include <QString>
#include <initializer_list>

class QLineEdit;

namespace dalvoria::reference {

// A box bound to a field of the record, with its length rule (limit 0: none).
// An empty field leaves the box unbound (a password typed over the stored hash).
struct BoundBox {
    QLineEdit* box;
    QString field;
    int limit = 0;
    QString lengthMessage = {};
    ui::RecordBinder::Form form = ui::RecordBinder::Form::Plain;
};

class BoundEditor : public ui::RecordEditor {
    Q_OBJECT
public:
    QLineEdit* tName = nullptr;

protected:
    BoundEditor(QWidget* parent, Qt::WindowFlags flags);
    ~BoundEditor() override;

    // The record of table through a new cursor, with the binder that shows
    // it on every move.
    void openRecord(const QString& table, Lookup lookup, Opening opening = Opening::ByEditMode);
    void bindBoxes(std::initializer_list<BoundBox> boxes);

    void showRecord() override;

    ui::RecordBinder* binder_ = nullptr;
};

} // namespace dalvoria::reference

#pragma once

// The editor of a record that belongs to the record of the editor that
// opened it: an agency's agent (fAgent), a tour's special (fSpecial). A new
// record takes its owner's key from that editor's hidden tID box, so it can
// be added while the owner itself is still being added. The close box does
// not store a new record into which nothing was typed (its owner was set for
// the user).

#include "BoundEditor.h"

#include <QPointer>

class QLineEdit;

namespace dalvoria::reference {

class OwnedEditor : public BoundEditor {
    Q_OBJECT
protected:
    // ownerEditor: the window whose hidden tID box holds the owner's key.
    OwnedEditor(QWidget* ownerEditor, Qt::WindowFlags flags, QWidget* parent);

    // The owner editor's tID as a key; invalid when there is none.
    QVariant ownerFromEditor() const;
    // Begins a new record with ownerField set to owner, or closes the window
    // saying refusal when there is no owner.
    bool beginOwned(const QVariant& owner, const QString& ownerField, const QString& refusal);

    CloseBox beforeCloseBox() override;

private:
    QPointer<QWidget> ownerEditor_;
};

} // namespace dalvoria::reference

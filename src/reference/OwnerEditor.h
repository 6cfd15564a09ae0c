#pragma once

// The editor of a record that owns records edited in a window of their own:
// an agency's agents, a tour's specials (OwnedEditor is the other side). A
// new owner's counter is known from the moment it is begun, so owned
// records can be added before the owner is stored; they are stored with
// that counter. If the new owner is then discarded, the owned records go
// with it, so that none is left pointing at a record that never came to be.

#include "BoundEditor.h"
#include "ReferenceData.h"

#include <optional>

class QLineEdit;

namespace dalvoria::reference {

// Where the owned records are, and what keeps one from being deleted.
struct OwnedRecords {
    QString table;      // AgencyEmployee
    QString ownerField; // AeAgency
    QString keyField;   // AeID
    ReferenceRule inUse;
};

class OwnerEditor : public BoundEditor {
    Q_OBJECT
public:
    QLineEdit* tID = nullptr; // hidden: the owner's key, read by the owned record's editor

protected:
    // idField: the owner's counter in its table.
    OwnerEditor(QWidget* parent, Qt::WindowFlags flags, QString idField, OwnedRecords owned);

    // Re-reads the grid of owned records, saying any failure.
    virtual void reloadOwned() = 0;
    // Opens the editor of a new owned record, the owner's key in tID first.
    void openNewOwned(ui::Window* editor);
    // Deletes the owned record id (asking first when ask is set, about
    // name) unless a record refers to it; the grid is re-read.
    void deleteOwned(const QVariant& id, const QString& name, bool ask);

    bool beginNew() override;
    // Back from the owned record's editor: the owned records may have changed.
    void cameBack() override;
    void closing() override;

private:
    QString idField_;
    OwnedRecords owned_;
    std::optional<qint64> newOwner_; // the counter of a new owner being added
};

} // namespace dalvoria::reference

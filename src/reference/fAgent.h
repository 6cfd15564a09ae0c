#pragma once

// The agent editor ("Agent Details"): one agent of an agency. Opened by the
// agency editor, it takes the agency from that editor's hidden tID box.
// Opened by the reservation window's quick add (CallerContext "Res"), it is
// captioned "Add an Agent", takes the agency chosen in the reservation
// being entered (ui::ReservationEntry), and on closing has that window
// refresh its agents.

#include "OwnedEditor.h"

class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fAgent : public OwnedEditor {
    Q_OBJECT
public:
    // agencyEditor: the window whose hidden tID box holds the agency
    // (null when the reservation window opens the agent editor).
    explicit fAgent(QWidget* agencyEditor = nullptr, QWidget* parent = nullptr);

    QLineEdit* tNotes = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void starting() override;
    bool beginNew() override;
    bool startFailed(const data::DbError& e) override;
    void closing() override;

private:
    QVariant agency() const;
    void ok();

    bool reservationMode_ = false;
};

} // namespace dalvoria::reference

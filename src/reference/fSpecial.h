#pragma once

// The special editor ("Tour Special Details"): one price variant of a tour.
// A new special takes its tour from the tour editor's hidden tID box, so it
// can be added while the tour itself is still being added.

#include "OwnedEditor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fSpecial : public OwnedEditor {
    Q_OBJECT
public:
    // tourEditor: the window whose hidden tID box holds the tour.
    explicit fSpecial(QWidget* tourEditor = nullptr, QWidget* parent = nullptr);

    QLineEdit* tDescrip = nullptr;
    QLineEdit* tPrice = nullptr;
    QLineEdit* tNetPrice = nullptr;
    QCheckBox* cExtinct = nullptr;
    QLineEdit* tID = nullptr; // hidden: sID
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void activated() override;
    void starting() override;
    bool beginNew() override;

private:
    void ok();
};

} // namespace dalvoria::reference

#pragma once

// The employee editor ("Employee Details"). The password box never shows the
// stored password and opens empty: a password typed into it replaces the
// stored one with a new Argon2id hash when the record is saved; left empty,
// the stored one stays. Login name and password are stored as the login
// window compares them (ui/Password.h: upper case, outer blanks dropped).

#include "BoundEditor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fEmployeeSingle : public BoundEditor {
    Q_OBJECT
public:
    explicit fEmployeeSingle(QWidget* parent = nullptr);

    QLineEdit* tAddress = nullptr;
    QLineEdit* tAddress2 = nullptr;
    QLineEdit* tLogin = nullptr;
    QLineEdit* tPassword = nullptr;
    QCheckBox* cLevel = nullptr;
    QLineEdit* tPhone = nullptr;
    QLineEdit* tPhone2 = nullptr;
    QLineEdit* tNotes = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;

protected:
    void showRecord() override;
    CloseBox beforeCloseBox() override;
    QString closeRefusal() const override;

private:
    // Puts the normalised login and the hash of a typed password into the
    // pending record; false when hashing failed or the last supervisor would
    // lose the mark (the user was told).
    bool takePassword();
    void ok();
};

} // namespace dalvoria::reference

#pragma once

// The company window ("Company Information"): the one Company record. Ok
// saves; Cancel closes without discarding, so what was typed is stored as
// the window closes, the same as with Ok. On a database whose Company table
// is empty, the window begins the record.

#include "BoundEditor.h"

class QLineEdit;
class QPushButton;

namespace dalvoria::reference {

class fComp : public BoundEditor {
    Q_OBJECT
public:
    explicit fComp(QWidget* parent = nullptr);

    QLineEdit* tA1 = nullptr;
    QLineEdit* tA2 = nullptr;
    QLineEdit* tA3 = nullptr;
    QLineEdit* tPhone = nullptr;
    QLineEdit* tFax = nullptr;
    QLineEdit* tEmail = nullptr;
    QLineEdit* tWebsite = nullptr;
    QLineEdit* tAdditional = nullptr;
    QLineEdit* tTaxrate = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* Command1 = nullptr; // Cancel
    QPushButton* bHelp = nullptr;

protected:
    void activated() override;
};

} // namespace dalvoria::reference

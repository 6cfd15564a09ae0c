#pragma once

// The tour editor ("Tour Details"): the tour's fields and a grid of its
// specials. Stored specials are changed in the special editor (Add, Edit,
// Delete under the grid); a new special can also be typed into the grid's
// empty last row, and is stored with the tour's id when the grid leaves the
// row. The Delete key on a row chosen by its record selector deletes that
// special, after the same detail-line check as the Delete button.
//
// A tour without a name is never stored: a pending tour whose name is empty
// is discarded whenever the cursor would write it. Specials can be added
// before the tour is stored; a new tour that is discarded takes them along
// (OwnerEditor).

#include "OwnerEditor.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace dalvoria::reference {

class SpecialsModel;

class fTourSingle : public OwnerEditor {
    Q_OBJECT
public:
    explicit fTourSingle(QWidget* parent = nullptr);
    ~fTourSingle() override;

    QLineEdit* tShortname = nullptr;
    QLineEdit* tDescrip = nullptr;
    QLineEdit* Text3 = nullptr; // list price
    QLineEdit* Text4 = nullptr; // cost
    QLineEdit* Text5 = nullptr; // capacity
    QLineEdit* Text6 = nullptr; // length in minutes
    QLineEdit* tNotes = nullptr;
    QTableView* gSpecials = nullptr;
    QPushButton* bAdd = nullptr;
    QPushButton* bEdit = nullptr;
    QPushButton* bDelete = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;

    SpecialsModel& specials() { return *specials_; }

protected:
    void activated() override;
    CloseBox beforeCloseBox() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reloadOwned() override;

private:
    // The constructor's three steps.
    void buildLayout();
    void bindFields(); // with the length rules and the leave checks
    void wireControls();

    int currentSpecialRow() const; // -1 when the current row is not a stored special
    void addSpecial();
    void editSpecial();
    void deleteSpecial(int row, bool ask);
    void commitTypedSpecial();
    void ok();
    void cancel();

    SpecialsModel* specials_ = nullptr;
    QMetaObject::Connection focusWatch_; // the application's focus changes, for the grid
};

} // namespace dalvoria::reference

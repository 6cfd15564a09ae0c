#pragma once

// The agency editor ("Agency Details"): the agency's own fields, its
// category, commission settings, billing setting, and a grid of its agents
// with their own Add, Edit and Delete.
//
// Agents can be added to an agency that is not yet stored, and go with a
// new agency that is discarded (OwnerEditor).
//
// Ok does not save by itself: closing the window stores what was typed (a
// new agency into which nothing was typed is not stored). A change the
// database refuses is never dropped silently: the user is asked.

#include "OwnerEditor.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dalvoria::data {
class CursorModel;
}
namespace dalvoria::ui {
class LookupCombo;
}

namespace dalvoria::reference {

class fAgencySingle : public OwnerEditor {
    Q_OBJECT
public:
    explicit fAgencySingle(QWidget* parent = nullptr);
    ~fAgencySingle() override;

    QLineEdit* tShortname = nullptr;
    QLineEdit* tAddress = nullptr;
    QLineEdit* tAddress2 = nullptr;
    QLineEdit* tPhone = nullptr;
    QLineEdit* tPhone2 = nullptr;
    QLineEdit* tFax = nullptr;
    QLineEdit* tContact = nullptr;
    ui::LookupCombo* cCategory = nullptr;
    QLineEdit* tNotes = nullptr;
    QComboBox* cCommission = nullptr;
    QLineEdit* tRate = nullptr;
    QLineEdit* tPct = nullptr;
    QCheckBox* Check1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* bAdd = nullptr;
    QPushButton* bEdit = nullptr;
    QPushButton* bDelete = nullptr;
    QPushButton* Command1 = nullptr; // Ok
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;
    QLineEdit* Text1 = nullptr; // hidden: AID

    data::Cursor& agents() { return *data3_; }

protected:
    void activated() override;
    void reloadOwned() override;

private:
    // The constructor's three steps.
    void buildLayout();
    void bindFields(); // with the length rules and the rate's leave check
    void wireControls();

    void showAgentsOf(const QVariant& agency);
    QVariant currentAgent() const; // the grid's current row's AeID
    void addAgent();
    void editAgent(bool fromDoubleClick);
    void deleteAgent();

    std::unique_ptr<data::Cursor> data3_;
    std::unique_ptr<data::CursorModel> agentsModel_;
};

} // namespace dalvoria::reference

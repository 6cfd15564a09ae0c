#pragma once

// The agency editor ("Agency Details"): the agency's own fields, its
// category, commission settings, billing setting, and a grid of its agents
// with their own Add, Edit and Delete.
//
// A new agency's counter is known from the moment the record is begun, so
// agents can be added to an agency that is not yet stored; they are stored
// with that counter. If the new agency is then discarded, its agents go with
// it, so that none is left pointing at an agency that never came to be.
//
// Ok does not save by itself: closing the window stores what was typed (a
// new agency into which nothing was typed is not stored). A change the
// database refuses is never dropped silently: the user is asked.

#include "BoundEditor.h"

#include <QPointer>
#include <memory>
#include <optional>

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

class fAgencySingle : public BoundEditor {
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
    QLineEdit* tID = nullptr;   // hidden: AID, read by the agent editor

    data::Cursor& agents() { return *data3_; }

protected:
    void activated() override;
    bool beginNew() override;
    void cameBack() override;
    void closing() override;

private:
    // The constructor's three steps.
    void buildLayout();
    void bindFields(); // with the length rules and the rate's leave check
    void wireControls();

    void showAgentsOf(const QVariant& agency);
    void refreshAgents();
    QVariant currentAgent() const; // the grid's current row's AeID
    void addAgent();
    void editAgent(bool fromDoubleClick);
    void deleteAgent();

    std::unique_ptr<data::Cursor> data3_;
    std::unique_ptr<data::CursorModel> agentsModel_;
    std::optional<qint64> newAgency_; // the counter of a new agency being added
};

} // namespace dalvoria::reference

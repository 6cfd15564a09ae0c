/*
 * Edits one agency together with its agents. The agency's own fields pass through the binder to
 * and from the current record, while the agents are read by a second cursor, data3_, and shown in
 * the grid through agentsModel_. A reposition of the agency record drives both: the binder loads
 * the boxes, then the agents query runs again with the new AID. The agent windows opened from here
 * learn which agent to show, and in which mode, from the shared application state, so that state
 * is set before such a window is built.
 */
#include "fAgencySingle.h"

#include "ReferenceData.h"
#include "SelectedKey.h"
#include "data/CursorModel.h"
#include "fAgent.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/GridFit.h"
#include "ui/Help.h"
#include "ui/LeaveCheck.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Twips.h"
#include "ui/WindowProtocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dalvoria::reference {

namespace {
// The single parameter is the agency's AID. NOCASE makes the order ignore the case of ASCII
// letters, so "adams" comes before "Baker" instead of after all the names in capitals.
constexpr char agentsSql[] =
    "SELECT * FROM AgencyEmployee WHERE AeAgency = ? ORDER BY AeName COLLATE NOCASE";
constexpr int helpTopic = 3;
} // namespace

// The key comes from AppState::AgencyId, so whoever opens this window for an existing agency sets
// that first. The base class is told how agents hang on an agency: AeAgency holds the owner's AID,
// AeID is the agent's own key, and an agent used in the AgencyEmployee field of Res is refused
// deletion with the text given here.
fAgencySingle::fAgencySingle(QWidget* parent)
    : OwnerEditor(parent, ui::flagsFor(ui::Border::Sizable), "AID",
                  {.table = "AgencyEmployee",
                   .ownerField = "AeAgency",
                   .keyField = "AeID",
                   .inUse = {"Res", "AgencyEmployee",
                             "The Agent selected is currently referenced by the system (On a "
                             "Reservation), and cannot be deleted until those records have been "
                             "archived or all references to them have been removed"}}) {
    setObjectName("fAgencySingle");
    setWindowTitle("Agency Details");
    openRecord("Agency", {.key = keyIn(&ui::AppState::AgencyId), .notFound = "Agency not found!"});
    // Zero is only a starting value that gives the cursor a complete query. showAgentsOf puts the
    // real agency in its place once a record is shown.
    data3_ = std::make_unique<data::Cursor>(data::Source::sql(agentsSql, {QVariant(qint64(0))}));

    // The order matters: buildLayout creates the grid model on *data3_, so the cursor must exist
    // by now, and bindFields and wireControls use the widget pointers that buildLayout fills in.
    buildLayout();
    bindFields();
    wireControls();
    setF1Topic(helpTopic);
    ui::placeWindow(this, {600, 225});
}

void fAgencySingle::buildLayout() {
    auto* fields = new QGridLayout;
    tName = ui::addBox(fields, 0, "Name:", "tName");
    tShortname = ui::addBox(fields, 1, "Short Name:", "tShortname");
    tAddress = ui::addBox(fields, 2, "Address: ", "tAddress");
    tAddress2 = ui::addBox(fields, 3, {}, "tAddress2");
    tPhone = ui::addBox(fields, 4, "Phone:", "tPhone");
    tPhone2 = ui::addBox(fields, 5, "Alt Phone:", "tPhone2");
    tFax = ui::addBox(fields, 6, "Fax:", "tFax");
    tContact = ui::addBox(fields, 7, "Contact: ", "tContact");
    cCategory = ui::named(new ui::LookupCombo, "cCategory");
    ui::addLabelled(fields, 8, "Category:", cCategory);
    tNotes = ui::addBox(fields, 9, "Notes:", "tNotes");
    tName->setMinimumWidth(ui::twipsWidth(4500, this));

    auto* Frame2 = ui::named(new QGroupBox("Commission Info"), "Frame2");
    auto* commission = new QGridLayout(Frame2);
    // The two entries are suggestions, as the box is editable and other text can be typed.
    // NoInsert keeps such text from being added to the list. Qt selects the first entry when items
    // are added to an empty combo box, so the edit text is cleared afterwards; otherwise the box
    // would start out showing "Percentage".
    cCommission = ui::named(new QComboBox, "cCommission");
    cCommission->setEditable(true);
    cCommission->setInsertPolicy(QComboBox::NoInsert);
    cCommission->addItems({"Percentage", "Flat rate"});
    cCommission->setEditText({});
    ui::addLabelled(commission, 0, "Type:", cCommission);
    tRate = ui::addBox(commission, 1, "Rate:", "tRate");
    tPct = ui::addBox(commission, 2, "Pct:", "tPct");

    auto* Frame3 = ui::named(new QGroupBox("Settings"), "Frame3");
    auto* settings = new QVBoxLayout(Frame3);
    Check1 = ui::named(new QCheckBox("Do not use tax on billing:"), "Check1");
    settings->addWidget(Check1);

    DBGrid1 = ui::named(new QTableView, "DBGrid1");
    ui::offerExport(DBGrid1, [this] { return windowTitle(); });
    ui::pickRowsOnly(DBGrid1);
    ui::fitRows(DBGrid1);
    // AeID is a column of the model although the user does not see it, because currentAgent reads
    // the key of the chosen row from it. It has to stay the first column as long as column 0 is
    // the one hidden below, and the 2 given to fitColumns is the position of AeNotes.
    agentsModel_ = std::make_unique<data::CursorModel>(
        *data3_,
        std::vector<data::GridColumn>{{"AeID", ""}, {"AeName", "Name"}, {"AeNotes", "Notes"}});
    DBGrid1->setModel(agentsModel_.get());
    DBGrid1->setColumnHidden(0, true);
    // The names fitted (a long one wrapped in the default width); the notes take the rest.
    ui::fitColumns(DBGrid1, {2});
    auto* gridCaption = new QLabel("Agency Agents");
    gridCaption->setBuddy(DBGrid1);
    DBGrid1->setAccessibleName("Agency Agents");
    bAdd = ui::makeButton("bAdd", "Add", this);
    bEdit = ui::makeButton("bEdit", "Edit", this);
    bDelete = ui::makeButton("bDelete", "Delete", this);
    Command1 = ui::makeButton("Command1", "Ok", this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    bHelp = ui::makeButton("bHelp", "Help", this);
    Text1 = ui::hiddenBox(this, "Text1");
    // The agent editor takes its agency from this hidden box, so its name and its binding to AID
    // must be kept.
    tID = ui::hiddenBox(this, "tID");

    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(Frame3);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 3);
    top->addLayout(right, 2);
    auto* agentButtons = new QHBoxLayout;
    for (QPushButton* b : {bAdd, bEdit, bDelete})
        agentButtons->addWidget(b);
    agentButtons->addStretch();
    auto* buttons = ui::buttonRow({Command1, bCancel, bHelp});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gridCaption);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(agentButtons);
    layout->addLayout(buttons);
}

// Binding connects each control with a field of the agency record. Entries with a length also
// carry the message for text that is too long; those with length 0 have no message. Both hidden
// boxes are bound to AID as ReadOnly, since they only pass the key on.
void fAgencySingle::bindFields() {
    using Form = ui::RecordBinder::Form;
    bindBoxes({
        {tName, "AName", 50, "Please keep your 'Name' field lenght to 50 characters or less"},
        {tShortname, "aShortname", 5,
         "Please keep your 'Short Name' field lenght to 5 characters or less"},
        {tAddress, "aAddress", 50,
         "Please keep your 'Address' field lenght to 50 characters or less"},
        {tAddress2, "aAddress2", 50,
         "Please keep your 'Address' field lenght to 50 characters or less"},
        {tPhone, "aPhone", 20, "Please keep your 'Phone' field lenght to 20 characters or less"},
        {tPhone2, "aPhone2", 20,
         "Please keep your 'Alt Phone' field lenght to 20 characters or less"},
        {tFax, "aFax", 20, "Please keep your 'Fax' field lenght to 20 characters or less"},
        {tContact, "aContact", 50,
         "Please keep your 'Contact' field lenght to 50 characters or less"},
        {tNotes, "aNotes", 50, "Please keep your 'Notes' field lenght to 50 characters or less"},
    });
    cCategory->setListSource(data::Source::table("Category"), "CName", "CID");
    binder_->bindLookup(cCategory, "aCategory");
    // The commission type is bound as text and not as a position in the list, which suits a box
    // that also accepts typed values.
    binder_->bindComboText(cCommission, "aComm");
    bindBoxes({
        {tRate, "aRate", 0, {}, Form::Money},
        {tPct, "aPct"},
    });
    binder_->bindCheck(Check1, "aBilltax");
    bindBoxes({
        {Text1, "AID", 0, {}, Form::ReadOnly},
        {tID, "AID", 0, {}, Form::ReadOnly},
    });
    // The rate is shown as money once left; an empty rate is 0. No numeric check.
    ui::setLeaveCheck(tRate, ui::LeaveCheck().currencyFormat().emptyBecomesPlainZero());
}

void fAgencySingle::wireControls() {
    // Enter follows two separate chains: the agency's own fields lead to the Add button for
    // agents, and the commission fields lead to Ok.
    ui::setEnterOrder({tName, tShortname, tAddress, tAddress2, tPhone, tPhone2, tFax, tContact,
                       cCategory, tNotes, bAdd});
    ui::setEnterOrder({cCommission, tRate, tPct, Command1});

    connect(bAdd, &QPushButton::clicked, this, [this] { addAgent(); });
    connect(bEdit, &QPushButton::clicked, this, [this] { editAgent(false); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { editAgent(true); });
    connect(bDelete, &QPushButton::clicked, this, [this] { deleteAgent(); });
    // EditMode is shared between windows, so it is emptied before this one goes away. Nothing is
    // saved explicitly here, because storing is part of closing.
    connect(Command1, &QPushButton::clicked, this, [this] {
        ui::appState().EditMode.clear();
        close();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
    connect(bHelp, &QPushButton::clicked, this, [] { ui::Help::showTopic(helpTopic); });

    // The boxes are loaded first, then the agents of the same record. Without a current record
    // there is no AID to ask for, and the agents query is left as it was.
    record().onReposition = [this] {
        binder_->load();
        if (record().hasCurrent())
            showAgentsOf(record().value("AID"));
    };
}

// Members are destroyed before the QWidget base deletes its child widgets, so the grid outlives
// agentsModel_. Detaching the model here keeps the view from holding on to it during that time.
// The model in turn goes before data3_, which it reads, because it is declared after it.
fAgencySingle::~fAgencySingle() {
    DBGrid1->setModel(nullptr);
}

void fAgencySingle::activated() {
    setF1Topic(helpTopic);
    ui::RecordEditor::activated();
}

// Points the agents cursor at another agency. An agency without a key yet leaves the query alone.
// The model is reloaded after the cursor has its new source, since its rows come from there, and a
// database error is shown to the user instead of leaving the event handler.
void fAgencySingle::showAgentsOf(const QVariant& agency) {
    if (!agency.isValid() || agency.isNull())
        return;
    try {
        data3_->setSource(data::Source::sql(agentsSql, {agency}));
        agentsModel_->reload();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

// Back from the agent editor (or from another window while it is open) the
// agents are re-read; the agency's mode was fixed at the start.
void fAgencySingle::reloadOwned() {
    try {
        // The query is repeated for the agency last given to showAgentsOf, and the model follows
        // so that its rows match the cursor's again.
        data3_->requery();
        agentsModel_->reload();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

// Returns an invalid QVariant both when no row is current and when the row's key is null. In Qt a
// null value can still be valid, so this conversion is what lets the callers test isValid() alone.
QVariant fAgencySingle::currentAgent() const {
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    const QVariant id = agentsModel_->value(current.row(), "AeID");
    return id.isNull() ? QVariant() : id;
}

// The name is required before the agent window opens, so an agency with an empty name box gets no
// agents. The new fAgent receives this window as its agency editor and finds the owner's key
// through it.
void fAgencySingle::addAgent() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "Please enter a name for this Tour Agency before attempting to add an Agent ");
        return;
    }
    openNewOwned(new fAgent(this));
}

void fAgencySingle::editAgent(bool fromDoubleClick) {
    const QVariant id = currentAgent();
    if (!id.isValid()) {
        ui::Messages::information("Please select an AgencyEmployee to Edit");
        return;
    }
    // Both values must be set before fAgent is constructed, because its constructor already opens
    // the record with AgentId. A double click keeps this window usable beside the agent editor,
    // while the Edit button disables it until the editor is done.
    ui::appState().AgentId = id.toLongLong();
    ui::appState().EditMode = "Edit";
    ui::openWindow(this, new fAgent(this),
                   fromDoubleClick ? ui::Opening::KeepOpener : ui::Opening::DisableOpener);
}

void fAgencySingle::deleteAgent() {
    const QVariant id = currentAgent();
    if (!id.isValid()) {
        // No agent is chosen (the agency may have none yet): nothing to delete.
        ui::Messages::information("Please select an Agent before you try to delete ");
        return;
    }
    // The agent's name is read from the grid while the row is still there. Focus then returns to
    // the grid, so the user can go on choosing agents with the keyboard.
    deleteOwned(id, agentsModel_->value(DBGrid1->currentIndex().row(), "AeName").toString(), true);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

} // namespace dalvoria::reference

#include "fAgent.h"

#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/ReservationEntry.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

fAgent::fAgent(QWidget* agencyEditor, QWidget* parent)
    : ui::RecordEditor(parent, ui::flagsFor(ui::Border::Sizable)), agencyEditor_(agencyEditor) {
    setObjectName("fAgent");
    setWindowTitle("Agent Details");
    setRecord(
        std::make_unique<data::Cursor>(data::Source::table("AgencyEmployee")),
        {.key = [] { return QVariant(ui::appState().AgentId); }, .notFound = "Agent not found"});
    binder_ = new RecordBinder(record(), "AgencyEmployee", this);

    auto* grid = new QGridLayout;
    tName = ui::addBox(grid, 0, "Name:", "tName");
    tNotes = ui::addBox(grid, 1, "Notes:", "tNotes");
    tName->setMinimumWidth(ui::twipsToPixels(4000, this));
    bOk = ui::makeButton("bOk", "Ok", this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    auto* buttons = ui::buttonRow({bOk, bCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    binder_->bindText(tName, "AeName");
    binder_->bindText(tNotes, "AeNotes");
    ui::setLengthRule(tName, 40, "Please keep the 'Name' field lenght to 40 characters or less");
    ui::setLengthRule(tNotes, 50, "Please keep the 'Notes' field lenght to 50 characters or less");
    ui::setEnterOrder({tName, tNotes, bOk});

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
    record().onReposition = [this] { binder_->load(); };
    ui::placeWindow(this, {2650, 1620});
}

fAgent::~fAgent() {
    record().onReposition = nullptr;
}

QVariant fAgent::agency() const {
    if (reservationMode_) {
        const ui::ReservationEntry* entry = ui::ReservationEntry::current();
        return entry ? entry->currentAgency() : QVariant();
    }
    if (auto* id = agencyEditor_ ? agencyEditor_->findChild<QLineEdit*>("tID") : nullptr)
        if (!id->text().isEmpty())
            return id->text().toLongLong();
    return {};
}

void fAgent::starting() {
    auto& app = ui::appState();
    app.ChildReturned = true;
    if (app.CallerContext == "Res") {
        reservationMode_ = true;
        setWindowTitle("Add an Agent");
        app.HotelAdded = true;
    }
}

bool fAgent::beginNew() {
    const QVariant owner = agency();
    if (!owner.isValid() || owner.isNull()) {
        // An agent always belongs to an agency.
        closeWithout("You must select an Agency before you can add an agent to it");
        return false;
    }
    record().addNew();
    record().setValue("AeAgency", owner);
    return true;
}

bool fAgent::startFailed(const data::DbError& e) {
    ui::Messages::information("There has been an error: " + e.numbered());
    return true;
}

void fAgent::showRecord() {
    binder_->load();
    tName->setFocus(Qt::OtherFocusReason);
}

void fAgent::ok() {
    if (tName->text().isEmpty()) {
        ui::Messages::information(
            "You cannot save an Agent without a name. Either add a name or use <Cancel> to go "
            "back to the Agency screen");
        return;
    }
    if (save({.valueCannotBeStored = QStringLiteral(
                  "The agent notes may be up to 50 characters. Please make sure your notes are "
                  "that short before attempting to save this record."),
              .otherErrorPrefix = QStringLiteral("There has been an error")}))
        finish();
}

ui::RecordEditor::CloseBox fAgent::beforeCloseBox() {
    // The close box stores what was typed; a new agent into which nothing
    // was typed (its agency was set for the user) is not stored.
    if (record().editMode() == data::EditMode::Adding && !binder_->userChanged())
        return CloseBox::Discard;
    return CloseBox::Store;
}

void fAgent::closing() {
    if (!reservationMode_)
        return;
    ui::appState().CallerContext.clear();
    if (ui::ReservationEntry* entry = ui::ReservationEntry::current())
        entry->refreshAgents();
}

} // namespace dalvoria::reference

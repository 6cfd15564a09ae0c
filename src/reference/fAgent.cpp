/*
 * Edits one agent, either for the agency editor or as a quick add from the reservation window.
 * Which of the two applies is decided in starting(), from CallerContext, and kept in
 * reservationMode_; agency() and closing() depend on it. A new agent is begun with its agency
 * already set, and Ok and Cancel end in saving or discarding that record.
 */
#include "fAgent.h"

#include "SelectedKey.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/ReservationEntry.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reference {

fAgent::fAgent(QWidget* agencyEditor, QWidget* parent)
    : OwnedEditor(agencyEditor, ui::flagsFor(ui::Border::Sizable), parent) {
    setObjectName("fAgent");
    setWindowTitle("Agent Details");
    openRecord("AgencyEmployee",
               {.key = keyIn(&ui::AppState::AgentId), .notFound = "Agent not found"});

    auto* grid = new QGridLayout;
    tName = ui::addBox(grid, 0, "Name:", "tName");
    tNotes = ui::addBox(grid, 1, "Notes:", "tNotes");
    tName->setMinimumWidth(ui::twipsWidth(4000, this));
    bOk = ui::makeButton("bOk", "Ok", this);
    bCancel = ui::makeButton("bCancel", "Cancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({bOk, bCancel}));

    bindBoxes({
        {tName, "AeName", 40, "Please keep the 'Name' field lenght to 40 characters or less"},
        {tNotes, "AeNotes", 50, "Please keep the 'Notes' field lenght to 50 characters or less"},
    });
    ui::setEnterOrder({tName, tNotes, bOk});

    connect(bOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { discard(); });
    ui::placeWindow(this, {2650, 1620});
}

// Needs starting() to have run, as that sets the mode. In a quick add the agency comes from the
// reservation being entered, and if there is no such entry the result is an invalid QVariant.
QVariant fAgent::agency() const {
    if (reservationMode_) {
        const ui::ReservationEntry* entry = ui::ReservationEntry::current();
        return entry ? entry->currentAgency() : QVariant();
    }
    return ownerFromEditor();
}

void fAgent::starting() {
    auto& app = ui::appState();
    // The opener learns from this flag that a child window was open, whether or not anything gets
    // saved.
    app.ChildReturned = true;
    if (app.CallerContext == "Res") {
        reservationMode_ = true;
        setWindowTitle("Add an Agent");
        app.HotelAdded = true;
    }
}

bool fAgent::beginNew() {
    // An agent always belongs to an agency.
    return beginOwned(agency(), "AeAgency",
                      "You must select an Agency before you can add an agent to it");
}

bool fAgent::startFailed(const data::DbError& e) {
    ui::Messages::information("There has been an error: " + e.numbered());
    return true;
}

// The window finishes only when save reports success, so after a refusal it stays open with what
// was typed.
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

void fAgent::closing() {
    if (!reservationMode_)
        return;
    // CallerContext is shared, so it is emptied here; left at "Res", it would put the next agent
    // editor into quick-add mode even when the agency editor opened it. The reservation entry may
    // be gone by now, hence the test of the pointer.
    ui::appState().CallerContext.clear();
    if (ui::ReservationEntry* entry = ui::ReservationEntry::current())
        entry->refreshAgents();
}

} // namespace dalvoria::reference

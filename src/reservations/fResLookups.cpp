// The reservation header's look-ups: the seven combos, the agent list that
// follows the chosen agency, the hotel phone copy, and the quick adds.

#include "data/Cursor.h"
#include "fRes.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>

namespace dalvoria::reservations {

using data::DbError;
using data::Source;
using ui::appState;
using ui::LookupCombo;
using ui::Messages;

namespace {
// Shared by setUpLookups and widenAgentList, so the list put back after narrowing is the one the
// combo started with: the agents of all agencies, in key order.
const Source wholeAgentTable = Source::sql("SELECT AeID, AeName FROM AgencyEmployee ORDER BY AeID");
}

void fRes::setUpLookups() {
    // Each list reads only the two fields it shows and yields, in the
    // table's stored (key) order or by name; a list of thousands then fills
    // at once.
    cEmployee->setListSource(Source::sql("SELECT eID, eName FROM Employee ORDER BY eName"), "eName",
                             "eID");
    cEmployee->bindField(res_.get(), "rEmployee");
    cAgency->setListSource(Source::sql("SELECT AID, AName FROM Agency ORDER BY AID"), "AName",
                           "AID");
    cAgency->bindField(res_.get(), "rAgency");
    cAgent->setListSource(wholeAgentTable, "AeName", "AeID");
    cAgent->bindField(res_.get(), "rAgencyEmployee");
    cHotel->setListSource(Source::sql("SELECT hID, hName FROM Hotel ORDER BY hName"), "hName",
                          "hID");
    cHotel->bindField(res_.get(), "rHotel");
    cPickup->setListSource(Source::sql("SELECT pID, pName FROM Pickup ORDER BY pID"), "pName",
                           "pID");
    cPickup->bindField(res_.get(), "rPickup");
    cPaytype->setListSource(Source::sql("SELECT pID, pName FROM Payment ORDER BY pID"), "pName",
                            "pID");
    cPaytype->bindField(res_.get(), "rPayment");
    cSource->setListSource(Source::sql("SELECT sID, sName FROM Source ORDER BY sID"), "sName",
                           "sID");
    cSource->bindField(res_.get(), "rSource");

    // The loop variable is captured by value, so each handler keeps its own combo; a reference
    // would dangle once the loop ends.
    for (LookupCombo* combo : {cEmployee, cAgency, cAgent, cHotel, cPickup, cPaytype, cSource}) {
        connect(combo, &LookupCombo::chosen, this, [this, combo] {
            // Without a current record a choice has nowhere to go.
            if (!res_->hasCurrent()) {
                combo->showKey(QVariant());
                Messages::beep();
                return;
            }
            newTouched_ = true;
        });
    }
    // The agent and hotel combos are the two with focus handlers below; as their event filter,
    // this window sees their events before they do.
    cAgent->installEventFilter(this);
    cHotel->installEventFilter(this);
    connect(bAddAgent, &QPushButton::clicked, this, [this] { addAgentClicked(); });
    connect(bHotelEdit, &QPushButton::clicked, this, [this] { addHotelClicked(); });
}

void fRes::showLookups() {
    for (LookupCombo* combo : {cEmployee, cAgency, cAgent, cHotel, cPickup, cPaytype, cSource})
        combo->showRecord();
}

// Narrows the agent list to the chosen agency by giving the combo a filtered source. With a blank
// agency the list stays as it is.
void fRes::agentFocusIn() {
    if (cAgency->currentText().trimmed().isEmpty())
        return;
    try {
        // The agency's key is passed as a value.
        cAgent->setListSource(
            Source::sql(
                "SELECT AeID, AeName FROM AgencyEmployee WHERE AeAgency = ? ORDER BY AeName",
                {cAgency->key()}),
            "AeName", "AeID");
        // Set only once the new source is in place, so after an error there the flag still
        // describes the list in use. showRecord then matches the combo to the record again, since
        // its list has changed.
        agentNarrowed_ = true;
        cAgent->showRecord();
    } catch (const DbError& e) {
        Messages::error(e);
    }
}

// Stores the agent picked from the narrowed list, then puts the whole list back. The order
// matters: typed text must be matched against the agency's own agents before widenAgentList
// replaces them.
void fRes::agentFocusOut() {
    // Take what was typed before the list changes under it.
    cAgent->commitTyped();
    if (!cAgent->currentText().trimmed().isEmpty() && cAgent->hasChoice() && res_->hasCurrent()) {
        const QVariant stored = res_->value("rAgencyEmployee");
        // Writes only a real change, so passing through the field does not start an edit: stored
        // 12 and key 12 write nothing, stored 12 and key 15 write 15. Null is tested first because
        // toLongLong turns it into 0, which would look equal to a key of 0.
        if (!stored.isValid() || stored.isNull() ||
            stored.toLongLong() != cAgent->key().toLongLong()) {
            try {
                res_->setValue("rAgencyEmployee", cAgent->key());
            } catch (const DbError&) {
                // Nothing to do: the record could not be opened for editing.
            }
        }
    }
    widenAgentList();
}

// Does nothing unless agentFocusIn has narrowed the list, so it can be called freely without a
// needless read of the whole table.
void fRes::widenAgentList() {
    if (!agentNarrowed_)
        return;
    try {
        cAgent->setListSource(wholeAgentTable, "AeName", "AeID");
        agentNarrowed_ = false;
        cAgent->showRecord();
    } catch (const DbError&) {
        // The list stays narrowed; the next reposition tries again.
    }
}

// Remembers the hotel the field was entered with, for hotelFocusOut to compare, and re-reads the
// list after a hotel was added. A key that is not a whole number ends the method before either
// happens.
void fRes::hotelFocusIn() {
    const QVariant key = cHotel->key();
    if (!key.isValid() || key.isNull()) {
        hotelAtFocus_.reset();
    } else {
        bool numeric = false;
        key.toString().toLongLong(&numeric);
        if (!numeric) {
            Messages::information("There is a string in the cHotel.boundtext field");
            return;
        }
        hotelAtFocus_ = key;
    }
    if (appState().HotelAdded) {
        try {
            cHotel->refill();
            cHotel->showRecord();
        } catch (const DbError& e) {
            Messages::error(e);
        }
        // Cleared after a failed refill too, so the error is shown once and not at every entry
        // into the field.
        appState().HotelAdded = false;
    }
}

// Copies the hotel's phone to tPhone, but only when the hotel has changed since focus came in.
// Entered with 7 and left with 7, a phone typed by hand survives; left with 9, the phone of hotel
// 9 is read.
void fRes::hotelFocusOut() {
    cHotel->commitTyped();
    const QVariant key = cHotel->key();
    if (!key.isValid() || key.isNull())
        return;
    bool numeric = false;
    const qint64 id = key.toString().toLongLong(&numeric);
    // An empty hotelAtFocus_ means the field was entered blank, so any numeric key then counts as
    // a change.
    if (!numeric || (hotelAtFocus_ && hotelAtFocus_->toLongLong() == id))
        return;
    // Moved on before the read, so a second focus-out with the same hotel does not copy the phone
    // again.
    hotelAtFocus_ = key;
    try {
        const data::Cursor hotel(data::Source::filtered("Hotel", "hID = ?", {id}));
        const QVariant phone = hotel.hasCurrent() ? hotel.value("hPhone") : QVariant();
        // A missing hotel or a blank phone leaves the text already in tPhone alone.
        if (phone.isValid() && !phone.isNull() && !phone.toString().isEmpty())
            tPhone->setText(phone.toString());
    } catch (const DbError& e) {
        Messages::error(e);
    }
}

void fRes::addAgentClicked() {
    if (cAgency->currentText().trimmed().isEmpty()) {
        Messages::information("You must select an Agency before you can add an agent to it");
        return;
    }
    appState().CallerContext = "Res";
    appState().EditMode = "Add";
    // Back in the agent combo, whose focus re-reads the agency's agents.
    openQuickAdd("fAgent", cAgent);
}

void fRes::addHotelClicked() {
    appState().CallerContext = "ResAddHotel";
    appState().EditMode = "Add";
    // Back in the hotel combo, whose focus re-reads the hotels when one was added.
    openQuickAdd("fHotelSingle", cHotel);
}

void fRes::openQuickAdd(const QString& windowName, QWidget* box) {
    ui::Window* child = ui::openRegistered(this, windowName);
    if (!child)
        return;
    // Whether the quick add was saved or cancelled, the operator goes on
    // from the box beside its "*": never from wherever the re-enabled window
    // would put the focus (the lines grid, whose Enter opens a line).
    connect(child, &ui::Window::closed, this, [box] { box->setFocus(Qt::OtherFocusReason); });
}

} // namespace dalvoria::reservations

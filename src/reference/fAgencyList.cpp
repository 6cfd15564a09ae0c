/*
 * Fills in the kind that makes a general ListWindow show agencies, with its texts, key field,
 * checks before deletion and the editor to open.
 */
#include "fAgencyList.h"

#include "SelectedKey.h"
#include "fAgencySingle.h"

namespace dalvoria::reference {

ListKind agencyListKind() {
    ListKind l;
    l.windowName = "fAgencyList";
    l.caption = "Tour Agencies";
    l.listName = "lAgency";
    l.source = data::Source::table("Agency");
    l.shownField = "AName";
    l.keyField = "AID";
    l.table = "Agency";
    l.closeName = "bCancel";
    l.placeOnActivation = true;
    l.namesHelpFile = true;
    l.selectToEdit = "Please select an Agency to Edit";
    l.selectToDelete = "Please select an Agency before you try to delete it.";
    l.deleteTitle = "Delete Agency";
    // Two tables can hold an agency back from deletion, reservations and its own agents, each with
    // a message saying what to clear first.
    l.references = {
        {"Res", "Agency",
         "The Agency selected is currently referenced by the system (On a Reservation), and cannot "
         "be deleted until "
         "those records have been archived or modified"},
        {"AgencyEmployee", "Agency",
         "You need to delete any employees associated with this agency before deleting the Agency"},
    };
    // Puts the chosen key in the AppState member that fAgencySingle names when it opens its
    // record, so the two must be changed together.
    l.selectForEdit = keyInto(&ui::AppState::AgencyId);
    l.createEditor = [] { return new fAgencySingle; };
    l.doubleClickKeepsListShown = true;
    l.clearsChildReturned = true;
    return l;
}

fAgencyList::fAgencyList(QWidget* parent) : ListWindow(agencyListKind(), parent) {}

} // namespace dalvoria::reference

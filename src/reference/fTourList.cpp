/*
 * Describes the tour list as data for the shared ListWindow, including the two tables that can
 * block a deletion and the editor to open.
 */
#include "fTourList.h"

#include "SelectedKey.h"
#include "fTourSingle.h"

namespace dalvoria::reference {

ListKind tourListKind() {
    ListKind l;
    l.windowName = "fTourList";
    l.caption = "Tours";
    l.listName = "lTour";
    l.source = data::Source::table("Tour", "Name"); // by name, read a page at a time
    l.shownField = "tName";
    l.keyField = "tID";
    l.table = "Tour";
    l.placeOnActivation = true;
    l.f1Topic = 8;
    l.selectToEdit = "Please select a Tour to Edit";
    l.selectToDelete = "Please select a Tour before you try to delete ";
    l.deleteTitle = "Delete Tour";
    // A tour stays while a reservation line or a special still names it. Specials are not removed
    // along with the tour: the user has to delete them first.
    l.references = {
        {"Res2", "Tour",
         "The Tour selected is currently referenced by the system (On a Reservation(s)), and "
         "cannot be deleted until "
         "those records have been archived or modified"},
        {"Special", "Tour",
         "Please delete all Specials related to this tour before deleting the Tour itself"},
    };
    // fTourSingle takes its key from the same AppState::TourId, so the two must stay in step.
    l.selectForEdit = keyInto(&ui::AppState::TourId);
    l.createEditor = [] { return new fTourSingle; };
    return l;
}

fTourList::fTourList(QWidget* parent) : ListWindow(tourListKind(), parent) {}

} // namespace dalvoria::reference

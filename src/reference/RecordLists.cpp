/*
 * Describes three list windows as data: each function returns a ListKind filled with texts, a
 * record source, deletion rules and callbacks. selectForEdit puts the chosen key into an AppState
 * slot, and createEditor makes the window that edits the record. The entries must stand in the
 * order in which ListKind declares its members, as C++ requires of designated initializers;
 * members left out keep their defaults.
 */
#include "RecordLists.h"

#include "EmployeeRules.h"
#include "SelectedKey.h"
#include "fAgencySingle.h"
#include "fEmployeeSingle.h"
#include "fTourSingle.h"

namespace dalvoria::reference {

// No index is named for the source, so the agencies come in the table's own order. In references
// the second string names the index of the first string's table that is searched for the key:
// agency 12 is kept while the Agency index of Res holds 12.
ListKind agencyListKind() {
    return {
        .windowName = "fAgencyList",
        .caption = "Tour Agencies",
        .listName = "lAgency",
        .source = data::Source::table("Agency"),
        .shownField = "AName",
        .keyField = "AID",
        .table = "Agency",
        .closeName = "bCancel",
        .placeOnActivation = true,
        .namesHelpFile = true,
        .selectToEdit = "Please select an Agency to Edit",
        .selectToDelete = "Please select an Agency before you try to delete it.",
        .deleteTitle = "Delete Agency",
        .references =
            {
                {"Res", "Agency",
                 "The Agency selected is currently referenced by the system (On a Reservation), "
                 "and cannot be deleted until those records have been archived or modified"},
                {"AgencyEmployee", "Agency",
                 "You need to delete any employees associated with this agency before deleting the "
                 "Agency"},
            },
        .selectForEdit = keyInto(&ui::AppState::AgencyId),
        .createEditor = [] { return new fAgencySingle; },
        .doubleClickKeepsListShown = true,
        .clearsChildReturned = true,
    };
}

// The order of the references decides what the user reads. For a tour with both a reservation and
// specials the reservation message is given; the one about specials comes once no reservation
// refers to the tour.
ListKind tourListKind() {
    return {
        .windowName = "fTourList",
        .caption = "Tours",
        .listName = "lTour",
        .source = data::Source::table("Tour", "Name"), // by name, read a page at a time
        .shownField = "tName",
        .keyField = "tID",
        .table = "Tour",
        .placeOnActivation = true,
        .f1Topic = 8,
        .selectToEdit = "Please select a Tour to Edit",
        .selectToDelete = "Please select a Tour before you try to delete ",
        .deleteTitle = "Delete Tour",
        .references =
            {
                {"Res2", "Tour",
                 "The Tour selected is currently referenced by the system (On a Reservation(s)), "
                 "and cannot be deleted until those records have been archived or modified"},
                {"Special", "Tour",
                 "Please delete all Specials related to this tour before deleting the Tour itself"},
            },
        .selectForEdit = keyInto(&ui::AppState::TourId),
        .createEditor = [] { return new fTourSingle; },
    };
}

// Besides the reference rule, deleteRefusal can object to deleting a particular employee, a check
// the other two lists do not set. The key chosen for editing goes to AppState::EmployeeId.
ListKind employeeListKind() {
    return {
        .windowName = "fEmployeeList",
        .caption = "Employees",
        .listName = "lEmployee",
        .source = data::Source::table("Employee", "Name"), // by name, read a page at a time
        .shownField = "eName",
        .keyField = "eID",
        .table = "Employee",
        .closeName = "bExit",
        .f1Topic = 6,
        .selectToEdit = "Please select an Employee to Edit",
        .selectToDelete = "Please select an Employee before you try to delete ",
        .deleteTitle = "Delete Employee",
        .references =
            {{"Res", "Employee",
              "The Employee selected is currently referenced by the system (On a Reservation), and "
              "cannot be deleted until those records have been archived or modified"}},
        // Somebody must stay able to log in and reach the supervisor windows.
        .deleteRefusal = [](const QVariant& key) { return employeeDeleteRefusal(key); },
        .selectForEdit = keyInto(&ui::AppState::EmployeeId),
        .createEditor = [] { return new fEmployeeSingle; },
    };
}

} // namespace dalvoria::reference

/*
 * Describes the employee list as data for the shared ListWindow: what it reads and shows, its
 * messages, what blocks a deletion and which editor it opens.
 */
#include "fEmployeeList.h"

#include "EmployeeRules.h"
#include "SelectedKey.h"
#include "fEmployeeSingle.h"

namespace dalvoria::reference {

ListKind employeeListKind() {
    ListKind l;
    l.windowName = "fEmployeeList";
    l.caption = "Employees";
    l.listName = "lEmployee";
    l.source = data::Source::table("Employee", "Name"); // by name, read a page at a time
    l.shownField = "eName";
    l.keyField = "eID";
    l.table = "Employee";
    l.closeName = "bExit";
    l.f1Topic = 6;
    l.selectToEdit = "Please select an Employee to Edit";
    l.selectToDelete = "Please select an Employee before you try to delete ";
    l.deleteTitle = "Delete Employee";
    l.references = {{"Res", "Employee",
                     "The Employee selected is currently referenced by the system (On a "
                     "Reservation), and cannot be "
                     "deleted until those records have been archived or modified"}};
    // Somebody must stay able to log in and reach the supervisor windows.
    l.deleteRefusal = [](const QVariant& key) { return employeeDeleteRefusal(key); };
    // The chosen key goes into AppState::EmployeeId, the same member from which fEmployeeSingle
    // takes its key. Both places must name the same member, or the editor would open another
    // record than the one selected.
    l.selectForEdit = keyInto(&ui::AppState::EmployeeId);
    l.createEditor = [] { return new fEmployeeSingle; };
    return l;
}

fEmployeeList::fEmployeeList(QWidget* parent) : ListWindow(employeeListKind(), parent) {}

} // namespace dalvoria::reference

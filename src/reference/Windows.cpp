/*
 * Gives the window registry a factory under each reference window's name, taking the simple pairs
 * from the table in SimpleKinds and adding the rest one by one.
 */
#include "Windows.h"

#include "RecordLists.h"
#include "SimpleKinds.h"
#include "fAgencyList.h"
#include "fAgencySingle.h"
#include "fAgent.h"
#include "fComp.h"
#include "fEmployeeSingle.h"
#include "fSpecial.h"
#include "fTourSingle.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::reference {

void registerWindows() {
    using ui::WindowRegistry;
    for (const SimpleKind& k : simpleKinds()) {
        const QString list = k.list.windowName;
        const QString edit = k.edit.windowName;
        // The factories capture their own copies of the names, since list and edit end with each
        // turn of the loop. The lookup finds a kind because both names come from the table being
        // searched.
        WindowRegistry::add(list, [list] { return new ListWindow(simpleKindOf(list)->list); });
        WindowRegistry::add(edit, [edit] { return new SimpleEdit(simpleKindOf(edit)->edit); });
    }
    WindowRegistry::add("fAgencyList", [] { return new fAgencyList; });
    WindowRegistry::add("fAgencySingle", [] { return new fAgencySingle; });
    WindowRegistry::add("fAgent", [] { return new fAgent; });
    WindowRegistry::add("fTourList", [] { return new ListWindow(tourListKind()); });
    WindowRegistry::add("fTourSingle", [] { return new fTourSingle; });
    WindowRegistry::add("fSpecial", [] { return new fSpecial; });
    WindowRegistry::add("fEmployeeList", [] { return new ListWindow(employeeListKind()); });
    WindowRegistry::add("fEmployeeSingle", [] { return new fEmployeeSingle; });
    WindowRegistry::add("fComp", [] { return new fComp; });
}

} // namespace dalvoria::reference

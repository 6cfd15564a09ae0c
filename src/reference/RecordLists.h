#pragma once

// The lists of the records that have editor windows of their own: the
// agency list ("Tour Agencies": agencies in the table's order, a
// double-click opens the agency with the list left visible behind the
// editor), the tour list ("Tours") and the employee list ("Employees"), both
// by name. A record is deleted only when nothing refers to it, checked in
// the order of the list's references; an employee is also kept while the
// supervisor windows would lose their last user.

#include "ListWindow.h"

namespace dalvoria::reference {

ListKind agencyListKind();
ListKind tourListKind();
ListKind employeeListKind();

} // namespace dalvoria::reference

#pragma once

// The employee list ("Employees"): employees by name. An employee named on
// a reservation is not deleted.

#include "ListWindow.h"

namespace dalvoria::reference {

ListKind employeeListKind();

class fEmployeeList : public ListWindow {
    Q_OBJECT
public:
    explicit fEmployeeList(QWidget* parent = nullptr);
};

} // namespace dalvoria::reference

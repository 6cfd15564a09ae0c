#pragma once

// The employee list ("Employees"). What it shows and checks is its kind (RecordLists.h).

#include "RecordLists.h"

namespace dalvoria::reference {

class fEmployeeList : public ListWindow {
    Q_OBJECT
public:
    explicit fEmployeeList(QWidget* parent = nullptr) : ListWindow(employeeListKind(), parent) {}
};

} // namespace dalvoria::reference

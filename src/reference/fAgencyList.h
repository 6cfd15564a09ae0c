#pragma once

// The agency list ("Tour Agencies") as a type of its own, for code that
// opens it directly; what it shows and checks is its kind (RecordLists.h).
// The tour and employee lists are plain ListWindows of their kinds.

#include "RecordLists.h"

namespace dalvoria::reference {

class fAgencyList : public ListWindow {
    Q_OBJECT
public:
    explicit fAgencyList(QWidget* parent = nullptr) : ListWindow(agencyListKind(), parent) {}
};

} // namespace dalvoria::reference

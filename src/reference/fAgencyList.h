#pragma once

// The agency list ("Tour Agencies"). What it shows and checks is its kind (RecordLists.h).

#include "RecordLists.h"

namespace dalvoria::reference {

class fAgencyList : public ListWindow {
    Q_OBJECT
public:
    explicit fAgencyList(QWidget* parent = nullptr) : ListWindow(agencyListKind(), parent) {}
};

} // namespace dalvoria::reference

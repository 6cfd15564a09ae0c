#pragma once

// The tour list ("Tours"). What it shows and checks is its kind (RecordLists.h).

#include "RecordLists.h"

namespace dalvoria::reference {

class fTourList : public ListWindow {
    Q_OBJECT
public:
    explicit fTourList(QWidget* parent = nullptr) : ListWindow(tourListKind(), parent) {}
};

} // namespace dalvoria::reference

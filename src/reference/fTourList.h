#pragma once

// The tour list ("Tours"): tours by name. A tour is deleted only when no
// detail line and no special refers to it, checked in that order.

#include "ListWindow.h"

namespace dalvoria::reference {

ListKind tourListKind();

class fTourList : public ListWindow {
    Q_OBJECT
public:
    explicit fTourList(QWidget* parent = nullptr);
};

} // namespace dalvoria::reference

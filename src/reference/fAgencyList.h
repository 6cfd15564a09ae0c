#pragma once

// The agency list ("Tour Agencies"): agencies in the table's order. An
// agency is deleted only when no reservation and no agent refers to it,
// checked in that order. A double-click opens the agency with the list left
// visible (disabled) behind the editor.

#include "ListWindow.h"

namespace dalvoria::reference {

ListKind agencyListKind();

class fAgencyList : public ListWindow {
    Q_OBJECT
public:
    explicit fAgencyList(QWidget* parent = nullptr);
};

} // namespace dalvoria::reference

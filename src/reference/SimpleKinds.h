#pragma once

// The six simple kinds of reference record (categories, hotels, groups,
// payment types, pickups, sources): what distinguishes each kind's list and
// edit windows, as data.

#include "ListWindow.h"
#include "SimpleEdit.h"

#include <vector>

namespace dalvoria::reference {

struct SimpleKind {
    ListKind list;
    EditKind edit;
};

// In the order categories, hotels, groups, payment types, pickups, sources.
const std::vector<SimpleKind>& simpleKinds();
// The kind whose list or edit window has this name; nullptr when none.
const SimpleKind* simpleKindOf(const QString& windowName);

// The save-error message most kinds share (a value cannot be stored).
extern const QString commonSaveError;

} // namespace dalvoria::reference

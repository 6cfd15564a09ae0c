#pragma once

// The window-opening protocol, followed by every window that opens another.
//
//   appState().EditMode = "Edit";          // 1. the opener stores what the child needs
//   appState().CategoryId = id;
//   openWindow(this, new fCategoryEdit, Opening::HideOpener);
//
// openWindow stores nothing by itself. It makes the opener unusable
// (disables it, or hides it: a list window opening its edit window), shows
// the child as an ordinary, not modal, window (whose first showing runs its
// activated()), and when the child closes gives control back: re-enables or
// re-shows the opener, brings it to the front and tells it that it became
// active again (Window::noteActivation), which runs the opener's
// activated().
//
// The opener records the child it opened (Window::frontChild); a click on a
// disabled opener brings that child forward, so it never vanishes behind.
//
// If the opener is gone by the time the child closes, nothing happens.

#include "Window.h"

namespace dalvoria::ui {

enum class Opening {
    DisableOpener, // the main window, the reservation window, the detail editor, ...
    HideOpener,    // a list window opening its edit window
    KeepOpener,    // the opener stays usable (e.g. a double-click that leaves it enabled)
};

// Returns child, for chaining.
Window* openWindow(QWidget* opener, Window* child, Opening how = Opening::DisableOpener);

} // namespace dalvoria::ui

/*
 * Shows a child window and ties its closing to the return of control to the opener.
 */
#include "WindowProtocol.h"

namespace dalvoria::ui {

Window* openWindow(QWidget* opener, Window* child, Opening how) {
    if (!child)
        return nullptr;
    QPointer<QWidget> back(opener);
    // Once: a window kept after closing (the group schedule) gets a tie of
    // its own each time it is opened.
    QObject::connect(
        child, &Window::closed, opener ? opener : child,
        [back, how] {
            if (!back)
                return;
            // Enabling or showing comes before activating, because Window::event notes an
            // activation only for an enabled, visible window.
            if (how == Opening::DisableOpener)
                back->setEnabled(true);
            else if (how == Opening::HideOpener)
                back->show();
            back->raise();
            back->activateWindow();
            // If the activation event has already been noted, this call returns early and
            // activated() does not run twice.
            if (auto* w = qobject_cast<Window*>(back.data()))
                w->noteActivation();
        },
        Qt::SingleShotConnection);
    if (opener) {
        // The opener may be a widget inside a window; the child is recorded on its top-level
        // window.
        auto* w = qobject_cast<Window*>(opener->window());
        if (w && how != Opening::KeepOpener)
            w->setOpenChild(child);
        if (how == Opening::DisableOpener)
            opener->setEnabled(false);
        else if (how == Opening::HideOpener)
            opener->hide();
    }
    child->show();
    child->raise();
    child->activateWindow();
    return child;
}

} // namespace dalvoria::ui

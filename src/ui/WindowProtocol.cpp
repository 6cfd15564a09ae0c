#include "WindowProtocol.h"

#include <QWindow>

namespace dalvoria::ui {

Window* openWindow(QWidget* opener, Window* child, Opening how) {
    if (!child)
        return nullptr;
    QPointer<QWidget> back(opener);
    QObject::connect(child, &Window::closed, opener ? opener : child, [back, how] {
        if (!back)
            return;
        if (how == Opening::DisableOpener)
            back->setEnabled(true);
        else if (how == Opening::HideOpener)
            back->show();
        back->raise();
        back->activateWindow();
        if (auto* w = qobject_cast<Window*>(back.data()))
            w->noteActivation();
    });
    if (opener) {
        auto* w = qobject_cast<Window*>(opener->window());
        if (w && how != Opening::KeepOpener)
            w->setOpenChild(child);
        // The window manager keeps a child above the window it stands for:
        // a disabled opener, or the window a hidden opener stood above.
        QWindow* below = nullptr;
        if (how == Opening::DisableOpener)
            below = opener->window()->windowHandle();
        else if (how == Opening::HideOpener && opener->window()->windowHandle())
            below = opener->window()->windowHandle()->transientParent();
        if (below) {
            child->winId(); // makes the child's native window
            if (QWindow* handle = child->windowHandle())
                handle->setTransientParent(below);
        }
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

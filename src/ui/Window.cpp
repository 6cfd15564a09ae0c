#include "Window.h"

#include "FieldKeys.h"
#include "Help.h"

#include <QCloseEvent>
#include <QShortcut>

namespace dalvoria::ui {

namespace {
QPointer<Window>& lastActiveWindow() {
    static QPointer<Window> w;
    return w;
}
} // namespace

Window::Window(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The boxes show Latin text, which needs no shaping: laying out a box's
    // text without it costs a fraction, and showing a record sets some
    // twenty of them. Every box of the window inherits the font.
    QFont shown = font();
    shown.setStyleStrategy(QFont::PreferNoShaping);
    setFont(shown);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        if (!Help::helpFile().isEmpty())
            Help::showTopic(f1Topic_ > 0 ? f1Topic_ : Help::contentsTopic);
    });
}

Window::~Window() {
    if (lastActiveWindow() == this)
        lastActiveWindow() = nullptr;
}

Window* Window::lastActive() {
    return lastActiveWindow();
}
void Window::forgetLastActive() {
    lastActiveWindow() = nullptr;
}

void Window::noteActivation() {
    if (!countsForActivation_) {
        // Such a window (the report preview) is never the one the user
        // "comes back" from; it only initialises itself once.
        if (!everActivated_) {
            everActivated_ = true;
            activated();
        }
        return;
    }
    if (lastActiveWindow() == this && everActivated_)
        return;
    lastActiveWindow() = this;
    everActivated_ = true;
    activated();
}

Window* Window::frontChild() const {
    Window* front = nullptr;
    for (Window* w = openChild_; w; w = w->openChild_)
        if (w->isVisible())
            front = w;
    return front;
}

void Window::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    closedEmitted_ = false;
    if (!everActivated_) {
        pressOnEnterAll(this);
        noteActivation();
    }
}

bool Window::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        const bool handled = QWidget::event(e);
        // A disabled window (an opener whose child is open) cannot be used,
        // so it does not count as the user coming back to it; a click on it
        // brings its child forward, which must not vanish behind it.
        if (isEnabled() && isVisible()) {
            noteActivation();
        } else if (Window* child = frontChild()) {
            child->raise();
            child->activateWindow();
        }
        return handled;
    }
    if (e->type() == QEvent::Close) {
        const bool handled = QWidget::event(e);
        if (e->isAccepted() && !closedEmitted_) {
            closedEmitted_ = true;
            emit closed();
        }
        return handled;
    }
    return QWidget::event(e);
}

} // namespace dalvoria::ui

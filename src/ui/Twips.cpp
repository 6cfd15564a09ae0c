#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace dalvoria::ui {

namespace {
constexpr double twipsPerInch = 1440.0;

// The frame, not the client area, goes to the position. Until the window
// manager has framed a shown window its frame is unknown, and a plain move()
// would then put the client area at the position (title bar off the screen)
// and a later move would make the window jump. So the window's native window
// is asked for its frame's position, which leaves the frame to the window
// manager, and the widget's own position follows. A resize that comes while
// the window is being shown (its layout settling, a list filled when it
// becomes active) asks for the client area's position again, so the frame is
// asked for once more when the showing is over: at once for a shown window,
// after its first showing for one not yet shown.
void applyFrame(QWidget* w, QPoint frameAt) {
    if (QWindow* handle = w->isWindow() ? w->windowHandle() : nullptr)
        handle->setFramePosition(frameAt);
    w->move(frameAt);
}

// Once shown, only the native window is asked: a move() of the widget while
// the window manager has not yet told the frame would ask for the client
// area's position again.
void applyFrameSoon(QWidget* w, QPoint frameAt) {
    QPointer<QWidget> later(w);
    QMetaObject::invokeMethod(
        w,
        [later, frameAt] {
            if (later && later->windowHandle())
                later->windowHandle()->setFramePosition(frameAt);
        },
        Qt::QueuedConnection);
}

// Asks for the frame's position again once the window's first showing is over.
class PlaceWhenShown : public QObject {
public:
    PlaceWhenShown(QWidget* w, QPoint frameAt) : QObject(w), frameAt_(frameAt) {
        setObjectName(objectNameFor());
        w->installEventFilter(this);
    }
    static QString objectNameFor() { return QStringLiteral("dalvoria_placewhenshown"); }
    void setPosition(QPoint frameAt) { frameAt_ = frameAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched == parent()) {
            applyFrameSoon(static_cast<QWidget*>(watched), frameAt_);
            deleteLater();
        }
        return false;
    }

private:
    QPoint frameAt_;
};

void moveFrame(QWidget* w, QPoint frameAt) {
    applyFrame(w, frameAt);
    if (w->isVisible()) {
        applyFrameSoon(w, frameAt);
    } else if (auto* waiting = w->findChild<PlaceWhenShown*>(PlaceWhenShown::objectNameFor(),
                                                             Qt::FindDirectChildrenOnly)) {
        waiting->setPosition(frameAt);
    } else {
        new PlaceWhenShown(w, frameAt);
    }
}

QScreen* screenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}
} // namespace

double logicalDpi(const QWidget* w) {
    QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchY() : 96.0;
}

int twipsToPixels(int twips, double dpi) {
    return int(std::lround(twips * dpi / twipsPerInch));
}
int pixelsToTwips(int pixels, double dpi) {
    return int(std::lround(pixels * twipsPerInch / dpi));
}
int twipsToPixels(int twips, const QWidget* w) {
    return twipsToPixels(twips, logicalDpi(w));
}
int pixelsToTwips(int pixels, const QWidget* w) {
    return pixelsToTwips(pixels, logicalDpi(w));
}

QPoint framePosition(TwipsPosition at, QPoint screenOrigin, double dpi) {
    return screenOrigin + QPoint(twipsToPixels(at.left, dpi), twipsToPixels(at.top, dpi));
}

void placeWindow(QWidget* w, TwipsPosition at) {
    QScreen* s = screenOf(w);
    const QPoint frameAt = framePosition(at, s ? s->geometry().topLeft() : QPoint(), logicalDpi(w));
    moveFrame(w, frameAt);
}

void sizeWindow(QWidget* w, TwipsSize size) {
    w->resize(twipsToPixels(size.width, w), twipsToPixels(size.height, w));
}

void centreWindow(QWidget* w) {
    QScreen* s = screenOf(w);
    if (!s)
        return;
    const QRect screen = s->geometry();
    const QSize frame = w->frameGeometry().size();
    const int left = (screen.width() - frame.width()) / 2;
    const int top = (screen.height() - frame.height() + twipsToPixels(800, w)) / 2;
    moveFrame(w, screen.topLeft() + QPoint(left, top));
}

} // namespace dalvoria::ui

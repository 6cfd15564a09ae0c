#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace dalvoria::ui {

namespace {
constexpr double twipsPerInch = 1440.0;

// A window being shown or just shown has no known frame until the window
// manager has framed it: move() alone would then place its client area at the
// position (title bar off the screen) and a later move would make it jump.
// Asking its native window for the frame's position leaves the frame to the
// window manager; the move() that follows keeps the widget's own position in
// step (or, for a window not yet shown, is itself taken as the frame's), so
// that showing does not put the old position back.
void moveFrame(QWidget* w, QPoint frameAt) {
    if (QWindow* handle = w->isWindow() ? w->windowHandle() : nullptr)
        handle->setFramePosition(frameAt);
    w->move(frameAt);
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

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace dalvoria::ui {

namespace {
constexpr double twipsPerInch = 1440.0;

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

void placeWindow(QWidget* w, TwipsPosition at) {
    QScreen* s = screenOf(w);
    const QPoint origin = s ? s->geometry().topLeft() : QPoint();
    w->move(origin + QPoint(twipsToPixels(at.left, w), twipsToPixels(at.top, w)));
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
    w->move(screen.topLeft() + QPoint(left, top));
}

} // namespace dalvoria::ui

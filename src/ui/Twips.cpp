#include "Twips.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace dalvoria::ui {

namespace {
constexpr double twipsPerInch = 1440.0;

// The frame, not the client area, goes to the position. Until the window
// manager has framed a shown window its frame is unknown, and what Qt asks
// for while the window is being shown depends on the order in which the
// window manager's replies arrive: a resize while the window is being shown
// (its layout settling, a list filled when it becomes active) asks for the
// client area's position again, or the frame's margins are counted twice, so
// the frame lands a title bar's height above or below its place. So the
// native window is asked for the frame's position, and the window is then
// watched while it settles: whenever its frame is seen elsewhere, it is moved
// back, with the frame's margins now known. The watch ends a while after the
// frame was last seen in place, before the user could drag the window.
void applyFrame(QWidget* w, QPoint frameAt) {
    if (QWindow* handle = w->isWindow() ? w->windowHandle() : nullptr)
        handle->setFramePosition(frameAt);
    w->move(frameAt);
}

class SettlePlace : public QObject {
public:
    SettlePlace(QWidget* w, QPoint frameAt) : QObject(w), frameAt_(frameAt) {
        setObjectName(objectNameFor());
        w->installEventFilter(this);
        end_.setSingleShot(true);
        connect(&end_, &QTimer::timeout, this, &QObject::deleteLater);
        connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
        poll_.start(pollMs);
        if (w->isVisible())
            settleSoon();
    }
    static QString objectNameFor() { return QStringLiteral("dalvoria_settleplace"); }
    bool inPlace() const {
        const QWidget* w = widget();
        return w->frameGeometry() != w->geometry() && w->frameGeometry().topLeft() == frameAt_;
    }
    void setPosition(QPoint frameAt) {
        frameAt_ = frameAt;
        corrections_ = 0;
        if (widget()->isVisible())
            settleSoon();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != parent())
            return false;
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (widget()->isVisible())
                settleSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Ends the watch a while after the frame was last seen in place.
    static constexpr int settledMs = 1500;
    // ... or, on a platform without frames, a while after its showing.
    static constexpr int unframedMs = 3000;
    // A window manager that keeps the window elsewhere (off the screen's
    // edge) is not argued with for ever.
    static constexpr int maxCorrections = 6;
    // Framing a window may move its frame and tell the widget nothing (no
    // move, no resize): while the window is watched its frame is looked at
    // this often, and corrected once it has kept one wrong place for
    // stablePolls looks (a frame seen while the window manager's replies
    // are still arriving is not).
    static constexpr int pollMs = 50;
    static constexpr int stablePolls = 3;

    QWidget* widget() const { return static_cast<QWidget*>(parent()); }

    void settleSoon() {
        if (queued_)
            return;
        queued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { settle(); }, Qt::QueuedConnection);
    }

    void settle() {
        queued_ = false;
        QWidget* w = widget();
        if (!w->isVisible())
            return;
        // Until the window manager has told the frame's margins, the frame
        // Qt sees is the client area, which may yet be moved: the watch goes on.
        const bool framed = w->frameGeometry() != w->geometry();
        end_.start(framed ? settledMs : unframedMs);
        if (w->frameGeometry().topLeft() == frameAt_ || corrections_ >= maxCorrections)
            return;
        ++corrections_;
        if (w->frameGeometry() != w->geometry()) {
            // The margins are known: move() puts the frame at the position.
            w->move(frameAt_);
        } else if (QWindow* handle = w->windowHandle()) {
            handle->setFramePosition(frameAt_);
        }
    }

    void poll() {
        QWidget* w = widget();
        const QRect frame = w->frameGeometry();
        if (frame != polledFrame_) {
            polledFrame_ = frame;
            samePolls_ = 0;
            return;
        }
        const bool framed = frame != w->geometry();
        if (w->isVisible() && framed && ++samePolls_ == stablePolls && frame.topLeft() != frameAt_)
            settleSoon();
    }

    QPoint frameAt_;
    QRect polledFrame_;
    int samePolls_ = 0;
    QTimer poll_;
    QTimer end_;
    bool queued_ = false;
    int corrections_ = 0;
};

void moveFrame(QWidget* w, QPoint frameAt) {
    applyFrame(w, frameAt);
    if (auto* watching =
            w->findChild<SettlePlace*>(SettlePlace::objectNameFor(), Qt::FindDirectChildrenOnly))
        watching->setPosition(frameAt);
    else
        new SettlePlace(w, frameAt);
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

bool placementSettling(const QWidget* w) {
    const auto* watching =
        w->findChild<SettlePlace*>(SettlePlace::objectNameFor(), Qt::FindDirectChildrenOnly);
    return watching && w->isVisible() && !watching->inPlace();
}

void placeWindow(QWidget* w, TwipsPosition at) {
    QScreen* s = screenOf(w);
    const QPoint frameAt = framePosition(at, s ? s->geometry().topLeft() : QPoint(), logicalDpi(w));
    moveFrame(w, frameAt);
}

FontScale fontScale(const QFont& font) {
    // The font the sizes were drawn for, at 96 dpi: an average letter of the
    // alphabet 6 pixels wide, a line 13 pixels high.
    constexpr double drawnLetter = 6.0;
    constexpr double drawnLine = 13.0;
    const QFontMetricsF m(font);
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double letter = m.horizontalAdvance(alphabet) / alphabet.size();
    // Measured at the screen's dpi, drawn at 96: the dpi is in twipsToPixels.
    const double dpiFactor = QFontMetricsF(font).fontDpi() / 96.0;
    return {.width = std::max(1.0, letter / (drawnLetter * dpiFactor)),
            .height = std::max(1.0, m.height() / (drawnLine * dpiFactor))};
}

FontScale fontScale(const QWidget* w) {
    return fontScale(w ? w->font() : QGuiApplication::font());
}

int twipsWidth(int twips, const QWidget* w) {
    return int(std::lround(twips * logicalDpi(w) / twipsPerInch * fontScale(w).width));
}
int twipsHeight(int twips, const QWidget* w) {
    return int(std::lround(twips * logicalDpi(w) / twipsPerInch * fontScale(w).height));
}
QSize twipsSize(TwipsSize size, const QWidget* w) {
    return {twipsWidth(size.width, w), twipsHeight(size.height, w)};
}

void sizeWindow(QWidget* w, TwipsSize size) {
    w->resize(twipsSize(size, w));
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

#pragma once

// Window positions and sizes are given in twips (1/1440 inch): 15 twips per
// pixel at 96 dpi, scaled by the screen's logical dpi. Positions count from
// the top-left corner of the window's screen.
//
// Sizes (of windows, boxes, grids, columns) were drawn for a narrower font
// than the one the program shows: 6 pixels for an average letter and 13 for
// a line at 96 dpi. They are scaled once more, widths by the ratio of the
// window's font's average letter to that one and heights by the ratio of its
// line, so that what fitted a box still fits it and a grid still shows its
// rows; the relative layout stays. Positions on the screen are not scaled.
//
//   placeWindow(this, {.top = 1500, .left = 90});  // just below the main toolbar
//   sizeWindow(this, {.width = 9555, .height = 6345});
//   centreWindow(this);                             // the login's rule

#include <QPoint>
#include <QSize>

class QFont;

class QWidget;
class QScreen;

namespace dalvoria::ui {

struct TwipsPosition {
    int top = 0;
    int left = 0;
};

struct TwipsSize {
    int width = 0;
    int height = 0;
};

// Logical dpi of the widget's screen (the primary screen when w is null or
// not yet on a screen).
double logicalDpi(const QWidget* w = nullptr);
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);
int twipsToPixels(int twips, const QWidget* w = nullptr);
int pixelsToTwips(int pixels, const QWidget* w = nullptr);

// Places w's frame (title bar and borders included) at the position, be the
// window shown already or not.
void placeWindow(QWidget* w, TwipsPosition at);
// Whether w's placement is still settling: the window is watched and its
// frame is not yet framed at its place (tests wait for that, as a user waits
// for a window to come up).
bool placementSettling(const QWidget* w);
// Where placeWindow puts the frame's top-left corner on a screen whose
// top-left corner is screenOrigin.
QPoint framePosition(TwipsPosition at, QPoint screenOrigin, double dpi);
void sizeWindow(QWidget* w, TwipsSize size);

// How much wider and taller the font shows than the one the sizes were drawn
// for (never below 1).
struct FontScale {
    double width = 1.0;
    double height = 1.0;
};
FontScale fontScale(const QFont& font);
FontScale fontScale(const QWidget* w);
// A size in twips as pixels in w's font: widths and heights.
int twipsWidth(int twips, const QWidget* w);
int twipsHeight(int twips, const QWidget* w);
QSize twipsSize(TwipsSize size, const QWidget* w);
// left = (screen width - window width) / 2, top = (screen height - window
// height + 800 twips) / 2: the window sits 400 twips below the exact centre.
void centreWindow(QWidget* w);

} // namespace dalvoria::ui

#include "ui/Twips.h"

#include "ui/TestSupport.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

namespace {

struct Conversion {
    int twips;
    double dpi;
    int pixels;
};

class TwipsConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(TwipsConversionTest, fifteenTwipsPerPixelAt96DpiScaledByTheScreen) {
    const Conversion& c = GetParam();
    EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels);
}

// Pixels are twips times dpi divided by 1440, rounded to the nearest: 1500 at 120 dpi gives 125.
// At 96 dpi seven twips are 0.47 pixels and give 0, while eight are 0.53 and give 1.
INSTANTIATE_TEST_SUITE_P(Cases, TwipsConversionTest,
                         ::testing::Values(Conversion{1500, 96, 100}, Conversion{90, 96, 6},
                                           Conversion{855, 96, 57}, Conversion{1500, 144, 150},
                                           Conversion{1500, 120, 125}, Conversion{7, 96, 0},
                                           Conversion{8, 96, 1}, Conversion{0, 96, 0}));

TEST(TwipsTest, pixelsBackToTwips) {
    EXPECT_EQ(pixelsToTwips(100, 96.0), 1500);
    // At 144 dpi a pixel is 10 twips, so 150 pixels are the same 1500 twips as 100 pixels at 96
    // dpi.
    EXPECT_EQ(pixelsToTwips(150, 144.0), 1500);
}

// Sizes drawn for a letter 6 pixels wide and a line 13 high grow with the
// program's font; positions never do.
TEST(TwipsTest, sizesGrowWithTheFontAndPositionsStay) {
    struct Case {
        const char* family;
        int pointSize;
    } const cases[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 12}, {"DejaVu Sans Mono", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.pointSize));
        QWidget w;
        QFont f(c.family);
        f.setPointSize(c.pointSize);
        w.setFont(f);
        const QFontMetricsF m(f);
        const QString text = "Grand Marina Hotel";
        // A box drawn 18 letters wide holds 18 letters of the font shown.
        const int drawn = 18 * 6 * 15;
        EXPECT_GE(twipsWidth(drawn, &w) + 1, m.horizontalAdvance(text) * 0.95);
        EXPECT_GT(fontScale(&w).width, 1.0);
        EXPECT_GE(fontScale(&w).height, 1.0);
        // 10 lines drawn 13 pixels high hold 10 lines of the font shown.
        EXPECT_GE(twipsHeight(10 * 13 * 15, &w), int(10 * m.height()));
        EXPECT_EQ(framePosition({.top = 1500, .left = 90}, QPoint(), logicalDpi(&w)),
                  QPoint(6, 100));
    }
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override { resetUiState(); }
    void TearDown() override { discardAllWindows(); }
};

TEST_F(PlacementTest, placesAWindowFromTheScreensTopLeftCorner) {
    auto* w = new QWidget;
    placeWindow(w, {.top = 1500, .left = 90});
    const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    // The screen's origin is added because its top left corner need not be 0,0 on the desktop.
    EXPECT_EQ(w->pos(), origin + QPoint(twipsToPixels(90, w), twipsToPixels(1500, w)));
}

TEST_F(PlacementTest, centresAWindow400TwipsBelowTheMiddle) {
    auto* w = new QWidget;
    sizeWindow(w, {.width = 4500, .height = 3000});
    EXPECT_EQ(w->size(), twipsSize({.width = 4500, .height = 3000}, w));
    centreWindow(w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->x() - screen.x(), (screen.width() - w->width()) / 2);
    EXPECT_EQ(w->y() - screen.y(), (screen.height() - w->height() + twipsToPixels(800, w)) / 2);
}

// Places itself from within its show event, when the size of its frame may not be settled yet.
class PlacedOnShow : public QWidget {
public:
    PlacedOnShow() : QWidget(nullptr, Qt::Window) {}

protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        placeWindow(this, {.top = 0, .left = 15});
    }
};

// Placed before, while or after it is shown, and placed again, a window's frame
// (its title bar included) sits at the position: never its client area,
// which would put the title bar above the screen, and never a jump.
TEST_F(PlacementTest, theFrameSitsAtThePositionWhetherShownOrNotAndStaysWhenPlacedAgain) {
    const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    auto* before = new QWidget(nullptr, Qt::Window);
    before->resize(200, 100);
    placeWindow(before, {.top = 0, .left = 15});
    before->show();
    auto* after = new QWidget(nullptr, Qt::Window);
    after->resize(200, 100);
    after->show();
    placeWindow(after, {.top = 0, .left = 15});
    // As the program's windows do when they become active: placed while being
    // shown, having stood elsewhere before.
    auto* onShow = new PlacedOnShow;
    onShow->resize(200, 100);
    onShow->move(50, 300);
    onShow->show();
    QCoreApplication::processEvents();
    const QPoint expected = framePosition({.top = 0, .left = 15}, origin, logicalDpi(after));
    EXPECT_EQ(expected, origin + QPoint(twipsToPixels(15, after), 0));
    for (QWidget* w : {before, after, static_cast<QWidget*>(onShow)}) {
        // A real window manager frames the windows a moment later.
        EXPECT_TRUE(QTest::qWaitFor([w] { return !placementSettling(w); }, 10000));
        EXPECT_EQ(w->frameGeometry().topLeft(), expected);
        EXPECT_GE(w->geometry().top(), w->frameGeometry().top());
        const QRect frame = w->frameGeometry();
        placeWindow(w, {.top = 0, .left = 15});
        QCoreApplication::processEvents();
        EXPECT_EQ(w->frameGeometry(), frame) << "placed again, the window does not move";
    }
}

} // namespace

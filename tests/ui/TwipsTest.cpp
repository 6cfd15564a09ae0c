#include "ui/Twips.h"

#include "ui/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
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

INSTANTIATE_TEST_SUITE_P(Cases, TwipsConversionTest,
                         ::testing::Values(Conversion{1500, 96, 100}, Conversion{90, 96, 6},
                                           Conversion{855, 96, 57}, Conversion{1500, 144, 150},
                                           Conversion{1500, 120, 125}, Conversion{7, 96, 0},
                                           Conversion{8, 96, 1}, Conversion{0, 96, 0}));

TEST(TwipsTest, pixelsBackToTwips) {
    EXPECT_EQ(pixelsToTwips(100, 96.0), 1500);
    EXPECT_EQ(pixelsToTwips(150, 144.0), 1500);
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
    EXPECT_EQ(w->pos(), origin + QPoint(twipsToPixels(90, w), twipsToPixels(1500, w)));
}

TEST_F(PlacementTest, centresAWindow400TwipsBelowTheMiddle) {
    auto* w = new QWidget;
    sizeWindow(w, {.width = 4500, .height = 3000});
    EXPECT_EQ(w->size(), QSize(twipsToPixels(4500, w), twipsToPixels(3000, w)));
    centreWindow(w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->x() - screen.x(), (screen.width() - w->width()) / 2);
    EXPECT_EQ(w->y() - screen.y(), (screen.height() - w->height() + twipsToPixels(800, w)) / 2);
}

} // namespace

#include "WindowFixture.h"

#include "ui/AppState.h"
#include "ui/Help.h"
#include "ui/Window.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::test {

void WindowFixture::SetUp() {
    closeAllWindows();
    db = std::make_unique<TempDataDir>();
    ui::resetAppState();
    ui::Window::forgetLastActive();
    ui::Help::reset();
    ui::Help::setHelpFile("Tour.hlp");
    ui::WindowRegistry::clear();
    registerWindows();
    mainWindow = new ui::Window;
    mainWindow->setObjectName("fMainTour");
    mainWindow->show();
    activate(mainWindow);
}

void WindowFixture::TearDown() {
    // Questions asked while closing are answered Cancel; they must not
    // count against the test, which has already made its checks.
    closeAllWindows();
    db.reset();
}

ui::Window* WindowFixture::openFromMain(const QString& name) {
    ui::Window* w = ui::openRegistered(mainWindow, name);
    EXPECT_NE(w, nullptr) << name;
    activate(w);
    return w;
}

} // namespace dalvoria::test

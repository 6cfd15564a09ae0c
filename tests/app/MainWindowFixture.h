#pragma once

// The fixture of the tests that drive the program's own main window: a
// fresh database, scripted messages, every window registered as start-up
// registers it, a supervisor with the standard entry settings, and the real
// main window shown. Every window is discarded afterwards.

#include "TempDataDir.h"
#include "app/RegisterWindows.h"
#include "app/fMainTour.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <gtest/gtest.h>

namespace dalvoria::test {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        ui::WindowRegistry::clear();
        app::registerAllWindows();
        ui::appState().IsSupervisor = true;
        ui::appState().EntrySettings = "eeeeeeeeeeeeee";
        main = new app::fMainTour;
        ASSERT_TRUE(ui::showAndActivate(main));
    }
    void TearDown() override {
        ui::discardAllWindows();
        ui::WindowRegistry::clear();
    }

    TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    app::fMainTour* main = nullptr;
};

} // namespace dalvoria::test

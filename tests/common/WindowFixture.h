#pragma once

// The fixture of the window tests that open windows as the main window's
// menu does: a fresh database, scripted messages, an empty AppState, the
// help file named, the windows of registerWindows() in the registry and a
// stand-in main window "fMainTour" to open them from. Every program window
// is closed before and after each test.

#include "Input.h"
#include "TempDataDir.h"
#include "TestData.h"
#include "ui/ScriptedMessages.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace dalvoria::test {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds the windows under test to the (emptied) window registry.
    virtual void registerWindows() {}

    // Opens a registered window from the stand-in main window and activates it.
    ui::Window* openFromMain(const QString& name);
    // The shown window of that name as T, activated (a failure when none).
    template <typename T> T* shown(const QString& name) {
        auto* w = qobject_cast<T*>(shownWindow(name));
        EXPECT_NE(w, nullptr) << name;
        activate(w);
        return w;
    }
    template <typename T = QWidget> T* child(QWidget* w, const QString& name) {
        T* c = w ? w->findChild<T*>(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* box(QWidget* w, const QString& name) { return child<QLineEdit>(w, name); }
    QPushButton* button(QWidget* w, const QString& name) { return child<QPushButton>(w, name); }

    std::unique_ptr<TempDataDir> db;
    ui::ScopedScriptedMessages msgs;
    ui::Window* mainWindow = nullptr;
};

} // namespace dalvoria::test

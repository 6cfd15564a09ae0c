#pragma once

// The fixture of widget tests that make their own windows: the program's
// UI state emptied before each test; afterwards every window discarded and
// the working directory the test may have changed given back.

#include "Input.h"
#include "ui/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace dalvoria::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        startDir_ = QDir::currentPath();
    }
    void TearDown() override {
        ui::discardAllWindows();
        QDir::setCurrent(startDir_);
    }

private:
    QString startDir_;
};

} // namespace dalvoria::test

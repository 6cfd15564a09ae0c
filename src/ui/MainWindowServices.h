#pragma once

// What the windows of the subsystems ask of the program's main window.
// Implemented by the main window and provided at start-up (Provided.h);
// nullptr while there is none (the command line, tests of one subsystem).

#include "Provided.h"

namespace dalvoria::ui {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Lets the user work in the main window again while the window that
    // disabled it stays open (the employee sales window does this when it
    // loses the focus).
    virtual void makeUsable() = 0;

    static MainWindowServices* current() { return Provided<MainWindowServices>::get(); }
};

} // namespace dalvoria::ui

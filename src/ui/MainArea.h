#pragma once

// What fills the main window's empty area under its toolbar (the day
// board), made by the subsystem that provides it at start-up (Provided.h);
// with none provided the area stays empty.

#include "Provided.h"

class QWidget;

namespace dalvoria::ui {

class MainArea {
public:
    virtual ~MainArea() = default;
    // A new widget for the area, owned by parent.
    virtual QWidget* create(QWidget* parent) = 0;

    static MainArea* current() { return Provided<MainArea>::get(); }
};

} // namespace dalvoria::ui

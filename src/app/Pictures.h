#pragma once

// The program's pictures: the toolbar buttons, the login and about boxes and
// the window icon. Drawn here in code for Dalvoria (no image files), so they
// stay sharp at any screen resolution.

#include <QIcon>
#include <QPixmap>

namespace dalvoria::app {

enum class Picture {
    Program,
    Agency,
    Category,
    Employee,
    Hotel,
    Tour,
    Reservations,
    Pickups,
    Help
};

QPixmap picture(Picture which, int size);
QIcon pictureIcon(Picture which);

} // namespace dalvoria::app

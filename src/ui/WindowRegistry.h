#pragma once

// Windows by name, so that a window can open a window of another subsystem
// without linking against it. Each subsystem registers its windows once at
// start-up, in a function of its own:
//
//   // reference/Windows.h
//   namespace dalvoria::reference { void registerWindows(); }
//   // reference/Windows.cpp
//   void dalvoria::reference::registerWindows() {
//       ui::WindowRegistry::add("fHotelList", [] { return new fHotelList; });
//       ...
//   }
//
// The program (src/app/RegisterWindows.cpp) calls every subsystem's
// registerWindows() whose header "<subsystem>/Windows.h" exists, so a new
// subsystem only has to provide that header and function.
//
// What a subsystem needs of another besides opening its windows (the
// reservation being entered, a printout, the main window) goes through a
// typed interface provided beside the windows: see Provided.h.
//
// Opening by name follows the window protocol (WindowProtocol.h); a name
// that nobody registered opens nothing and leaves the opener as it was.

#include "WindowProtocol.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace dalvoria::ui {

using WindowFactory = std::function<Window*()>;

class WindowRegistry {
public:
    // Registers (or replaces) the factory of a window name.
    static void add(const QString& name, WindowFactory factory);
    static void remove(const QString& name);
    static bool has(const QString& name);
    // A new window of that name, or nullptr when none is registered.
    static Window* create(const QString& name);
    static QStringList names();
    // Forgets every registration, the provided interfaces (Provided.h)
    // included (tests).
    static void clear();
};

// Creates the named window and opens it through the protocol. Returns the
// window, or nullptr (and changes nothing) when the name is not registered.
Window* openRegistered(QWidget* opener, const QString& name, Opening how = Opening::DisableOpener);

} // namespace dalvoria::ui

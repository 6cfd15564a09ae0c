#pragma once

// The one implementation of a typed interface that another subsystem
// offers: what one subsystem needs of another (ReservationEntry.h,
// ReservationPrinting.h, MainWindowServices.h) is declared in ui/ as an
// interface, and the subsystem that implements it provides it at start-up
// beside its windows (WindowRegistry.h). The compiler then checks both
// sides of every such contract, which a window found by its object name
// never gets.
//
//   // reservations/Windows.cpp
//   ui::Provided<ui::ReservationEntry>::provide([] { return fRes::instance(); });
//   // reference/fAgent.cpp
//   if (ui::ReservationEntry* entry = ui::Provided<ui::ReservationEntry>::get()) ...
//
// The provider is asked on every get(), so an implementation that comes and
// goes with its window (nullptr while the window is closed) needs nothing
// more.

#include <functional>

namespace dalvoria::ui {

namespace detail {
// Remembers how to withdraw one interface's provider, for withdrawAll().
void rememberWithdrawal(void (*withdraw)());
} // namespace detail

template <class Interface> class Provided {
public:
    using Provider = std::function<Interface*()>;

    // Installs (or replaces) the provider of the interface.
    static void provide(Provider provider) {
        static const bool remembered = (detail::rememberWithdrawal(&withdraw), true);
        (void)remembered;
        slot() = std::move(provider);
    }
    static void withdraw() { slot() = nullptr; }
    // The implementation now, or nullptr when none is provided or open.
    static Interface* get() { return slot() ? slot()() : nullptr; }

private:
    static Provider& slot() {
        static Provider p;
        return p;
    }
};

// Withdraws every provided interface (WindowRegistry::clear(), tests).
void withdrawAllProvided();

} // namespace dalvoria::ui

#include "WindowRegistry.h"

#include "Messages.h"
#include "Provided.h"
#include "data/DbError.h"

#include <map>

namespace dalvoria::ui {

namespace {
struct Entry {
    QString name;
    WindowFactory factory;
};
// Window names are matched without regard to case, like every other name
// of the program.
std::map<QString, Entry>& entries() {
    static std::map<QString, Entry> e;
    return e;
}
QString keyOf(const QString& name) {
    return name.toLower();
}
} // namespace

void WindowRegistry::add(const QString& name, WindowFactory factory) {
    entries()[keyOf(name)] = Entry{name, std::move(factory)};
}

void WindowRegistry::remove(const QString& name) {
    entries().erase(keyOf(name));
}

bool WindowRegistry::has(const QString& name) {
    const auto it = entries().find(keyOf(name));
    return it != entries().end() && it->second.factory;
}

Window* WindowRegistry::create(const QString& name) {
    const auto it = entries().find(keyOf(name));
    if (it == entries().end() || !it->second.factory)
        return nullptr;
    return it->second.factory();
}

QStringList WindowRegistry::names() {
    QStringList out;
    for (const auto& [key, e] : entries())
        out << e.name;
    return out;
}

void WindowRegistry::clear() {
    entries().clear();
    withdrawAllProvided();
}

Window* openRegistered(QWidget* opener, const QString& name, Opening how) {
    Window* w = nullptr;
    try {
        w = WindowRegistry::create(name);
    } catch (const data::DbError& e) {
        // A window that cannot load (its table cannot be read) must not take
        // the opener down with it.
        Messages::error(e);
        return nullptr;
    }
    if (!w)
        return nullptr;
    return openWindow(opener, w, how);
}

} // namespace dalvoria::ui

#pragma once

// The AppState slot through which a list window hands the record chosen for
// editing to its edit window: the list stores the key, the editor's look-up
// reads it back.

#include "ui/AppState.h"

#include <QVariant>
#include <functional>

namespace dalvoria::reference {

using KeySlot = qint64 ui::AppState::*;

// The editor's look-up key.
inline std::function<QVariant()> keyIn(KeySlot slot) {
    return [slot] { return QVariant(ui::appState().*slot); };
}

// A list's selectForEdit: the chosen record's key into slot.
inline std::function<void(const QVariant&, const QString&)> keyInto(KeySlot slot) {
    return [slot](const QVariant& key, const QString&) { ui::appState().*slot = key.toLongLong(); };
}

} // namespace dalvoria::reference

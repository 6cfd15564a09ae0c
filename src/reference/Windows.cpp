#include "Windows.h"

#include "SimpleKinds.h"
#include "ui/WindowRegistry.h"

namespace dalvoria::reference {

void registerWindows() {
    using ui::WindowRegistry;
    for (const SimpleKind& k : simpleKinds()) {
        const QString list = k.list.windowName;
        const QString edit = k.edit.windowName;
        WindowRegistry::add(list, [list] { return new ListWindow(simpleKindOf(list)->list); });
        WindowRegistry::add(edit, [edit] { return new SimpleEdit(simpleKindOf(edit)->edit); });
    }
}

} // namespace dalvoria::reference

#pragma once

// The reference window tests run on the shared window fixture with the
// reference windows registered.

#include "WindowFixture.h"
#include "reference/LookupList.h"

namespace dalvoria::test {

class ReferenceTest : public WindowFixture {
protected:
    void registerWindows() override;
    // Selects the entry name in the list window's LookupList listName.
    void selectListed(QWidget* list, const QString& listName, const QString& name);
};

} // namespace dalvoria::test

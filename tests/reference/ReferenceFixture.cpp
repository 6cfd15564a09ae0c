/*
 * Registers the reference windows for the fixture and supplies the list steps shared by its tests:
 * selecting an entry by its exact text, and clicking Edit and Delete with nothing selected.
 */
#include "ReferenceFixture.h"

#include "reference/Windows.h"

namespace dalvoria::test {

void ReferenceTest::registerWindows() {
    reference::registerWindows();
}

void ReferenceTest::selectListed(QWidget* list, const QString& listName, const QString& name) {
    auto* l = child<reference::LookupList>(list, listName);
    // Only the first match is selected; a null list skips the loop and reaches the failure.
    for (int i = 0; l && i < l->entryCount(); ++i)
        if (l->textAt(i) == name)
            return l->selectRow(i);
    ADD_FAILURE() << "not listed: " << name;
}

void ReferenceTest::expectEditAndDeleteAskForASelection(QWidget* list, const QString& toEdit,
                                                        const QString& toDelete) {
    click(button(list, "bEdit"));
    click(button(list, "bDelete"));
    EXPECT_EQ(msgs->texts(), (QStringList{toEdit, toDelete}));
}

} // namespace dalvoria::test

#pragma once

// The reference window tests run on the shared window fixture with the
// reference windows registered.

#include "WindowFixture.h"
#include "data/Database.h"
#include "reference/LookupList.h"

#include <utility>
#include <vector>

namespace dalvoria::test {

class ReferenceTest : public WindowFixture {
protected:
    void registerWindows() override;
    // Selects the entry name in the list window's LookupList listName.
    void selectListed(QWidget* list, const QString& listName, const QString& name);
    // Edit and Delete in the list window with nothing selected each ask for a
    // selection, with toEdit and toDelete.
    void expectEditAndDeleteAskForASelection(QWidget* list, const QString& toEdit,
                                             const QString& toDelete);
};

// The tests of one list window (its LookupList listName) and the edit
// window it opens with Add and Edit.
template <typename Editor> class ListEditorTest : public ReferenceTest {
protected:
    ListEditorTest(QString listWindow, QString listName, QString editWindow)
        : listWindow_(std::move(listWindow)), listName_(std::move(listName)),
          editWindow_(std::move(editWindow)) {}

    ui::Window* openList() { return openFromMain(listWindow_); }
    void select(ui::Window* list, const QString& name) { selectListed(list, listName_, name); }
    Editor* editor() { return shown<Editor>(editWindow_); }
    Editor* add(ui::Window* list) {
        click(button(list, "bAdd"));
        return editor();
    }
    Editor* edit(ui::Window* list, const QString& name) {
        select(list, name);
        click(button(list, "bEdit"));
        return editor();
    }
    // Ok in the editor e is refused with message, and the editor stays open.
    void expectOkRefused(Editor* e, const QString& message) {
        click(e->bOk);
        EXPECT_EQ(msgs->lastText(), message);
        EXPECT_EQ(shownWindow(editWindow_), e);
    }
    // Edit of the listed entry name, after deleteSql (with id bound) removed its
    // record elsewhere, says message and leaves no editor open.
    void expectEditOfDeletedSays(ui::Window* list, const QString& name, const QString& deleteSql,
                                 qint64 id, const QString& message) {
        select(list, name);
        data::Database::exec(deleteSql, {id});
        click(button(list, "bEdit"));
        EXPECT_EQ(msgs->lastText(), message);
        EXPECT_TRUE(waitUntil([this] { return shownWindow(editWindow_) == nullptr; }));
    }
    // Delete of the listed entry name, its question answered Ok.
    void deleteListed(ui::Window* list, const QString& name) {
        select(list, name);
        msgs->queue(ui::Answer::ok());
        click(button(list, "bDelete"));
    }
    // The first question shown asked whether to delete name, under title.
    void expectAskedToDelete(const QString& name, const QString& title) {
        EXPECT_EQ(msgs->shown()[0].text, "Are you sure you want to delete " + name + "?");
        EXPECT_EQ(msgs->shown()[0].title, title);
    }
    // What refuses the deletion of an entry: the message, and the statement
    // (with id bound) that removes the records behind it.
    struct Refusal {
        QString message;
        QString removeSql;
        qint64 id;
    };
    // Delete of the listed entry name asks under title and is refused with
    // each refusal in turn, its records removed before the next try; then the
    // entry, key in table's keyField, is deleted.
    void expectDeletedOnceUnreferenced(ui::Window* list, const QString& name, const QString& title,
                                       const std::vector<Refusal>& refusals, const QString& table,
                                       const QString& keyField, qint64 key) {
        deleteListed(list, name);
        expectAskedToDelete(name, title);
        for (const Refusal& r : refusals) {
            EXPECT_EQ(msgs->lastText(), r.message);
            EXPECT_EQ(countOf(table, keyField + " = ?", {key}), 1);
            data::Database::exec(r.removeSql, {r.id});
            msgs->queue(ui::Answer::ok());
            click(button(list, "bDelete"));
        }
        EXPECT_EQ(countOf(table, keyField + " = ?", {key}), 0);
    }
    // Opens the list window and edits the entry name in it.
    Editor* editListed(const QString& name) { return edit(openList(), name); }

private:
    QString listWindow_, listName_, editWindow_;
};

// The tests of a list whose editor holds child records (an agency's agents, a
// tour's specials), each added with the editor's Add in a child editor window.
template <typename Editor, typename Child> class ParentEditorTest : public ListEditorTest<Editor> {
protected:
    ParentEditorTest(QString listWindow, QString listName, QString editWindow, QString childWindow)
        : ListEditorTest<Editor>(std::move(listWindow), std::move(listName), std::move(editWindow)),
          childWindow_(std::move(childWindow)) {}

    Child* childEditor() { return this->template shown<Child>(childWindow_); }
    // Add in the editor e: the child editor it opens.
    Child* addChild(Editor* e) {
        click(e->bAdd);
        return childEditor();
    }
    // A new entry in the editor: its Add of a child is refused with message,
    // opening no child editor, while it has no name; then it is named name.
    Editor* addNamedAfterARefusedChild(const QString& message, const QString& name) {
        Editor* e = this->add(this->openList());
        click(e->bAdd);
        EXPECT_EQ(this->msgs->lastText(), message);
        EXPECT_EQ(shownWindow(childWindow_), nullptr);
        typeInto(e->tName, name);
        return e;
    }
    // A new entry named name with one child named childName, added and Ok.
    Editor* addNamedWithAChild(const QString& name, const QString& childName) {
        Editor* e = this->add(this->openList());
        typeInto(e->tName, name);
        Child* child = addChild(e);
        typeInto(child->tName, childName);
        click(child->bOk);
        return e;
    }

private:
    QString childWindow_;
};

} // namespace dalvoria::test

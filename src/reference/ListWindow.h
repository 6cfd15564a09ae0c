#pragma once

// The list window of the reference data: a look-up list of records by name
// with Add, Edit, Delete and Close. One class for every kind, driven by a
// ListKind that holds each kind's names, source, captions and messages.
// List windows re-read their list every time they become active, so records
// added, changed or deleted in the edit window show at once.

#include "ReferenceData.h"
#include "data/Cursor.h"
#include "ui/FormParts.h"
#include "ui/Twips.h"
#include "ui/Window.h"
#include "ui/WindowProtocol.h"

#include <functional>
#include <vector>

class QPushButton;

namespace dalvoria::reference {

class LookupList;

struct ListKind {
    QString windowName = {}; // fCategoryList
    QString caption = {};
    QString listName = {}; // lCategory
    data::Source source = {};
    QString shownField = {};
    QString keyField = {};
    QString table = {}; // the records' own table, for deleting
    QString closeName = "bClose";
    ui::Border border = ui::Border::Fixed;
    ui::TwipsPosition at{1500, 90};
    bool placeOnActivation = false;
    int f1Topic = 0;
    bool namesHelpFile = false; // names Tour.hlp as the program's help file

    QString selectToEdit = {};
    QString selectToDelete = {};
    QString deleteTitle = {};
    std::vector<ReferenceRule> references = {}; // checked in this order before deleting
    // A rule of the kind's own, checked after the references: why the record
    // may not be deleted, or empty.
    std::function<QString(const QVariant& key)> deleteRefusal = {};

    // Stores the selected record for the edit window (AppState).
    std::function<void(const QVariant& key, const QString& shown)> selectForEdit = {};
    std::function<ui::Window*()> createEditor = {};
    // A double-click leaves the list visible (disabled) behind the editor.
    bool doubleClickKeepsListShown = false;
    // Clears AppState.ChildReturned whenever the list becomes active.
    bool clearsChildReturned = false;
};

class ListWindow : public ui::Window {
    Q_OBJECT
public:
    explicit ListWindow(ListKind kind, QWidget* parent = nullptr);

    const ListKind& kind() const { return kind_; }

    LookupList* list = nullptr;
    QPushButton* bAdd = nullptr;
    QPushButton* bEdit = nullptr;
    QPushButton* bDelete = nullptr;
    QPushButton* closeButton = nullptr; // bExit, bClose or bCancel

    // Re-reads the source and refills the list.
    void refresh();

protected:
    void activated() override;

private:
    void addRecord();
    void editRecord(ui::Opening how);
    void deleteRecord();
    void openEditor(ui::Opening how);

    ListKind kind_;
    bool freshlyRead_ = true;
};

} // namespace dalvoria::reference

/*
 * Runs one list window from the data and callbacks in its ListKind. The constructor builds the
 * widgets, reads the list and subscribes to change notices; after that the list is re-read on
 * activation, on a notice while visible, and after a delete. Add and Edit pass their request
 * through AppState, which is filled before openEditor() creates the editor, while Delete runs its
 * checks and the deletion from here.
 */
#include "ListWindow.h"

#include "LookupList.h"
#include "data/ChangeWatch.h"
#include "ui/AppState.h"
#include "ui/FormParts.h"
#include "ui/GridExport.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "ui/Password.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dalvoria::reference {

// The base is initialised before kind_, so kind.border is read before the move; the body has to
// use kind_, as kind has been moved from.
ListWindow::ListWindow(ListKind kind, QWidget* parent)
    : ui::Window(parent, ui::flagsFor(kind.border)), kind_(std::move(kind)) {
    setObjectName(kind_.windowName);
    setWindowTitle(kind_.caption);

    list = ui::named(new LookupList(this), kind_.listName);
    ui::offerExport(list, [this] { return windowTitle(); });
    list->setAccessibleName(kind_.caption);
    bAdd = ui::makeButton("bAdd", "Add", this);
    bEdit = ui::makeButton("bEdit", "Edit", this);
    bDelete = ui::makeButton("bDelete", "Delete", this);
    closeButton = ui::makeButton(kind_.closeName, "Close", this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bAdd, bEdit, bDelete, closeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(buttons);
    if (kind_.border == ui::Border::Fixed) {
        list->setFixedSize(ui::twipsSize({.width = 4200, .height = 3600}, this));
        ui::applyBorder(this, kind_.border);
    } else {
        resize(ui::twipsSize({.width = 4800, .height = 4800}, this));
    }

    connect(bAdd, &QPushButton::clicked, this, [this] { addRecord(); });
    connect(bEdit, &QPushButton::clicked, this, [this] { editRecord(ui::Opening::HideOpener); });
    connect(list, &LookupList::entryChosen, this, [this] {
        editRecord(kind_.doubleClickKeepsListShown ? ui::Opening::DisableOpener
                                                   : ui::Opening::HideOpener);
    });
    connect(bDelete, &QPushButton::clicked, this, [this] { deleteRecord(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });

    if (kind_.namesHelpFile)
        ui::Help::setHelpFile("Tour.hlp");
    if (kind_.f1Topic > 0)
        setF1Topic(kind_.f1Topic);
    if (!kind_.placeOnActivation)
        ui::placeWindow(this, kind_.at);
    // A source that cannot be read throws data::DbError out of the constructor, so the creator of
    // the window has to handle it.
    list->setListSource(kind_.source, kind_.shownField, kind_.keyField);

    // Saves by anyone show in an open list at once; a hidden list (its
    // editor open) is read again when it comes back.
    connect(&data::ChangeWatch::changes(), &data::ChangeWatch::changed, this, [this] {
        if (!isVisible())
            return;
        // The scroll position is put back after the refill so that a save made elsewhere does not
        // move the list under the user; if fewer rows remain, setValue() clamps to the new range.
        QScrollBar* bar = list->verticalScrollBar();
        const int scrolled = bar->value();
        try {
            list->refill();
        } catch (const data::DbError&) {
            // Told by the next thing the user does; a refresh nobody asked
            // for shows no message.
            return;
        }
        bar->setValue(scrolled);
    });
}

void ListWindow::activated() {
    if (kind_.placeOnActivation)
        ui::placeWindow(this, kind_.at);
    if (kind_.clearsChildReturned)
        ui::appState().ChildReturned = false;
    // The list was read when the window loaded; every later activation re-reads it.
    if (freshlyRead_)
        freshlyRead_ = false;
    else
        refresh();
}

void ListWindow::refresh() {
    try {
        list->refill();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

void ListWindow::openEditor(ui::Opening how) {
    ui::Window* editor = nullptr;
    try {
        editor = kind_.createEditor();
    } catch (const data::DbError& e) {
        ui::Messages::information("Error Loading form: " + e.numbered());
        return;
    }
    ui::openWindow(this, editor, how);
}

void ListWindow::addRecord() {
    ui::appState().EditMode = "Add";
    openEditor(ui::Opening::HideOpener);
}

void ListWindow::editRecord(ui::Opening how) {
    const QVariant key = list->selectedKey();
    if (!key.isValid()) {
        ui::Messages::information(kind_.selectToEdit);
        return;
    }
    // Key and mode go into AppState before openEditor(), because createEditor() takes no arguments
    // through which they could be passed.
    kind_.selectForEdit(key, list->selectedText());
    ui::appState().EditMode = "Edit";
    openEditor(how);
}

void ListWindow::deleteRecord() {
    const QVariant key = list->selectedKey();
    if (!key.isValid()) {
        ui::Messages::information(kind_.selectToDelete);
        return;
    }
    const QString name = ui::trimBlanks(list->selectedText());
    if (!ui::Messages::okCancel("Are you sure you want to delete " + name + "?", kind_.deleteTitle))
        return;
    try {
        // References come first, then the kind's own rule; the first objection ends the attempt,
        // so the user sees one message and the record stays.
        if (const auto refused = firstReference(kind_.references, key)) {
            ui::Messages::information(*refused);
            return;
        }
        // deleteRefusal is optional, and calling an empty std::function would throw, so an unset
        // one counts as an empty string, meaning no objection.
        if (const QString refused = kind_.deleteRefusal ? kind_.deleteRefusal(key) : QString();
            !refused.isEmpty()) {
            ui::Messages::information(refused);
            return;
        }
        // The qualifier is needed because the member deleteRecord() hides the free function of the
        // same name. False means no record had the key, for example because it was deleted
        // elsewhere after the list was read.
        if (!reference::deleteRecord(kind_.table, kind_.keyField, key)) {
            ui::Messages::information("That record was not found");
            return;
        }
        list->refill();
    } catch (const data::DbError& e) {
        ui::Messages::error(e);
    }
}

} // namespace dalvoria::reference

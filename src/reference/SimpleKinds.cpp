#include "SimpleKinds.h"

#include "SelectedKey.h"
#include "ui/AppState.h"

namespace dalvoria::reference {

const QString commonSaveError =
    QStringLiteral("You have entered some invalid, or maybe just too much data. Please make sure "
                   "the data in your fields are "
                   "not too long before attempting to save this record.");

namespace {

using data::Source;

const QString description50 =
    QStringLiteral("Please keep the 'Description' field lenght to 50 characters or less");

std::function<ui::Window*()> editorOf(const QString& windowName) {
    return [windowName]() -> ui::Window* { return new SimpleEdit(simpleKindOf(windowName)->edit); };
}

SimpleKind categories() {
    SimpleKind k;
    ListKind& l = k.list;
    l.windowName = "fCategoryList";
    l.caption = "Categories";
    l.listName = "lCategory";
    // Names sort without regard to case, as the office reads them.
    l.source = Source::sql("SELECT * FROM Category ORDER BY cName COLLATE NOCASE");
    l.shownField = "CName";
    l.keyField = "CID";
    l.table = "Category";
    l.closeName = "bExit";
    l.placeOnActivation = true;
    l.selectToEdit = "Please select an Category to Edit";
    l.selectToDelete = "Please select a Category before you try to delete ";
    l.deleteTitle = "Delete Category";
    l.references = {{"Agency", "category",
                     "The Category selected is currently referenced by the system (By an Agency), "
                     "and cannot be "
                     "deleted until those records have been modified. You can check for references "
                     "to this category "
                     "on the Agency Entry screen on the main menu."}};
    l.selectForEdit = keyInto(&ui::AppState::CategoryId);
    l.createEditor = editorOf("fCategoryEdit");

    EditKind& e = k.edit;
    e.windowName = "fCategoryEdit";
    e.caption = "Edit Categories";
    e.table = "Category";
    e.idField = "CID";
    e.boxes = {
        {"tName", "Category:", "CName", 30,
         "Please keep the 'Name' field lenght to 30 characters or less"},
        {"tShortName", "Short Name:", "cShortName", 5,
         "Please keep your 'Short Name' field lenght to 5 characters or less"},
        {"tDescrip", "Description: ", "CDescription", 50, description50},
        {"tNumber", {}, "CID", 0, {}, true},
    };
    e.helpTopic = 5;
    e.placeOnActivation = true;
    e.seekIndex = "ID";
    e.seekKey = keyIn(&ui::AppState::CategoryId);
    e.notFound = "Category not found!";
    e.noName = "You cannot save a Category without a name. Either add a name or use <Cancel> to go "
               "back to the "
               "Category List";
    e.saveError = commonSaveError;
    return k;
}

SimpleKind hotels() {
    SimpleKind k;
    ListKind& l = k.list;
    l.windowName = "fHotelList";
    l.caption = "Hotels";
    l.listName = "lHotel";
    // By name through the "Name" index, read a page at a time: an office may
    // keep thousands of hotels.
    l.source = Source::table("Hotel", "Name");
    l.shownField = "hName";
    l.keyField = "hID";
    l.table = "Hotel";
    l.f1Topic = 7;
    l.selectToEdit = "Please select a Hotel to Edit";
    l.selectToDelete = "Please select a Hotel before you try to delete ";
    l.deleteTitle = "Delete Hotel";
    l.references = {{"Res", "Hotel",
                     "The Hotel selected is currently referenced by the system (On a Reservation), "
                     "and cannot be "
                     "deleted until those records have been archived or modified"}};
    l.selectForEdit = [](const QVariant&, const QString& shown) {
        ui::appState().HotelName = shown;
    };
    l.createEditor = editorOf("fHotelSingle");

    EditKind& e = k.edit;
    e.windowName = "fHotelSingle";
    e.caption = "Hotel Details";
    e.table = "Hotel";
    e.idField = "hID";
    e.frameCaption = "Hotel";
    e.boxes = {
        {"tName", "Name: ", "hName", 40,
         "Please keep the 'Name' field lenght to 40 characters or less"},
        {"tShortname", "Shortname:", "hShortName", 5,
         "Please keep your 'Short Name' field lenght to 5 characters or less"},
        {"tAddress1", "Address: ", "hAddress1", 50,
         "Please keep your 'Address' field lenght to 50 characters or less"},
        {"tAddress2",
         {},
         "hAddress2",
         50,
         "Please keep your 'Address' field lenght to 50 characters or less"},
        {"tPhone", "Phone: ", "hPhone", 20,
         "Please keep your 'Phone' field lenght to 20 characters or less"},
        {"tContact", "Contact: ", "hContact", 40,
         "Please keep your 'Contact' field lenght to 40 characters or less"},
    };
    e.helpTopic = 7;
    e.seekIndex = "Name";
    e.seekKey = [] { return QVariant(ui::appState().HotelName); };
    e.notFound = "Hotel not found!";
    e.noName = "You cannot save a Hotel without a name. Either add a name or use <Cancel> to go "
               "back to the Hotel "
               "List";
    e.saveError = commonSaveError;
    e.quickAddContext = "ResAddHotel";
    e.quickAddCaption = "Add a Hotel";
    return k;
}

SimpleKind groups() {
    SimpleKind k;
    ListKind& l = k.list;
    l.windowName = "fGroupList";
    l.caption = "Groups";
    l.listName = "lGroup";
    l.source = Source::table("Groups"); // in stored order
    l.shownField = "gName";
    l.keyField = "gID";
    l.table = "Groups";
    l.f1Topic = 16;
    l.selectToEdit = "Please select an Group to Edit";
    l.selectToDelete = "Please select a Group before you try to delete ";
    l.deleteTitle = "Delete Group";
    l.references = {{"Res2", "group",
                     "The Group selected is currently referenced by the system (By a Reservation), "
                     "and cannot be "
                     "deleted until those records have been modified. You can check for references "
                     "to this group on "
                     "the Reservation Details Entry screen."}};
    l.selectForEdit = keyInto(&ui::AppState::ListItemId);
    l.createEditor = editorOf("fGroupEdit");

    EditKind& e = k.edit;
    e.windowName = "fGroupEdit";
    e.caption = "Edit Groups ";
    e.table = "Groups";
    e.idField = "gID";
    e.boxes = {
        {"tName", "Group: ", "gName", 20,
         "Please keep the 'Name' field lenght to 20 characters or less"},
        {"tMaxPax", "Maximum Pax:", "gMaxPax", 0, {}},
        {"tDescrip", "Description:", "gDescription", 50, description50},
    };
    e.helpTopic = 16;
    e.placeOnActivation = true;
    e.seekIndex = "ID";
    e.seekKey = keyIn(&ui::AppState::ListItemId);
    e.notFound = "Group not found!";
    e.noName = "You cannot save a Group without a name. Either add a name or use <Cancel> to go "
               "back to the Group List";
    e.saveError =
        "You have entered some invalid, or maybe just too much data. Please make sure the data in "
        "your "
        "Description field is no longer than 50 characters, your Name field is not longer than 20 "
        "characters, and your Maximum Pax field has a number (or 0) in it, before attempting to "
        "save this "
        "record.";
    return k;
}

SimpleKind payments() {
    SimpleKind k;
    ListKind& l = k.list;
    l.windowName = "fPaymentList";
    l.caption = "Payment Types";
    l.listName = "lPayment";
    l.source = Source::sql("SELECT * FROM Payment ORDER BY pName COLLATE NOCASE");
    l.shownField = "pName";
    l.keyField = "pID";
    l.table = "Payment";
    l.placeOnActivation = true;
    l.selectToEdit = "Please select an Payment Type to Edit";
    l.selectToDelete = "Please select a Payment before you try to delete ";
    l.deleteTitle = "Delete Payment";
    l.references = {
        {"Res", "payment",
         "The Payment Type elected is currently referenced by the system (By a Reservation), and "
         "cannot "
         "be deleted until those records have been modified. You can check for references to this "
         "payment type on the Reservation Entry screen."}};
    l.selectForEdit = keyInto(&ui::AppState::PaymentId);
    l.createEditor = editorOf("fPaymentEdit");

    EditKind& e = k.edit;
    e.windowName = "fPaymentEdit";
    e.caption = "Edit Payment Types";
    e.table = "Payment";
    e.idField = "pID";
    e.boxes = {
        {"tName", "Payment Name: ", "pName", 0, {}},
        {"tDescrip", "Description", "pDescrip", 0, {}},
    };
    e.okCaption = "Ok ";
    e.hasHelp = false;
    e.border = ui::Border::Sizable;
    e.at = {2882, 1815};
    e.placeOnActivation = true;
    e.seekIndex = "ID";
    e.seekKey = keyIn(&ui::AppState::PaymentId);
    e.notFound = "Payment not found!";
    e.noName = "You cannot save a Payment Type without a name. Either add a name or use <Cancel> "
               "to go back to the "
               "Payment Type List";
    e.saveError = commonSaveError;
    return k;
}

SimpleKind pickups() {
    SimpleKind k;
    ListKind& l = k.list;
    l.windowName = "fPickupList";
    l.caption = "Pickups";
    l.listName = "lPickup";
    l.source = Source::sql("SELECT * FROM Pickup ORDER BY pName COLLATE NOCASE");
    l.shownField = "pName";
    l.keyField = "pID";
    l.table = "Pickup";
    l.selectToEdit = "Please select a Pickup to Edit";
    l.selectToDelete = "Please select a Pickup before you try to delete ";
    l.deleteTitle = "Delete Pickup";
    l.references = {{"Res", "pickup",
                     "The Pickup selected is currently referenced by the system (By a "
                     "Reservation), and cannot be "
                     "deleted until those records have been modified. You can check for references "
                     "to this pickup on "
                     "the Reservation Entry screen."}};
    l.selectForEdit = keyInto(&ui::AppState::ListItemId);
    l.createEditor = editorOf("fPickupEdit");

    EditKind& e = k.edit;
    e.windowName = "fPickupEdit";
    e.caption = "Edit Pickups";
    e.table = "Pickup";
    e.idField = "pID";
    e.boxes = {
        {"tName", "Pickup:", "pName", 20,
         "Please keep the 'Pickup' field lenght to 20 characters or less"},
        {"tDescrip", "Description:", "pDescrip", 50, description50},
        {"tID", {}, "pID", 0, {}, true},
    };
    e.helpTopic = 19;
    e.border = ui::Border::Sizable;
    e.seekIndex = "ID";
    e.seekKey = keyIn(&ui::AppState::ListItemId);
    e.notFound = "Pickup not found!";
    e.noName = "You cannot save a Pickup without a name. Either add a name or use <Cancel> to go "
               "back to the Pickup "
               "List";
    e.saveError = commonSaveError;
    return k;
}

SimpleKind sources() {
    SimpleKind k;
    ListKind& l = k.list;
    l.windowName = "fSourceList";
    l.caption = "Sources";
    l.listName = "lSource";
    l.source = Source::sql("SELECT * FROM Source ORDER BY sName COLLATE NOCASE");
    l.shownField = "sName";
    l.keyField = "sID";
    l.table = "Source";
    l.border = ui::Border::Sizable;
    l.selectToEdit = "Please select a Source to Edit";
    l.selectToDelete = "Please select a Source before you try to delete ";
    l.deleteTitle = "Delete Source";
    l.references = {{"Res", "source",
                     "The Source selected is currently referenced by the system (By a "
                     "Reservation), and cannot be "
                     "deleted until those records have been modified. You can check for references "
                     "to this source on "
                     "the Reservation Entry screen."}};
    l.selectForEdit = keyInto(&ui::AppState::ListItemId);
    l.createEditor = editorOf("fSourceEdit");

    EditKind& e = k.edit;
    e.windowName = "fSourceEdit";
    e.caption = "Edit Sources";
    e.table = "Source";
    e.idField = "sID";
    e.boxes = {
        {"tName", "Source:", "sName", 30,
         "Please keep the 'Source' field lenght to 30 characters or less"},
        {"tDescrip", "Description:", "sDescrip", 50, description50},
    };
    e.helpTopic = 20;
    e.border = ui::Border::Sizable;
    e.seekIndex = "ID";
    e.seekKey = keyIn(&ui::AppState::ListItemId);
    e.notFound = "Source not found!";
    e.noName = "You cannot save a Source without a name. Either add a name or use <Cancel> to go "
               "back to the Source "
               "List";
    e.saveError = commonSaveError;
    return k;
}

} // namespace

const std::vector<SimpleKind>& simpleKinds() {
    static const std::vector<SimpleKind> kinds{categories(), hotels(),  groups(),
                                               payments(),   pickups(), sources()};
    return kinds;
}

const SimpleKind* simpleKindOf(const QString& windowName) {
    for (const SimpleKind& k : simpleKinds())
        if (k.list.windowName == windowName || k.edit.windowName == windowName)
            return &k;
    return nullptr;
}

} // namespace dalvoria::reference

/*
 * Describes six pairs of list and edit windows as data and finds a pair by either window's name.
 * Each kind function hands the captions, record source, boxes and messages of one pair to
 * kindOf(), which fills in what the pairs have in common. simpleKinds() builds the table once and
 * simpleKindOf() searches it. The two windows of a pair meet through ui::AppState: selectForEdit
 * writes the chosen record there and seekKey reads it back, so both must name the same member.
 * Editor factories carry a window name and look up the kind when called, by which time the table
 * has to be complete.
 */
#include "SimpleKinds.h"

#include "SelectedKey.h"
#include "ui/AppState.h"

namespace dalvoria::reference {

// Given by kindOf() to a kind without a saveError of its own. This string and description50 are
// constructed during static initialization, so simpleKinds() must not be called first from another
// file's static initializer, which may run before them.
const QString commonSaveError = QStringLiteral(
    "You have entered some invalid, or maybe just too much data. Please make sure the data in your "
    "fields are not too long before attempting to save this record.");

namespace {

using data::Source;

// Shared by the description boxes of categories, groups, pickups and sources. The 50 stands in the
// text and is also passed as the length in each of those boxes, so a different length for one box
// needs its own message.
const QString description50 =
    QStringLiteral("Please keep the 'Description' field lenght to 50 characters or less");

// Returns a factory that keeps its own copy of the name and searches for the kind when called.
// Looking it up here would re-enter simpleKinds() while its static table is still being
// initialized, which the language leaves undefined. The result is dereferenced without a test, so
// the name must belong to a window in the table; kindOf() passes the pair's own edit window name.
std::function<ui::Window*()> editorOf(const QString& windowName) {
    return [windowName]() -> ui::Window* { return new SimpleEdit(simpleKindOf(windowName)->edit); };
}

// What every kind shares: its editor is its own edit window, over the list's
// table and key.
SimpleKind kindOf(ListKind list, EditKind edit) {
    // Both parameters are copies, so they can be completed here and moved out at the end. A table
    // or idField given in a kind's edit part would be overwritten.
    edit.table = list.table;
    edit.idField = list.keyField;
    // groups() brings a saveError naming its own limits and number field, and keeps it; the other
    // five kinds get the common text.
    if (edit.saveError.isEmpty())
        edit.saveError = commonSaveError;
    // Has to come before the moves below, since it reads edit.windowName and a moved-from string
    // has no guaranteed content.
    list.createEditor = editorOf(edit.windowName);
    return {std::move(list), std::move(edit)};
}

// The list puts the chosen CID in CategoryId and the editor seeks the ID index with it. A row in
// boxes gives control name, label, field, length and message; for tShortName the 5 appears as a
// number and in the text, so the two change together. tNumber holds the key itself, with no label,
// a length of 0 and no message.
SimpleKind categories() {
    return kindOf(
        {
            .windowName = "fCategoryList",
            .caption = "Categories",
            .listName = "lCategory",
            // Names sort without regard to case, as the office reads them.
            .source = Source::sql("SELECT * FROM Category ORDER BY cName COLLATE NOCASE"),
            .shownField = "CName",
            .keyField = "CID",
            .table = "Category",
            .closeName = "bExit",
            .placeOnActivation = true,
            .selectToEdit = "Please select an Category to Edit",
            .selectToDelete = "Please select a Category before you try to delete ",
            .deleteTitle = "Delete Category",
            .references =
                {{"Agency", "category",
                  "The Category selected is currently referenced by the system (By an Agency), and "
                  "cannot be deleted until those records have been modified. You can check for "
                  "references to this category on the Agency Entry screen on the main menu."}},
            .selectForEdit = keyInto(&ui::AppState::CategoryId),
        },
        {
            .windowName = "fCategoryEdit",
            .caption = "Edit Categories",
            .boxes =
                {
                    {"tName", "Category:", "CName", 30,
                     "Please keep the 'Name' field lenght to 30 characters or less"},
                    {"tShortName", "Short Name:", "cShortName", 5,
                     "Please keep your 'Short Name' field lenght to 5 characters or less"},
                    {"tDescrip", "Description: ", "CDescription", 50, description50},
                    {"tNumber", {}, "CID", 0, {}, true},
                },
            .helpTopic = 5,
            .placeOnActivation = true,
            .seekIndex = "ID",
            .seekKey = keyIn(&ui::AppState::CategoryId),
            .notFound = "Category not found!",
            .noName = "You cannot save a Category without a name. Either add a name or use "
                      "<Cancel> to go back to the Category List",
        });
}

// Unlike the other kinds, this one hands the record over by name: selectForEdit ignores the key
// and puts the shown text in HotelName, and the editor seeks the Name index with it. A row showing
// Grand leads to a seek for Grand, so shownField and seekIndex have to stay matched.
// quickAddContext must be spelled like the CallerContext that the reservation window sets.
SimpleKind hotels() {
    return kindOf(
        {
            .windowName = "fHotelList",
            .caption = "Hotels",
            .listName = "lHotel",
            // By name through the "Name" index, read a page at a time: an office may
            // keep thousands of hotels.
            .source = Source::table("Hotel", "Name"),
            .shownField = "hName",
            .keyField = "hID",
            .table = "Hotel",
            .f1Topic = 7,
            .selectToEdit = "Please select a Hotel to Edit",
            .selectToDelete = "Please select a Hotel before you try to delete ",
            .deleteTitle = "Delete Hotel",
            .references =
                {{"Res", "Hotel",
                  "The Hotel selected is currently referenced by the system (On a Reservation), "
                  "and cannot be deleted until those records have been archived or modified"}},
            .selectForEdit = [](const QVariant&,
                                const QString& shown) { ui::appState().HotelName = shown; },
        },
        {
            .windowName = "fHotelSingle",
            .caption = "Hotel Details",
            .frameCaption = "Hotel",
            .boxes =
                {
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
                },
            .helpTopic = 7,
            .seekIndex = "Name",
            .seekKey = [] { return QVariant(ui::appState().HotelName); },
            .notFound = "Hotel not found!",
            .noName = "You cannot save a Hotel without a name. Either add a name or use <Cancel> "
                      "to go back to the Hotel List",
            .quickAddContext = "ResAddHotel",
            .quickAddCaption = "Add a Hotel",
        });
}

// Shares ListItemId with pickups() and sources(), so a number left there means nothing without
// knowing which list wrote it last. The reference check looks in Res2, where hotels, payments,
// pickups and sources look in Res. tMaxPax has no message of its own, which is why the save error
// spells out that it needs a number, 0 included.
SimpleKind groups() {
    return kindOf(
        {
            .windowName = "fGroupList",
            .caption = "Groups",
            .listName = "lGroup",
            .source = Source::table("Groups"), // in stored order
            .shownField = "gName",
            .keyField = "gID",
            .table = "Groups",
            .f1Topic = 16,
            .selectToEdit = "Please select an Group to Edit",
            .selectToDelete = "Please select a Group before you try to delete ",
            .deleteTitle = "Delete Group",
            .references =
                {{"Res2", "group",
                  "The Group selected is currently referenced by the system (By a Reservation), "
                  "and cannot be deleted until those records have been modified. You can check for "
                  "references to this group on the Reservation Details Entry screen."}},
            .selectForEdit = keyInto(&ui::AppState::ListItemId),
        },
        {
            .windowName = "fGroupEdit",
            .caption = "Edit Groups ",
            .boxes =
                {
                    {"tName", "Group: ", "gName", 20,
                     "Please keep the 'Name' field lenght to 20 characters or less"},
                    {"tMaxPax", "Maximum Pax:", "gMaxPax", 0, {}},
                    {"tDescrip", "Description:", "gDescription", 50, description50},
                },
            .helpTopic = 16,
            .placeOnActivation = true,
            .seekIndex = "ID",
            .seekKey = keyIn(&ui::AppState::ListItemId),
            .notFound = "Group not found!",
            .noName = "You cannot save a Group without a name. Either add a name or use <Cancel> "
                      "to go back to the Group List",
            .saveError = "You have entered some invalid, or maybe just too much data. Please make "
                         "sure the data in your Description field is no longer than 50 characters, "
                         "your Name field is not longer than 20 characters, and your Maximum Pax "
                         "field has a number (or 0) in it, before attempting to save this record.",
        });
}

// Neither box has a length or a message, so text about overlong input comes from commonSaveError,
// filled in by kindOf(). This is the one editor here with hasHelp off, and it names no help topic.
// The key travels in PaymentId, not in the shared ListItemId.
SimpleKind payments() {
    return kindOf(
        {
            .windowName = "fPaymentList",
            .caption = "Payment Types",
            .listName = "lPayment",
            .source = Source::sql("SELECT * FROM Payment ORDER BY pName COLLATE NOCASE"),
            .shownField = "pName",
            .keyField = "pID",
            .table = "Payment",
            .placeOnActivation = true,
            .selectToEdit = "Please select an Payment Type to Edit",
            .selectToDelete = "Please select a Payment before you try to delete ",
            .deleteTitle = "Delete Payment",
            .references = {{"Res", "payment",
                            "The Payment Type elected is currently referenced by the system (By a "
                            "Reservation), and cannot be deleted until those records have been "
                            "modified. You can check for references to this payment type on the "
                            "Reservation Entry screen."}},
            .selectForEdit = keyInto(&ui::AppState::PaymentId),
        },
        {
            .windowName = "fPaymentEdit",
            .caption = "Edit Payment Types",
            .boxes =
                {
                    {"tName", "Payment Name: ", "pName", 0, {}},
                    {"tDescrip", "Description", "pDescrip", 0, {}},
                },
            .okCaption = "Ok ",
            .hasHelp = false,
            .border = ui::Border::Sizable,
            .at = {2882, 1815},
            .placeOnActivation = true,
            .seekIndex = "ID",
            .seekKey = keyIn(&ui::AppState::PaymentId),
            .notFound = "Payment not found!",
            .noName = "You cannot save a Payment Type without a name. Either add a name or use "
                      "<Cancel> to go back to the Payment Type List",
        });
}

// pName and pID are also field names of the Payment table, so an entry copied between the two with
// the wrong table would still find matching columns. The key goes through ListItemId, and tID
// holds it in a box without a label, like tNumber in categories().
SimpleKind pickups() {
    return kindOf(
        {
            .windowName = "fPickupList",
            .caption = "Pickups",
            .listName = "lPickup",
            .source = Source::sql("SELECT * FROM Pickup ORDER BY pName COLLATE NOCASE"),
            .shownField = "pName",
            .keyField = "pID",
            .table = "Pickup",
            .selectToEdit = "Please select a Pickup to Edit",
            .selectToDelete = "Please select a Pickup before you try to delete ",
            .deleteTitle = "Delete Pickup",
            .references =
                {{"Res", "pickup",
                  "The Pickup selected is currently referenced by the system (By a Reservation), "
                  "and cannot be deleted until those records have been modified. You can check for "
                  "references to this pickup on the Reservation Entry screen."}},
            .selectForEdit = keyInto(&ui::AppState::ListItemId),
        },
        {
            .windowName = "fPickupEdit",
            .caption = "Edit Pickups",
            .boxes =
                {
                    {"tName", "Pickup:", "pName", 20,
                     "Please keep the 'Pickup' field lenght to 20 characters or less"},
                    {"tDescrip", "Description:", "pDescrip", 50, description50},
                    {"tID", {}, "pID", 0, {}, true},
                },
            .helpTopic = 19,
            .border = ui::Border::Sizable,
            .seekIndex = "ID",
            .seekKey = keyIn(&ui::AppState::ListItemId),
            .notFound = "Pickup not found!",
            .noName = "You cannot save a Pickup without a name. Either add a name or use <Cancel> "
                      "to go back to the Pickup List",
        });
}

// Source::sql names the data class, while Source inside the query and in the table entry is a
// database table. The chosen sID goes through ListItemId, so it must be written again for each
// record chosen before the editor seeks with it.
SimpleKind sources() {
    return kindOf(
        {
            .windowName = "fSourceList",
            .caption = "Sources",
            .listName = "lSource",
            .source = Source::sql("SELECT * FROM Source ORDER BY sName COLLATE NOCASE"),
            .shownField = "sName",
            .keyField = "sID",
            .table = "Source",
            .border = ui::Border::Sizable,
            .selectToEdit = "Please select a Source to Edit",
            .selectToDelete = "Please select a Source before you try to delete ",
            .deleteTitle = "Delete Source",
            .references =
                {{"Res", "source",
                  "The Source selected is currently referenced by the system (By a Reservation), "
                  "and cannot be deleted until those records have been modified. You can check for "
                  "references to this source on the Reservation Entry screen."}},
            .selectForEdit = keyInto(&ui::AppState::ListItemId),
        },
        {
            .windowName = "fSourceEdit",
            .caption = "Edit Sources",
            .boxes =
                {
                    {"tName", "Source:", "sName", 30,
                     "Please keep the 'Source' field lenght to 30 characters or less"},
                    {"tDescrip", "Description:", "sDescrip", 50, description50},
                },
            .helpTopic = 20,
            .border = ui::Border::Sizable,
            .seekIndex = "ID",
            .seekKey = keyIn(&ui::AppState::ListItemId),
            .notFound = "Source not found!",
            .noName = "You cannot save a Source without a name. Either add a name or use <Cancel> "
                      "to go back to the Source List",
        });
}

} // namespace

// The table is built on the first call and lives until the program ends. Since it is const, its
// elements do not move, so pointers and references into it stay valid. None of the six kind
// functions may call this function or simpleKindOf() while the table is being built.
const std::vector<SimpleKind>& simpleKinds() {
    // The header promises this order. The vector copies its elements from the initializer list, so
    // whatever a kind holds, its factories included, has to be copyable.
    static const std::vector<SimpleKind> kinds{categories(), hotels(),  groups(),
                                               payments(),   pickups(), sources()};
    return kinds;
}

// Compares exactly, upper and lower case included, and returns the first match in table order.
// fHotelList and fHotelSingle both lead to the second element, and the caller then takes its list
// or edit part. Window names therefore have to be unique across the table.
const SimpleKind* simpleKindOf(const QString& windowName) {
    for (const SimpleKind& k : simpleKinds())
        if (k.list.windowName == windowName || k.edit.windowName == windowName)
            return &k;
    return nullptr;
}

} // namespace dalvoria::reference

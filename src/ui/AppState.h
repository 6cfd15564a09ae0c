#pragma once

// The one process-wide record through which windows pass edit modes,
// selected records and caller contexts to each other. Created empty at start
// (texts empty, numbers 0, flags false) and kept until the program ends.
// There is one thread, so no locking.
//
// Who sets and who reads each field:
//  EditMode          an opener just before it opens an edit window: "Add",
//                    "Edit" or empty. The edit window reads it when it becomes
//                    active ("Edit" seeks the record named below, anything
//                    else begins a new record) and then sets it empty.
//  AgencyId          agency list (Edit, double-click); reservation window
//                    before the detail window: the chosen agency.
//  CategoryId        category list -> category edit window.
//  EmployeeId        employee list -> employee window.
//  HotelName         hotel list: the selected name -> hotel window (seeks by name).
//  TourId            tour list -> tour window.
//  DetailId          reservation window, Edit/double-click on a line: its r2ID.
//  DetailLink        reservation window, Add detail: the reservation's rID.
//  ResOpenedFromMain main window: true before it opens the reservation
//                    window, false when it loads. The reservation window moves
//                    to the last reservation when it finds it true, then clears it.
//  AgentId           agency window, Edit agent: its AeID -> agent window.
//  ChildReturned     set by a child that has been opened and initialised;
//                    openers that find it set when they become active refresh
//                    instead of initialising, and clear it.
//  SpecialId         tour window, Edit special: its sID -> special window.
//  ListItemId        group, pickup and source lists; detail window's Schedule
//                    button (the chosen gID) -> the matching edit or schedule window.
//  PaymentId         payment type list (pID); commission list (r2ID).
//  CallerContext     "B", "BAC", "NP" (billing), "Tour" or empty (schedule
//                    report), "ResAddHotel", "Res", or a group name; the
//                    readers that consume it set it empty after reading.
//  IsSupervisor      login: the employee's eLevel; read by the main window.
//  LoginEmployeeId   login: the eID of the employee who logged in; the
//                    employee list refuses to delete that employee.
//  EntrySettings     login: Company.cSetting, always 14 letters "e"/"d".
//  AdditionalCaption login: Company.cResDescrip.
//  HotelAdded        hotel and agent windows opened for the reservation
//                    window's quick adds; the reservation window re-reads its
//                    hotel list when it finds it set.

#include <QString>
#include <QtGlobal>

namespace dalvoria::ui {

struct AppState {
    QString EditMode;
    qint64 AgencyId = 0;
    qint64 CategoryId = 0;
    qint64 EmployeeId = 0;
    QString HotelName;
    qint64 TourId = 0;
    qint64 DetailId = 0;
    qint64 DetailLink = 0;
    bool ResOpenedFromMain = false;
    qint64 AgentId = 0;
    bool ChildReturned = false;
    qint64 SpecialId = 0;
    qint64 ListItemId = 0;
    qint64 PaymentId = 0;
    QString CallerContext;
    bool IsSupervisor = false;
    qint64 LoginEmployeeId = 0;
    QString EntrySettings;
    QString AdditionalCaption;
    bool HotelAdded = false;
};

// The program's one AppState.
AppState& appState();

// Puts every field back to its empty start value (tests, and a fresh login).
void resetAppState();

// Entry settings always hold 14 letters: a missing or short Company.cSetting
// is filled up with "e" (field enabled), so that a new or damaged Company
// record never disables a field nor makes the reservation window fail.
inline constexpr int entrySettingsLength = 14;
QString normalisedEntrySettings(const QString& stored);

} // namespace dalvoria::ui

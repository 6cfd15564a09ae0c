#pragma once

// Registers the reference data windows with the window registry, by name:
// the six simple lists and their edit windows (fCategoryList, fCategoryEdit,
// fHotelList, fHotelSingle, fGroupList, fGroupEdit, fPaymentList,
// fPaymentEdit, fPickupList, fPickupEdit, fSourceList, fSourceEdit), the
// agencies (fAgencyList, fAgencySingle, fAgent), the tours (fTourList,
// fTourSingle, fSpecial), the employees (fEmployeeList, fEmployeeSingle) and
// the company window (fComp).
//
// Other subsystems open them through the registry with AppState set first:
//  - fHotelSingle with EditMode "Add" and CallerContext "ResAddHotel": the
//    reservation window's quick add of a hotel;
//  - fAgent with EditMode "Add" and CallerContext "Res": the quick add of an
//    agent of the chosen agency of the reservation being entered
//    (ui::ReservationEntry); on closing, that entry refreshes its agents.

namespace dalvoria::reference {

void registerWindows();

} // namespace dalvoria::reference

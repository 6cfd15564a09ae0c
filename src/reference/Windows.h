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
//    agent of the reservation window's chosen agency, read from the key of
//    the combo "cAgency" of the top-level window named "fRes"; on closing,
//    the focus goes to that window's combo "cAgent".

namespace dalvoria::reference {

void registerWindows();

} // namespace dalvoria::reference

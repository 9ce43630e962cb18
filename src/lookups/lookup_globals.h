#pragma once

#include <vector>

#include <QString>

// Inputs and answers of the lookup dialogs. Zero or empty when the process starts, written by the dialogs'
// OK handlers (a few also at close), never stored; the dialogs also read the remembered codes to start
// their lists on the last pick. One GUI thread uses them all.

// Customer search: the column the list is ordered by and the direction of the next ordering; the answer.
inline QString gCustomerSortField;
inline int gCustomerSortDesc = 0;
inline QString gCustomerCode;
inline QString gCustomerName01;
inline QString gCustomerName02;

// Staff search: the role flags (1 lists only sales staff, estimators, site workers; the dialog clears them
// when it closes), the screen position the caller asks for, and the answer.
inline int gStaffSalesOnly = 0;
inline int gStaffEstimatorsOnly = 0;
inline int gStaffWorksOnly = 0;
inline int gStaffPopupTop = 50;
inline int gStaffPopupLeft = 50;
inline QString gStaffCode;
inline QString gStaffName;
inline QString gStaffBranch;

// Supplier search: the answer ("0" after Cancel) and the direction of the next title-click sort. The rounding
// unit of the supplier picked is gSupplierRounding (sheets/sheet_globals.h).
inline QString gSupplierCode;
inline QString gSupplierShortName;
inline int gSupplierSortDesc = 0;

// Work-type picker: the row picked (code = major × 100 + minor).
inline int gWorkTypeCode = 0;
inline int gWorkTypeLarge = 0;
inline int gWorkTypeMiddle = 0;
inline QString gWorkTypeName;
// Every row the last OK of the work-type picker took, in list order: all listed rows after "ALL", else
// the current row.
struct WorkTypePick {
    int code = 0;  // the list's CD
    QString name;  // NAME01
};
inline std::vector<WorkTypePick> gWorkTypePicks;

// Major- and middle-item pickers; the major code also filters the middle-item list.
inline QString gLargeCategoryCode;
inline QString gLargeCategoryName;
inline QString gMiddleCategoryCode;
inline QString gMiddleCategoryName;

// Account-item and unit pickers. gUnitCode is the row current when the unit picker last closed.
inline int gAccountCode = 0;
inline QString gAccountName;
inline int gUnitCode = 0;
inline QString gUnitName;

// Stock phrases: the phrase of the last OK.
inline QString gMemoText;

// Reference list: the code and name of the row picked (callers also write them for a typed code).
inline int gListPickCode = 0;
inline QString gListPickName;

// Calendar: the date of the last OK.
inline int gCalendarYear = 0;
inline int gCalendarMonth = 0;
inline int gCalendarDay = 0;

// 1 while Enter, Up and Down move the focus between the fields of the branch register (and of the call-up
// list); 0 while one of their lists has the focus.
inline int gEnterJump = 1;

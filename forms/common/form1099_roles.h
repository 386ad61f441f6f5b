// The columns by role that every return table of the 1099 frame shares
// (1099s, 1098s, 5498s, 3921, 3922 and W-2G: datamodel's common 1099
// frame of columns), the columns of their two state lines, and their
// summary form on the dot-matrix printer. Each of those forms'
// descriptions takes these, so the names are written once.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms {

// The roles of the 1099 frame's columns.
inline constexpr formkit::RoleColumns kForm1099Roles{
    .correctedG = "CorrectedG",
    .correctedC = "CorrectedC",
    .account = "Account",
    .w9Date = "W9Date",
    .printed = "Printed",
    .voided = "Void",
};

// The same roles for a table of the frame that has no account column
// (the 1098-F looks its returns up by case number).
inline constexpr formkit::RoleColumns kForm1099RolesWithoutAccount = [] {
    formkit::RoleColumns roles = kForm1099Roles;
    roles.account = {};
    return roles;
}();

// The two state lines of a 1099 frame table: state, state tax withheld,
// the payer's state number from the client's state ids, state income.
inline constexpr formkit::StateLineColumns kForm1099StateLineColumns[] = {
    {.state = "State1", .withheld = "State1IncomeTax", .payerStateId = "PayerState1Number", .income = "State1Income"},
    {.state = "State2", .withheld = "State2IncomeTax", .payerStateId = "PayerState2Number", .income = "State2Income"},
};

// The dot-matrix dialog of a form summed up on the 1096.
inline constexpr formkit::DotMatrixChoices kForm1099DotMatrix{.summaryCaption = "&Summary 1096"};

// The filing of a form summed up on the 1096 and filed through FIRE; and of
// one that also takes part in the Combined Federal/State Filing Program
// (Publication 1220, Part A).
inline constexpr formkit::FilingChoices kForm1099Filing{.efileKind = formkit::EfileKind::IrsFire,
                                                        .summaryCaption = "&1096"};
inline constexpr formkit::FilingChoices kForm1099CombinedFiling{
    .efileKind = formkit::EfileKind::IrsFire, .summaryCaption = "&1096", .combinedFederalState = true};

} // namespace forms

// The minimal descriptions of the forms without a family library yet (see
// form_stubs.h).
#include "forms/catalog/form_stubs.h"

#include "forms/fire_lists/fire_lists.h"
#include "forms/misc_nec/form1099_roles.h"

namespace forms::catalog {

// The roles of the W-2, W-2c and 1095 tables: the printed and VOID
// indicators; no correction columns G and C (a W-2c is a form of its
// own, a 1095 carries a Corrected flag of its own), no account and no W-9
// date.
constexpr formkit::RoleColumns kFormWithoutCorrectionsRoles{.printed = "Printed", .voided = "Void"};

// Form-type number, window class, record noun, type-of-return code, the
// columns by role.
constexpr formkit::FormDescription kDivStub{.formType = 2, .className = "TqlDIVI", .recordNoun = "recipient",
    .returnTypeCode = "1", .roles = kForm1099Roles};
constexpr formkit::FormDescription kIntStub{.formType = 3, .className = "TqlINT", .recordNoun = "recipient",
    .returnTypeCode = "6", .roles = kForm1099Roles};
constexpr formkit::FormDescription kKStub{.formType = 4, .className = "TqlK", .recordNoun = "payee",
    .returnTypeCode = "MC", .roles = kForm1099Roles};
constexpr formkit::FormDescription kOidStub{.formType = 5, .className = "TqlOID", .recordNoun = "recipient",
    .returnTypeCode = "D", .roles = kForm1099Roles};
constexpr formkit::FormDescription kPatrStub{.formType = 6, .className = "TqlPATR", .recordNoun = "recipient",
    .returnTypeCode = "7", .roles = kForm1099Roles};
const formkit::FormDescription kAStub{.formType = 7, .className = "TqlA", .recordNoun = "borrower", .returnTypeCode = "4", .roles = kForm1099Roles,
                                      .fireAmounts = fire_lists::kForm1099AFire.amounts,
                                      .fireFields = fire_lists::kForm1099AFire.fields};
const formkit::FormDescription kBStub{.formType = 8, .className = "TqlB", .recordNoun = "recipient", .returnTypeCode = "B", .roles = kForm1099Roles,
                                      .fireAmounts = fire_lists::kForm1099BFire.amounts,
                                      .fireFields = fire_lists::kForm1099BFire.fields};
constexpr formkit::FormDescription kCStub{.formType = 9, .className = "TqlC", .recordNoun = "debtor",
    .returnTypeCode = "5", .roles = kForm1099Roles};
constexpr formkit::FormDescription kCapStub{.formType = 10, .className = "TqlCAP", .recordNoun = "shareholder",
    .returnTypeCode = "P", .roles = kForm1099Roles};
constexpr formkit::FormDescription kGStub{.formType = 11, .className = "TqlG", .recordNoun = "recipient",
    .returnTypeCode = "F", .roles = kForm1099Roles};
constexpr formkit::FormDescription kQStub{.formType = 12, .className = "TqlQ", .recordNoun = "recipient",
    .returnTypeCode = "Q", .roles = kForm1099Roles};
constexpr formkit::FormDescription kRStub{.formType = 13, .className = "TqlR", .recordNoun = "recipient",
    .returnTypeCode = "9", .roles = kForm1099Roles};
constexpr formkit::FormDescription kSStub{.formType = 14, .className = "TqlS", .recordNoun = "transferor",
    .returnTypeCode = "S", .roles = kForm1099Roles};
constexpr formkit::FormDescription kLtcStub{.formType = 15, .className = "TqlLTC", .recordNoun = "policyholder",
    .returnTypeCode = "T", .roles = kForm1099Roles};
constexpr formkit::FormDescription kSaStub{.formType = 16, .className = "TqlMSA", .recordNoun = "recipient",
    .returnTypeCode = "M", .roles = kForm1099Roles};
constexpr formkit::FormDescription k1098Stub{.formType = 17, .className = "TqlT98", .recordNoun = "payer",
    .returnTypeCode = "3", .roles = kForm1099Roles};
constexpr formkit::FormDescription k1098CStub{.formType = 18, .className = "TqlT98C", .recordNoun = "donor",
    .returnTypeCode = "X", .roles = kForm1099Roles};
constexpr formkit::FormDescription k1098EStub{.formType = 19, .className = "TqlT98E", .recordNoun = "borrower",
    .returnTypeCode = "2", .roles = kForm1099Roles};
constexpr formkit::FormDescription k1098FStub{.formType = 20, .className = "TqlT98F", .recordNoun = "payer",
    .returnTypeCode = "FP", .roles = kForm1099RolesWithoutAccount};
constexpr formkit::FormDescription k1098TStub{.formType = 21, .className = "TqlT98T", .recordNoun = "student",
    .returnTypeCode = "8", .roles = kForm1099Roles};
constexpr formkit::FormDescription k3921Stub{.formType = 22, .className = "Tql3921", .recordNoun = "employee",
    .returnTypeCode = "N", .roles = kForm1099Roles};
constexpr formkit::FormDescription k3922Stub{.formType = 23, .className = "Tql3922", .recordNoun = "employee",
    .returnTypeCode = "Z", .roles = kForm1099Roles};
constexpr formkit::FormDescription k5498Stub{.formType = 24, .className = "Tql5498", .recordNoun = "participant",
    .returnTypeCode = "L", .roles = kForm1099Roles};
constexpr formkit::FormDescription k5498EsaStub{.formType = 25, .className = "Tql5498ESA", .recordNoun = "beneficiary",
    .returnTypeCode = "V", .roles = kForm1099Roles};
constexpr formkit::FormDescription k5498SaStub{.formType = 26, .className = "Tql5498MSA", .recordNoun = "participant",
    .returnTypeCode = "K", .roles = kForm1099Roles};
constexpr formkit::FormDescription kW2Stub{.formType = 27, .className = "TqlW2", .recordNoun = "employee",
    .returnTypeCode = "W2", .roles = kFormWithoutCorrectionsRoles};
constexpr formkit::FormDescription kW2cStub{.formType = 28, .className = "TqlW2C", .recordNoun = "employee",
    .returnTypeCode = "W2C", .roles = kFormWithoutCorrectionsRoles};
constexpr formkit::FormDescription kW2gStub{.formType = 29, .className = "TqlW2G", .recordNoun = "winner",
    .returnTypeCode = "W", .roles = kForm1099Roles};
constexpr formkit::FormDescription k1095BStub{.formType = 32, .className = "Tql1095B", .recordNoun = "responsible individual",
    .returnTypeCode = "5BM", .roles = kFormWithoutCorrectionsRoles};
constexpr formkit::FormDescription k1095CStub{.formType = 33, .className = "Tql1095C", .recordNoun = "employee",
    .returnTypeCode = "5CM", .roles = kFormWithoutCorrectionsRoles};

} // namespace forms::catalog

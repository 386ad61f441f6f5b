// The minimal descriptions of the forms without a family library yet (see
// form_stubs.h).
#include "forms/catalog/form_stubs.h"

#include "formkit/form_sheet_layout.h"
#include "forms/fire_lists/fire_lists.h"
#include "forms/common/form1099_roles.h"

namespace forms::catalog {
namespace {

using formkit::LocateGrid;

// The roles of the W-2, W-2c and 1095 tables: the printed and VOID
// indicators; no correction columns G and C (a W-2c is a form of its
// own, a 1095 carries a Corrected flag of its own), no account and no W-9
// date.
constexpr formkit::RoleColumns kFormWithoutCorrectionsRoles{.printed = "Printed", .voided = "Void"};

// Until a form's family library lays out its copies: two to a sheet.
constexpr formkit::FormSheetLayout kStubSheet{};
// The three-to-a-sheet layouts of the real-estate and debt forms.
constexpr formkit::FormSheetLayout kASheet{.SlotsPerPage = 3,
                                           .First = {0.5, 0.35, 7.3, 3.2},
                                           .Second = {0.5, 0.35, 7.5, 2.9791},
                                           .PressureSeal = {{{0.625, 0.35, 7.5, 2.9791},
                                                             {0.625, 3.8, 7.3, 3.2},
                                                             {0.5, 7.375, 7.3, 3.2}}},
                                           .TypeBoxColumn = 42.0F};
constexpr formkit::FormSheetLayout kCSheet{.SlotsPerPage = 3,
                                           .First = {0.5, 0.35, 7.3, 3.2},
                                           .Second = {0.5, 0.25, 7.5, 3.3},
                                           .PressureSeal = {{{0.5625, 0.3, 7.5, 3.3},
                                                             {0.625, 3.8, 7.3, 3.2},
                                                             {0.5, 7.375, 7.3, 3.2}}},
                                           .TypeBoxColumn = 51.0F};
constexpr formkit::FormSheetLayout kSSheet{.SlotsPerPage = 3,
                                           .First = {0.5, 0.35, 7.3, 3.2},
                                           .Second = {0.5, 0.35, 7.5, 2.9756},
                                           .PressureSeal = {{{0.625, 0.5, 7.5, 2.9756},
                                                             {0.625, 3.8, 7.3, 3.2},
                                                             {0.5, 7.375, 7.3, 3.2}}},
                                           .TypeBoxColumn = 46.5F};

// The locate grid of a form whose names are the recipient's.
constexpr LocateGrid kRecipientGrid{.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15};

// A stub: form-type number, window class, record noun, type-of-return
// code, and what the shared window asks of every form.
constexpr formkit::FormDescription Stub(int formType, std::string_view className, std::string_view recordNoun,
                                        std::string_view returnTypeCode, const LocateGrid& grid = kRecipientGrid,
                                        std::string_view searchEditBox = {},
                                        const formkit::FormSheetLayout* sheet = &kStubSheet) {
    return {.formType = formType,
            .className = className,
            .recordNoun = recordNoun,
            .returnTypeCode = returnTypeCode,
            .roles = kForm1099Roles,
            .searchEditBox = searchEditBox,
            .locateGrid = grid,
            .sheetLayout = sheet};
}

// `form` with the columns by role `roles` in place of the 1099 family's.
constexpr formkit::FormDescription WithRoles(formkit::FormDescription form, const formkit::RoleColumns& roles) {
    form.roles = roles;
    return form;
}

} // namespace

constexpr formkit::FormDescription kDivStub = Stub(2, "TqlDIVI", "recipient", "1");
constexpr formkit::FormDescription kIntStub = Stub(3, "TqlINT", "recipient", "6");
constexpr formkit::FormDescription kKStub = Stub(4, "TqlK", "payee", "MC");
constexpr formkit::FormDescription kOidStub = Stub(5, "TqlOID", "recipient", "D");
constexpr formkit::FormDescription kPatrStub = Stub(6, "TqlPATR", "recipient", "7");
const formkit::FormDescription kAStub{.formType = 7, .className = "TqlA", .recordNoun = "borrower", .returnTypeCode = "4",
                                      .roles = kForm1099Roles,
                                      .fireAmounts = fire_lists::kForm1099AFire.amounts,
                                      .fireFields = fire_lists::kForm1099AFire.fields,
                                      .searchEditBox = "Acquired",
                                      .locateGrid = {"Borrower's Name", 25, 20},
                                      .sheetLayout = &kASheet};
const formkit::FormDescription kBStub{.formType = 8, .className = "TqlB", .recordNoun = "recipient", .returnTypeCode = "B",
                                      .roles = kForm1099Roles,
                                      .fireAmounts = fire_lists::kForm1099BFire.amounts,
                                      .fireFields = fire_lists::kForm1099BFire.fields,
                                      .locateGrid = kRecipientGrid,
                                      .sheetLayout = &kStubSheet};
constexpr formkit::FormDescription kCStub = Stub(9, "TqlC", "debtor", "5", {"Debtor's Name", 25, 15}, "Canceled", &kCSheet);
constexpr formkit::FormDescription kCapStub = Stub(10, "TqlCAP", "shareholder", "P");
constexpr formkit::FormDescription kGStub = Stub(11, "TqlG", "recipient", "F");
constexpr formkit::FormDescription kQStub = Stub(12, "TqlQ", "recipient", "Q");
constexpr formkit::FormDescription kRStub = Stub(13, "TqlR", "recipient", "9");
constexpr formkit::FormDescription kSStub = Stub(14, "TqlS", "transferor", "S", {"Transferor's Name", 25, 20}, "Closing",
                                                  &kSSheet);
constexpr formkit::FormDescription kLtcStub = Stub(15, "TqlLTC", "policyholder", "T");
constexpr formkit::FormDescription kSaStub = Stub(16, "TqlMSA", "recipient", "M");
constexpr formkit::FormDescription k1098Stub = Stub(17, "TqlT98", "payer", "3");
constexpr formkit::FormDescription k1098CStub = Stub(18, "TqlT98C", "donor", "X");
constexpr formkit::FormDescription k1098EStub = Stub(19, "TqlT98E", "borrower", "2");
constexpr formkit::FormDescription k1098FStub = WithRoles(Stub(20, "TqlT98F", "payer", "FP"), kForm1099RolesWithoutAccount);
constexpr formkit::FormDescription k1098TStub = Stub(21, "TqlT98T", "student", "8");
constexpr formkit::FormDescription k3921Stub = Stub(22, "Tql3921", "employee", "N");
constexpr formkit::FormDescription k3922Stub = Stub(23, "Tql3922", "employee", "Z");
constexpr formkit::FormDescription k5498Stub = Stub(24, "Tql5498", "participant", "L");
constexpr formkit::FormDescription k5498EsaStub = Stub(25, "Tql5498ESA", "beneficiary", "V");
constexpr formkit::FormDescription k5498SaStub = Stub(26, "Tql5498MSA", "participant", "K");
constexpr formkit::FormDescription kW2Stub = WithRoles(Stub(27, "TqlW2", "employee", "W2"), kFormWithoutCorrectionsRoles);
constexpr formkit::FormDescription kW2cStub = WithRoles(Stub(28, "TqlW2C", "employee", "W2C"), kFormWithoutCorrectionsRoles);
constexpr formkit::FormDescription kW2gStub = Stub(29, "TqlW2G", "winner", "W");
constexpr formkit::FormDescription k1095BStub = WithRoles(Stub(32, "Tql1095B", "responsible individual", "5BM"), kFormWithoutCorrectionsRoles);
constexpr formkit::FormDescription k1095CStub = WithRoles(Stub(33, "Tql1095C", "employee", "5CM"), kFormWithoutCorrectionsRoles);

} // namespace forms::catalog

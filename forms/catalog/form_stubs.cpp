// The minimal descriptions of the forms without a family library yet (see
// form_stubs.h).
#include "forms/catalog/form_stubs.h"

#include "formkit/form_sheet_layout.h"
#include "forms/catalog/form_stub_copies.h"
#include "forms/fire_lists/fire_lists.h"
#include "forms/misc_nec/form1099_roles.h"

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
            .sheetLayout = sheet,
            .dotMatrixChoices = kForm1099DotMatrix};
}

// `form` with the copies `gdi` and `laser` of its print dialogs.
constexpr formkit::FormDescription WithCopies(formkit::FormDescription form, const formkit::GdiFormCopies& gdi,
                                              const formkit::LaserFormCopies* laser) {
    form.gdiCopies = &gdi;
    form.laserCopies = laser;
    return form;
}

// `form` with the columns by role `roles` in place of the 1099 family's.
constexpr formkit::FormDescription WithRoles(formkit::FormDescription form, const formkit::RoleColumns& roles) {
    form.roles = roles;
    return form;
}

// `form` with its box on `row` of the 1096's type boxes.
constexpr formkit::FormDescription OnTypeBoxRow(formkit::FormDescription form, formkit::TransmittalTypeBoxRow row) {
    form.transmittalTypeBoxRow = row;
    return form;
}
constexpr formkit::FormDescription OnSecondTypeBoxRow(const formkit::FormDescription& form) {
    return OnTypeBoxRow(form, formkit::TransmittalTypeBoxRow::Second);
}

// `form` whose rollup of File > Import is locked.
constexpr formkit::FormDescription WithRollupLocked(formkit::FormDescription form) {
    form.importRollup.rollupLocked = true;
    return form;
}

// The ACA forms: no void returns to roll forward, the rollup of File >
// Import locked; the 1095-C rolls its transmittal forward.
constexpr formkit::FormDescription AcaForm(formkit::FormDescription form, bool transmittal) {
    form.rollForwardDialog = {.withoutVoids = true, .transmittalOption = transmittal};
    return WithRollupLocked(form);
}

// `form` whose print-and-mail lines carry `choices`.
constexpr formkit::FormDescription WithPrintAndMail(formkit::FormDescription form,
                                                    const formkit::PrintAndMailChoices& choices) {
    form.printAndMail = choices;
    return form;
}

// The client's values the print-and-mail lines of some forms carry.
constexpr formkit::PrintAndMailClientColumn kIntMailColumns[] = {{.header = "PayerRTN", .column = "RTN"}};
constexpr formkit::PrintAndMailClientColumn kKMailColumns[] = {
    {.header = "PSEStatus", .column = "T99KPSE", .flag = true},
    {.header = "EPFStatus", .column = "T99KEPF", .flag = true, .orColumn = "T99KTPP"},
};
constexpr formkit::PrintAndMailClientColumn k1098FMailColumns[] = {{.header = "TaxYear", .column = "TaxYear"}};
// The forms whose filer telephone is the client's contact telephone.
constexpr formkit::PrintAndMailChoices kPlainTelephoneMail{.plainTelephone = true};

} // namespace

constexpr formkit::FormDescription kDivStub = WithCopies(Stub(2, "TqlDIVI", "recipient", "1"), kDivGdiCopies, &kDivLaserCopies);
constexpr formkit::FormDescription kIntStub =
    WithCopies(WithPrintAndMail(Stub(3, "TqlINT", "recipient", "6"), {.clientColumns = kIntMailColumns}), kIntGdiCopies, &kIntLaserCopies);
constexpr formkit::FormDescription kKStub =
    WithCopies(WithPrintAndMail(Stub(4, "TqlK", "payee", "MC"), {.clientColumns = kKMailColumns}), kKGdiCopies, &kKLaserCopies);
constexpr formkit::FormDescription kOidStub = WithCopies(OnSecondTypeBoxRow(Stub(5, "TqlOID", "recipient", "D")), kOidGdiCopies, &kOidLaserCopies);
constexpr formkit::FormDescription kPatrStub = WithCopies(OnSecondTypeBoxRow(Stub(6, "TqlPATR", "recipient", "7")), kPatrGdiCopies, &kPatrLaserCopies);
const formkit::FormDescription kAStub{.formType = 7, .className = "TqlA", .recordNoun = "borrower", .returnTypeCode = "4",
                                      .roles = kForm1099Roles,
                                      .fireAmounts = fire_lists::kForm1099AFire.amounts,
                                      .fireFields = fire_lists::kForm1099AFire.fields,
                                      .searchEditBox = "Acquired",
                                      .locateGrid = {"Borrower's Name", 25, 20},
                                      .sheetLayout = &kASheet,
                                      .gdiCopies = &kAGdiCopies, .laserCopies = &kALaserCopies,
                                      .dotMatrixChoices = kForm1099DotMatrix};
const formkit::FormDescription kBStub{.formType = 8, .className = "TqlB", .recordNoun = "recipient", .returnTypeCode = "B",
                                      .roles = kForm1099Roles,
                                      .fireAmounts = fire_lists::kForm1099BFire.amounts,
                                      .fireFields = fire_lists::kForm1099BFire.fields,
                                      .locateGrid = kRecipientGrid,
                                      .sheetLayout = &kStubSheet,
                                      .gdiCopies = &kBGdiCopies, .laserCopies = &kBLaserCopies,
                                      .dotMatrixChoices = kForm1099DotMatrix};
constexpr formkit::FormDescription kCStub = WithCopies(Stub(9, "TqlC", "debtor", "5", {"Debtor's Name", 25, 15}, "Canceled", &kCSheet), kCGdiCopies, &kCLaserCopies);
constexpr formkit::FormDescription kCapStub = WithCopies(Stub(10, "TqlCAP", "shareholder", "P"), kCapGdiCopies, &kCapLaserCopies);
constexpr formkit::FormDescription kGStub = WithCopies(Stub(11, "TqlG", "recipient", "F"), kGGdiCopies, &kGLaserCopies);
constexpr formkit::FormDescription kQStub = WithCopies(OnSecondTypeBoxRow(Stub(12, "TqlQ", "recipient", "Q")), kQGdiCopies, &kQLaserCopies);
constexpr formkit::FormDescription kRStub = WithCopies(OnSecondTypeBoxRow(Stub(13, "TqlR", "recipient", "9")), kRGdiCopies, &kRLaserCopies);
constexpr formkit::FormDescription kSStub =
    WithCopies(OnSecondTypeBoxRow(Stub(14, "TqlS", "transferor", "S", {"Transferor's Name", 25, 20}, "Closing", &kSSheet)), kSGdiCopies, &kSLaserCopies);
constexpr formkit::FormDescription kLtcStub = WithCopies(OnSecondTypeBoxRow(Stub(15, "TqlLTC", "policyholder", "T")), kLtcGdiCopies, &kLtcLaserCopies);
constexpr formkit::FormDescription kSaStub = WithCopies(OnSecondTypeBoxRow(Stub(16, "TqlMSA", "recipient", "M")), kSaGdiCopies, &kSaLaserCopies);
constexpr formkit::FormDescription k1098Stub = WithCopies(Stub(17, "TqlT98", "payer", "3"), k1098GdiCopies, &k1098LaserCopies);
constexpr formkit::FormDescription k1098CStub = WithCopies([] {
    formkit::FormDescription form = Stub(18, "TqlT98C", "donor", "X");
    form.importRollup.vinOptions = true;
    return form;
}(), k1098CGdiCopies, &k1098CLaserCopies);
constexpr formkit::FormDescription k1098EStub = WithCopies(Stub(19, "TqlT98E", "borrower", "2"), k1098EGdiCopies, &k1098ELaserCopies);
constexpr formkit::FormDescription k1098FStub = WithCopies(WithPrintAndMail(
    WithRoles(Stub(20, "TqlT98F", "payer", "FP"), kForm1099RolesWithoutAccount), {.clientColumns = k1098FMailColumns}), k1098FGdiCopies, nullptr);
constexpr formkit::FormDescription k1098TStub = WithCopies(Stub(21, "TqlT98T", "student", "8"), k1098TGdiCopies, &k1098TLaserCopies);
constexpr formkit::FormDescription k3921Stub = WithCopies(WithRollupLocked(OnSecondTypeBoxRow(Stub(22, "Tql3921", "employee", "N"))), k3921GdiCopies, &k3921LaserCopies);
constexpr formkit::FormDescription k3922Stub = WithCopies(WithRollupLocked(OnSecondTypeBoxRow(Stub(23, "Tql3922", "employee", "Z"))), k3922GdiCopies, &k3922LaserCopies);
constexpr formkit::FormDescription k5498Stub = WithCopies(OnSecondTypeBoxRow(Stub(24, "Tql5498", "participant", "L")), k5498GdiCopies, &k5498LaserCopies);
constexpr formkit::FormDescription k5498EsaStub = WithCopies(OnSecondTypeBoxRow(Stub(25, "Tql5498ESA", "beneficiary", "V")), k5498EsaGdiCopies, &k5498EsaLaserCopies);
constexpr formkit::FormDescription k5498SaStub =
    WithCopies(OnTypeBoxRow(Stub(26, "Tql5498MSA", "participant", "K"), formkit::TransmittalTypeBoxRow::Third), k5498SaGdiCopies, &k5498SaLaserCopies);
constexpr formkit::FormDescription kW2Stub = WithCopies([] {
    formkit::FormDescription form = WithRoles(Stub(27, "TqlW2", "employee", "W2"), kFormWithoutCorrectionsRoles);
    form.dotMatrixChoices = {.summaryCaption = "&Summary W-3", .w2ColumnOffset = true};
    form.printAndMail = kPlainTelephoneMail;
    return form;
}(), kW2GdiCopies, &kW2LaserCopies);
constexpr formkit::FormDescription kW2cStub = WithCopies([] {
    formkit::FormDescription form = WithRoles(Stub(28, "TqlW2C", "employee", "W2C"), kFormWithoutCorrectionsRoles);
    form.dotMatrixChoices = {.formCaption = "&Form W-2c", .summaryCaption = "&Summary W-3c", .preprintedTaxYear = false};
    return form;
}(), kW2cGdiCopies, &kW2cLaserCopies);
constexpr formkit::FormDescription kW2gStub = WithCopies(WithPrintAndMail(Stub(29, "TqlW2G", "winner", "W"), kPlainTelephoneMail), kW2gGdiCopies, &kW2gLaserCopies);
constexpr formkit::FormDescription k1095BStub =
    WithCopies(WithPrintAndMail(AcaForm(WithRoles(Stub(32, "Tql1095B", "responsible individual", "5BM"),
                                       kFormWithoutCorrectionsRoles), false),
                     {.plainTelephone = true, .returnLineBeforeDetails = true}), k1095BGdiCopies, nullptr);
constexpr formkit::FormDescription k1095CStub =
    WithCopies(WithPrintAndMail(AcaForm(WithRoles(Stub(33, "Tql1095C", "employee", "5CM"), kFormWithoutCorrectionsRoles), true),
                     kPlainTelephoneMail), k1095CGdiCopies, nullptr);

} // namespace forms::catalog

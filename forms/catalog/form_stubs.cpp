// The minimal descriptions of the forms without a family library yet (see
// form_stubs.h).
#include "forms/catalog/form_stubs.h"
#include "forms/catalog/stub_frames.h"

#include "formkit/form_sheet_layout.h"
#include "forms/catalog/form_stub_copies.h"
#include "forms/common/form1099_roles.h"

namespace forms::catalog {
namespace {

using formkit::LocateGrid;

// Until a form's family library lays out its copies: two to a sheet.
constexpr formkit::FormSheetLayout kStubSheet{};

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
            .dotMatrixChoices = kForm1099DotMatrix,
            .filing = kForm1099Filing};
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

// `form` whose roll forward keeps the amounts by default.
constexpr formkit::FormDescription KeepingNumerics(formkit::FormDescription form) {
    form.rollForwardDialog.keepNumerics = true;
    return form;
}

// `form` whose roll forward may leave its "Other" box behind.
constexpr formkit::FormDescription WithOtherBox(formkit::FormDescription form) {
    form.rollForwardDialog.otherBox = true;
    return form;
}

// `form` whose print-and-mail lines carry `choices`.
constexpr formkit::FormDescription WithPrintAndMail(formkit::FormDescription form,
                                                    const formkit::PrintAndMailChoices& choices) {
    form.printAndMail = choices;
    return form;
}

// `form` filed as `filing` says (its e-file kind, transmittal, first e-file
// year, CF/SF part and TIN request).
constexpr formkit::FormDescription WithFiling(formkit::FormDescription form, const formkit::FilingChoices& filing) {
    form.filing = filing;
    return form;
}
// `form` as a form of the Combined Federal/State Filing Program.
constexpr formkit::FormDescription CombinedFederalState(formkit::FormDescription form) {
    form.filing.combinedFederalState = true;
    return form;
}
// `form` whose recipients are asked for a W-9S (the student forms).
constexpr formkit::FormDescription AskingW9s(formkit::FormDescription form) {
    form.filing.w9s = true;
    return form;
}


// The client's values the print-and-mail lines of some forms carry.
constexpr formkit::PrintAndMailClientColumn k1098FMailColumns[] = {{.header = "TaxYear", .column = "TaxYear"}};
// The forms whose filer telephone is the client's contact telephone.
constexpr formkit::PrintAndMailChoices kPlainTelephoneMail{.plainTelephone = true};

} // namespace

// ---- The stubs' frames (stub_frames.h): each stub's boxes are the
// filer's block, its title box and its family's record block; the title
// lines are the form's title as the paper form prints it.
namespace {

constexpr auto kRecipientBoxes = Form1099FrameBoxes("RECIPIENT'S TIN", "RECIPIENT'S name");
constexpr auto kBorrowerBoxes = Form1099FrameBoxes("BORROWER'S TIN", "BORROWER'S name");
constexpr auto kPayerBoxes = Form1099FrameBoxes("PAYER'S TIN", "PAYER'S name");
constexpr auto kStudentBoxes = Form1099FrameBoxes("STUDENT'S TIN", "STUDENT'S name");
constexpr auto kEmployeeBoxes = Form1099FrameBoxes("EMPLOYEE'S TIN", "EMPLOYEE'S name");
constexpr auto kParticipantBoxes = Form1099FrameBoxes("PARTICIPANT'S TIN", "PARTICIPANT'S name");
constexpr auto kBeneficiaryBoxes = Form1099FrameBoxes("BENEFICIARY'S TIN", "BENEFICIARY'S name");
constexpr auto kWinnerBoxes = Form1099FrameBoxes("WINNER'S TIN", "WINNER'S name");

constexpr std::string_view kQTitle[] = {"Payments From", "Qualified Education Programs",
                                        "(Under Sections 529 and 530)"};
constexpr std::string_view kSaTitle[] = {"Distributions From an", "HSA, Archer MSA, or", "Medicare Advantage MSA"};
constexpr std::string_view k1098ETitle[] = {"Student Loan", "Interest Statement"};
constexpr std::string_view k1098FTitle[] = {"Fines, Penalties,", "and Other Amounts"};
constexpr std::string_view k1098TTitle[] = {"Tuition", "Statement"};
constexpr std::string_view k3921Title[] = {"Exercise of an", "Incentive Stock Option", "Under Section 422(b)"};
constexpr std::string_view k3922Title[] = {"Transfer of Stock Acquired", "Through an Employee Stock",
                                           "Purchase Plan Under", "Section 423(c)"};
constexpr std::string_view k5498Title[] = {"IRA", "Contribution", "Information"};
constexpr std::string_view k5498EsaTitle[] = {"Coverdell ESA", "Contribution", "Information"};
constexpr std::string_view k5498SaTitle[] = {"HSA, Archer MSA, or", "Medicare Advantage", "MSA Information"};
constexpr std::string_view kW2gTitle[] = {"Certain", "Gambling", "Winnings"};

// The frame of a stub whose title lines are `title`.
constexpr formkit::FormFrame StubFrame(std::span<const std::string_view> title) {
    return {.width = kMiscNecWidth, .height = kStubHeight, .title = title, .rows = kStubRows};
}

// `form` with the frame of a stub: `boxes` and the title lines `title`.
constexpr formkit::FormDescription WithFrame(formkit::FormDescription form, std::span<const formkit::Box> boxes,
                                             std::span<const std::string_view> title) {
    form.boxes = boxes;
    form.frame = StubFrame(title);
    return form;
}

} // namespace
// ---- End of the stubs' frames.

constexpr formkit::FormDescription kQStub = WithFrame(WithCopies(OnSecondTypeBoxRow(Stub(12, "TqlQ", "recipient", "Q")), kQGdiCopies, &kQLaserCopies),
    kRecipientBoxes, kQTitle);
constexpr formkit::FormDescription kSaStub = WithFrame(WithCopies(OnSecondTypeBoxRow(Stub(16, "TqlMSA", "recipient", "M")), kSaGdiCopies, &kSaLaserCopies),
    kRecipientBoxes, kSaTitle);
constexpr formkit::FormDescription k1098EStub = WithFrame(WithCopies(AskingW9s(Stub(19, "TqlT98E", "borrower", "2")), k1098EGdiCopies, &k1098ELaserCopies),
    kBorrowerBoxes, k1098ETitle);
constexpr formkit::FormDescription k1098FStub = WithFrame(WithCopies(WithPrintAndMail(
    WithRoles(Stub(20, "TqlT98F", "payer", "FP"), kForm1099RolesWithoutAccount), {.clientColumns = k1098FMailColumns}), k1098FGdiCopies, nullptr),
    std::span<const formkit::Box>(kPayerBoxes).first(kPayerBoxes.size() - 1), k1098FTitle);
constexpr formkit::FormDescription k1098TStub = WithFrame(WithCopies(AskingW9s(WithOtherBox(Stub(21, "TqlT98T", "student", "8"))), k1098TGdiCopies, &k1098TLaserCopies),
    kStudentBoxes, k1098TTitle);
constexpr formkit::FormDescription k3921Stub = WithFrame(WithCopies(KeepingNumerics(WithRollupLocked(OnSecondTypeBoxRow(Stub(22, "Tql3921", "employee", "N")))), k3921GdiCopies, &k3921LaserCopies),
    kEmployeeBoxes, k3921Title);
constexpr formkit::FormDescription k3922Stub = WithFrame(WithCopies(KeepingNumerics(WithRollupLocked(OnSecondTypeBoxRow(Stub(23, "Tql3922", "employee", "Z")))), k3922GdiCopies, &k3922LaserCopies),
    kEmployeeBoxes, k3922Title);
constexpr formkit::FormDescription k5498Stub = WithFrame(WithCopies(CombinedFederalState(OnSecondTypeBoxRow(Stub(24, "Tql5498", "participant", "L"))), k5498GdiCopies, &k5498LaserCopies),
    kParticipantBoxes, k5498Title);
constexpr formkit::FormDescription k5498EsaStub = WithFrame(WithCopies(OnSecondTypeBoxRow(Stub(25, "Tql5498ESA", "beneficiary", "V")), k5498EsaGdiCopies, &k5498EsaLaserCopies),
    kBeneficiaryBoxes, k5498EsaTitle);
constexpr formkit::FormDescription k5498SaStub =
    WithFrame(WithCopies(OnTypeBoxRow(Stub(26, "Tql5498MSA", "participant", "K"), formkit::TransmittalTypeBoxRow::Third), k5498SaGdiCopies, &k5498SaLaserCopies),
    kParticipantBoxes, k5498SaTitle);
constexpr formkit::FormDescription kW2gStub = WithFrame(WithCopies(KeepingNumerics(WithPrintAndMail(Stub(29, "TqlW2G", "winner", "W"), kPlainTelephoneMail)), kW2gGdiCopies, &kW2gLaserCopies),
    kWinnerBoxes, kW2gTitle);
} // namespace forms::catalog

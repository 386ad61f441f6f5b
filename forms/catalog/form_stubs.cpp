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



} // namespace

// ---- The stubs' frames (stub_frames.h): each stub's boxes are the
// filer's block, its title box and its family's record block; the title
// lines are the form's title as the paper form prints it.
namespace {

constexpr auto kDonorBoxes = Form1099FrameBoxes("DONOR'S TIN", "DONOR'S name");

constexpr std::string_view k1098CTitle[] = {"Contributions of", "Motor Vehicles,", "Boats, and Airplanes"};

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

constexpr formkit::FormDescription k1098CStub = WithFrame(WithCopies([] {
    formkit::FormDescription form = Stub(18, "TqlT98C", "donor", "X");
    form.importRollup.vinOptions = true;
    form.rollForwardDialog.keepNumerics = true;
    return form;
}(), k1098CGdiCopies, &k1098CLaserCopies),
    kDonorBoxes, k1098CTitle);
} // namespace forms::catalog

// The 1099-LTC description: a payer's return of the long-term care and
// accelerated death benefits paid to one policyholder for an insured
// person. Its identity, boxes in tab order (the insured's TIN, name and
// address a second block that follows the return's one Foreign flag; the
// type of payment and the status of illness two pairs of check boxes of
// which one at a time is set), the codes computed from them, the start
// values of a new return, the texts the post requires, Verify's lines on
// the insured, the text import, the roll forward and the backup columns;
// its print tokens, FIRE record, Totals (boxes 1 and 2), sheets and file
// lists.
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_backup_columns.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_control_reports.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_dot_matrix.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_copies.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_file_lists.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_fire.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_hooks.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_print_layouts.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_tokens.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_frame.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_text_import.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"

namespace forms::cap_patr_ltc {
namespace ltc_description {
namespace {

constexpr std::string_view kTitle[] = {"Long-Term Care", "and Accelerated", "Death Benefits"};

constexpr std::array<uint16_t, 18> kEdges = {24,  68,  112, 119, 132, 146, 153, 154, 180,
                                             182, 205, 214, 257, 266, 289, 318, 321, 353};
constexpr auto kRows = RowsOf(kEdges);
constexpr LeftRows kLeft{.filer = 119, .tin = 153, .name = 205, .street = 257, .city = 289, .account = 321,
                         .email = 353};
constexpr Cell G(int left, int top, int width, int bottom) { return At(kEdges, left, top, width, bottom - top + 1); }

constexpr int kA = 382;
constexpr int kB = 560;
constexpr int kW = 179;
constexpr int kHalf = 90;

// A caption of the paper form over check boxes of its own.
constexpr Box CaptionBox(std::string_view caption, Cell at) {
    return {.caption = caption, .kind = Empty, .at = at, .tabStop = false, .releasable = false};
}
// A check box carrying its own text, cleared when `partner` is checked.
constexpr Box CheckBox(std::string_view text, std::string_view field, Cell at, std::string_view partner = {}) {
    return {.caption = text, .field = field, .kind = Flag, .at = at, .exclusiveWith = partner, .checkText = true};
}

// The right half: boxes 1 and 2 beside the OMB box, the check boxes of
// boxes 3 to 5, the date certified, then the insured person.
constexpr std::array<Box, 17> kRight = {{
    {.caption = "1 Gross long-term care\nbenefits paid", .field = "Box1", .kind = Amount, .at = G(kA, 24, kW, 68)},
    OmbBox(G(kB, 24, kW, 112)),
    {.caption = "2 Accelerated death\nbenefits paid", .field = "Box2", .kind = Amount, .at = G(kA, 68, kW, 112)},
    CaptionBox("3 Type of payment:", G(kA, 112, kW, 132)),
    CheckBox("Per diem", "PerDiem", G(kA, 132, kHalf, 154), "Reimbursed"),
    CheckBox("Reimbursed", "Reimbursed", G(kA + kHalf - 1, 132, kW - kHalf + 1, 154), "PerDiem"),
    CaptionBox("5 Status of illness indicator\n(optional)", G(kA, 154, kW, 182)),
    CheckBox("Chronically ill", "Chronic", G(kA, 182, kHalf, 214), "Terminal"),
    CheckBox("Terminally ill", "Terminal", G(kA + kHalf - 1, 182, kW - kHalf + 1, 214), "Chronic"),
    {.caption = "INSURED'S TIN", .field = "InsTIN", .kind = Masked, .at = G(kB, 112, kW, 146),
     .accept = "999999999"},
    {.caption = "Date certified", .field = "Certified", .kind = Date, .at = G(kB, 146, kW, 180), .firstYearBack = 10,
     .latest = formkit::LatestDate::PickerThroughTaxYear},
    {.caption = "4 Qualified Contract\n(optional)", .field = "Qualified", .kind = Flag, .at = G(kB, 180, kW, 214)},
    {.caption = "INSURED'S name", .field = "InsName1", .kind = Name, .at = G(kA, 214, 2 * kW - 1, 266),
     .field2 = "InsName2"},
    {.caption = "INSURED'S street address (include apt. no)", .field = "InsStreet", .kind = Name,
     .at = G(kA, 266, 2 * kW - 1, 318), .field2 = "InsStreet2"},
    // The city line ends left of the B-notices pane in the corner.
    {.caption = "INSURED'S City", .field = "InsCity", .kind = Name, .at = G(kA, 318, 120, 353)},
    {.caption = "State", .field = "InsState", .kind = State, .at = G(kA + 119, 318, 50, 353), .items = "States"},
    {.caption = "Zip Code (9 digit)", .field = "InsZip", .kind = Code, .at = G(kA + 168, 318, 93, 353)},
}};

constexpr LeftTexts kTexts{.filer = "PAYER'S name, street address, city, state, ZIP code, and telephone number",
                           .filerTin = "PAYER'S TIN",
                           .tin = "POLICYHOLDER'S  TIN",
                           .name = "POLICYHOLDER'S name"};
constexpr auto kBoxes = JoinBoxes(LeftHalf(kEdges, kLeft, kTexts), PlainAccountLine(kEdges, kLeft),
                                  std::array<Box, 1>{EmailLine(kEdges, kLeft)}, kRight);
static_assert(formkit::CellsAreDistinct(kBoxes));

// The insured person's block: with the return's Foreign set its city box
// edits the foreign address line and its state and ZIP code are hidden.
constexpr formkit::AddressBlock kInsured{.name1 = "InsName1",
                                         .street = "InsStreet",
                                         .city = "InsCity",
                                         .state = "InsState",
                                         .zip = "InsZip",
                                         .foreignLine = "InsStreet3",
                                         .cityCaption = "INSURED'S City"};

// The insured's TIN as an SSN, and the codes of the two pairs of check
// boxes ("2" when both are set).
constexpr Box kCalculated[] = {
    {.field = "InsuredSSN", .kind = Computed, .at = {}, .compute = formkit::Computation::SsnText, .from = {"InsTIN"}},
    {.field = "TypeOfPayment", .kind = Computed, .at = {}, .compute = formkit::Computation::FlagCode,
     .from = {"PerDiem", "Reimbursed"}},
    {.field = "TypeOfIllness", .kind = Computed, .at = {}, .compute = formkit::Computation::FlagCode,
     .from = {"Chronic", "Terminal"}},
};

// The policyholder's name and street, the insured's TIN, name and street,
// and for a domestic return both states.
constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"InsTIN", "Insured's Social Security"},
    {"InsName1", "Insured's Name Line 1"},
    {"InsStreet", "Insured's Street Address"},
    {"State", "State", true},
    {"InsState", "Insured's State", true},
};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"Qualified", StartValue::False}, {"PerDiem", StartValue::False}, {"Reimbursed", StartValue::False},
    {"Chronic", StartValue::False},   {"Terminal", StartValue::False}, {"Box1"}, {"Box2"},
};

// Verify: the insured's name and street always, the city, state and ZIP
// code of a domestic return.
using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr FormRule kInsuredVerified[] = {
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"InsName1"},
     .verifyText = "Insured name line 1 required"},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"InsStreet"},
     .verifyText = "Insured street address line 1 required"},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"InsCity"},
     .verifyText = "Insured city required", .domesticOnly = true},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"InsState"},
     .verifyText = "Insured state required", .domesticOnly = true},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"InsZip"},
     .verifyText = "Insured Zip Code required", .domesticOnly = true},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099Rules, kInsuredVerified);

// The roll forward: the insured and the check boxes always, the amounts
// unless the year is initialized.
constexpr std::string_view kRollOwn[] = {"Qualified",  "InsTIN",  "InsName1",   "InsName2", "InsStreet",
                                         "InsStreet2", "InsStreet3", "InsCity", "InsState", "InsZip",
                                         "PerDiem",    "Reimbursed", "Chronic", "Terminal", "Certified"};
constexpr std::string_view kRollAmounts[] = {"Box1", "Box2"};

// Totals: boxes 1 and 2, both reported on the 1096; nothing withheld.
constexpr std::string_view kSummed[] = {"Box1", "Box2"};

} // namespace
} // namespace ltc_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kLtcRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Policyholder's Name"),
                                                   formkit::kRangeTin, formkit::kRangeNameControl,
                                                   formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                   formkit::kRangeZip, formkit::kRangeEmail, formkit::kRangeCreated,
                                                   formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kLtcDescription{
    .formType = 15,
    .className = "TqlLTC",
    .recordNoun = "policyholder",
    .returnTypeCode = "T",
    .boxes = ltc_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 737, .height = 375, .ombCaption = "OMB No. 1545-1519", .revision = "(Rev. 10-2019)",
              .title = ltc_description::kTitle, .filerTinCaption = "PAYER'S TIN", .rows = ltc_description::kRows},
    .required = ltc_description::kRequired,
    .defaults = ltc_description::kDefaults,
    .rules = ltc_description::kRules,
    .secondAddress = &ltc_description::kInsured,
    .calculated = ltc_description::kCalculated,
    .hooks = &kLtcHooks,
    .window = {.locateGrid = kCapPatrLtcLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kLtcRangeFields},
    .totals = {.summedAmounts = ltc_description::kSummed,
               .reported1096 = ltc_description::kSummed,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = kLtcTokens,
                 .dotMatrix = &kLtcDotMatrix,
                 .sheetLayout = &kLtcSheet,
                 .gdiCopies = &kLtcGdiCopies,
                 .laserCopies = &kLtcLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = kLtcFire.amounts, .fireFields = kLtcFire.fields, .filing = kForm1099Filing},
    .files = {.textImport = &kLtcTextImport,
              .backupColumns = kLtcBackupColumns,
              .printAndMailColumns = kLtcPrintAndMailColumns,
              .printAndMail = {.programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kLtcExportAvailable,
              .rollForward = {.own = ltc_description::kRollOwn, .amounts = ltc_description::kRollAmounts}},
    .reporting = {.controlReport = MakeLtcControlReport, .registerListing = kLtcRegisterListing},
};

} // namespace forms::cap_patr_ltc

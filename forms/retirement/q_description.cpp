// The 1099-Q description: a payer's or trustee's return of payments from
// a qualified tuition program or a Coverdell ESA to one recipient. Its
// identity, boxes in tab order on the paper form's places (box 5's three
// choices in its box, the notice on Coverdell ESA distributions beside the
// FMV and the distribution code), the start values of a new return, its
// rules (box 2, the earnings, may be negative), what Totals adds up (box
// 1 reported on the 1096, nothing withheld), the printed tokens, the FIRE
// payee fields, the text import, the roll forward, the backup columns, the
// reports and the print layouts.
#include "forms/retirement/retirement_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/investment/investment_frame.h"
#include "forms/retirement/q_sa_control_reports.h"
#include "forms/retirement/q_sa_copies.h"
#include "forms/retirement/q_sa_hooks.h"
#include "forms/retirement/q_sa_print_layouts.h"
#include "forms/retirement/q_sa_text_import.h"
#include "quillory/tax_year.h"

#include <array>

namespace forms::retirement {

namespace q_description {
namespace {

using namespace forms::investment;

constexpr std::string_view kTitle[] = {"Payments From", "Qualified Education", "Programs"};

// The tops of the window's rows and the bottom of the last: the payer's
// block beside boxes 1 and 2, the TIN row with boxes 3 and 4, box 5's
// caption, its first two choices, its third (the street begins), the
// notice, the city line, the account line, the e-mail line.
constexpr std::array<uint16_t, 11> kEdges = {24, 72, 120, 158, 195, 213, 231, 268, 306, 344, 376};
constexpr auto kRows = RowsOf(kEdges);

// A box from `left` `width` pixels wide on `rows` rows from `row`: boxes
// share their border pixel.
constexpr Cell Q(int left, int width, int row, int rows = 1) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(rows), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

// One of box 5's check boxes, its caption beside it; the three are one
// exclusive group, each naming the next (`next`).
constexpr Box Box5Choice(std::string_view caption, std::string_view field, Cell at, std::string_view next) {
    return {.caption = caption, .field = field, .kind = Flag, .at = at, .exclusiveWith = next, .checkText = true};
}

// A box of the paper form that holds only words.
constexpr Box WordsBox(std::string_view caption, Cell at, formkit::Rgb color) {
    return {.caption = caption, .kind = Empty, .at = at, .tabStop = false, .releasable = false, .color = color};
}

constexpr std::string_view kCodes[] = {"1", "2", "3", "4", "5", "6"};

// The Coverdell ESA notice names the last day of the tax year.
constexpr std::string_view kCoverdellNoteHead = "If earnings and basis are not reported for Coverdell ESA\n"
                                                "distributions, make no entry in boxes 2 and 3. Instead,\n"
                                                "report the FMV as of 12/31/";
constexpr std::string_view kCoverdellNoteTail = " below. An optional\ndistribution code may also be entered.";
constexpr std::string_view kCoverdellNote =
    quillory::kJoined<kCoverdellNoteHead, quillory::kTaxYear, kCoverdellNoteTail>;

constexpr Box kBoxes[] = {
    {.caption = "PAYER'S/TRUSTEE'S name, address, city, state, ZIP code, and telephone number", .kind = Payer,
     .at = Q(1, 377, 0, 2), .tabStop = false, .releasable = false},
    {.caption = "PAYER'S/TRUSTEE'S TIN", .kind = PayerTin, .at = Q(1, 150, 2), .tabStop = false,
     .releasable = false},
    OmbBox(Q(510, 227, 0, 2)),
    Placed(kTinTypeBox, Q(150, 92, 2)),
    Placed(kTinBox, Q(241, 137, 2)),
    Placed(kNameBox, Q(1, 338, 3, 2)),
    Placed(kNameControlBox, Q(338, 40, 3, 2)),
    Placed(kStreetBox, Q(1, 338, 5, 2)),
    Placed(kApartmentBox, Q(338, 40, 5, 2)),
    Placed(kCityBox, Q(1, 241, 7)),
    Placed(kStateBox, Q(241, 44, 7)),
    Placed(kZipBox, Q(284, 55, 7)),
    Placed(kZipExtBox, Q(338, 40, 7)),
    Placed(kAccountBox, Q(1, 284, 8)),
    Placed(kDeliveryPointBox, Q(284, 55, 8)),
    Placed(kForeignBox, Q(338, 40, 8)),
    AmountBox("1 Gross distribution", "Box1", Q(377, 134, 0)),
    AmountBox("2 Earnings", "Box2", Q(377, 134, 1)),
    AmountBox("3 Basis", "Box3", Q(377, 134, 2)),
    {.caption = "4 Trustee-to-trustee transfer", .field = "Box4", .kind = Flag, .at = Q(510, 134, 2)},
    WordsBox("5 Check one:\nQualified tuition program---", Q(377, 134, 3), formkit::kBoxWhite),
    Box5Choice("Private", "Box5P", Q(377, 67, 4), "Box5S"),
    Box5Choice("or State", "Box5S", Q(443, 68, 4), "Box5C"),
    Box5Choice("Coverdell ESA .  .  .  .", "Box5C", Q(377, 134, 5), "Box5P"),
    {.caption = "6 Check if the recipient is not\nthe designated beneficiary", .field = "Box6", .kind = Flag,
     .at = Q(510, 134, 3, 3)},
    WordsBox(kCoverdellNote,
             Q(377, 267, 6, 2), formkit::kBoxCream),
    AmountBox("FMV of Coverdell ESA", "FMV", Q(377, 134, 8)),
    {.caption = "Distribution Code", .field = "DistCode", .kind = Code, .at = Q(510, 134, 8), .help = 899,
     .hint = "Double-click for distribution codes", .codes = kCodes,
     .focusCaptionWhole = "F1 for Distribution Codes"},
    Placed(kEmailBox, Q(1, 378, 9)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"Box4", StartValue::False}, {"Box5P", StartValue::False}, {"Box5S", StartValue::False},
    {"Box5C", StartValue::False}, {"Box6", StartValue::False}, {"Box1"}, {"Box2"}, {"Box3"}, {"FMV"},
};

// The post requires the recipient's name, street and, for a domestic
// address, state; no box.
constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};

// Box 2, the earnings, may be a loss.
constexpr std::string_view kSigned[] = {"Box2"};

constexpr std::string_view kSummed[] = {"Box1", "Box2", "Box3", "FMV"};
constexpr std::string_view kReported1096[] = {"Box1"};

constexpr std::string_view kBackupColumns[] = {
    "Id",        "CorrectedG", "CorrectedC", "Void",       "Printed",       "Summary",    "Mag",
    "Foreign",   "TINType",    "TIN",        "Name1",      "Name2",         "NameControl", "Street",
    "Street2",   "Street3",    "Apartment",  "City",       "State",         "Zip",        "ZipExt",
    "DeliveryPoint", "Account", "Box1",      "Box2",       "Box3",          "Box4",       "Box5P",
    "Box5S",     "Box5C",      "Box6",       "FMV",        "DistCode",      "CreateDate", "CreateUser",
    "UpdateDate", "UpdateUser", "BulkTinResult", "BulkTinId", "Email",      "W9Date",     "Notes",
    "CreateDay", "UpdateDay",  "RGuid",      "B1Date",     "B2Date",
};
static_assert(std::size(kBackupColumns) == 47);

// The FIRE payee record: boxes 1 to 3 by amount code; box 4, box 5's
// choice (the last one set wins: Coverdell ESA over state over private)
// and box 6, which an import reads only with the amounts. The FMV and the
// distribution code are not filed.
constexpr formkit::FireAmount kFireAmounts[] = {{.code = '1', .field = "Box1", .recentYearsOnly = true},
                                                {.code = '2', .field = "Box2", .recentYearsOnly = true},
                                                {.code = '3', .field = "Box3", .recentYearsOnly = true}};
constexpr formkit::FireChoice kTuitionChoices[] = {{'1', 0b001}, {'2', 0b010}, {'3', 0b100}};
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(547, "Box4", formkit::kFireSetIs1, true),
    {.kind = formkit::FireFieldKind::Indicator, .at = 548, .width = 1, .columns = {"Box5P", "Box5S", "Box5C"},
     .choices = kTuitionChoices, .withAmounts = true},
    formkit::FireIndicator(549, "Box6", formkit::kFireSetIs1, true),
};

constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign",
    "Street3",    "City",       "State", "Zip",   "ZipExt", "Account", "Box1",     "Box2",
    "Box3",       "Box4",       "Box5P", "Box5S", "Box5C",  "Box6",    "FMV",      "DistCode",
};

constexpr std::string_view kExportAvailable[] = {
    "Email", "BulkTinResult", "NameControl", "Account",    "Box1",       "Box2",       "Box3",
    "Box4",  "Box5P",         "Box5S",       "Box5C",      "Box6",       "FMV",        "DistCode",
    "CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "Printed",   "Summary",    "Mag",
    "W9Date", "TaxpayerID",
};

// The roll forward: the boxes only when the new year is not initialized.
constexpr std::string_view kRollBoxes[] = {"Box1",  "Box2", "Box3", "Box4", "Box5P",
                                           "Box5S", "Box5C", "Box6", "FMV", "DistCode"};

// The form-image tokens: the tax year, the recipient's own lines, the
// boxes; the FMV and the distribution code with their words (the hooks').
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~Y", "TaxYear", TokenFormat::ClientYear},
    {"~S.1", "Name1", TokenFormat::Text},
    {"~S.2", "Name2", TokenFormat::Text},
    {"~S.3", "Street", TokenFormat::Text},
    {"~S.4", {}, TokenFormat::Hook},
    {"~1", "Box1", TokenFormat::Amount},
    {"~2", "Box2", TokenFormat::Amount},
    {"~3", "Box3", TokenFormat::Amount},
    {"~4", "Box4", TokenFormat::CheckBox},
    {"~5.1", "Box5P", TokenFormat::CheckBox},
    {"~5.2", "Box5S", TokenFormat::CheckBox},
    {"~5.3", "Box5C", TokenFormat::CheckBox},
    {"~6", "Box6", TokenFormat::CheckBox},
    {"~FMV", {}, TokenFormat::Hook},
    {"~DCODE", {}, TokenFormat::Hook},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Recipient's Name", .nameWidth = 25, .accountWidth = 15};

constexpr formkit::RegisterListingTexts kRegisterListing{.NaturalOrderSubtitle = true};

} // namespace
} // namespace q_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kQRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                 formkit::kRangeTin, formkit::kRangeNameControl,
                                                 formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                 formkit::kRangeZip, formkit::kRangeEmail,
                                                 {"Distribution Code", "DistCode"}, formkit::kRangeCreated,
                                                 formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kQDescription{
    .formType = 12,
    .className = "TqlQ",
    .recordNoun = "recipient",
    .returnTypeCode = "Q",
    .boxes = q_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 736, .height = investment::HeightOf(q_description::kEdges), .ombCaption = "OMB No. 1545-1760",
              .revision = "(Rev. 11-2019)", .title = q_description::kTitle,
              .filerTinCaption = "PAYER'S/TRUSTEE'S TIN", .rows = q_description::kRows},
    .required = q_description::kRequired,
    .defaults = q_description::kDefaults,
    .hooks = &kQHooks,
    .window = {.searchEditBox = "Box1", .locateGrid = q_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kQRangeFields},
    .totals = {.summedAmounts = q_description::kSummed,
               .reported1096 = q_description::kReported1096,
               .signedAmounts = q_description::kSigned,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = q_description::kTokens,
                 .dotMatrix = &kQDotMatrix,
                 .preprinted = &kQPreprinted,
                 .sheetLayout = &kQSheet,
                 .gdiCopies = &kQGdiCopies,
                 .laserCopies = &kQLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = q_description::kFireAmounts,
              .fireFields = q_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &kQTextImport,
              .backupColumns = q_description::kBackupColumns,
              .printAndMailColumns = q_description::kPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = q_description::kExportAvailable,
              .rollForward = {.amounts = q_description::kRollBoxes}},
    .reporting = {.controlReport = &MakeQControlReport, .registerListing = q_description::kRegisterListing},
};

} // namespace forms::retirement

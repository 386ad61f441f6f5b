// The 1099-SA description: a trustee's or payer's return of a
// distribution from an HSA, an Archer MSA or a Medicare Advantage MSA to
// one recipient. Its identity, boxes in tab order on the paper form's
// places (box 5's three account types one under the other), the start
// values of a new return, its rules (the distribution code required at the
// post before the state, and reported by Verify with box 5's account
// types), what Totals adds up (box 1 reported on the 1096, nothing
// withheld), the printed tokens, the FIRE payee fields, the text import,
// the roll forward, the backup columns, the reports and the print layouts.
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

#include <array>

namespace forms::retirement {

namespace sa_description {
namespace {

using namespace forms::investment;

constexpr std::string_view kTitle[] = {"Distributions", "From an HSA,", "Archer MSA, or", "MA MSA"};

// The tops of the window's rows and the bottom of the last: the payer's
// block, the TIN row with boxes 1 and 2, the name with boxes 3 and 4, the
// street beside box 5's three account types, the city line, the account
// line and the e-mail line.
constexpr std::array<uint16_t, 10> kEdges = {24, 120, 158, 213, 231, 249, 268, 306, 344, 376};
constexpr auto kRows = RowsOf(kEdges);

// A box from `left` `width` pixels wide on `rows` rows from `row`: boxes
// share their border pixel.
constexpr Cell S(int left, int width, int row, int rows = 1) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(rows), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

// One of box 5's account types, its caption beside it.
constexpr Box AccountType(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Flag, .at = at, .checkText = true};
}

constexpr std::string_view kCodes[] = {"1", "2", "3", "4", "5", "6"};

constexpr Box kBoxes[] = {
    {.caption = "TRUSTEE'S/PAYER'S name, street address, city, state, ZIP code, and telephone no. ", .kind = Payer,
     .at = S(1, 377, 0), .tabStop = false, .releasable = false},
    BlankBox(S(377, 130, 0)),
    OmbBox(S(506, 231, 0)),
    Placed(kPayerTinBox, S(1, 150, 1)),
    Placed(kTinTypeBox, S(150, 92, 1)),
    Placed(kTinBox, S(241, 137, 1)),
    Placed(kNameBox, S(1, 338, 2)),
    Placed(kNameControlBox, S(338, 40, 2)),
    Placed(kStreetBox, S(1, 338, 3, 3)),
    Placed(kApartmentBox, S(338, 40, 3, 3)),
    Placed(kCityBox, S(1, 241, 6)),
    Placed(kStateBox, S(241, 44, 6)),
    Placed(kZipBox, S(284, 55, 6)),
    Placed(kZipExtBox, S(338, 40, 6)),
    Placed(kAccountBox, S(1, 284, 7)),
    Placed(kDeliveryPointBox, S(284, 55, 7)),
    Placed(kForeignBox, S(338, 40, 7)),
    AmountBox("1 Gross distribution", "Box1", S(377, 130, 1)),
    AmountBox("2 Earnings on excess contrib.", "Box2", S(506, 134, 1)),
    {.caption = "3 Distribution code ", .field = "DistributionCode", .kind = Code, .at = S(377, 130, 2),
     .help = 470, .hint = "|Double-click for distribution codes", .codes = kCodes,
     .focusCaptionWhole = "3 F1 for Distribution Codes", .focusLeftCaption = "3 Distribution Code"},
    AmountBox("4 FMV on date of death", "Box4", S(506, 134, 2)),
    AccountType("5  HSA . . . . . . . . ", "Box5HSA", S(377, 130, 3)),
    AccountType("    Archer MSA . . .", "Box5Archer", S(377, 130, 4)),
    AccountType("    MA MSA  . . . . .", "Box5MSA", S(377, 130, 5)),
    BlankBox(S(506, 134, 3, 3)),
    BlankBox(S(377, 263, 6, 2)),
    Placed(kEmailBox, S(1, 378, 8)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"Box5HSA", StartValue::False}, {"Box5Archer", StartValue::False}, {"Box5MSA", StartValue::False},
    {"Box1"}, {"Box2"}, {"Box4"},
};

// The post requires the recipient's name and street, then box 3, then
// (for a domestic address) the state.
constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
};

using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr auto& kPayee = formkit::k1099PayeeRules;
// The TIN rows and the required texts, then box 3 and the state, then
// Verify's rows of the payee; Verify ends with box 3 (box 5's account
// types follow from the hooks).
constexpr FormRule kPayeePost[] = {kPayee[0], kPayee[1], kPayee[2], kPayee[3]};
constexpr FormRule kCodeAndState[] = {
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Post, .columns = {"DistributionCode"},
     .postText = kSaCodeRequired},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Post, .columns = {"State"},
     .postText = "Field \"State\" requires input", .domesticOnly = true},
};
constexpr FormRule kPayeeVerify[] = {kPayee[4], kPayee[5], kPayee[6], kPayee[7], kPayee[8], kPayee[9], kPayee[10]};
constexpr FormRule kCodeVerified[] = {
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"DistributionCode"},
     .verifyText = "Bad or missing distribution code"},
};
static_assert(std::size(formkit::k1099PayeeRules) == 11);
constexpr auto kRules =
    formkit::JoinRules(formkit::k1099CorrectionRules, kPayeePost, kCodeAndState, kPayeeVerify, kCodeVerified);

constexpr std::string_view kSummed[] = {"Box1", "Box2", "Box4"};
constexpr std::string_view kReported1096[] = {"Box1"};

constexpr std::string_view kBackupColumns[] = {
    "Id",        "CorrectedG", "CorrectedC", "Void",       "Printed",       "Summary",    "Mag",
    "Foreign",   "TINType",    "TIN",        "Name1",      "Name2",         "NameControl", "Street",
    "Street2",   "Street3",    "Apartment",  "City",       "State",         "Zip",        "ZipExt",
    "DeliveryPoint", "Account", "Box1",      "Box2",       "DistributionCode", "Box4",    "Box5HSA",
    "Box5Archer", "Box5MSA",   "CreateDate", "CreateUser", "UpdateDate",    "UpdateUser", "BulkTinResult",
    "BulkTinId", "Email",      "W9Date",     "Notes",      "CreateDay",     "UpdateDay",  "RGuid",
    "B1Date",    "B2Date",
};
static_assert(std::size(kBackupColumns) == 44);

// The FIRE payee record: boxes 1, 2 and 4 by amount code, box 3's code,
// and box 5's account types each at its own place (read back only with
// the amounts).
constexpr formkit::FireAmount kFireAmounts[] = {{.code = '1', .field = "Box1", .recentYearsOnly = true},
                                                {.code = '2', .field = "Box2", .recentYearsOnly = true},
                                                {.code = '4', .field = "Box4", .recentYearsOnly = true}};
constexpr formkit::FireField kFireFields[] = {
    {.kind = formkit::FireFieldKind::Text, .at = 545, .width = 1, .columns = {"DistributionCode"}},
    formkit::FireIndicator(547, "Box5MSA", formkit::kFireSetIs1, true),
    formkit::FireIndicator(548, "Box5HSA", formkit::kFireSetIs1, true),
    formkit::FireIndicator(549, "Box5Archer", formkit::kFireSetIs1, true),
};

constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1",  "Name2",   "Street", "Street2",          "Apartment",
    "Foreign",    "Street3",    "City",   "State",   "Zip",    "ZipExt",           "Account",
    "Box1",       "Box2",       "DistributionCode", "Box4", "Box5HSA", "Box5Archer", "Box5MSA",
};

constexpr std::string_view kExportAvailable[] = {
    "Email",   "BulkTinResult", "NameControl", "Account",    "Box1",       "Box2",    "Box4",
    "DistributionCode", "Box5HSA", "Box5Archer", "Box5MSA", "TaxpayerID", "CreateDate", "CreateUser",
    "UpdateDate", "UpdateUser", "Printed",  "Summary",    "Mag",        "W9Date",
};

constexpr std::string_view kRollBoxes[] = {"Box1", "Box2", "DistributionCode", "Box4", "Box5HSA", "Box5Archer",
                                           "Box5MSA"};

using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~Y", "TaxYear", TokenFormat::ClientYear},
    {"~S.1", "Name1", TokenFormat::Text},
    {"~S.2", "Name2", TokenFormat::Text},
    {"~S.3", "Street", TokenFormat::Text},
    {"~S.4", {}, TokenFormat::Hook},
    {"~1", "Box1", TokenFormat::Amount},
    {"~2", "Box2", TokenFormat::Amount},
    {"~3", "DistributionCode", TokenFormat::Text},
    {"~4", "Box4", TokenFormat::Amount},
    {"~5A", "Box5HSA", TokenFormat::CheckBox},
    {"~5B", "Box5Archer", TokenFormat::CheckBox},
    {"~5C", "Box5MSA", TokenFormat::CheckBox},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Recipient's Name", .nameWidth = 25, .accountWidth = 15};

constexpr formkit::RegisterListingTexts kRegisterListing{.NaturalOrderSubtitle = true};

} // namespace
} // namespace sa_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kSaRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                  formkit::kRangeTin, formkit::kRangeNameControl,
                                                  formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                  formkit::kRangeZip, {"Distribution Code", "DistributionCode"},
                                                  formkit::kRangeEmail, formkit::kRangeCreated, formkit::kRangeUpdated,
                                                  formkit::kRangeTinResult};

const formkit::FormDescription kSaDescription{
    .formType = 16,
    .className = "TqlMSA",
    .recordNoun = "recipient",
    .returnTypeCode = "M",
    .boxes = sa_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 736, .height = investment::HeightOf(sa_description::kEdges),
              .ombCaption = "OMB No. 1545-1517", .revision = "(Rev. 11-2019)", .title = sa_description::kTitle,
              .filerTinCaption = "PAYER'S TIN", .rows = sa_description::kRows},
    .required = sa_description::kRequired,
    .defaults = sa_description::kDefaults,
    .rules = sa_description::kRules,
    .hooks = &kSaHooks,
    .window = {.searchEditBox = "Box1", .locateGrid = sa_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kSaRangeFields},
    .totals = {.summedAmounts = sa_description::kSummed,
               .reported1096 = sa_description::kReported1096,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = sa_description::kTokens,
                 .dotMatrix = &kSaDotMatrix,
                 .sheetLayout = &kSaSheet,
                 .gdiCopies = &kSaGdiCopies,
                 .laserCopies = &kSaLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = sa_description::kFireAmounts,
              .fireFields = sa_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &kSaTextImport,
              .backupColumns = sa_description::kBackupColumns,
              .printAndMailColumns = sa_description::kPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = sa_description::kExportAvailable,
              .rollForward = {.amounts = sa_description::kRollBoxes}},
    .reporting = {.controlReport = &MakeSaControlReport, .registerListing = sa_description::kRegisterListing},
};

} // namespace forms::retirement

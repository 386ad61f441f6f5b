// The 1099-CAP description: a corporation's return of the stock one
// shareholder exchanged in a change of control or capital structure. Its
// identity, boxes in tab order (box 1 the date of the exchange, which the
// post requires right after the correction indicator), the start values of
// a new return, Verify's lines (a negative count of shares, a missing
// date), the text import, the roll forward (which keeps last year's boxes
// unless asked otherwise) and the backup columns; its print tokens, FIRE
// record, Totals (box 2 and the count of shares), sheets and file lists.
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
namespace cap_description {
namespace {

constexpr std::string_view kTitle[] = {"Changes in", "Corporate", "Control and", "Capital", "Structure"};

// The tops of the boxes and the bottom of the last, left and right half.
constexpr std::array<uint16_t, 9> kEdges = {24, 71, 119, 153, 205, 257, 289, 321, 353};
constexpr auto kRows = RowsOf(kEdges);
constexpr LeftRows kLeft{.filer = 119, .tin = 153, .name = 205, .street = 257, .city = 289, .account = 321,
                         .email = 353};
constexpr Cell G(int left, int top, int width, int bottom) { return At(kEdges, left, top, width, bottom - top + 1); }

// The right half: box 1 to 4 in the first column, the OMB box and the
// empty box 5 in the second, the note on box 2 under both.
constexpr std::array<Box, 7> kRight = {{
    {.caption = "1 Date of sale or exchange", .field = "TransactionDate", .kind = Date, .at = G(382, 24, 179, 71),
     .releasable = false, .firstYearBack = 1, .latest = formkit::LatestDate::EndOfNextYear, .yearEpoch = 1950},
    {.caption = "2 Aggregate amount rec'd *", .field = "Receipts", .kind = Amount, .at = G(382, 71, 179, 119)},
    {.caption = "3 No. of shares exchanged", .field = "Shares", .kind = Integer, .at = G(382, 119, 179, 153),
     .maxLength = 8},
    {.caption = "4 Classes of stock exchanged", .field = "Classes", .kind = Code, .at = G(382, 153, 179, 205)},
    OmbBox(G(560, 24, 179, 153)),
    {.caption = "5", .kind = Empty, .at = G(560, 153, 179, 205), .tabStop = false, .releasable = false},
    {.caption = "* The shareholder cannot claim a loss based on the\namount in box 2.", .kind = Empty,
     .at = G(382, 205, 357, 257), .tabStop = false, .releasable = false},
}};

constexpr LeftTexts kTexts{
    .filer = "CORPORATION'S name, address, city, state, ZIP code, and telephone number",
    .filerTin = "CORPORATION'S TIN",
    .tin = "SHAREHOLDER'S TIN",
    .name = "SHAREHOLDER'S name"};
constexpr auto kBoxes = JoinBoxes(LeftHalf(kEdges, kLeft, kTexts), PlainAccountLine(kEdges, kLeft),
                                  std::array<Box, 1>{EmailLine(kEdges, kLeft)}, kRight);
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {{"Receipts"}, {"Shares"}};

// The post asks for the date right after the correction indicator, before
// the TIN; Verify names a negative count of shares and a missing date after
// the shared lines.
using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr std::string_view kCounts[] = {"Shares", "BulkTinId"};
constexpr FormRule kDatePosted[] = {
    {.kind = RuleKind::RequiredDate, .runs = RuleRuns::Post, .columns = {"TransactionDate"},
     .postText = "Date of sale or exchange required"}};
constexpr FormRule kVerified[] = {
    {.kind = RuleKind::NegativeCounts, .runs = RuleRuns::Verify, .verifyText = "%s must be nonnegative",
     .among = kCounts},
    {.kind = RuleKind::RequiredDate, .runs = RuleRuns::Verify, .columns = {"TransactionDate"},
     .verifyText = "Date is required"},
};
constexpr auto kRules =
    formkit::JoinRules(formkit::k1099CorrectionRules, kDatePosted, formkit::k1099PayeeRules, kVerified);

// The roll forward keeps the date and the boxes unless the year is
// initialized.
constexpr std::string_view kRollAmounts[] = {"TransactionDate", "Receipts", "Shares", "Classes"};

// Totals: box 2 and the count of shares; the 1096 reports box 2 and
// withholds nothing.
constexpr std::string_view kSummed[] = {"Receipts"};
constexpr std::string_view kCounted[] = {"Shares"};

} // namespace
} // namespace cap_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kCapRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Shareholder's Name"),
                                                   formkit::kRangeTin, formkit::kRangeNameControl,
                                                   formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                   formkit::kRangeZip, formkit::kRangeEmail,
                                                   {"Transaction Date", "TransactionDate"}, formkit::kRangeCreated,
                                                   formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kCapDescription{
    .formType = 10,
    .className = "TqlCAP",
    .recordNoun = "shareholder",
    .returnTypeCode = "P",
    .boxes = cap_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 738, .height = 375, .ombCaption = "OMB No. 1545-1814", .revision = "(Rev. 9-2019)",
              .title = cap_description::kTitle, .filerTinCaption = "CORPORATION'S TIN",
              .rows = cap_description::kRows},
    .required = kCapPatrLtcRequired,
    .defaults = cap_description::kDefaults,
    .rules = cap_description::kRules,
    .hooks = &kCapHooks,
    .window = {.locateGrid = kCapPatrLtcLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kCapRangeFields},
    .totals = {.summedAmounts = cap_description::kSummed,
               .reported1096 = cap_description::kSummed,
               .summedCounts = cap_description::kCounted},
    .printing = {.tokens = kCapTokens,
                 .dotMatrix = &kCapDotMatrix,
                 .sheetLayout = &kCapSheet,
                 .gdiCopies = &kCapGdiCopies,
                 .laserCopies = &kCapLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = kCapFire.amounts, .fireFields = kCapFire.fields, .filing = kForm1099Filing},
    .files = {.textImport = &kCapTextImport,
              .backupColumns = kCapBackupColumns,
              .printAndMailColumns = kCapPrintAndMailColumns,
              .printAndMail = {.programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kCapExportAvailable,
              .rollForward = {.amounts = cap_description::kRollAmounts},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = MakeCapControlReport, .registerListing = kCapRegisterListing},
};

} // namespace forms::cap_patr_ltc

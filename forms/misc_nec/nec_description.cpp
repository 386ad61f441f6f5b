// The 1099-NEC description: the form's identity, its boxes in tab order on
// the paper form's rows, its state lines, the start values of a new
// return, and what Totals adds up.
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "formkit/description/range_field_lists.h"
#include "forms/misc_nec/misc_nec_backup_columns.h"
#include "forms/misc_nec/nec_control_report.h"
#include "forms/misc_nec/misc_nec_dot_matrix.h"
#include "forms/misc_nec/misc_nec_preprinted.h"
#include "forms/misc_nec/misc_nec_text_import.h"
#include "forms/common/form1099_roles.h"
#include "forms/misc_nec/misc_nec_window_answers.h"
#include "forms/common/recipient_boxes.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"
#include "forms/misc_nec/misc_nec_copy_captions.h"

namespace forms::misc_nec {

using namespace forms::common;

namespace {

constexpr std::string_view kNecTitle[] = {"Nonemployee", "Compensation"};

constexpr Box kNecBoxes[] = {
    kPayerBox,
    {.caption = "", .kind = Empty, .at = {0, 2, kRightColumnA, kRightColumnWidth}, .tabStop = false,
     .releasable = false, .color = formkit::kBoxLightRed},
    {.caption = "", .kind = Omb, .at = {0, 2, kRightColumnB, kRightColumnWidth}, .tabStop = false,
     .releasable = false},
    kPayerTinBox,
    kTinTypeBox,
    kTinBox,
    kNameBox,
    kNameControlBox,
    kStreetBox,
    kApartmentBox,
    kCityBox,
    kStateBox,
    kZipBox,
    kZipExtBox,
    {.caption = "Account number", .field = "Account", .kind = Code, .at = {7, 1, 0, 178},
     .help = 194, .hint = kAccountHint},
    kForeignBox,
    kCfspBox,
    kDeliveryPointBox,
    kSecondTinBox,
    kEmailBox,
    {.caption = "1 Nonemployee compensation", .field = "Nonemployee", .kind = Amount,
     .at = {2, 1, kRightColumnA, kRightWidth}},
    {.caption = "2 Payer made direct sales totaling $5,000 or more of\n"
                "consumer products to recipient for resale .  .  .  .  .  . ",
     .field = "DirectSalesIndicator", .kind = Flag, .at = {3, 1, kRightColumnA, kRightWidth}},
    {.caption = "3", .kind = Empty, .at = {4, 1, kRightColumnA, kRightWidth}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
    {.caption = "4 Federal income tax withheld", .field = "Federal", .kind = Amount,
     .at = {5, 1, kRightColumnA, kRightWidth}},
    {.caption = "", .kind = Empty, .at = {6, 2, kRightColumnA, kRightWidth}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
    {.caption = "", .kind = DueDates, .at = {8, 2, 0, kRecipientWidth}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
};
static_assert(formkit::CellsAreDistinct(kNecBoxes));

constexpr formkit::StateLines kNecStateLines{
    .withheldBox = "5", .idBox = "6", .incomeBox = "7", .row = 8,
    .stateX = 378, .stateWidth = 50, .withheldX = 428, .withheldWidth = 100,
    .idX = 528, .idWidth = 120, .incomeX = 648, .incomeWidth = 100,
    .columns = kForm1099StateLineColumns,
};

constexpr formkit::FieldDefault kNecDefaults[] = {
    {"SecondTINNotice", formkit::StartValue::False}, {"DirectSalesIndicator", formkit::StartValue::False},
    {"Federal"}, {"Nonemployee"}, {"State1Income"}, {"State1IncomeTax"}, {"State2Income"}, {"State2IncomeTax"},
};

// The form-image tokens of the return's boxes, amounts in the 8-digit
// picture.
using formkit::TokenFormat;
constexpr formkit::Token kNecTokens[] = {
    {"~1", "Nonemployee", TokenFormat::Amount},
    {"~2", "DirectSalesIndicator", TokenFormat::CheckBox},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5A", "State1IncomeTax", TokenFormat::Amount},
    {"~6A", "1", TokenFormat::StateId},
    {"~7A", "State1Income", TokenFormat::Amount},
    {"~5B", "State2IncomeTax", TokenFormat::Amount},
    {"~6B", "2", TokenFormat::StateId},
    {"~7B", "State2Income", TokenFormat::Amount},
};

// Totals: every amount box; the 1096 reports box 1 and box 4.
constexpr std::string_view kNecSummed[] = {"Federal",      "Nonemployee",  "State1Income",
                                           "State1IncomeTax", "State2Income", "State2IncomeTax"};
constexpr std::string_view kNecReported1096[] = {"Nonemployee"};

// The FIRE payee record: box 1 and box 4, and the indicators at 544 and
// 547.
constexpr formkit::FireAmount kNecFireAmounts[] = {{'1', "Nonemployee"}, {'4', "Federal"}};
constexpr formkit::FireField kNecFireFields[] = {
    formkit::FireIndicator(544, "SecondTINNotice", formkit::kFireSetIs2),
    formkit::FireIndicator(547, "DirectSalesIndicator"),
};
constexpr std::string_view kNecPaCsvAmounts[] = {"", "", "", "", "Nonemployee", ""};

// The roll forward carries the amounts, the indicator and the state lines
// in this order.
constexpr std::string_view kNecRollAmounts[] = {
    "Nonemployee", "DirectSalesIndicator", "Federal", "State1", "State1Income", "State1IncomeTax",
    "State2",      "State2Income",         "State2IncomeTax"};

// Three copies to a sheet, the filer's copy after the two.
constexpr formkit::FormSheetLayout kNecSheet{.SlotsPerPage = 3,
                                             .First = {0.5, 0.3, 7.3, 3.2},
                                             .Second = {0.5, 0.25, 7.3, 3.2},
                                             .ThirdImage = "NECFILE",
                                             .TypeBoxColumn = 20.25F};

// The copies of the GDI print dialog: one form a slot, B with its
// instructions a sheet, the 3-up sheet of three images and the letter
// mailer of three.
constexpr formkit::GdiFormCopies kNecGdiCopies{
    .B = {kMiscNecCopyB, "NECB", true},
    .BInstructions = {{}, "NECI"},
    .C = {kMiscNecCopyC, "NECC"},
    .One = {kMiscNecCopy1, "NEC1"},
    .Two = {kMiscNecCopy2, "NEC2"},
    .FourUp = {kMiscNecThreeUp, "NECB,NEC2,3UPSTUB,NECLM3BL", false, {.images = formkit::SheetImages::Three}},
    .PressureSeal = {{}, "NECB,NEC2,LTRPSEALMN", false, {.pressureSealImages = 3}},
    .TagOnCopy2 = {kMiscNecTagOnCopy2, "NEC2"},
    .FourUpLabel = kMiscNecThreeUpLabel,
    .OffersIncludeId = true,
};

} // namespace

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kNecRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                   formkit::kRangeTin, formkit::kRangeNameControl,
                                                   formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                   formkit::kRangeZip, formkit::kRangeState1, formkit::kRangeState2,
                                                   formkit::kRangeEmail, formkit::kRangeCreated, formkit::kRangeUpdated,
                                                   formkit::kRangeTinResult};

const formkit::FormDescription kNecDescription{
    .formType = 1,
    .className = "TqlNEC",
    .recordNoun = "recipient",
    .returnTypeCode = "NE",
    .boxes = kNecBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = kMiscNecWidth, .height = kMiscNecHeight, .ombCaption = "OMB No. 1545-0116",
              .revision = "(Rev. 1-2024)", .title = kNecTitle, .filerTinCaption = "PAYER'S TIN",
              .rows = kMiscNecRows, .stateLines = &kNecStateLines},
    .required = kMiscNecRequired,
    .defaults = kNecDefaults,
    .window = {.searchEditBox = "Federal",
               .customizePage = shell::ClientPage::CustomizeNEC,
               .locateGrid = kMiscNecLocateGrid,
               .readingPanes = kRecipientPanes,
               .readingPanesEnd = kNecStateLines.row,
               .rangeFields = kNecRangeFields},
    .totals = {.summedAmounts = kNecSummed,
               .reported1096 = kNecReported1096,
               .withheld1096 = "Federal",
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = kNecTokens,
                 .dotMatrix = &kNecDotMatrix,
                 .preprinted = &kNecPreprinted,
                 .sheetLayout = &kNecSheet,
                 .gdiCopies = &kNecGdiCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = kNecFireAmounts,
              .fireFields = kNecFireFields,
              .paCsvAmounts = kNecPaCsvAmounts,
              // First filed electronically for tax year 2020.
              .filing = {.efileKind = formkit::EfileKind::IrsFire,
                         .summaryCaption = "&1096",
                         .firstEfileYear = 2020,
                         .combinedFederalState = true}},
    .files = {.textImport = &kNecTextImport,
              .backupColumns = kNecBackupColumns,
              .rollForward = {.amounts = kNecRollAmounts}},
    .reporting = {.controlReport = &MakeNecControlReport, .registerListing = kMiscNecRegisterListing},
};

} // namespace forms::misc_nec

// The 1099-S description: the filer's form of a transferor's real estate
// sale. Its identity, boxes in tab order, the date the post requires, the
// start values of a new return (the closing date comes from the window's
// hooks, s_transferor_hooks.h), what Totals adds up, the FIRE payee
// fields, the text import, the roll forward, the backup columns, the
// control report and the register listing's texts.
#include "forms/acs/acs_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/acs/acs_backup_columns.h"
#include "forms/acs/acs_dot_matrix.h"
#include "forms/acs/acs_export_columns.h"
#include "forms/acs/acs_frame.h"
#include "forms/acs/acs_preprinted.h"
#include "forms/acs/acs_print_layouts.h"
#include "forms/acs/acs_register_listings.h"
#include "forms/acs/acs_text_import.h"
#include "forms/acs/s_control_report.h"
#include "forms/acs/s_transferor_hooks.h"
#include "forms/common/form1099_roles.h"

namespace forms::acs {
namespace s_description {
namespace {

constexpr std::string_view kTitle[] = {"Proceeds From", "Real Estate", "Transactions"};

constexpr auto kRecipient = AcsRecipientBoxes(
    "FILER'S name, street address, city, state, ZIP code, and telephone number",
    "Click here to edit FILER information|", "FILER'S TIN",
    "TRANSFEROR'S TIN", "TRANSFEROR'S name", "Account number (see instructions)");

constexpr auto kBoxes = [] {
    std::array<Box, kRecipient.size() + 9> boxes{};
    std::size_t at = 0;
    for (const Box& box : kRecipient) boxes[at++] = box;
    boxes[at++] = kAcsOmbBox;
    boxes[at++] = AcsDateBox("1 Date of closing", "Closing", {0, 1, kRightColumnA, kRightColumnWidth});
    boxes[at++] = {.caption = "2 Gross proceeds", .field = "Gross", .kind = Amount,
                   .at = {1, 1, kRightColumnA, kRightColumnWidth}};
    boxes[at++] = {.caption = "6 Buyer's part of real estate tax", .field = "Tax", .kind = Amount,
                   .at = {2, 1, kRightColumnA, kRightColumnWidth}};
    boxes[at++] = {.caption = "3 Address (include city, state, and ZIP) or legal\ndescription",
                   .field = "Description1", .kind = Code, .at = {3, 2, kRightColumnA, kRightWidth},
                   .field2 = "Description2", .linesRunOn = true};
    boxes[at++] = {.caption = "3 (continued)", .field = "Description3", .kind = Code,
                   .at = {5, 1, kRightColumnA, kRightWidth}, .field2 = "Description4", .linesRunOn = true};
    boxes[at++] = {.caption = "4 Check this box if transferor received or will\n"
                              "receive property or services as part of the\n"
                              "consideration",
                   .field = "Receive", .kind = Flag, .at = {6, 2, kRightColumnA, kRightWidth}};
    boxes[at++] = {.caption = "5 Check this box if the transferor is a foreign\n"
                              "person (nonresident alien, foreign partnership,\n"
                              "foreign estate, or foreign trust)",
                   .field = "ForeignTransferor", .kind = Flag, .at = {8, 2, kRightColumnA, kRightWidth}};
    boxes[at++] = kEmailBox;
    return boxes;
}();
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {{"ForeignTransferor", formkit::StartValue::False},
                                               {"Receive", formkit::StartValue::False},
                                               {"Gross"},
                                               {"Tax"}};

// The form-image tokens of the return's boxes: the closing date, the
// amounts in the 8-digit picture, the four description lines as stored
// (a fifth line of the box stays empty) and the two check boxes.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "Closing", TokenFormat::Date},
    {"~2", "Gross", TokenFormat::Amount},
    {"~3.1", "Description1", TokenFormat::Text},
    {"~3.2", "Description2", TokenFormat::Text},
    {"~3.3", "Description3", TokenFormat::Text},
    {"~3.4", "Description4", TokenFormat::Text},
    {"~3.5", {}, TokenFormat::Blank},
    {"~4", "Receive", TokenFormat::CheckBox},
    {"~5", "ForeignTransferor", TokenFormat::CheckBox},
    {"~6", "Tax", TokenFormat::Amount},
    // The mail panel's tokens the form's fill does not know: shown as
    // written.
    {"~THISFORM", {}, TokenFormat::AsWritten},
    {"~ID", {}, TokenFormat::AsWritten},
    {"~2TIN", {}, TokenFormat::AsWritten},
};

constexpr std::string_view kDescriptions[] = {"Description1", "Description2", "Description3", "Description4"};

using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr FormRule kDatePosted[] = {{.kind = RuleKind::RequiredDate, .runs = RuleRuns::Post, .columns = {"Closing"},
                                     .postText = "Date of closing required"}};
constexpr FormRule kVerified[] = {
    {.kind = RuleKind::RequiredDate, .runs = RuleRuns::Verify, .columns = {"Closing"},
     .verifyText = "Date is required"},
    {.kind = RuleKind::RequiredAnyText, .runs = RuleRuns::Verify, .verifyText = "A description should be supplied",
     .among = kDescriptions},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099CorrectionRules, kDatePosted, formkit::k1099PayeeRules,
                                           kVerified);

// Totals: boxes 2 and 6; the 1096 reports box 2.
constexpr std::string_view kSummed[] = {"Gross", "Tax"};
constexpr std::string_view kReported1096[] = {"Gross"};

// The FIRE payee record: the amounts of the recent payment years only; the
// foreign transferor read with or without the payment block.
using formkit::FireFieldKind;
constexpr formkit::FireAmount kFireAmounts[] = {{.code = '2', .field = "Gross", .recentYearsOnly = true},
                                                {.code = '5', .field = "Tax", .recentYearsOnly = true}};
// The description the writer is handed: lines 1 to 4 joined into one.
constexpr std::string_view kFireDescriptionLines[] = {"Description1", "Description2", "Description3",
                                                      "Description4"};
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(547, "Receive", formkit::kFireSetIs1, true),
    {.kind = FireFieldKind::Date, .at = 548, .width = 8, .columns = {"Closing"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 556, .width = 26, .columns = {"Description1"}, .withAmounts = true,
     .joined = kFireDescriptionLines},
    {.kind = FireFieldKind::Text, .at = 582, .width = 13, .columns = {"Description2"}, .withAmounts = true,
     .importOnly = true},
    formkit::FireIndicator(595, "ForeignTransferor"),
};

// The foreign transferor always comes along; the rest unless the year is
// initialized, when the closing date starts the new year.
constexpr std::string_view kRollOwn[] = {"ForeignTransferor"};
constexpr std::string_view kRollAmounts[] = {"Closing",      "Receive",      "Gross",        "Tax",
                                             "Description1", "Description2", "Description3", "Description4"};
constexpr std::string_view kRollDates[] = {"Closing"};

} // namespace
} // namespace s_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kSRangeFields[] = {formkit::kRangeAccount, {"Date of Closing", "Closing"},
                                                 formkit::RangeName1("Transferor's Name"), formkit::kRangeTin,
                                                 formkit::kRangeNameControl, formkit::kRangeApartment,
                                                 formkit::kRangeCity, formkit::kRangeState, formkit::kRangeZip,
                                                 formkit::kRangeEmail, formkit::kRangeCreated, formkit::kRangeUpdated,
                                                 formkit::kRangeTinResult};

const formkit::FormDescription kSDescription{
    .formType = 14,
    .className = "TqlS",
    .recordNoun = "transferor",
    .returnTypeCode = "S",
    .boxes = s_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = kAcsWidth, .height = kAcsHeight, .ombCaption = "OMB No. 1545-0997",
              .revision = "(Rev. 1-2022)", .title = s_description::kTitle, .filerTinCaption = "FILER'S TIN",
              .rows = kAcsRows},
    .required = kAcsRequired,
    .defaults = s_description::kDefaults,
    .rules = s_description::kRules,
    .hooks = &kSTransferorHooks,
    .window = {.searchEditBox = "Closing",
               .locateGrid = {"Transferor's Name", 25, 20},
               .readingPanes = kRecipientPanes,
               .readingPanesEnd = kEmailBox.at.row,
               .rangeFields = kSRangeFields},
    .totals = {.summedAmounts = s_description::kSummed,
               .reported1096 = s_description::kReported1096,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = s_description::kTokens,
                 .dotMatrix = &kSDotMatrix,
                 .preprinted = &kSPreprinted,
                 .sheetLayout = &kSSheet,
                 .gdiCopies = &kSGdiCopies,
                 .laserCopies = &kSLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = s_description::kFireAmounts,
              .fireFields = s_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &kSTextImport,
              .backupColumns = kSBackupColumns,
              .printAndMailColumns = kSPrintAndMailColumns,
              .exportSelected = kAcsExportSelected,
              .exportAvailable = kSExportAvailable,
              .rollForward = {.own = s_description::kRollOwn, .amounts = s_description::kRollAmounts,
                              .startOfYear = s_description::kRollDates},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = MakeSControlReport, .registerListing = kSRegisterListing},
};

} // namespace forms::acs

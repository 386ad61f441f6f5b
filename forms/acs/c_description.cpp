// The 1099-C description: the creditor's form of a debtor's cancelled
// debt. Its identity, boxes in tab order (the event code a list of the
// codes the IRS instructions define), the date the post requires, the
// start values of a new return, what Totals adds up, the FIRE payee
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
#include "forms/acs/c_control_report.h"
#include "forms/common/form1099_roles.h"

namespace forms::acs {
namespace c_description {
namespace {

constexpr std::string_view kTitle[] = {"Cancellation", "of Debt"};

constexpr auto kRecipient = AcsRecipientBoxes(
    "CREDITOR'S name, street address, city, state, ZIP code, and telephone number",
    "Click here to edit CREDITOR information|", "CREDITOR'S TIN",
    "DEBTOR'S TIN", "DEBTOR'S name", "Account number");

constexpr auto kBoxes = [] {
    std::array<Box, kRecipient.size() + 10> boxes{};
    std::size_t at = 0;
    for (const Box& box : kRecipient) boxes[at++] = box;
    boxes[at++] = kAcsOmbBox;
    boxes[at++] = AcsDateBox("1 Date of identifiable event", "Canceled", {0, 1, kRightColumnA, kRightColumnWidth});
    boxes[at++] = {.caption = "2 Amount of debt discharged", .field = "Amount", .kind = Amount,
                   .at = {1, 1, kRightColumnA, kRightColumnWidth}};
    boxes[at++] = {.caption = "3 Interest, if included in box 2", .field = "Interest", .kind = Amount,
                   .at = {2, 1, kRightColumnA, kRightColumnWidth}};
    boxes[at++] = {.caption = "4 Debt description", .field = "Description1", .kind = Code,
                   .at = {3, 2, kRightColumnA, kRightWidth}, .field2 = "Description2", .linesRunOn = true};
    boxes[at++] = {.caption = "4 Debt description (continued)", .field = "Description3", .kind = Code,
                   .at = {5, 1, kRightColumnA, kRightWidth}, .linesRunOn = true};
    boxes[at++] = {.caption = "5 Was the debtor personally liable for repayment\n"
                              "of the debt?  If yes, check this box",
                   .field = "Liable", .kind = Flag, .at = {6, 1, kRightColumnA, kRightWidth}};
    boxes[at++] = {.caption = "6 Event code", .field = "ECode", .kind = List,
                   .at = {7, 1, kRightColumnA, kRightColumnWidth}, .items = "|A|B|C|D|E|F|G|H",
                   .focusCaption = " (F1 for Codes)"};
    boxes[at++] = {.caption = "7 Fair market value", .field = "FairMarket", .kind = Amount,
                   .at = {7, 1, kRightColumnB, kRightColumnWidth}};
    boxes[at++] = kEmailBox;
    return boxes;
}();
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {
    {"Liable", formkit::StartValue::False}, {"Amount"}, {"Interest"}, {"FairMarket"}};

// The form-image tokens of the return's boxes: the event date, the amounts
// in the 8-digit picture, the debt description as stored, the liability
// check box and the event code.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "Canceled", TokenFormat::Date},
    {"~2", "Amount", TokenFormat::Amount},
    {"~3", "Interest", TokenFormat::Amount},
    {"~4.1", "Description1", TokenFormat::Text},
    {"~4.2", "Description2", TokenFormat::Text},
    {"~4.3", "Description3", TokenFormat::Text},
    {"~5", "Liable", TokenFormat::CheckBox},
    {"~6", "ECode", TokenFormat::Text},
    {"~7", "FairMarket", TokenFormat::Amount},
    // The mail panel's tokens the form's fill does not know: shown as
    // written.
    {"~THISFORM", {}, TokenFormat::AsWritten},
    {"~ID", {}, TokenFormat::AsWritten},
    {"~2TIN", {}, TokenFormat::AsWritten},
};

constexpr std::string_view kDescriptions[] = {"Description1", "Description2", "Description3"};

// The post asks for the date right after the correction indicator, of a
// correction client too; the event code only Verify asks for.
using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr FormRule kDatePosted[] = {{.kind = RuleKind::RequiredDate, .runs = RuleRuns::Post,
                                     .columns = {"Canceled"},
                                     .postText = "You must supply the date of the identifiable event"}};
constexpr FormRule kVerified[] = {
    {.kind = RuleKind::RequiredDate, .runs = RuleRuns::Verify, .columns = {"Canceled"},
     .verifyText = "Date is required"},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"ECode"},
     .verifyText = "An identifiable event code is required"},
    {.kind = RuleKind::RequiredAnyText, .runs = RuleRuns::Verify, .verifyText = "A description should be supplied",
     .among = kDescriptions},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099CorrectionRules, kDatePosted, formkit::k1099PayeeRules,
                                           kVerified);

// Totals: boxes 2, 3 and 7; the 1096 reports box 2.
constexpr std::string_view kSummed[] = {"Amount", "Interest", "FairMarket"};
constexpr std::string_view kReported1096[] = {"Amount"};

// The FIRE payee record: everything but the amounts' record is the
// payment block; the writer is handed the three description lines joined
// into one, which is read back into two lines, trimmed.
using formkit::FireFieldKind;
constexpr formkit::FireAmount kFireAmounts[] = {{'2', "Amount"}, {'3', "Interest"}, {'7', "FairMarket"}};
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Text, .at = 547, .width = 1, .columns = {"ECode"}, .withAmounts = true},
    {.kind = FireFieldKind::Date, .at = 548, .width = 8, .columns = {"Canceled"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 556, .width = 26, .columns = {"Description1"}, .withAmounts = true,
     .joined = kDescriptions},
    {.kind = FireFieldKind::Text, .at = 582, .width = 13, .columns = {"Description2"}, .withAmounts = true,
     .importOnly = true},
    formkit::FireIndicator(595, "Liable", formkit::kFireSetIs1, true),
};

constexpr std::string_view kRollAmounts[] = {"Canceled", "ECode",      "Liable",       "Amount",       "Interest",
                                             "FairMarket", "Description1", "Description2", "Description3"};
constexpr std::string_view kRollDates[] = {"Canceled"};

} // namespace
} // namespace c_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kCRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Debtor's Name"),
                                                 formkit::kRangeTin, formkit::kRangeNameControl,
                                                 formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                 formkit::kRangeZip, formkit::kRangeEmail,
                                                 {"Date of Identifiable Event", "Canceled"}, {"Event Code", "ECode"},
                                                 formkit::kRangeCreated, formkit::kRangeUpdated,
                                                 formkit::kRangeTinResult};

const formkit::FormDescription kCDescription{
    .formType = 9,
    .className = "TqlC",
    .recordNoun = "debtor",
    .returnTypeCode = "5",
    .boxes = c_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = kAcsWidth, .height = kAcsHeight, .ombCaption = "OMB No. 1545-2281",
              .revision = "(Rev. 1-2022)", .title = c_description::kTitle, .filerTinCaption = "CREDITOR'S TIN",
              .rows = kAcsRows},
    .required = kAcsRequired,
    .defaults = c_description::kDefaults,
    .rules = c_description::kRules,
    .window = {.searchEditBox = "Canceled",
               .locateGrid = {"Debtor's Name", 25, 15},
               .readingPanes = kRecipientPanes,
               .readingPanesEnd = kEmailBox.at.row,
               .rangeFields = kCRangeFields},
    .totals = {.summedAmounts = c_description::kSummed, .reported1096 = c_description::kReported1096},
    .printing = {.tokens = c_description::kTokens,
                 .dotMatrix = &kCDotMatrix,
                 .preprinted = &kCPreprinted,
                 .sheetLayout = &kCSheet,
                 .gdiCopies = &kCGdiCopies,
                 .laserCopies = &kCLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = c_description::kFireAmounts,
              .fireFields = c_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &kCTextImport,
              .backupColumns = kCBackupColumns,
              .printAndMailColumns = kCPrintAndMailColumns,
              .exportSelected = kAcsExportSelected,
              .exportAvailable = kCExportAvailable,
              .rollForward = {.amounts = c_description::kRollAmounts, .startOfYear = c_description::kRollDates},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = MakeCControlReport, .registerListing = kCRegisterListing},
};

} // namespace forms::acs

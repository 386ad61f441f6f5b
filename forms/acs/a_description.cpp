// The 1099-A description: the lender's form of a borrower's secured
// property acquired or abandoned. Its identity, boxes in tab order, the
// date the post requires, the start values of a new return, what Totals
// adds up (the 1096 asks no total of it), the FIRE payee fields, the text
// import, the roll forward, the backup columns, the control report and the
// register listing's texts.
#include "forms/acs/acs_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/acs/a_control_report.h"
#include "forms/acs/acs_backup_columns.h"
#include "forms/acs/acs_dot_matrix.h"
#include "forms/acs/acs_export_columns.h"
#include "forms/acs/acs_frame.h"
#include "forms/acs/acs_preprinted.h"
#include "forms/acs/acs_print_layouts.h"
#include "forms/acs/acs_register_listings.h"
#include "forms/acs/acs_text_import.h"
#include "forms/common/form1099_roles.h"

namespace forms::acs {
namespace a_description {
namespace {

constexpr std::string_view kTitle[] = {"Acquisition or", "Abandonment", "of Secured", "Property"};

constexpr auto kRecipient = AcsRecipientBoxes(
    "LENDER'S name, street address, city, state, ZIP code, and telephone number",
    "Click here to edit LENDER information|", "LENDER'S TIN",
    "BORROWER'S TIN", "BORROWER'S name", "Account number");

constexpr auto kBoxes = [] {
    std::array<Box, kRecipient.size() + 8> boxes{};
    std::size_t at = 0;
    for (const Box& box : kRecipient) boxes[at++] = box;
    boxes[at++] = kAcsOmbBox;
    boxes[at++] = AcsDateBox("1 Date of lender's acquisition", "Acquired", {0, 1, kRightColumnA, kRightColumnWidth});
    boxes[at++] = {.caption = "2 Balance of principal out...", .field = "Balance", .kind = Amount,
                   .at = {1, 1, kRightColumnA, kRightColumnWidth}};
    boxes[at++] = {.caption = "3", .kind = Empty, .at = {2, 1, kRightColumnA, kRightColumnWidth}, .tabStop = false,
                   .releasable = false, .color = formkit::kBoxLightRed};
    boxes[at++] = {.caption = "4 Fair market value ", .field = "FairMarket", .kind = Amount,
                   .at = {3, 1, kRightColumnA, kRightColumnWidth}};
    boxes[at++] = {.caption = "5 Was borrower personally liable for repayment\n"
                              "of the debt?  Yes (if no, do not check)",
                   .field = "Responsible", .kind = Flag, .at = {4, 1, kRightColumnA, kRightWidth}};
    boxes[at++] = {.caption = "6 Description of property", .field = "Description1", .kind = Code,
                   .at = {5, 2, kRightColumnA, kRightWidth}, .field2 = "Description2", .linesRunOn = true};
    boxes[at++] = kEmailBox;
    return boxes;
}();
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {
    {"Responsible", formkit::StartValue::False}, {"Balance"}, {"FairMarket"}};

// The form-image tokens of the return's boxes: the acquisition date, the
// two amounts in the 10-digit picture, the liability check box and the
// description as stored. The form has no box 3 token.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "Acquired", TokenFormat::Date},
    {"~2", "Balance", TokenFormat::Amount10},
    {"~4", "FairMarket", TokenFormat::Amount10},
    {"~5", "Responsible", TokenFormat::CheckBox},
    {"~6.1", "Description1", TokenFormat::Text},
    {"~6.2", "Description2", TokenFormat::Text},
    // The mail panel's tokens the form's fill does not know: shown as
    // written.
    {"~THISFORM", {}, TokenFormat::AsWritten},
    {"~ID", {}, TokenFormat::AsWritten},
    {"~2TIN", {}, TokenFormat::AsWritten},
};

constexpr std::string_view kDescriptions[] = {"Description1", "Description2"};

// The post asks for the date right after the correction indicator, of a
// correction client too; Verify reports the date and the description.
using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr FormRule kDatePosted[] = {
    {.kind = RuleKind::RequiredDate, .runs = RuleRuns::Post, .columns = {"Acquired"},
     .postText = "Date of lender's acquisition or knowledge of abandonment required"}};
constexpr FormRule kVerified[] = {
    {.kind = RuleKind::RequiredDate, .runs = RuleRuns::Verify, .columns = {"Acquired"},
     .verifyText = "Date is required"},
    {.kind = RuleKind::RequiredAnyText, .runs = RuleRuns::Verify, .verifyText = "A description should be supplied",
     .among = kDescriptions},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099CorrectionRules, kDatePosted, formkit::k1099PayeeRules,
                                           kVerified);

// Totals: boxes 2 and 4; the 1096 asks no total of the form.
constexpr std::string_view kSummed[] = {"Balance", "FairMarket"};

// The FIRE payee record: the amounts of the recent payment years only;
// the description the writer writes as one 39-character field is read
// back into its two lines as written.
constexpr formkit::FireAmount kFireAmounts[] = {{.code = '2', .field = "Balance", .recentYearsOnly = true},
                                                {.code = '4', .field = "FairMarket", .recentYearsOnly = true}};
// The description the writer is handed: lines 1 to 2 joined into one.
constexpr std::string_view kFireDescriptionLines[] = {"Description1", "Description2"};
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(547, "Responsible"),
    {.kind = formkit::FireFieldKind::Date, .at = 548, .width = 8, .columns = {"Acquired"}},
    {.kind = formkit::FireFieldKind::Text, .at = 556, .width = 26, .columns = {"Description1"}, .untrimmed = true,
     .joined = kFireDescriptionLines},
    {.kind = formkit::FireFieldKind::Text, .at = 582, .width = 13, .columns = {"Description2"}, .untrimmed = true,
     .importOnly = true},
};

// The roll forward: the indicator, amounts, date and descriptions unless
// the year is initialized, when the date starts the new year.
constexpr std::string_view kRollAmounts[] = {"Acquired",   "Responsible",  "Balance",
                                             "FairMarket", "Description1", "Description2"};
constexpr std::string_view kRollDates[] = {"Acquired"};

} // namespace
} // namespace a_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kARangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Borrower's Name"),
                                                 formkit::kRangeTin, formkit::kRangeNameControl,
                                                 formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                 formkit::kRangeZip, formkit::kRangeEmail,
                                                 {"Acquisition Date", "Acquired"}, formkit::kRangeCreated,
                                                 formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kADescription{
    .formType = 7,
    .className = "TqlA",
    .recordNoun = "borrower",
    .returnTypeCode = "4",
    .boxes = a_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = kAcsWidth, .height = kAcsHeight, .ombCaption = "OMB No. 1545-0877",
              .revision = "(Rev. 1-2022)", .title = a_description::kTitle, .filerTinCaption = "LENDER'S TIN",
              .rows = kAcsRows},
    .required = kAcsRequired,
    .defaults = a_description::kDefaults,
    .rules = a_description::kRules,
    .window = {.searchEditBox = "Acquired",
               .locateGrid = {"Borrower's Name", 25, 20},
               .readingPanes = kRecipientPanes,
               .readingPanesEnd = kEmailBox.at.row,
               .rangeFields = kARangeFields},
    .totals = {.summedAmounts = a_description::kSummed},
    .printing = {.tokens = a_description::kTokens,
                 .dotMatrix = &kADotMatrix,
                 .preprinted = &kAPreprinted,
                 .sheetLayout = &kASheet,
                 .gdiCopies = &kAGdiCopies,
                 .laserCopies = &kALaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = a_description::kFireAmounts,
              .fireFields = a_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &kATextImport,
              .backupColumns = kABackupColumns,
              .printAndMailColumns = kAPrintAndMailColumns,
              .exportSelected = kAcsExportSelected,
              .exportAvailable = kAExportAvailable,
              .rollForward = {.amounts = a_description::kRollAmounts, .startOfYear = a_description::kRollDates},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = MakeAControlReport, .registerListing = kARegisterListing},
};

} // namespace forms::acs

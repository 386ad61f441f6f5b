// The W-2 description: the employee's return of the W-2 table, its boxes
// in tab order on the paper form's rows, the two state and local lines,
// the start values of a new return, what the post requires and the orders
// of the Order By menu.
#include "forms/w2/w2_description.h"

#include "formkit/description/range_field_lists.h"
#include "forms/w2/efw2_import.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/window/indicator_statements.h"
#include "forms/w2/w2_control_report.h"
#include "forms/w2/w2_copies.h"
#include "forms/w2/w2_entry_rules.h"
#include "forms/w2/w2_hooks.h"
#include "forms/w2/w2_dot_matrix_layout.h"
#include "forms/w2/w2_image_layout.h"
#include "forms/w2/w2_image_tokens.h"
#include "forms/w2/w2_pcl_layout.h"
#include "forms/w2/w2_preprinted.h"
#include "forms/w2/w3_preprinted.h"
#include "forms/w2/w2_register.h"
#include "forms/w2/w2_file_lists.h"
#include "forms/w2/w2_text_import.h"

namespace forms::w2 {
namespace {

using formkit::Box;
using formkit::Cell;
using enum formkit::BoxKind;

// The rows of the window: the OMB box and the employee's SSN on top, the
// employer's block beside boxes 1 to 6, the employee's name and address
// beside boxes 7 to 14, the two state lines last.
constexpr formkit::Row kW2Rows[] = {
    {44, 36},  {80, 36},  {116, 36}, {152, 36}, {188, 36}, {224, 36}, {260, 36},
    {296, 54}, {350, 36}, {386, 36}, {422, 36}, {458, 36}, {494, 36},
};
constexpr uint16_t kW2Width = 808;
constexpr uint16_t kW2Height = 534;
// The left half holds the people, the right half two columns of boxes. The
// first column is the wider: box 14's two lines side by side below box 13
// each show the 16 characters a line holds.
constexpr uint16_t kLeftWidth = 378;
constexpr uint16_t kColumnA = 378;
constexpr uint16_t kColumnAWidth = 245;
constexpr uint16_t kColumnB = 623;
constexpr uint16_t kColumnWidth = 185;
// Box 12's code lists and their amounts in the second column.
constexpr uint16_t kBox12CodeWidth = 60;
constexpr uint16_t kBox12AmountX = kColumnB + kBox12CodeWidth;
constexpr uint16_t kBox12AmountWidth = kColumnWidth - kBox12CodeWidth;
// Box 14's lines: two to a row, across the first column.
constexpr uint16_t kBox14LineWidth = kColumnAWidth / 2;
constexpr uint16_t kBox14SecondX = kColumnA + kBox14LineWidth;
constexpr uint16_t kBox14SecondWidth = kColumnAWidth - kBox14LineWidth;

constexpr std::string_view kW2Title[] = {"Wage and Tax", "Statement"};

// Box 12's list: a blank and the IRS codes.
constexpr std::string_view kBox12CodeList =
    " |A|B|C|D|E|F|G|H|J|K|L|M|N|P|Q|R|S|T|V|W|Y|Z|AA|BB|DD|EE|FF|GG|HH|II";
constexpr std::string_view kBox12Hint = "Box 12 code (Depress F1 for codes)|";
// Half of the list drops down at once: 16 of its 31 rows.
constexpr uint8_t kBox12DropDownRows = 16;
// The help topics of the box 12 codes and of the locality types, which
// their boxes' "Depress F1 for codes" points to.
constexpr uint16_t kBox12CodesHelp = 2712;

constexpr Box kW2Boxes[] = {
    // The top row: the employee's SSN and marks, the form's name and year.
    {.caption = "a Employee's social security number", .field = "TIN", .kind = Masked, .at = {0, 1, 0, 178},
     .hint = "Double-click for \"Taxpayer Lookup\" dialog", .accept = "000000000", .releasable = false},
    {.caption = "Applied", .field = "AppliedFor", .kind = Flag, .at = {0, 1, 178, 60}},
    {.caption = "NSF", .field = "NSF", .kind = Flag, .at = {0, 1, 238, 50},
     .hint = "Not subject to FICA|"},
    {.caption = "Entity / Dept.", .field = "PaymentEntity", .kind = Code, .at = {0, 1, 288, 90}},
    {.caption = "", .kind = Omb, .at = {0, 2, kColumnA, kW2Width - kColumnA}, .tabStop = false, .releasable = false},
    // The employer.
    {.caption = "b Employer identification number (EIN)", .kind = PayerTin, .at = {1, 1, 0, kLeftWidth},
     .tabStop = false, .releasable = false},
    {.caption = "c Employer's name, address, and ZIP code", .kind = Payer, .at = {2, 3, 0, kLeftWidth},
     .tabStop = false, .releasable = false},
    // Boxes 1 to 6.
    {.caption = "1 Wages, tips, other compensation", .field = "Wages", .kind = Amount,
     .at = {2, 1, kColumnA, kColumnAWidth}},
    {.caption = "2 Federal income tax withheld", .field = "Federal", .kind = Amount,
     .at = {2, 1, kColumnB, kColumnWidth}},
    {.caption = "3 Social security wages", .field = "SSWages", .kind = Amount,
     .at = {3, 1, kColumnA, kColumnAWidth}},
    {.caption = "4 Social security tax withheld", .field = "SSTax", .kind = Amount,
     .at = {3, 1, kColumnB, kColumnWidth}},
    {.caption = "5 Medicare wages and tips", .field = "MDWages", .kind = Amount,
     .at = {4, 1, kColumnA, kColumnAWidth}},
    {.caption = "6 Medicare tax withheld", .field = "MDTax", .kind = Amount, .at = {4, 1, kColumnB, kColumnWidth}},
    // The control number and the employee.
    {.caption = "d Control number", .field = "Control", .kind = Code, .at = {5, 1, 0, 190}},
    {.caption = "Employee ID", .field = "EmployeeId", .kind = Code, .at = {5, 1, 190, 188}},
    {.caption = "7 Social security tips", .field = "SSTips", .kind = Amount, .at = {5, 1, kColumnA, kColumnAWidth}},
    {.caption = "8 Allocated tips", .field = "AllTips", .kind = Amount, .at = {5, 1, kColumnB, kColumnWidth}},
    {.caption = "e First name", .field = "FirstName", .kind = Name, .at = {6, 1, 0, 130}, .releasable = false},
    {.caption = "M.I.", .field = "MiddleInitial", .kind = Code, .at = {6, 1, 130, 40}},
    {.caption = "Last name", .field = "LastName", .kind = Name, .at = {6, 1, 170, 150}, .releasable = false},
    {.caption = "Suff.", .field = "Suffix", .kind = Code, .at = {6, 1, 320, 58}},
    {.caption = "9", .kind = Empty, .at = {6, 1, kColumnA, kColumnAWidth}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
    {.caption = "10 Dependent care benefits", .field = "DepCare", .kind = Amount,
     .at = {6, 1, kColumnB, kColumnWidth}},
    {.caption = "f Employee's address and ZIP code", .field = "Street", .kind = Name, .at = {7, 1, 0, kLeftWidth},
     .field2 = "Street2", .releasable = false},
    // Box 11 shows both of its stored parts added up, whole.
    {.caption = "11 Nonqualified plans", .field = "NQPlans", .kind = Computed, .at = {7, 1, kColumnA, kColumnAWidth},
     .tabStop = false, .compute = formkit::Computation::AmountSum, .from = {"Nonqual", "NonqualNot457"}},
    {.caption = "12a", .field = "B12Code1", .kind = List, .at = {7, 1, kColumnB, kBox12CodeWidth}, .help = kBox12CodesHelp,
     .hint = kBox12Hint, .items = kBox12CodeList, .dropDownRows = kBox12DropDownRows},
    {.caption = "Depress F1 for codes", .field = "B12Amt1", .kind = Amount,
     .at = {7, 1, kBox12AmountX, kBox12AmountWidth}},
    {.caption = "City", .field = "City", .kind = Name, .at = {8, 1, 0, 190}, .releasable = false},
    {.caption = "State", .field = "State", .kind = State, .at = {8, 1, 190, 50}, .items = "States",
     .releasable = false},
    {.caption = "Zip Code", .field = "Zip", .kind = Code, .at = {8, 1, 240, 78},
     .hint = "Double-click to lookup a  Zip Code", .releasable = false},
    {.caption = "Zip Ext.", .field = "ZipExt", .kind = Code, .at = {8, 1, 318, 60}},
    {.caption = "13 (STA)", .field = "StatutoryEmployee", .kind = Flag, .at = {8, 1, kColumnA, 82},
     .hint = "Statutory employee|"},
    {.caption = "(RET)", .field = "RetirementPlan", .kind = Flag, .at = {8, 1, 460, 82},
     .hint = "Retirement plan|"},
    {.caption = "(3rd-Party)", .field = "ThirdPartySickPay", .kind = Flag, .at = {8, 1, 542, 81},
     .hint = "Third-party sick pay|"},
    {.caption = "12b", .field = "B12Code2", .kind = List, .at = {8, 1, kColumnB, kBox12CodeWidth}, .help = kBox12CodesHelp,
     .hint = kBox12Hint, .items = kBox12CodeList, .dropDownRows = kBox12DropDownRows},
    {.caption = "Depress F1 for codes", .field = "B12Amt2", .kind = Amount,
     .at = {8, 1, kBox12AmountX, kBox12AmountWidth}},
    {.caption = "Foreign", .field = "Foreign", .kind = Flag, .at = {9, 1, 0, 70}, .help = 390},
    {.caption = "USPS DP", .field = "DeliveryPoint", .kind = Masked, .at = {9, 1, 70, 60}, .help = 893,
     .hint = "US Postal Service Delivery Point~(see \"Address Verification\" on the Tools menu)|", .accept = "00"},
    {.caption = "Reissue", .field = "Reissue", .kind = Flag, .at = {9, 1, 130, 90}, .hint = "Reissued statement|"},
    {.caption = "Corrected", .field = "Corrected", .kind = Flag, .at = {9, 1, 220, 158},
     .hint = "Corrected statement|"},
    {.caption = "14 Other  A)", .field = "B14Line1", .kind = Code, .at = {9, 1, kColumnA, kBox14LineWidth}},
    {.caption = "B)", .field = "B14Line2", .kind = Code, .at = {9, 1, kBox14SecondX, kBox14SecondWidth}},
    {.caption = "12c", .field = "B12Code3", .kind = List, .at = {9, 1, kColumnB, kBox12CodeWidth}, .help = kBox12CodesHelp,
     .hint = kBox12Hint, .items = kBox12CodeList, .dropDownRows = kBox12DropDownRows},
    {.caption = "Depress F1 for codes", .field = "B12Amt3", .kind = Amount,
     .at = {9, 1, kBox12AmountX, kBox12AmountWidth}},
    {.caption = "State/Province", .field = "ForeignState", .kind = Name, .at = {10, 1, 0, 130},
     .hint = "Foreign state or province|"},
    {.caption = "Postal Code", .field = "ForeignPostalCode", .kind = Code, .at = {10, 1, 130, 90},
     .hint = "Foreign postal code|"},
    {.caption = "Country", .field = "CountryCode", .kind = Code, .at = {10, 1, 220, 60},
     .hint = "Country code|"},
    {.caption = "E-Mail:", .field = "Email", .kind = Text, .at = {10, 1, 280, 98}},
    {.caption = "C)", .field = "B14Line3", .kind = Code, .at = {10, 1, kColumnA, kBox14LineWidth}},
    {.caption = "D)", .field = "B14Line4", .kind = Code, .at = {10, 1, kBox14SecondX, kBox14SecondWidth}},
    {.caption = "12d", .field = "B12Code4", .kind = List, .at = {10, 1, kColumnB, kBox12CodeWidth}, .help = kBox12CodesHelp,
     .hint = kBox12Hint, .items = kBox12CodeList, .dropDownRows = kBox12DropDownRows},
    {.caption = "Depress F1 for codes", .field = "B12Amt4", .kind = Amount,
     .at = {10, 1, kBox12AmountX, kBox12AmountWidth}},
};
static_assert(formkit::CellsAreDistinct(kW2Boxes));

// The two state and local lines: 15 state and the employer's state id,
// 16 and 17 the state wages and tax, 18 and 19 the local wages and tax,
// 20 the locality and its type.
constexpr formkit::StateLineColumns kW2StateLineColumns[] = {
    {.state = "State1", .withheld = "State1Tax", .payerStateId = "PayerState1Number", .income = "State1Wages",
     .locality = "Local1", .localTax = "Local1Tax", .localIncome = "Local1Wages", .localityType = "Local1Type",
     .taxable = "State1Taxable"},
    {.state = "State2", .withheld = "State2Tax", .payerStateId = "PayerState2Number", .income = "State2Wages",
     .locality = "Local2", .localTax = "Local2Tax", .localIncome = "Local2Wages", .localityType = "Local2Type",
     .taxable = "State2Taxable"},
};
// How the localities of Indiana and Ohio are written, and their lists of
// codes.
constexpr formkit::LocalityHint kW2LocalityHints[] = {
    {"IN", "Indiana Locality (abbreviate):\nAppend the 2-digit county code, e.g. BARTH03\n\nDouble-click for list.|",
     "www.quillory.example/docs/IndianaLocalityCodes.pdf"},
    {"OH", "Ohio Locality (abbreviate):\nAppend the 4-digit SD# , e.g. FFD2301\n\nDouble-click for list.|",
     "www.quillory.example/docs/OhioSchoolDistrictCodes.pdf"},
};
// The help topic of the locality types.
constexpr uint16_t kLocalityTypesHelp = 2720;
constexpr formkit::StateLines kW2StateLines{
    .withheldBox = "17", .idBox = "15", .incomeBox = "16", .row = 11,
    .stateX = 0, .stateWidth = 44, .withheldX = 269, .withheldWidth = 98,
    .idX = 44, .idWidth = 100, .incomeX = 144, .incomeWidth = 125,
    .columns = kW2StateLineColumns,
    .localTaxBox = "19", .localIncomeBox = "18", .localityBox = "20",
    .localTaxX = 492, .localTaxWidth = 98,
    .localIncomeX = 367, .localIncomeWidth = 125,
    .localityX = 590, .localityWidth = 160,
    .localityTypeBox = "Type", .localityTypeX = 750, .localityTypeWidth = 58, .localityTypes = "C|D|E|F",
    .startLocalityType = "D",
    .pseudoState = "99", .pseudoStatePrefix = "FLI PP# ",
    .startWithTaxableClientState = true,
    .captions = {.state = "15 ST #{n}", .withheld = "17 State income tax", .payerStateId = "Employer's State ID",
                 .income = "16 State wages, tips, etc.", .localTax = "19 Local income tax",
                 .localIncome = "18 Local wages, tips, etc.", .locality = "20 Locality name"},
    .incomeCopiedFrom = "Wages",
    .emptyLastStateFocus = "TIN",
    .localityHints = kW2LocalityHints,
    .localityTypeStatus = "Depress F1 for codes",
    .localityTypeHelp = kLocalityTypesHelp,
};

// The caption after the employer's EIN for each kind of payer.
constexpr formkit::CodeCaption kKindOfPayerCaptions[] = {
    {"R", "( 941 )"}, {"F", "( 944 )"}, {"A", "( 943 )"}, {"H", "(Sch H)"},
    {"M", "(Milit)"}, {"Q", "( MQGE )"}, {"X", "( CT-1 )"},
};

// A third-party sick pay payer posts W-2s without the employee's name and
// street.
constexpr formkit::RequiredText kW2Required[] = {
    {.field = "FirstName", .caption = "First name", .unlessClientFlag = "W3ThirdPartySickPayPayer"},
    {.field = "LastName", .caption = "Last name", .unlessClientFlag = "W3ThirdPartySickPayPayer"},
    {.field = "Street", .caption = "Street Address", .unlessClientFlag = "W3ThirdPartySickPayPayer"},
};
// The post refuses a box 12 code given twice (the focus on 12a), then
// checks the required texts: the W-2 has no TIN type to check the SSN
// against.
constexpr std::string_view kBox12CodeSlots[] = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
constexpr formkit::FormRule kW2Rules[] = {
    {.kind = formkit::RuleKind::DistinctTexts, .runs = formkit::RuleRuns::Post, .postText = kDuplicateBox12Codes,
     .among = kBox12CodeSlots},
    {.kind = formkit::RuleKind::RequiredTexts, .runs = formkit::RuleRuns::Post},
};

using formkit::StartValue;
constexpr formkit::FieldDefault kW2Defaults[] = {
    {"AppliedFor", StartValue::False}, {"Reissue", StartValue::False}, {"Corrected", StartValue::False},
    {"NSF", StartValue::False},
    {"Wages"}, {"Federal"}, {"SSWages"}, {"SSTax"}, {"MDWages"}, {"MDTax"}, {"SSTips"}, {"AllTips"}, {"DepCare"},
    {"Nonqual"}, {"NonqualNot457"}, {"B12Amt1"}, {"B12Amt2"}, {"B12Amt3"}, {"B12Amt4"},
    {"StatutoryEmployee", StartValue::False}, {"RetirementPlan", StartValue::False},
    {"ThirdPartySickPay", StartValue::ClientFlag, "W3ThirdPartySickPayPayer"},
    {"State1Wages"}, {"State1Tax"}, {"Local1Wages"}, {"Local1Tax"},
    {"State2Wages"}, {"State2Tax"}, {"Local2Wages"}, {"Local2Tax"},
};

// Totals adds up every amount box.
constexpr std::string_view kW2Summed[] = {
    "Wages",   "Federal", "SSWages",     "SSTax",     "MDWages",     "MDTax",     "SSTips",      "AllTips",
    "DepCare", "Nonqual", "NonqualNot457", "B12Amt1", "B12Amt2",     "B12Amt3",   "B12Amt4",     "State1Wages",
    "State1Tax", "Local1Wages", "Local1Tax", "State2Wages", "State2Tax", "Local2Wages", "Local2Tax"};

constexpr formkit::OrderByItem kW2OrderBy[] = {
    {"Control Number", "muMainOrderByControl", "IX_CONTROL"},
    {"Employee ID ", "muMainOrderByEmployeeId", "IX_EMPID"},
    {"Employee Name", "muMainOrderByEmployeeName", "IX_NAME"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Pay Entity", "muMainOrderByEntity", "IX_ENTITY"},
    {"Pay Entity + Control", "muMainOrderByEntityControl", "IX_ENTITYC"},
    {"State", "muMainOrderByState", "IX_STATE"},
    {"Locality", "muMainOrderByLocality", "IX_LOCAL1"},
    {"Taxpayer ID (SSN)", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};

} // namespace

// The Tools menu's W-3 indicator items in place of the 1096 pair.
constexpr formkit::TransmittalIndicatorItems kW3IndicatorItems{
    "Clear W-3 Indicators...", "muMainToolsClearW3Indicators", formkit::IndicatorCommand::ClearW3,
    "Set W-3 Indicators...",   "muMainToolsSetW3Indicators",   formkit::IndicatorCommand::SetW3,
};

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kW2RangeFields[] = {{"Control Number", "Control"}, {"Employee ID", "EmployeeID"},
                                                  {"Payment Entity", "PaymentEntity"}, {"Last Name", "LastName"},
                                                  {"SSN", "TIN"}, formkit::kRangeCity, formkit::kRangeState,
                                                  formkit::kRangeZip, {"Box 12A", "B12Code1"}, {"Box 12B", "B12Code2"},
                                                  {"Box 12C", "B12Code3"}, {"Box 12D", "B12Code4"},
                                                  {"Box 14A", "B14Line1"}, {"Box 14B", "B14Line2"},
                                                  {"Box 14C", "B14Line3"}, {"Box 14D", "B14Line4"},
                                                  formkit::kRangeState1, formkit::kRangeState2,
                                                  {"Reporting Local #1", "Local1"}, {"Reporting Local #2", "Local2"},
                                                  formkit::kRangeEmail, formkit::kRangeCreated, formkit::kRangeUpdated};

const formkit::FormDescription kW2Description{
    .formType = 27,
    .className = "TqlW2",
    .recordNoun = "employee",
    .returnTypeCode = "W2",
    .boxes = kW2Boxes,
    .roles = {.printed = "Printed", .voided = "Void"},
    .frame = {.width = kW2Width, .height = kW2Height, .ombCaption = "OMB No. 1545-0008", .title = kW2Title,
              .filerTinCaption = "EMPLOYER'S TIN", .rows = kW2Rows, .stateLines = &kW2StateLines,
              .yearBeforeFormName = true, .payerKindColumn = "W2TypeOfEmployer",
              .payerKindCaptions = kKindOfPayerCaptions},
    .required = kW2Required,
    .defaults = kW2Defaults,
    .rules = kW2Rules,
    .foreignCityField = "City",
    .hooks = &kW2Hooks,
    .employeeMaster = true,
    .window = {.locateGrid = {.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15},
               .orderBy = kW2OrderBy,
               .rangeFields = kW2RangeFields},
    .totals = {.summedAmounts = kW2Summed},
    .printing = {.tokens = kW2ImageTokens,
                 .preprinted = &kW2Preprinted,
                 .sheetLayout = &kW2ImageSheet,
                 .gdiCopies = &kW2GdiCopies,
                 .laserCopies = &kW2LaserCopies,
                 .pcl = &kW2PclForm,
                 .dotMatrixChoices = {.summaryCaption = "&Summary W-3", .w2ColumnOffset = true},
                 .dotMatrixLines = &kW2DotMatrixForm,
                 .summaryTokens = kW3ImageTokens,
                 .summaryName = "W-3",
                 .summaryPreprinted = &kW3Preprinted,
                 .pdfNaming = {.control = true, .kiosk = true, .drav = true}},
    .efile = {.filing = {.efileKind = formkit::EfileKind::SsaEfw2,
                         .summaryCaption = "&W-3",
                         .indicatorItems = &kW3IndicatorItems}},
    .files = {.textImport = &kW2TextImport,
              .wageFileImport = &formkit::ImportW2ReportFile,
              .printAndMailColumns = kW2PrintAndMailColumns,
              .printAndMail = {.plainTelephone = true},
              .exportSelected = kW2ExportSelected,
              .exportAvailable = kW2ExportAvailable,
              .rollForward = {.own = kW2RollOwn, .amounts = kW2RollBoxes}},
    .reporting = {.controlReport = &MakeW2ControlReport, .registerReport = &MakeW2Register, .ownStateReport = true},
};

} // namespace forms::w2

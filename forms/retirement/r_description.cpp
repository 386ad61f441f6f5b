// The 1099-R description: a payer's return of the distributions paid to one
// recipient from a pension, annuity, retirement or profit-sharing plan, IRA
// or insurance contract. Its identity, boxes in tab order on the paper
// form's places, its two state lines each with a local line, the start
// values of a new return, its rules (box 7 required and one of its codes,
// the taxable amount not above the gross distribution), what Totals adds
// up (box 1 reported on the 1096, box 4 as tax withheld), the columns
// of its backup file, its preprinted and dot-matrix layouts and its
// control report.
#include "forms/retirement/retirement_descriptions.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/investment/investment_frame.h"
#include "forms/retirement/distribution_codes.h"
#include "forms/retirement/r_control_report.h"
#include "forms/retirement/r_copies.h"
#include "forms/retirement/r_hooks.h"
#include "forms/retirement/r_print_layouts.h"
#include "forms/retirement/r_text_import.h"

#include <array>

namespace forms::retirement {

using namespace forms::investment;

namespace r_description {
namespace {

constexpr std::string_view kTitle[] = {"Distributions From", "Pensions, Annuities", "Retirement or",
                                       "Profit-Sharing Plans", "IRAs, etc."};

// The tops of the window's rows and the bottom of the last: the payer's
// block and box 1 to 2b, the TIN row, the name (boxes 5 and 6 reach into
// the street's first part), box 7's row, the city line, the account line,
// the two state lines and the e-mail line.
constexpr std::array<uint16_t, 13> kEdges = {24, 76, 128, 166, 200, 252, 268, 304, 337, 370, 403, 436, 468};
constexpr auto kRows = RowsOf(kEdges);

// A box from `left` `width` pixels wide on `rows` rows from `row`: boxes
// share their border pixel.
constexpr Cell R(int left, int width, int row, int rows = 1) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(rows), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at, uint16_t help = 0,
                        std::string_view hint = {}) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at, .help = help, .hint = hint};
}

constexpr Box Percentage(std::string_view caption, std::string_view field, Cell at, uint16_t help = 0) {
    return {.caption = caption, .field = field, .kind = Integer, .at = at, .help = help, .low = 0, .high = 100};
}

// The e-mail line, below the state lines, comes after them in the tab
// order.
constexpr Box LastInTabOrder(Box box) {
    box.tabAfterStateLines = true;
    return box;
}

constexpr Box kBoxes[] = {
    Placed(kPayerBox, R(1, 377, 0, 3)),
    Placed(kPayerTinBox, R(1, 150, 3)),
    OmbBox(R(510, 263, 0, 2)),
    Placed(kTinTypeBox, R(150, 92, 3)),
    Placed(kTinBox, R(241, 137, 3)),
    Placed(kNameBox, R(1, 338, 4)),
    Placed(kNameControlBox, R(338, 40, 4)),
    Placed(kStreetBox, R(1, 338, 5, 2)),
    Placed(kApartmentBox, R(338, 40, 5, 2)),
    Placed(kCityBox, R(1, 241, 7)),
    Placed(kStateBox, R(241, 44, 7)),
    Placed(kZipBox, R(284, 55, 7)),
    Placed(kZipExtBox, R(338, 40, 7)),
    Placed(kAccountBox, R(1, 187, 8)),
    {.caption = "12 FATCA", .field = "FATCA", .kind = Flag, .at = R(187, 55, 8), .help = 3900,
     .hint = "FATCA filing requirement indicator|"},
    Placed(kCfspBox, R(241, 44, 8)),
    Placed(kDeliveryPointBox, R(284, 55, 8)),
    Placed(kForeignBox, R(338, 40, 8)),
    AmountBox("1 Gross distribution", "Gross", R(377, 134, 0)),
    AmountBox("2a Taxable amount", "Taxable", R(377, 134, 1)),
    {.caption = "2b Taxable amount\nnot determined", .field = "TaxableNotDetermined", .kind = Flag,
     .at = R(377, 134, 2)},
    {.caption = "Total\ndistribution", .field = "TotalDist", .kind = Flag, .at = R(510, 134, 2)},
    BlankBox(R(643, 130, 2)),
    AmountBox("3 Capital gain (incl in box 2a)", "Capital", R(377, 134, 3)),
    AmountBox("4 Federal income tax withheld", "Federal", R(510, 134, 3)),
    AmountBox("5 Employee contrib./Desig.\nRoth contributions or\ninsurance premiums", "Employee",
              R(377, 134, 4, 2)),
    AmountBox("6 Net unrealized\nappreciation in\nemployer's securities", "NetUnreal", R(510, 134, 4, 2)),
    {.caption = "7 Distrib. code(s)", .field = "DistCode", .kind = Code, .at = R(377, 84, 6), .help = 264,
     .hint = "Double-click for distribution codes", .codes = kDistributionCodes},
    {.caption = "IRA/\nSEP", .field = "IRASEP", .kind = Flag, .at = R(460, 51, 6), .help = 265},
    AmountBox("8 Other", "Other", R(510, 98, 6), 669),
    Percentage("%", "OtherPct", R(607, 37, 6), 669),
    Percentage("9a Your % of total distrib.", "YourPct", R(377, 134, 7)),
    AmountBox("9b Total employee contrib.", "TotalEmployee", R(510, 134, 7)),
    AmountBox("10 Amount allocable to IRR", "InRothRollover", R(377, 134, 8), 3550,
              "For guidance on determining amounts allocable to an In-Plan Roth Rollover, see IRS Notice 2010-84, "
              "Q/A-13.~Double-click box 10's caption for IRS Notice 2010-84|"),
    {.caption = "11 1st year desig. Roth cont.", .field = "RothDate", .kind = Masked, .at = R(510, 134, 8),
     .help = 2560, .hint = "First year of designated Roth contribution|", .accept = "9999"},
    {.caption = "13 Date of payment", .field = "DateOfPayment", .kind = Date, .at = R(643, 118, 8), .help = 4610,
     .firstYearBack = 5},
    LastInTabOrder(Placed(kEmailBox, R(1, 380, 11))),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

// Each state line: state (box 15's state), box 14 the state tax, box 15
// the payer's state number, box 16 the state distribution, and its local
// line beside it: box 17 the local tax, box 18 the locality, box 19 the
// local distribution.
constexpr formkit::StateLineColumns kStateLineColumns[] = {
    {.state = "State1", .withheld = "State1Tax", .payerStateId = "PayerState1Number", .income = "State1Dist",
     .locality = "Local1", .localTax = "Local1Tax", .localIncome = "Local1Dist"},
    {.state = "State2", .withheld = "State2Tax", .payerStateId = "PayerState2Number", .income = "State2Dist",
     .locality = "Local2", .localTax = "Local2Tax", .localIncome = "Local2Dist"},
};
constexpr Cell kState = R(1, 44, 9);
constexpr Cell kTax = R(44, 108, 9);
constexpr Cell kId = R(151, 134, 9);
constexpr Cell kDist = R(284, 130, 9);
constexpr Cell kLocalTax = R(413, 110, 9);
constexpr Cell kLocality = R(522, 110, 9);
constexpr Cell kLocalDist = R(631, 142, 9);
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .incomeX = kDist.x,
    .incomeWidth = kDist.width, .columns = kStateLineColumns, .localTaxX = kLocalTax.x,
    .localTaxWidth = kLocalTax.width, .localIncomeX = kLocalDist.x, .localIncomeWidth = kLocalDist.width,
    .localityX = kLocality.x, .localityWidth = kLocality.width,
    .captions = {.state = "State {n}", .withheld = "14 State tax withheld", .payerStateId = "15 State ID number",
                 .income = "16 State distribution", .localTax = "17 Local tax withheld",
                 .localIncome = "19 Local distribution", .locality = "18 Name of locality"},
    .laterCaptions = {.withheld = "    State tax withheld", .payerStateId = "    State ID number",
                      .income = "    State distribution", .localTax = "    Local tax withheld",
                      .localIncome = "    Local distribution", .locality = "    Name of locality"}};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"FATCA", StartValue::False}, {"IRASEP", StartValue::False}, {"TaxableNotDetermined", StartValue::False},
    {"TotalDist", StartValue::False}, {"Gross"}, {"Taxable"}, {"Capital"}, {"Federal"}, {"Employee"},
    {"NetUnreal"}, {"Other"}, {"TotalEmployee"}, {"InRothRollover"}, {"OtherPct"}, {"YourPct"},
    {"State1Tax"}, {"State1Dist"}, {"Local1Tax"}, {"Local1Dist"}, {"State2Tax"}, {"State2Dist"},
    {"Local2Tax"}, {"Local2Dist"},
};

// The post requires the recipient's name, street and (for a domestic
// address) state, and box 7.
constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
    {"DistCode", "Distribution Code"},
};

// Totals: the 17 amounts; the 1096 reports box 1, and box 4 as tax
// withheld.
constexpr std::string_view kSummed[] = {"Gross",     "Taxable",    "Capital",   "Federal",    "Employee",
                                        "NetUnreal", "Other",      "TotalEmployee", "InRothRollover",
                                        "State1Tax", "State1Dist", "Local1Tax", "Local1Dist", "State2Tax",
                                        "State2Dist", "Local2Tax", "Local2Dist"};
constexpr std::string_view kReported1096[] = {"Gross"};

// After the shared rows: box 7 blank or not one of its codes, and the
// taxable amount above the gross distribution.
constexpr formkit::FormRule kOwnRules[] = {
    {.kind = formkit::RuleKind::RequiredText, .runs = formkit::RuleRuns::Verify, .columns = {"DistCode"},
     .verifyText = "Bad or missing distribution code"},
    {.kind = formkit::RuleKind::CodeInList, .runs = formkit::RuleRuns::Verify, .columns = {"DistCode"},
     .verifyText = "Bad or missing distribution code \"%s\"", .among = kDistributionCodes},
    {.kind = formkit::RuleKind::DetailNotAboveTotal, .columns = {"Taxable", "Gross"},
     .postText = "The taxable amount cannot exceed the gross distribution",
     .verifyText = "Taxable amount exceeds gross"},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099Rules, kOwnRules);

// The backup file's columns, in file order.
constexpr std::string_view kBackupColumns[] = {
    "Id",          "CorrectedG",     "CorrectedC", "Void",          "Printed",     "Summary",
    "Mag",         "Foreign",        "CFSP",       "TINType",       "TIN",         "Name1",
    "Name2",       "NameControl",    "Street",     "Street2",       "Street3",     "Apartment",
    "City",        "State",          "Zip",        "ZipExt",        "DeliveryPoint", "Account",
    "RothDate",    "Gross",          "Taxable",    "TaxableNotDetermined", "TotalDist", "Capital",
    "Federal",     "Employee",       "NetUnreal",  "DistCode",      "IRASEP",      "Other",
    "OtherPct",    "YourPct",        "TotalEmployee", "State1",     "State1Tax",   "State1Dist",
    "Local1",      "Local1Tax",      "Local1Dist", "State2",        "State2Tax",   "State2Dist",
    "Local2",      "Local2Tax",      "Local2Dist", "CreateDate",    "CreateUser",  "UpdateDate",
    "UpdateUser",  "BulkTinResult",  "BulkTinId",  "InRothRollover", "Email",      "W9Date",
    "Notes",       "CreateDay",      "UpdateDay",  "RGuid",         "B1Date",      "B2Date",
    "FATCA",       "DateOfPayment",
};
static_assert(std::size(kBackupColumns) == 68);

// The FIRE payee record: the boxes by amount code (code A, the gross
// distribution of an IRA, SEP or SIMPLE, is the hooks'), and the form's own
// fields; the taxable-amount indicators, the percentage and the date of
// payment belong to the payment block an import takes only with the
// amounts.
constexpr formkit::FireAmount kFireAmounts[] = {
    {'1', "Gross"}, {'2', "Taxable"}, {'3', "Capital"},       {'4', "Federal"},        {'5', "Employee"},
    {'6', "NetUnreal"}, {'8', "Other"}, {'9', "TotalEmployee"}, {'B', "InRothRollover"},
};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Text, .at = 545, .width = 2, .columns = {"DistCode"}},
    formkit::FireIndicator(547, "TaxableNotDetermined", formkit::kFireSetIs1, true),
    formkit::FireIndicator(548, "IRASEP"),
    formkit::FireIndicator(549, "TotalDist", formkit::kFireSetIs1, true),
    {.kind = FireFieldKind::Count, .at = 550, .width = 2, .columns = {"YourPct"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 552, .width = 4, .columns = {"RothDate"}, .withAmounts = true},
    formkit::FireIndicator(556, "FATCA"),
    {.kind = FireFieldKind::Date, .at = 557, .width = 8, .columns = {"DateOfPayment"}, .withAmounts = true},
};

// The Pennsylvania line's own columns: the gross distribution, the taxable
// amount and box 7's code.
constexpr formkit::PaCsvColumn kPaCsvColumns[] = {{"Gross"}, {"Taxable"}, {"DistCode", true}};

// The print-and-mail line after the filer's columns.
constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1",     "Name2",          "Street",     "Street2",
    "Apartment",  "Foreign",    "Street3",   "City",           "State",      "Zip",
    "ZipExt",     "Account",    "DateOfPayment", "RothDate",   "FATCA",      "Gross",
    "Taxable",    "TaxableNotDetermined", "TotalDist", "Capital", "Federal", "Employee",
    "NetUnreal",  "DistCode",   "IRASEP",    "Other",          "OtherPct",   "YourPct",
    "TotalEmployee", "InRothRollover", "State1", "PayerState1Number", "State1Tax", "State1Dist",
    "Local1",     "Local1Tax",  "Local1Dist", "State2",        "PayerState2Number", "State2Tax",
    "State2Dist", "Local2",     "Local2Tax", "Local2Dist",
};
static_assert(std::size(kPrintAndMailColumns) == 46);

// The columns an export offers beside the twelve name and address ones.
constexpr std::string_view kExportAvailable[] = {
    "Email",      "BulkTinResult", "InRothRollover", "NameControl", "CFSP",       "FATCA",
    "Account",    "DateOfPayment", "RothDate",       "Gross",       "Taxable",    "TaxableNotDetermined",
    "TotalDist",  "Capital",       "Federal",        "Employee",    "NetUnreal",  "DistCode",
    "IRASEP",     "Other",         "OtherPct",       "YourPct",     "TotalEmployee", "State1",
    "State1Tax",  "State1Dist",    "Local1",         "Local1Tax",   "Local1Dist", "State2",
    "State2Tax",  "State2Dist",    "Local2",         "Local2Tax",   "Local2Dist", "CreateDate",
    "CreateUser", "UpdateDate",    "UpdateUser",     "Printed",     "Summary",    "Mag",
    "W9Date",     "TaxpayerID",    "B1Date",         "B2Date",
};

// The roll forward: box 12 always beside the recipient; the boxes, the
// code and the state lines' states and localities only when the new year
// is not initialized, cleared when it is.
constexpr std::string_view kRollOwn[] = {"FATCA"};
constexpr std::string_view kRollBoxes[] = {
    "DateOfPayment", "RothDate",   "DistCode",   "TaxableNotDetermined", "TotalDist", "IRASEP",
    "OtherPct",      "YourPct",    "Gross",      "Taxable",              "Capital",   "Federal",
    "Employee",      "NetUnreal",  "Other",      "TotalEmployee",        "InRothRollover", "State1",
    "State1Tax",     "State1Dist", "Local1",     "Local1Tax",            "Local1Dist", "State2",
    "State2Tax",     "State2Dist", "Local2",     "Local2Tax",            "Local2Dist",
};

// The form-image tokens of the return's boxes, amounts in the 8-digit
// picture; box 2a written as zero for the codes that ask for it, the
// percentages in three digits (the hooks'), box 15 the state and the
// payer's state number, box 13 "mm/dd/yyyy".
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~FFI", "FATCA", TokenFormat::CheckBox},
    {"~1", "Gross", TokenFormat::Amount},
    {.name = "~2A", .field = "Taxable", .format = TokenFormat::Amount, .showZero = &TaxableShownAsZero},
    {"~2B.1", "TaxableNotDetermined", TokenFormat::CheckBox},
    {"~2B.2", "TotalDist", TokenFormat::CheckBox},
    {"~3", "Capital", TokenFormat::Amount},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5", "Employee", TokenFormat::Amount},
    {"~6", "NetUnreal", TokenFormat::Amount},
    {"~7.1", "DistCode", TokenFormat::Text},
    {"~7.2", "IRASEP", TokenFormat::CheckBox},
    {"~8.1", "Other", TokenFormat::Amount},
    {"~8.2", "OtherPct", TokenFormat::Percent},
    {"~9A", "YourPct", TokenFormat::Percent},
    {"~9B", "TotalEmployee", TokenFormat::Amount},
    {"~10", "InRothRollover", TokenFormat::Amount},
    {"~11", "RothDate", TokenFormat::Text},
    {"~14A", "State1Tax", TokenFormat::Amount},
    {"~15A", "1", TokenFormat::StateId},
    {"~16A", "State1Dist", TokenFormat::Amount},
    {"~17A", "Local1Tax", TokenFormat::Amount},
    {"~18A", "Local1", TokenFormat::Text},
    {"~19A", "Local1Dist", TokenFormat::Amount},
    {"~14B", "State2Tax", TokenFormat::Amount},
    {"~15B", "2", TokenFormat::StateId},
    {"~16B", "State2Dist", TokenFormat::Amount},
    {"~17B", "Local2Tax", TokenFormat::Amount},
    {"~18B", "Local2", TokenFormat::Text},
    {"~19B", "Local2Dist", TokenFormat::Amount},
    {"~DOP", "DateOfPayment", TokenFormat::Date},
    // The quarter-sheet copies' payer box: the filer's block compacted to
    // four lines, then the telephone line.
    {"~4F.1", "~4F.1", TokenFormat::Common},
    {"~4F.2", "~4F.2", TokenFormat::Common},
    {"~4F.3", "~4F.3", TokenFormat::Common},
    {"~4F.4", "~4F.4", TokenFormat::Common},
    {"~4F.5", "~4F.5", TokenFormat::Common},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Recipient's Name", .nameWidth = 25, .accountWidth = 15,
                                          .cfsp = true};

// The register listings name the natural order under IX_DEFAULT.
constexpr formkit::RegisterListingTexts kRegisterListing{.NaturalOrderSubtitle = true};

// Two forms a letter sheet, each 7.3 x 4.7 inches 0.375 inch below its
// slot's top; with its instructions (7.3 x 5 inches, 0.125 inch below the
// cut at 5.5 inches) one return a sheet. The 4-up sheet's four copies in
// its quarters; the legal pressure-seal sheet's four copies and the mailer
// at 10.75 inches.
constexpr formkit::SheetPanel kFourUpPanels[] = {
    {0.25, 0.244583, 3.9, 4.875},
    {4.325, 0.244583, 3.9, 4.875},
    {0.25, 5.694583, 3.9, 4.875},
    {4.325, 5.694583, 3.9, 4.875},
};
constexpr formkit::SheetPanel kSealPanels[] = {
    {0.625, 0.5, 3.5625, 4.53125}, {4.3125, 0.5, 3.59375, 4.53125}, {0.625, 5.4, 3.5625, 4.53125},
    {4.3125, 5.4, 3.59375, 4.53125}, {0.5, 10.75, 7.3, 3.0},
};
constexpr formkit::FormSheetLayout kSheet{.First = {0.5, 0.375, 7.3, 4.7}, .Second = {0.5, 0.125, 7.3, 5.0},
                                          .PressureSealPanels = kSealPanels, .QuarterPanels = kFourUpPanels};

} // namespace
} // namespace r_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kRRangeFields[] = {formkit::kRangeAccount, {"Date of payment", "DateOfPayment"},
                                                 formkit::RangeName1("Recipient's Name"), formkit::kRangeTin,
                                                 formkit::kRangeNameControl, formkit::kRangeApartment,
                                                 formkit::kRangeCity, formkit::kRangeState, formkit::kRangeCfsp,
                                                 formkit::kRangeZip, {"Distribution Code", "DistCode"},
                                                 formkit::kRangeState1, formkit::kRangeState2, formkit::kRangeEmail,
                                                 formkit::kRangeCreated, formkit::kRangeUpdated,
                                                 formkit::kRangeTinResult};

const formkit::FormDescription kRDescription{
    .formType = 13,
    .className = "TqlR",
    .recordNoun = "recipient",
    .returnTypeCode = "9",
    .boxes = r_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 772, .height = HeightOf(r_description::kEdges), .ombCaption = "OMB No. 1545-0119",
              .title = r_description::kTitle, .filerTinCaption = "PAYER'S TIN", .rows = r_description::kRows,
              .stateLines = &r_description::kStateLines},
    .required = r_description::kRequired,
    .defaults = r_description::kDefaults,
    .rules = r_description::kRules,
    .hooks = &kRHooks,
    .window = {.searchEditBox = "Gross", .locateGrid = r_description::kLocateGrid, .readingPanes = kRecipientPanes, .readingPanesEnd = r_description::kState.row,
               .rangeFields = kRRangeFields},
    .totals = {.summedAmounts = r_description::kSummed,
               .reported1096 = r_description::kReported1096,
               .withheld1096 = "Federal",
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = r_description::kTokens,
                 .dotMatrix = &kRDotMatrix,
                 .preprinted = &kRPreprinted,
                 .sheetLayout = &r_description::kSheet,
                 .gdiCopies = &kRGdiCopies,
                 .laserCopies = &kRLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = r_description::kFireAmounts,
              .fireFields = r_description::kFireFields,
              .paCsvColumns = r_description::kPaCsvColumns,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kRTextImport,
              .backupColumns = r_description::kBackupColumns,
              .printAndMailColumns = r_description::kPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = r_description::kExportAvailable,
              .rollForward = {.own = r_description::kRollOwn, .amounts = r_description::kRollBoxes}},
    .reporting = {.controlReport = &MakeRControlReport, .registerListing = r_description::kRegisterListing},
};

} // namespace forms::retirement

// The 1099-B description: a broker's or barter exchange's return of one
// sale. Its identity, boxes in tab order on the paper form's places (the
// Form 8949 code with the three texts it stands for, the exclusive term,
// proceeds and reporting check boxes, the signed contract amounts), its
// state lines, the start values of a new return, what Totals adds up and
// what Verify asks beyond the 1099 rows.
#include "forms/investment/investment_descriptions.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/fire_lists/fire_lists.h"
#include "forms/investment/investment_control_report.h"
#include "forms/investment/investment_copies.h"
#include "forms/investment/investment_dot_matrix.h"
#include "forms/investment/investment_file_lists.h"
#include "forms/investment/investment_menu_captions.h"
#include "forms/investment/investment_preprinted.h"
#include "forms/investment/investment_print_layouts.h"
#include "forms/investment/investment_register_listing.h"
#include "forms/investment/investment_text_import.h"
#include "forms/investment/investment_frame.h"
#include "quillory/tax_year.h"

namespace forms::investment {
namespace b_description {
namespace {

// Boxes 8 to 10 name the tax year and the year before it.
inline constexpr std::string_view kProfitHead = "8 Profit or loss realized in\n";
inline constexpr std::string_view kProfitTail = " on closed contracts";
inline constexpr std::string_view kUnrealLastYearHead = "9 Unrealized profit or loss on\nopen contracts-12/31/";
inline constexpr std::string_view kUnrealThisYearHead = "10 Unrealized profit or loss on\nopen contracts-12/31/";
inline constexpr std::string_view kProfitCaption = quillory::kJoined<kProfitHead, quillory::kTaxYear, kProfitTail>;
inline constexpr std::string_view kUnrealLastYearCaption =
    quillory::kJoined<kUnrealLastYearHead, quillory::kPriorTaxYear>;
inline constexpr std::string_view kUnrealThisYearCaption = quillory::kJoined<kUnrealThisYearHead, quillory::kTaxYear>;

// Beside the OMB lines, as the paper form has it.
constexpr std::string_view kTitle[] = {"Proceeds From", "Broker and", "Barter Exchange", "Transactions"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 21> kEdges = {24,  81,  116, 154, 192, 227, 244, 247, 261, 277, 278,
                                             302, 313, 339, 358, 376, 404, 414, 450, 487, 520};
constexpr auto kRows = RowsOf(kEdges);
constexpr Cell B(int left, int top, int width, int height) { return At(kEdges, left, top, width, height); }

// The three texts of each Form 8949 code.
using formkit::CodeText;
constexpr CodeText kCodeBox[] = {{"A", "A"}, {"B", "B"}, {"D", "D"}, {"E", "E"}, {"X", "X"}};
constexpr CodeText kCodeTerm[] = {
    {"A", "SHORT-TERM"}, {"B", "SHORT-TERM"}, {"D", "LONG-TERM"}, {"E", "LONG-TERM"}, {"X", "CANNOT DETERMINE"}};
constexpr CodeText kCodeReporting[] = {{"A", "REPORTED TO IRS"},
                                       {"B", "NOT REPORTED TO IRS"},
                                       {"D", "REPORTED TO IRS"},
                                       {"E", "NOT REPORTED TO IRS"},
                                       {"X", "THE BOX TO CHECK"}};
constexpr Box CodeTextBox(std::string_view caption, std::string_view field, std::span<const CodeText> texts,
                          Cell at) {
    return {.caption = caption, .field = field, .kind = Computed, .at = at, .tabStop = false, .releasable = false,
            .color = formkit::kBoxCream, .compute = formkit::Computation::CodeText, .from = {"CB8949"},
            .codeTexts = texts};
}

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at, std::string_view hint = {}) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at, .hint = hint};
}
constexpr Box CheckBox(std::string_view caption, std::string_view field, Cell at, std::string_view partner = {}) {
    return {.caption = caption, .field = field, .kind = Flag, .at = at, .exclusiveWith = partner};
}
// One of the check boxes that share a box of the paper form, its text
// beside it.
constexpr Box SharedCheckBox(std::string_view caption, std::string_view field, Cell at,
                             std::string_view partner = {}) {
    Box box = CheckBox(caption, field, at, partner);
    box.checkText = true;
    return box;
}

constexpr Box kBoxes[] = {
    Placed(kPayerBox, B(1, 24, 377, 131)),
    Placed(kPayerTinBox, B(1, 154, 150, 39)),
    OmbBox(B(533, 24, 216, 58)),
    Placed(kTinTypeBox, B(150, 154, 61, 39)),
    Placed(kTinBox, B(241, 154, 137, 39)),
    Placed(kNameBox, B(1, 192, 338, 56)),
    Placed(kNameControlBox, B(338, 192, 40, 56)),
    Placed(kStreetBox, B(1, 247, 338, 56)),
    Placed(kApartmentBox, B(338, 247, 40, 56)),
    Placed(kCityBox, B(1, 302, 241, 38)),
    Placed(kStateBox, B(241, 302, 44, 38)),
    Placed(kZipBox, B(284, 302, 55, 38)),
    Placed(kZipExtBox, B(338, 302, 40, 38)),
    Placed(kAccountBox, B(1, 339, 198, 38)),
    Placed(kSecondTinBox, B(198, 339, 44, 38)),
    Placed(kCfspBox, B(241, 339, 44, 38)),
    Placed(kDeliveryPointBox, B(284, 339, 55, 38)),
    Placed(kForeignBox, B(338, 339, 40, 38)),
    {.caption = "CUSIP number", .field = "Cusip", .kind = Code, .at = B(1, 376, 338, 39),
     .hint = "For transactional reporting by brokers, enter the CUSIP (Committee on Uniform Security "
             "Identification Procedures) number of the obligation.|"},
    Placed(kFatcaBox, B(338, 376, 40, 39)),
    Placed(kEmailBox, B(1, 487, 300, 34)),
    {.caption = "Applicable check box on Form 8949", .field = "CB8949", .kind = List, .at = B(377, 24, 157, 58),
     .items = "|A|B|D|E|X"},
    {.caption = "1a Description of property", .field = "Description", .kind = Code, .at = B(377, 81, 259, 36)},
    {.caption = "1b Date acquired", .field = "Acquisition", .kind = Date, .at = B(377, 116, 130, 39),
     .firstYearBack = 50, .latest = formkit::LatestDate::EndOfNextYear, .yearEpoch = 1950},
    {.caption = "1c Date sold or disposed", .field = "Disposition", .kind = Date, .at = B(506, 116, 130, 39),
     .firstYearBack = 50, .latest = formkit::LatestDate::EndOfNextYear, .yearEpoch = 1950},
    AmountBox("1d Proceeds", "Proceeds", B(377, 154, 130, 39)),
    AmountBox("1e Cost or other basis", "Cost", B(506, 154, 130, 39)),
    AmountBox("1f Accrued market discount", "Accrued", B(377, 192, 130, 36)),
    AmountBox("1g Wash sale loss disallowed", "WashSaleLoss", B(506, 192, 130, 36)),
    SharedCheckBox("2 Short-term gain or loss", "ShortTerm", B(377, 227, 130, 18), "LongTerm"),
    SharedCheckBox("Long-term gain or loss", "LongTerm", B(377, 244, 130, 18), "ShortTerm"),
    SharedCheckBox("Ordinary", "Ordinary", B(377, 261, 130, 18)),
    SharedCheckBox("3 Collectibles...", "Collectibles", B(506, 227, 130, 21), "QOF"),
    {.caption = "QOF...", .field = "QOF", .kind = Flag, .at = B(506, 247, 130, 31),
     .hint = "Qualified Opportunity Fund|", .exclusiveWith = "Collectibles", .checkText = true},
    AmountBox("4 Federal income tax withheld", "Federal", B(377, 278, 130, 36)),
    CheckBox("5 Noncovered security", "Noncovered", B(506, 277, 130, 37)),
    SharedCheckBox("6 Gross proceeds...", "Gp", B(377, 313, 130, 27), "Gplc"),
    SharedCheckBox("Net proceeds...", "Gplc", B(377, 339, 130, 20), "Gp"),
    CheckBox("7 Loss not allowed based\non amount in box 1d", "LossNotAllowed", B(506, 313, 130, 46)),
    AmountBox(kProfitCaption, "Profit", B(377, 358, 130, 47), kLossHint),
    AmountBox(kUnrealLastYearCaption, "UnrealLastYear", B(506, 358, 130, 47),
           kLossHint),
    AmountBox(kUnrealThisYearCaption, "UnrealThisYear", B(377, 404, 130, 47),
           kLossHint),
    AmountBox("11 Aggregate profit or loss\non contracts", "Aggregate", B(506, 404, 130, 47), kLossHint),
    CheckBox("12 Basis reported to IRS:", "BasisReported", B(377, 450, 130, 38)),
    AmountBox("13 Bartering", "Bartering", B(506, 450, 130, 38)),
    CodeTextBox("8949", "CB8949A", kCodeBox, B(300, 487, 41, 34)),
    CodeTextBox("Term", "CB8949B", kCodeTerm, B(340, 487, 101, 34)),
    CodeTextBox("Reporting", "CB8949C", kCodeReporting, B(440, 487, 202, 34)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr Cell kState = B(1, 414, 91, 37);
constexpr Cell kId = B(91, 414, 142, 37);
constexpr Cell kTax = B(232, 414, 146, 37);
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .columns = kInvestmentStateLineColumns,
    .captions = {.state = "14 State # {n}", .withheld = "16 State #{n} tax withheld", .payerStateId = "15 State #{n} ID number"}};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"SecondTINNotice", StartValue::False}, {"FATCA", StartValue::False}, {"ShortTerm", StartValue::False},
    {"LongTerm", StartValue::False},        {"Ordinary", StartValue::False}, {"Gp", StartValue::False},
    {"Gplc", StartValue::False},            {"LossNotAllowed", StartValue::False},
    {"Noncovered", StartValue::False},      {"BasisReported", StartValue::False},
    {"Collectibles", StartValue::False},    {"QOF", StartValue::False},
    {"Proceeds"}, {"Cost"}, {"Federal"}, {"Accrued"}, {"WashSaleLoss"}, {"Profit"}, {"UnrealLastYear"},
    {"UnrealThisYear"}, {"Aggregate"}, {"Bartering"}, {"State1Tax"}, {"State2Tax"},
};

// The form-image tokens of the return's boxes, amounts in the 9-digit
// picture; the Form 8949 texts of the return's code.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~CUSIP", "Cusip", TokenFormat::Text},
    {"~FFI", "FATCA", TokenFormat::CheckBox},
    {"~89A", "CB8949A", TokenFormat::Text},
    {"~89B", "CB8949B", TokenFormat::Text},
    {"~89C", "CB8949C", TokenFormat::Text},
    {"~1A", "Description", TokenFormat::Text},
    {"~1B", "Acquisition", TokenFormat::Date},
    {"~1C", "Disposition", TokenFormat::Date},
    {"~1D", "Proceeds", TokenFormat::Amount9},
    {"~1E", "Cost", TokenFormat::Amount9},
    {"~1F", "Accrued", TokenFormat::Amount9},
    {"~1G", "WashSaleLoss", TokenFormat::Amount9},
    {"~2S", "ShortTerm", TokenFormat::CheckBox},
    {"~2L", "LongTerm", TokenFormat::CheckBox},
    {"~2O", "Ordinary", TokenFormat::CheckBox},
    {"~3.C", "Collectibles", TokenFormat::CheckBox},
    {"~3.Q", "QOF", TokenFormat::CheckBox},
    {"~4", "Federal", TokenFormat::Amount9},
    {"~5", "Noncovered", TokenFormat::CheckBox},
    {"~6A", "Gp", TokenFormat::CheckBox},
    {"~6B", "Gplc", TokenFormat::CheckBox},
    {"~7", "LossNotAllowed", TokenFormat::CheckBox},
    {"~8", "Profit", TokenFormat::Amount9},
    {"~9", "UnrealLastYear", TokenFormat::Amount9},
    {"~10", "UnrealThisYear", TokenFormat::Amount9},
    {"~11", "Aggregate", TokenFormat::Amount9},
    {"~12", "BasisReported", TokenFormat::CheckBox},
    {"~13", "Bartering", TokenFormat::Amount9},
    {"~14A", "State1", TokenFormat::Text},
    {"~15A", "PayerState1Number", TokenFormat::Text},
    {"~16A", "State1Tax", TokenFormat::Amount9},
    {"~14B", "State2", TokenFormat::Text},
    {"~15B", "PayerState2Number", TokenFormat::Text},
    {"~16B", "State2Tax", TokenFormat::Amount9},
};

// Totals: every amount; the 1096 reports proceeds and bartering.
constexpr std::string_view kSummed[] = {"Proceeds", "Cost", "Accrued", "WashSaleLoss", "Federal",
                                        "Profit", "UnrealLastYear", "UnrealThisYear", "Aggregate",
                                        "Bartering", "State1Tax", "State2Tax"};
constexpr std::string_view kReported1096[] = {"Proceeds", "Bartering"};
// Proceeds, the contracts' profit or loss and the state tax may be below
// zero.
constexpr std::string_view kSigned[] = {"Proceeds", "Profit", "UnrealLastYear", "UnrealThisYear",
                                        "Aggregate", "State1Tax", "State2Tax"};

// Verify asks for a description after the 1099 rows.
using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr FormRule kVerified[] = {{.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify,
                                   .columns = {"Description"}, .verifyText = "A description should be supplied"}};
constexpr auto kRules = formkit::JoinRules(formkit::k1099Rules, kVerified);

constexpr formkit::LocateGrid kLocate{.nameTitle = "Recipient's Name", .nameWidth = 20, .accountWidth = 20,
                                      .cfsp = true};

} // namespace
} // namespace b_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kBRangeFields[] = {formkit::kRangeAccount, {"CUSIP Number", "CUSIP"},
                                                 formkit::RangeName1("Recipient's Name"), formkit::kRangeTin,
                                                 formkit::kRangeNameControl, formkit::kRangeApartment,
                                                 formkit::kRangeCity, formkit::kRangeState, formkit::kRangeCfsp,
                                                 formkit::kRangeZip, formkit::kRangeState1, formkit::kRangeState2,
                                                 formkit::kRangeEmail, formkit::kRangeCreated, formkit::kRangeUpdated,
                                                 formkit::kRangeTinResult};

const formkit::FormDescription kBDescription{
    .formType = 8,
    .className = "TqlB",
    .recordNoun = "recipient",
    .returnTypeCode = "B",
    .boxes = b_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 748, .height = HeightOf(b_description::kEdges), .ombCaption = "OMB No. 1545-0715", .title = b_description::kTitle,
              .filerTinCaption = "PAYER'S TIN", .rows = b_description::kRows,
              .stateLines = &b_description::kStateLines, .titleBeside = true},
    .required = kMiscNecRequired,
    .defaults = b_description::kDefaults,
    .rules = b_description::kRules,
    .window = {.searchEditBox = "CB8949",
               .locateGrid = b_description::kLocate,
               .payerStateButtons = true,
               .menuCaptions = kInvestmentMenuCaptions, .readingPanes = kRecipientPanes,
               .rangeFields = kBRangeFields},
    .totals = {.summedAmounts = b_description::kSummed,
               .reported1096 = b_description::kReported1096,
               .withheld1096 = "Federal",
               .signedAmounts = b_description::kSigned},
    .printing = {.tokens = b_description::kTokens,
                 .dotMatrix = &kBDotMatrix,
                 .preprinted = &kBPreprinted,
                 .sheetLayout = &kBSheet,
                 .gdiCopies = &kBGdiCopies,
                 .laserCopies = &kBLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = fire_lists::kForm1099BFire.amounts,
              .fireFields = fire_lists::kForm1099BFire.fields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kBTextImport,
              .backupColumns = kBBackupColumns,
              .printAndMailColumns = kBPrintAndMailColumns,
              .printAndMail = {.programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kBExportAvailable,
              .rollForward = {.own = kRollIdentity, .amounts = kBRollBoxes},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = MakeBControlReport, .registerListing = kInvestmentRegisterListing},
};

} // namespace forms::investment

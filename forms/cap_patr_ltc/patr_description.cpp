// The 1099-PATR description: a cooperative's return of the distributions
// one patron received. Its identity, boxes in tab order (box 12 with the
// type code of its amount, which the post empties while the amount is
// zero, also for the returns imports and printing post), the start values
// of a new return, the text import, the roll forward and the backup
// columns; its print tokens, FIRE record, Totals (boxes 1, 2, 3 and 5
// reported, box 4 withheld), sheets and file lists.
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_backup_columns.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_control_reports.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_dot_matrix.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_copies.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_preprinted.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_file_lists.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_fire.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_print_layouts.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_tokens.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_frame.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_text_import.h"
#include "forms/cap_patr_ltc/patr_hooks.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"

namespace forms::cap_patr_ltc {
namespace patr_description {
namespace {

constexpr std::string_view kTitle[] = {"Taxable", "Distributions", "Received From", "Cooperatives"};

constexpr std::array<uint16_t, 16> kEdges = {24, 60, 96, 119, 132, 155, 168, 207, 217, 259, 266, 292, 302, 325, 336, 359};
constexpr auto kRows = RowsOf(kEdges);
constexpr LeftRows kLeft{.filer = 119, .tin = 155, .name = 207, .street = 259, .city = 292, .account = 325,
                         .email = 359};
constexpr Cell G(int left, int top, int width, int bottom) { return At(kEdges, left, top, width, bottom - top + 1); }

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

// The account line: account, CFSP, Foreign, delivery point, second TIN
// notice.
constexpr std::array<Box, 5> kAccountLine = {{
    Placed(forms::investment::kAccountBox, G(1, 292, 199, 325)),
    Placed(kCfspBox, G(199, 292, 44, 325)),
    Placed(kForeignBox, G(242, 292, 44, 325)),
    Placed(kDeliveryPointBox, G(285, 292, 55, 325)),
    Placed(kSecondTinBox, G(339, 292, 44, 325)),
}};

// The right half: boxes 1 to 3 beside the OMB box, then two boxes a row,
// box 13 at the bottom.
// The box 12 type list F1 drops down: the IRS forms of the credits a
// cooperative passes through to its patrons. The box stays free text.
constexpr std::string_view kBox12Types =
    "FORM 6478|FORM 8835|FORM 8844|FORM 8845|FORM 8864|FORM 8881|FORM 8882|FORM 8896|FORM 8933";

constexpr int kA = 382;
constexpr int kB = 565;
constexpr int kW = 184;
constexpr std::array<Box, 15> kRight = {{
    AmountBox("1 Patronage dividends", "Patronage", G(kA, 24, kW, 60)),
    AmountBox("2 Nonpatronage distributions", "NonPatronage", G(kA, 60, kW, 96)),
    AmountBox("3 Per-unit retain allocations ", "PerUnitRetain", G(kA, 96, kW, 132)),
    OmbBox(G(kB, 24, kW + 1, 132)),
    AmountBox("4 Federal income tax withheld", "Federal", G(kA, 132, kW, 168)),
    AmountBox("5 Redeemed nonqual. notices", "Redemption", G(kB, 132, kW + 1, 168)),
    AmountBox("6 Section 199A(g) deduction", "DomesticDeduction", G(kA, 168, kW, 217)),
    AmountBox("7 Qualified payments\n(Section 199A(b)(7))", "QualifiedPayments", G(kB, 168, kW + 1, 217)),
    AmountBox("8 Qualified items\n(Section 199A(a))", "QualifiedItems", G(kA, 217, kW, 266)),
    AmountBox("9 SSTB items\n(Section 199A(a))", "SSTBItems", G(kB, 217, kW + 1, 266)),
    AmountBox("10 Investment credit", "InvestmentCredit", G(kA, 266, kW, 302)),
    AmountBox("11 Work opportunity credit", "WorkOpportunityCredit", G(kB, 266, kW + 1, 302)),
    AmountBox("12 Other credits/deductions", "Box12", G(kA, 302, kW, 336)),
    {.caption = "Type (F1 for List)", .field = "Box12Type", .kind = Code, .at = G(kB, 302, kW + 1, 336),
     .items = kBox12Types, .choices = formkit::BoxChoices::Items, .choicesOnF1 = true},
    {.caption = "13 Spec Coop", .field = "SpecCoop", .kind = Flag, .at = G(kA, 336, kW, 359), .checkText = true},
}};

constexpr LeftTexts kTexts{.filer = "PAYER'S name, street address, city, state, ZIP code, and telephone number",
                           .filerTin = "PAYER'S TIN",
                           .tin = "RECIPIENT'S TIN",
                           .name = "RECIPIENT'S name"};
constexpr auto kBoxes = JoinBoxes(LeftHalf(kEdges, kLeft, kTexts), kAccountLine,
                                  std::array<Box, 1>{EmailLine(kEdges, kLeft)}, kRight);
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"SpecCoop", StartValue::False}, {"SecondTINNotice", StartValue::False},
    {"Patronage"}, {"NonPatronage"}, {"PerUnitRetain"}, {"Federal"}, {"Redemption"}, {"DomesticDeduction"},
    {"QualifiedPayments"}, {"QualifiedItems"}, {"SSTBItems"}, {"InvestmentCredit"}, {"WorkOpportunityCredit"},
    {"Box12"},
};

// The type code of box 12 never stays without its amount.
constexpr formkit::FormRule kTypeCleared[] = {
    {.kind = formkit::RuleKind::ClearTextForZeroAmount, .runs = formkit::RuleRuns::Post,
     .columns = {"Box12Type", "Box12"}}};
// Verify names the negative credits of boxes 10 and 11 before those of
// boxes 7 to 9, whatever the table's order.
constexpr std::string_view kNegativeOrder[] = {
    "Patronage",        "NonPatronage",          "PerUnitRetain",     "Federal",
    "Redemption",       "DomesticDeduction",     "InvestmentCredit",  "WorkOpportunityCredit",
    "QualifiedPayments", "QualifiedItems",       "SSTBItems",         "Box12"};
constexpr auto kRules = [] {
    auto rules = formkit::JoinRules(kTypeCleared, formkit::k1099Rules);
    for (formkit::FormRule& rule : rules)
        if (rule.kind == formkit::RuleKind::NegativeAmounts) rule.among = kNegativeOrder;
    return rules;
}();

constexpr std::string_view kRollAmounts[] = {
    "Patronage",      "NonPatronage", "PerUnitRetain", "Federal",          "Redemption",
    "DomesticDeduction", "QualifiedPayments", "QualifiedItems", "SSTBItems", "SpecCoop",
    "InvestmentCredit", "WorkOpportunityCredit", "Box12", "Box12Type"};

// Totals: every box; the 1096 reports boxes 1, 2, 3 and 5 and withholds
// box 4.
constexpr std::string_view kSummed[] = {"Patronage",       "NonPatronage",      "PerUnitRetain",
                                        "Federal",         "Redemption",        "DomesticDeduction",
                                        "QualifiedPayments", "QualifiedItems",  "SSTBItems",
                                        "InvestmentCredit", "WorkOpportunityCredit", "Box12"};
constexpr std::string_view kReported1096[] = {"Patronage", "NonPatronage", "PerUnitRetain", "Redemption"};

} // namespace
} // namespace patr_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kPatrRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                    formkit::kRangeTin, formkit::kRangeNameControl,
                                                    formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                    formkit::kRangeCfsp, formkit::kRangeZip, formkit::kRangeEmail,
                                                    formkit::kRangeCreated, formkit::kRangeUpdated,
                                                    formkit::kRangeTinResult};

const formkit::FormDescription kPatrDescription{
    .formType = 6,
    .className = "TqlPATR",
    .recordNoun = "recipient",
    .returnTypeCode = "7",
    .boxes = patr_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 749, .height = 384, .ombCaption = "OMB No. 1545-0118",
              .revision = "(Rev. 1-2023)", .title = patr_description::kTitle, .filerTinCaption = "PAYER'S TIN",
              .rows = patr_description::kRows},
    .required = kCapPatrLtcRequired,
    .defaults = patr_description::kDefaults,
    .rules = patr_description::kRules,
    .hooks = &kPatrHooks,
    .window = {.locateGrid = kCapPatrLtcLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kPatrRangeFields},
    .totals = {.summedAmounts = patr_description::kSummed,
               .reported1096 = patr_description::kReported1096,
               .withheld1096 = "Federal",
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = kPatrTokens,
                 .dotMatrix = &kPatrDotMatrix,
                 .preprinted = &kPatrPreprinted,
                 .sheetLayout = &kPatrSheet,
                 .gdiCopies = &kPatrGdiCopies,
                 .laserCopies = &kPatrLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = kPatrFire.amounts, .fireFields = kPatrFire.fields, .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kPatrTextImport,
              .backupColumns = kPatrBackupColumns,
              .printAndMailColumns = kPatrPrintAndMailColumns,
              .printAndMail = {.programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kPatrExportAvailable,
              .rollForward = {.amounts = patr_description::kRollAmounts}},
    .reporting = {.controlReport = MakePatrControlReport, .registerListing = kPatrRegisterListing},
};

} // namespace forms::cap_patr_ltc

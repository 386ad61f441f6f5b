// The 1098-F description: a court's or other entity's statement of the
// fines, penalties and other amounts it ordered one payer to pay. Its
// identity (no account box), its boxes in tab order (the four amounts, the
// date of the order, which takes no date after December 31 of the year
// after the tax year, the court, case number and case name, and box 9's
// code of at most five letters, cleaned up at every post by its hooks),
// the start values of a new return, Totals (box 1 is the 1096's amount
// reported), the FIRE payee record (the amount codes of the payment year:
// before 2024 code 2 carried the restitution and code 3 the compliance;
// the order date, court, case and code at 544-673), electronic filing from
// 2019 on, the text import, the file lists (the print-and-mail line
// carries the client's tax year) and the roll forward.
#include "forms/mortgage/mortgage_descriptions.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/mortgage/f1098eft_control_reports.h"
#include "forms/mortgage/f1098eft_copies.h"
#include "forms/mortgage/f1098eft_file_lists.h"
#include "forms/mortgage/f1098eft_frame.h"
#include "forms/mortgage/f1098eft_hooks.h"
#include "forms/mortgage/f1098eft_print_layouts.h"
#include "forms/mortgage/f1098eft_text_import.h"
#include "forms/mortgage/f1098eft_tokens.h"

namespace forms::mortgage {
namespace f1098f_description {
namespace {

using namespace f1098eft;

constexpr std::string_view kTitle[] = {"Fines,", "Penalties,", "and Other", "Amounts"};

constexpr PayeeTexts kTexts{.filer = "FILER'S name, address, city, state, ZIP code, and telephone number",
                            .filerHint = "Click here to edit LENDER information",
                            .filerTin = "FILER'S TIN",
                            .tin = "PAYER'S TIN",
                            .name = "PAYER'S name"};

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}
constexpr Box CodeBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Code, .at = at};
}

constexpr std::array<Box, 12> kRight = {{
    OmbBox(M(kColumnB, kColumnWidth, 0, 2)),
    AmountBox("1 Total amount required", "Total", M(kColumnA, kColumnWidth, 0, 1)),
    AmountBox("2 Amount of Violation", "Violation", M(kColumnA, kColumnWidth, 1, 2)),
    AmountBox("3 Restitution amount", "Restitution", M(kColumnA, kColumnWidth, 2, 3)),
    AmountBox("4 Compliance amount", "Compliance", M(kColumnB, kColumnWidth, 2, 3)),
    {.caption = "5 Date of order / agreement", .field = "OrderDate", .kind = Date,
     .at = M(kColumnA, kColumnWidth, 3, 4), .firstYearBack = 8, .latest = formkit::LatestDate::EndOfNextYear,
     .yearEpoch = 1950},
    CodeBox("6 Court or entity", "Court", M(kColumnB, kColumnWidth, 3, 4)),
    CodeBox("7 Case number", "CaseNumber", M(kColumnA, kRightWidth, 4, 5)),
    CodeBox("8 Case name or names of parties to suit, order, or agreement", "CaseName",
            M(kColumnA, kRightWidth, 5, 6)),
    // Letters only, as many as there are codes.
    {.caption = "9 Code (F1 for Codes)", .field = "Code", .kind = Code, .at = M(kColumnA, kColumnWidth, 6, 7),
     .help = 4670, .pattern = "[A-Za-z]{0,5}"},
    Blank(M(kColumnB, kColumnWidth, 6, 7)),
    Blank(M(kColumnA, kRightWidth, 7, 8)),
}};

constexpr auto kBoxes = Joined(PayeeBoxes(kTexts), kRight);
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {{"Total"}, {"Violation"}, {"Restitution"}, {"Compliance"}};

// Totals: the four amounts; box 1 is the 1096's amount reported.
constexpr std::string_view kSummed[] = {"Total", "Violation", "Restitution", "Compliance"};
constexpr std::string_view kReported[] = {"Total"};

// The amount codes by payment year: the violation has its own code from
// 2024 on, the codes after it moving up by one.
constexpr formkit::FireAmount kFireAmounts[] = {
    {'1', "Total"},
    {.code = '2', .field = "Restitution", .toYear = 2023, .byRecordYear = true},
    {.code = '3', .field = "Compliance", .toYear = 2023, .byRecordYear = true},
    {.code = '2', .field = "Violation", .fromYear = 2024, .byRecordYear = true},
    {.code = '3', .field = "Restitution", .fromYear = 2024, .byRecordYear = true},
    {.code = '4', .field = "Compliance", .fromYear = 2024, .byRecordYear = true},
};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Date, .at = 544, .width = 8, .columns = {"OrderDate"}},
    {.kind = FireFieldKind::Text, .at = 552, .width = 39, .columns = {"Court"}},
    {.kind = FireFieldKind::Text, .at = 591, .width = 39, .columns = {"CaseNumber"}},
    {.kind = FireFieldKind::Text, .at = 630, .width = 39, .columns = {"CaseName"}},
    {.kind = FireFieldKind::Text, .at = 669, .width = 5, .columns = {"Code"}},
};

// Three forms to a letter sheet; copy B's instructions below it.
constexpr formkit::FormSheetLayout kSheet{.SlotsPerPage = 3,
                                          .First = {0.5, 0.35, 7.3, 3.2},
                                          .Second = {0.5, 0.35, 7.2744, 2.9098},
                                          .PressureSeal = {{{0.625, 0.35, 7.2744, 2.9098},
                                                            {0.625, 3.8, 7.3, 3.2},
                                                            {0.5, 7.375, 7.3, 3.2}}},
                                          .TypeBoxColumn = 29.0F};

} // namespace
} // namespace f1098f_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1098FRangeFields[] = {formkit::RangeName1("Payer's Name"), formkit::kRangeTin,
                                                     formkit::kRangeNameControl, formkit::kRangeApartment,
                                                     formkit::kRangeCity, formkit::kRangeState, formkit::kRangeZip,
                                                     formkit::kRangeEmail, {"Date of Order", "OrderDate"},
                                                     {"Court or Entity", "Court"}, formkit::kRangeCreated,
                                                     formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription k1098FDescription{
    .formType = 20,
    .className = "TqlT98F",
    .recordNoun = "payer",
    .returnTypeCode = "FP",
    .boxes = f1098f_description::kBoxes,
    .roles = kForm1099RolesWithoutAccount,
    .frame = {.width = f1098eft::kWidth, .height = f1098eft::kHeight, .ombCaption = "OMB No. 1545-2284",
              .revision = "(Rev. 1-2022)", .title = f1098f_description::kTitle, .filerTinCaption = "FILER'S TIN",
              .rows = f1098eft::kRows},
    .required = common::kMiscNecRequired,
    .defaults = f1098f_description::kDefaults,
    .hooks = &k1098FHooks,
    .window = {.searchEditBox = "Total", .locateGrid = f1098eft::k1098FLocateGrid, .orderBy = f1098eft::k1098FOrderBy, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k1098FRangeFields},
    .totals = {.summedAmounts = f1098f_description::kSummed, .reported1096 = f1098f_description::kReported},
    .printing = {.tokens = k1098FTokens,
                 .dotMatrix = &k1098FDotMatrix,
                 .preprinted = &k1098FPreprinted,
                 .sheetLayout = &f1098f_description::kSheet,
                 .gdiCopies = &k1098FGdiCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f1098f_description::kFireAmounts,
              .fireFields = f1098f_description::kFireFields,
              .filing = {.efileKind = formkit::EfileKind::IrsFire, .summaryCaption = "&1096", .firstEfileYear = 2019}},
    .files = {.textImport = &k1098FTextImport,
              .backupColumns = f1098eft::k1098FBackupColumns,
              .printAndMailColumns = f1098eft::k1098FPrintAndMailColumns,
              .printAndMail = {.clientColumns = f1098eft::k1098FMailColumns},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = f1098eft::k1098FExportAvailable,
              .rollForward = {.own = f1098eft::k1098FRollOwn, .amounts = f1098eft::k1098FRollAmounts}},
    .reporting = {.controlReport = &Make1098FControlReport, .registerListing = f1098eft::k1098FRegisterListing},
};

} // namespace forms::mortgage

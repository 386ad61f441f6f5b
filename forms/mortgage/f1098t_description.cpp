// The 1098-T description: an educational institution's or insurer's
// tuition statement for one student. Its identity, its boxes in tab order
// (the student TIN indicator beside the TIN, boxes 1, 4, 5, 6 and 10, the
// check boxes 7 to 9, boxes 2 and 3 panels only), the start values of a
// new return (the half-time and graduate flags come from its hooks),
// Totals (every amount shown, none on the 1096: its amount reported stays
// 0), the FIRE payee record (amount codes 1, 3, 4, 5 and 7; the indicators
// at 544 and 547 to 549), the text import, the file lists and the roll
// forward. Recipients are asked for a W-9S.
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
#include "quillory/tax_year.h"

namespace forms::mortgage {
namespace f1098t_description {
namespace {

using namespace f1098eft;

constexpr std::string_view kTitle[] = {"Tuition", "Statement"};

constexpr PayeeTexts kTexts{.filer = "FILER'S name, street address, city, state, ZIP code, and telephone number",
                            .filerHint = "Click here to edit FILER information",
                            .filerTin = "FILER'S Employer ID Number",
                            .tin = "STUDENT'S TIN",
                            .name = "STUDENT'S name",
                            .account = "Service Provider / Acct. No. (see instr.)"};

// The student TIN indicator shares the TIN's box of the paper form.
constexpr int kTinWidth = 108;
constexpr Box kTinIndicator{.caption = "Ind.", .field = "TINIndicator", .kind = Flag,
                            .at = M(225 + kTinWidth - 1, 383 - 225 - kTinWidth + 1, 2, 3), .help = 4280,
                            .hint = "Student TIN Indicator|If checked, you solicited student's TIN in writing or by "
                                    "W-9S",
                            .checkText = true};

// The payee's boxes with the indicator right after the TIN.
constexpr auto kLeft = [] {
    const auto payee = PayeeBoxes(kTexts, kTinWidth);
    std::array<Box, payee.size() + 1> boxes{};
    std::size_t at = 0;
    for (const Box& box : payee) {
        boxes[at++] = box;
        if (box.field == "TIN") boxes[at++] = kTinIndicator;
    }
    return boxes;
}();

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}
constexpr Box FlagBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Flag, .at = at};
}
// A box of the paper form the program shows without a column.
constexpr Box PanelOnly(std::string_view caption, Cell at) {
    return {.caption = caption, .kind = Empty, .at = at, .tabStop = false, .releasable = false};
}

// Box 7 names the first quarter of the year after the tax year.
constexpr std::string_view kBox7Head =
    "7 Check this box if the \namount in box 1\nincludes amounts for\nan academic period\nbeginning January-\nMarch ";
constexpr std::string_view kBox7Tail = " .  .  .";
constexpr std::string_view kBox7Caption = quillory::kJoined<kBox7Head, quillory::kNextTaxYear, kBox7Tail>;

constexpr std::array<Box, 12> kRight = {{
    OmbBox(M(kColumnB, kColumnWidth, 0, 2)),
    AmountBox("1 Payments received for\nqualified tuition and\nrelated expenses", "Box1",
              M(kColumnA, kColumnWidth, 0, 2)),
    PanelOnly("2 ", M(kColumnA, kColumnWidth, 2, 3)),
    PanelOnly("3", M(kColumnB, kColumnWidth, 2, 3)),
    AmountBox("4 Adjustments made for a\nprior year", "Box4", M(kColumnA, kColumnWidth, 3, 4)),
    AmountBox("5 Scholarships or grants", "Box5", M(kColumnB, kColumnWidth, 3, 4)),
    AmountBox("6 Adjustments to scholarships\nor grants for a prior year", "Box6", M(kColumnA, kColumnWidth, 4, 5)),
    FlagBox(kBox7Caption, "Box7", M(kColumnB, kColumnWidth, 4, 6)),
    FlagBox("8 Half-time student", "Halftime", M(kColumnA, kColumnWidth, 5, 6)),
    FlagBox("9 Graduate student", "Graduate", M(kColumnA, kColumnWidth, 6, 7)),
    AmountBox("10 Reimbursements/Refunds", "Box10", M(kColumnB, kColumnWidth, 6, 7)),
    Blank(M(kColumnA, kRightWidth, 7, 8)),
}};

constexpr auto kBoxes = Joined(kLeft, kRight);
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"TINIndicator", StartValue::False}, {"Box1"}, {"Box4"}, {"Box5"}, {"Box6"}, {"Box10"},
    {"Box7", StartValue::False},
};

// Totals: every amount is shown; none is the 1096's amount reported.
constexpr std::string_view kSummed[] = {"Box1", "Box4", "Box5", "Box6", "Box10"};

constexpr formkit::FireAmount kFireAmounts[] = {
    {'1', "Box1"}, {'3', "Box4"}, {'4', "Box5"}, {'5', "Box6"}, {'7', "Box10"},
};
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(544, "TINIndicator"),
    formkit::FireIndicator(547, "Halftime"),
    formkit::FireIndicator(548, "Graduate"),
    formkit::FireIndicator(549, "Box7"),
};

// Three forms to a letter sheet; copy B's instructions below it, the
// student's instructions page first on the pressure-seal sheet.
constexpr formkit::FormSheetLayout kSheet{.SlotsPerPage = 3,
                                          .First = {0.5, 0.35, 7.3, 3.2},
                                          .Second = {0.5, 0.35, 7.5, 6.4},
                                          .PressureSeal = {{{0.615, 0.3, 7.5, 3.375},
                                                            {0.625, 3.8, 7.3, 3.2},
                                                            {0.5, 7.375, 7.3, 3.2}}},
                                          .TypeBoxColumn = 37.5F};

} // namespace
} // namespace f1098t_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1098TRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Student's Name"),
                                                     formkit::kRangeTin, formkit::kRangeNameControl,
                                                     formkit::kRangeApartment, formkit::kRangeCity,
                                                     formkit::kRangeState, formkit::kRangeZip, formkit::kRangeEmail,
                                                     formkit::kRangeCreated, formkit::kRangeUpdated,
                                                     formkit::kRangeTinResult};

const formkit::FormDescription k1098TDescription{
    .formType = 21,
    .className = "TqlT98T",
    .recordNoun = "student",
    .returnTypeCode = "8",
    .boxes = f1098t_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = f1098eft::kWidth, .height = f1098eft::kHeight, .ombCaption = "OMB No. 1545-1574",
              .title = f1098t_description::kTitle, .filerTinCaption = "FILER'S Employer ID Number",
              .rows = f1098eft::kRows},
    .required = common::kMiscNecRequired,
    .defaults = f1098t_description::kDefaults,
    .hooks = &k1098THooks,
    .window = {.searchEditBox = "Box1", .locateGrid = f1098eft::k1098TLocateGrid, .orderBy = f1098eft::k1098TOrderBy, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k1098TRangeFields},
    .totals = {.summedAmounts = f1098t_description::kSummed},
    .printing = {.tokens = k1098TTokens,
                 .dotMatrix = &k1098TDotMatrix,
                 .preprinted = &k1098TPreprinted,
                 .sheetLayout = &f1098t_description::kSheet,
                 .gdiCopies = &k1098TGdiCopies,
                 .laserCopies = &k1098TLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f1098t_description::kFireAmounts,
              .fireFields = f1098t_description::kFireFields,
              .filing = {.efileKind = formkit::EfileKind::IrsFire, .summaryCaption = "&1096", .w9s = true}},
    .files = {.textImport = &k1098TTextImport,
              .backupColumns = f1098eft::k1098TBackupColumns,
              .printAndMailColumns = f1098eft::k1098TPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = f1098eft::k1098TExportAvailable,
              .rollForward = {.own = f1098eft::k1098TRollOwn, .amounts = f1098eft::k1098TRollAmounts},
              .rollForwardDialog = {.otherBox = true}},
    .reporting = {.controlReport = &Make1098TControlReport, .registerListing = f1098eft::k1098TRegisterListing},
};

} // namespace forms::mortgage

// The 1098-E description: a lender's statement of the student loan
// interest one borrower paid. Its identity, its boxes in tab order (box 1
// and the check box of box 2 beside two blank boxes of the paper form),
// the start values of a new return, Totals (box 1, the 1096's amount
// reported), the FIRE payee record (box 1 as amount code 1, box 2 at 547
// with the payment block), the text import, the file lists and the roll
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
#include "forms/mortgage/f1098eft_print_layouts.h"
#include "forms/mortgage/f1098eft_text_import.h"
#include "forms/mortgage/f1098eft_tokens.h"

namespace forms::mortgage {
namespace f1098e_description {
namespace {

using namespace f1098eft;

constexpr std::string_view kTitle[] = {"Student", "Loan", "Interest", "Statement"};

constexpr PayeeTexts kTexts{.filer = "RECIPIENT'S/LENDER'S name, address, city, state, ZIP code, and telephone number",
                            .filerHint = "Click here to edit LENDER information",
                            .filerTin = "RECIPIENT'S TIN",
                            .tin = "BORROWER'S TIN",
                            .name = "BORROWER'S name",
                            .account = "Account number"};

constexpr std::array<Box, 5> kRight = {{
    OmbBox(M(kColumnB, kColumnWidth, 0, 2)),
    {.caption = "1 Student loan interest received by lender", .field = "Box1", .kind = Amount,
     .at = M(kColumnA, kColumnWidth, 0, 2)},
    Blank(M(kColumnA, kRightWidth, 2, 4), 458),
    {.caption = "2 Check if box 1 does NOT include loan origination\n"
                "fees and/or capitalized interest, and the loan was\n"
                "made before September 1, 2004 .  .  .  .  .  .  .  .",
     .field = "Box2", .kind = Flag, .at = M(kColumnA, kRightWidth, 4, 6)},
    Blank(M(kColumnA, kRightWidth, 6, 8)),
}};

constexpr auto kBoxes = Joined(PayeeBoxes(kTexts), kRight);
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {{"Box1"}, {"Box2", StartValue::False}};

// Totals: box 1, the 1096's amount reported; nothing withheld.
constexpr std::string_view kSummed[] = {"Box1"};

constexpr formkit::FireAmount kFireAmounts[] = {{'1', "Box1"}};
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(547, "Box2", formkit::kFireSetIs1, true),
};

// Three forms to a letter sheet; copy B's instructions below it.
constexpr formkit::FormSheetLayout kSheet{.SlotsPerPage = 3,
                                          .First = {0.5, 0.35, 7.3, 3.2},
                                          .Second = {0.5, 0.35, 7.5, 3.2},
                                          .PressureSeal = {{{0.625, 0.35, 7.5, 3.2},
                                                            {0.625, 3.8, 7.3, 3.2},
                                                            {0.5, 7.375, 7.3, 3.2}}},
                                          .TypeBoxColumn = 24.5F};

} // namespace
} // namespace f1098e_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1098ERangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Borrower's Name"),
                                                     formkit::kRangeTin, formkit::kRangeNameControl,
                                                     formkit::kRangeApartment, formkit::kRangeCity,
                                                     formkit::kRangeState, formkit::kRangeZip, formkit::kRangeEmail,
                                                     formkit::kRangeCreated, formkit::kRangeUpdated,
                                                     formkit::kRangeTinResult};

const formkit::FormDescription k1098EDescription{
    .formType = 19,
    .className = "TqlT98E",
    .recordNoun = "borrower",
    .returnTypeCode = "2",
    .boxes = f1098e_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = f1098eft::kWidth, .height = f1098eft::kHeight, .ombCaption = "OMB No. 1545-1576",
              .title = f1098e_description::kTitle, .filerTinCaption = "RECIPIENT'S TIN", .rows = f1098eft::kRows},
    .required = common::kMiscNecRequired,
    .defaults = f1098e_description::kDefaults,
    .window = {.searchEditBox = "Box1", .locateGrid = f1098eft::k1098ELocateGrid, .orderBy = f1098eft::k1098EOrderBy, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k1098ERangeFields},
    .totals = {.summedAmounts = f1098e_description::kSummed, .reported1096 = f1098e_description::kSummed},
    .printing = {.tokens = k1098ETokens,
                 .dotMatrix = &k1098EDotMatrix,
                 .preprinted = &k1098EPreprinted,
                 .sheetLayout = &f1098e_description::kSheet,
                 .gdiCopies = &k1098EGdiCopies,
                 .laserCopies = &k1098ELaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f1098e_description::kFireAmounts,
              .fireFields = f1098e_description::kFireFields,
              .filing = {.efileKind = formkit::EfileKind::IrsFire, .summaryCaption = "&1096", .w9s = true}},
    .files = {.textImport = &k1098ETextImport,
              .backupColumns = f1098eft::k1098EBackupColumns,
              .printAndMailColumns = f1098eft::k1098EPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = f1098eft::k1098EExportAvailable,
              .rollForward = {.amounts = f1098eft::k1098ERollAmounts}},
    .reporting = {.controlReport = &Make1098EControlReport, .registerListing = f1098eft::k1098ERegisterListing},
};

} // namespace forms::mortgage

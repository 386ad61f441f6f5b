// The 1099-G description: a payer's return of the government payments made
// to one recipient. Its identity, boxes in tab order on the paper form's
// places (box 3 the tax year of the box 2 amount, a year of the ten before
// the program's), its state lines, the start values of a new return, the
// box 3 rule, and what Totals adds up (nothing of it goes to the 1096 as
// amount reported).
#include "forms/g_k/g_k_descriptions.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/fire_lists/fire_lists.h"
#include "forms/g_k/g_hooks.h"
#include "forms/g_k/g_k_control_reports.h"
#include "forms/g_k/g_k_copies.h"
#include "forms/g_k/g_k_dot_matrix.h"
#include "forms/g_k/g_k_preprinted.h"
#include "forms/g_k/g_k_file_lists.h"
#include "forms/g_k/g_k_text_import.h"
#include "forms/g_k/g_k_print_layouts.h"
#include "forms/g_k/g_k_register_listings.h"
#include "forms/investment/investment_frame.h"
#include "quillory/tax_year.h"

#include <array>

namespace forms::g_k {

using namespace forms::investment;

namespace g_description {
namespace {

constexpr std::string_view kTitle[] = {"Certain", "Government", "Payments"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 10> kEdges = {24, 72, 120, 158, 210, 262, 297, 332, 370, 370 + kPaneBand};
constexpr auto kRows = RowsOf(kEdges);
constexpr Cell G(int left, int top, int width, int height) { return At(kEdges, left, top, width, height); }

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

// Box 3 takes a year of the ten before the program's tax year.
constexpr int kFirstYearBack = -10;
constexpr int kLastYearBack = -1;

// The four digits of `Year`.
template <int Year>
struct YearDigits {
    static constexpr std::array<char, 4> kChars = {static_cast<char>('0' + Year / 1000 % 10),
                                                   static_cast<char>('0' + Year / 100 % 10),
                                                   static_cast<char>('0' + Year / 10 % 10),
                                                   static_cast<char>('0' + Year % 10)};
    static constexpr std::string_view kText{kChars.data(), kChars.size()};
};
constexpr std::string_view kYearHintHead = "Valid range: ";
constexpr std::string_view kYearHintThrough = " through ";
constexpr std::string_view kYearHintTail = "~(if applicable)|";
constexpr std::string_view kYearHint =
    quillory::kJoined<kYearHintHead, YearDigits<quillory::kTaxYearNumber + kFirstYearBack>::kText, kYearHintThrough,
                      YearDigits<quillory::kTaxYearNumber + kLastYearBack>::kText, kYearHintTail>;

constexpr Box kBoxes[] = {
    Placed(kPayerBox, G(1, 24, 382, 97)),
    Placed(kPayerTinBox, G(1, 120, 150, 39)),
    OmbBox(G(567, 24, 186, 97)),
    Placed(kTinTypeBox, G(150, 120, 76, 39)),
    Placed(kTinBox, G(225, 120, 158, 39)),
    Placed(kNameBox, G(1, 158, 339, 53)),
    Placed(kNameControlBox, G(339, 158, 44, 53)),
    Placed(kStreetBox, G(1, 210, 339, 53)),
    Placed(kApartmentBox, G(339, 210, 44, 53)),
    Placed(kCityBox, G(1, 262, 242, 36)),
    Placed(kStateBox, G(242, 262, 44, 36)),
    Placed(kZipBox, G(285, 262, 55, 36)),
    Placed(kZipExtBox, G(339, 262, 44, 36)),
    Placed(kAccountBox, G(1, 297, 199, 36)),
    Placed(kCfspBox, G(199, 297, 44, 36)),
    Placed(kForeignBox, G(242, 297, 44, 36)),
    Placed(kDeliveryPointBox, G(285, 297, 55, 36)),
    Placed(kSecondTinBox, G(339, 297, 44, 36)),
    Placed(kEmailBox, G(1, 332, 382, 39)),
    AmountBox("1 Unemployment\ncompensation", "Box1", G(382, 24, 186, 49)),
    AmountBox("2 State or local income tax\nrefunds, credits, or offsets", "Box2", G(382, 72, 186, 49)),
    {.caption = "3 Box 2 is for tax year", .field = "Box3", .kind = YearRange, .at = G(382, 120, 186, 39),
     .hint = kYearHint, .low = kFirstYearBack, .high = kLastYearBack},
    AmountBox("4 Federal income tax withheld", "Box4", G(567, 120, 186, 39)),
    AmountBox("5 RTAA payments", "Box5", G(382, 158, 186, 53)),
    AmountBox("6 Taxable grants", "Box6", G(567, 158, 186, 53)),
    AmountBox("7 Agriculture payments", "Box7", G(382, 210, 186, 53)),
    {.caption = "8 Check if box 2 is\ntrade or business\nincome", .field = "Box8", .kind = Flag,
     .at = G(567, 210, 186, 53)},
    AmountBox("9 Market gain", "Box9", G(382, 262, 186, 36)),
    {.caption = "For filer's use", .field = "BlankBox", .kind = Amount, .at = G(567, 262, 186, 36),
     .focusCaption = " (F1 for Help)"},
};
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr Cell kState = G(382, 297, 51, 36);
constexpr Cell kId = G(432, 297, 136, 36);
constexpr Cell kTax = G(567, 297, 186, 36);
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .columns = kInvestmentStateLineColumns,
    .captions = {.state = "10a ST #{n}", .withheld = "11 State #{n} tax withheld",
                 .payerStateId = "10b State #{n} ID number"}};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"SecondTINNotice", StartValue::False}, {"Box1"}, {"Box2"}, {"Box4"}, {"Box5"}, {"Box6"}, {"Box7"},
    {"Box8", StartValue::False}, {"Box9"}, {"BlankBox"}, {"State1Tax"}, {"State2Tax"},
};

// Totals: every amount; the 1096 reports none of them as amount reported,
// and box 4 as tax withheld.
constexpr std::string_view kSummed[] = {"Box1", "Box2", "Box4", "Box5", "Box6", "Box7", "Box9", "BlankBox",
                                        "State1Tax", "State2Tax"};

// The year box 2 is for: required at the post for an amount above zero,
// named by Verify for any amount but zero.
constexpr formkit::FormRule kYearRule[] = {
    {.kind = formkit::RuleKind::TextForAmount, .columns = {"Box3", "Box2"},
     .postText = "Enter the tax year for the amount in box 2", .verifyText = "Tax year is required"},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099Rules, kYearRule);

// The print-and-mail file's text of the filer's-use box, which no box
// shows (g_hooks.h).
constexpr Box kCalculated[] = {
    {.field = "PMailBlankBox", .kind = Computed, .at = {}, .compute = formkit::Computation::Hook,
     .from = {"BlankBox"}},
};

} // namespace
} // namespace g_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kGRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                 formkit::kRangeTin, formkit::kRangeNameControl,
                                                 formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                 formkit::kRangeCfsp, formkit::kRangeZip, formkit::kRangeState1,
                                                 formkit::kRangeState2, formkit::kRangeEmail, formkit::kRangeCreated,
                                                 formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kGDescription{
    .formType = 11,
    .className = "TqlG",
    .recordNoun = "recipient",
    .returnTypeCode = "F",
    .boxes = g_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 752, .height = HeightOf(g_description::kEdges), .ombCaption = "OMB No. 1545-0120",
              .revision = "(Rev. 3-2024)", .title = g_description::kTitle, .filerTinCaption = "PAYER'S TIN",
              .rows = g_description::kRows, .stateLines = &g_description::kStateLines},
    .required = kMiscNecRequired,
    .defaults = g_description::kDefaults,
    .rules = g_description::kRules,
    .calculated = g_description::kCalculated,
    .hooks = &kGHooks,
    .window = {.searchEditBox = "Box1", .locateGrid = kInvestmentLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kGRangeFields},
    .totals = {.summedAmounts = g_description::kSummed,
               .withheld1096 = "Box4",
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = kGTokens,
                 .dotMatrix = &kGDotMatrix,
                 .preprinted = &kGPreprinted,
                 .sheetLayout = &kGSheet,
                 .gdiCopies = &kGGdiCopies,
                 .laserCopies = &kGLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = fire_lists::kForm1099GFire.amounts,
              .fireFields = fire_lists::kForm1099GFire.fields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kGTextImport,
              .backupColumns = kGBackupColumns,
              .printAndMailColumns = kGPrintAndMailColumns,
              .printAndMail = {.programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kGExportAvailable,
              .rollForward = {.amounts = kGRollBoxes}},
    .reporting = {.controlReport = &MakeGControlReport, .registerListing = kGRegisterListing},
};

} // namespace forms::g_k

// The 1099-K description: a filer's return of the payment card and third
// party network transactions settled for one payee. Its identity, boxes in
// tab order on the paper form's places (the kind of transactions, the PSE
// a payee's payments came through, the merchant category code, the count
// of transactions and the twelve months), its state lines, the start
// values of a new return, Verify's balance of the months against box 1a,
// and what Totals adds up (box 1a reported on the 1096).
#include "forms/g_k/g_k_descriptions.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/fire_lists/fire_lists.h"
#include "forms/g_k/g_k_control_reports.h"
#include "forms/g_k/g_k_copies.h"
#include "forms/g_k/g_k_dot_matrix.h"
#include "forms/g_k/g_k_preprinted.h"
#include "forms/g_k/g_k_file_lists.h"
#include "forms/g_k/g_k_text_import.h"
#include "forms/g_k/g_k_print_layouts.h"
#include "forms/g_k/g_k_register_listings.h"
#include "forms/g_k/k_hooks.h"
#include "forms/investment/investment_frame.h"

#include <algorithm>

namespace forms::g_k {

using namespace forms::investment;

namespace k_description {
namespace {

constexpr std::string_view kTitle[] = {"Payment Card", "and Third Party", "Network", "Transactions"};

// The tops of the paper form's boxes, and the bottom of the last: the
// boxes below are placed by these.
constexpr std::array<uint16_t, 14> kPaperEdges = {24,  62,  100, 138, 176, 220, 264,
                                                  298, 332, 366, 400, 434, 466, 466 + kPaneBand};
// The rows as the window draws them: the header rows, the payee's name and
// street and the last state line a little taller than the paper's, so that
// the filer's block, the form's title and two-line captions fit the
// program's font.
constexpr std::array<uint16_t, 14> kEdges = {24,  72,  120, 158, 196, 248, 300,
                                             334, 368, 402, 436, 470, 504, 504 + kPaneBand};
constexpr auto kRows = RowsOf(kEdges);
constexpr Cell K(int left, int top, int width, int height) { return At(kPaperEdges, left, top, width, height); }

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

// The recipient's boxes of the 1099 frame under the payee's captions.
constexpr Box Payee(Box box, std::string_view caption, Cell at) {
    box.caption = caption;
    box.at = at;
    return box;
}

constexpr Box kBoxes[] = {
    {.caption = "FILER'S name, address, city, state, ZIP code, and telephone number", .kind = Payer,
     .at = K(1, 24, 392, 77), .tabStop = false, .releasable = false},
    {.caption = "Payment card", .field = "TypePC", .kind = Flag, .at = K(1, 100, 197, 39),
     .exclusiveWith = "TypeTP", .checkText = true},
    {.caption = "Third party network", .field = "TypeTP", .kind = Flag, .at = K(197, 100, 196, 39),
     .exclusiveWith = "TypePC", .checkText = true},
    Placed(kPayerTinBox, K(1, 138, 150, 39)),
    OmbBox(K(588, 24, 196, 77)),
    Placed(kTinTypeBox, K(150, 138, 76, 39)),
    Payee(kTinBox, "PAYEE'S TIN", K(225, 138, 168, 39)),
    Payee(kNameBox, "PAYEE'S name", K(1, 176, 349, 45)),
    Placed(kNameControlBox, K(349, 176, 44, 45)),
    Placed(kStreetBox, K(1, 220, 349, 45)),
    Placed(kApartmentBox, K(349, 220, 44, 45)),
    Placed(kCityBox, K(1, 264, 252, 35)),
    Placed(kStateBox, K(252, 264, 44, 35)),
    Placed(kZipBox, K(295, 264, 55, 35)),
    Placed(kZipExtBox, K(349, 264, 44, 35)),
    Placed(kAccountBox, K(1, 298, 209, 35)),
    Placed(kCfspBox, K(209, 298, 44, 35)),
    Placed(kForeignBox, K(252, 298, 44, 35)),
    Placed(kDeliveryPointBox, K(295, 298, 55, 35)),
    Placed(kSecondTinBox, K(349, 298, 44, 35)),
    {.caption = "PSE Name", .field = "PSEName", .kind = Name, .at = K(1, 332, 392, 35)},
    {.caption = "PSE Telephone", .field = "PSEPhone", .kind = Masked, .at = K(1, 366, 197, 35),
     .accept = "000-000-0000"},
    {.caption = "January - December:", .field = "CheckSum", .kind = Computed, .at = K(197, 366, 196, 35),
     .hint = "|January - December Totals", .tabStop = false, .releasable = false,
     .compute = formkit::Computation::Hook, .from = {"Gross", "Jan"}},
    Placed(kEmailBox, K(1, 400, 392, 67)),
    AmountBox("1a Gross amount of payments", "Gross", K(392, 24, 197, 39)),
    AmountBox("1b Card Not Present transactions", "CardNotPresent", K(392, 62, 197, 39)),
    {.caption = "2 Merchant category code", .field = "MCC", .kind = Masked, .at = K(392, 100, 197, 39),
     .hint = "Double-click to display IRB 2004-31|", .accept = "9000"},
    {.caption = "3 No. of payment transactions", .field = "NumTrx", .kind = Integer, .at = K(588, 100, 196, 39),
     .low = 0, .high = 999999999},
    AmountBox("4 Federal income tax withheld", "Federal", K(392, 138, 197, 39)),
    BlankBox(K(588, 138, 196, 39)),
    AmountBox("5a January", "Jan", K(392, 176, 197, 45)),
    AmountBox("5b February", "Feb", K(588, 176, 196, 45)),
    AmountBox("5c March", "Mar", K(392, 220, 197, 45)),
    AmountBox("5d April", "Apr", K(588, 220, 196, 45)),
    AmountBox("5e May", "May", K(392, 264, 197, 35)),
    AmountBox("5f June", "Jun", K(588, 264, 196, 35)),
    AmountBox("5g July", "Jul", K(392, 298, 197, 35)),
    AmountBox("5h August", "Aug", K(588, 298, 196, 35)),
    AmountBox("5i September", "Sep", K(392, 332, 197, 35)),
    AmountBox("5j October", "Oct", K(588, 332, 196, 35)),
    AmountBox("5k November", "Nov", K(392, 366, 197, 35)),
    AmountBox("5l December", "Dec", K(588, 366, 196, 35)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr Cell kState = K(392, 400, 51, 35);
constexpr Cell kId = K(442, 400, 147, 35);
constexpr Cell kTax = K(588, 400, 196, 35);
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .columns = kInvestmentStateLineColumns,
    .captions = {.state = "6 ST #{n}", .withheld = "8 State #{n} tax withheld",
                 .payerStateId = "7 State ID #{n} number"}};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"TypePC", StartValue::False}, {"TypeTP", StartValue::False}, {"SecondTINNotice", StartValue::False},
    {"NumTrx"}, {"Gross"}, {"CardNotPresent"}, {"Federal"}, {"Jan"}, {"Feb"}, {"Mar"}, {"Apr"}, {"May"},
    {"Jun"}, {"Jul"}, {"Aug"}, {"Sep"}, {"Oct"}, {"Nov"}, {"Dec"}, {"State1Tax"}, {"State2Tax"},
};

// The gross amount of each month.
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Totals: every amount and the count of transactions; the 1096 reports box
// 1a, and box 4 as tax withheld.
constexpr std::string_view kSummed[] = {"Gross", "CardNotPresent", "Federal", "State1Tax", "State2Tax",
                                        "Jan",   "Feb",            "Mar",     "Apr",       "May",
                                        "Jun",   "Jul",            "Aug",     "Sep",       "Oct",
                                        "Nov",   "Dec"};
constexpr std::string_view kCounted[] = {"NumTrx"};
constexpr std::string_view kReported1096[] = {"Gross"};

// Verify names a return whose months do not add up to box 1a, before its
// negative amounts; the post takes it as it is.
constexpr formkit::FormRule kBalanceRule{.kind = formkit::RuleKind::SumBalance, .runs = formkit::RuleRuns::Verify,
                                         .columns = {"Gross"}, .verifyText = "Out of balance", .among = kMonths};
constexpr auto kRules = [] {
    std::array<formkit::FormRule, std::size(formkit::k1099Rules) + 1> rules{};
    std::size_t at = 0;
    for (const formkit::FormRule& rule : formkit::k1099Rules) {
        if (rule.kind == formkit::RuleKind::NegativeAmounts) rules[at++] = kBalanceRule;
        rules[at++] = rule;
    }
    return rules;
}();

// The filer's role on the print-and-mail lines.
constexpr formkit::PrintAndMailClientColumn kMailColumns[] = {
    {.header = "PSEStatus", .column = "T99KPSE", .flag = true},
    {.header = "EPFStatus", .column = "T99KEPF", .flag = true, .orColumn = "T99KTPP"},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Payee's Name", .nameWidth = 25, .accountWidth = 15,
                                          .cfsp = true};

} // namespace
} // namespace k_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kKRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Payee's Name"),
                                                 formkit::kRangeTin, formkit::kRangeNameControl,
                                                 formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                 formkit::kRangeCfsp, formkit::kRangeZip, formkit::kRangeState1,
                                                 formkit::kRangeState2, formkit::kRangeEmail,
                                                 {"Merchant category code", "MCC"}, formkit::kRangeCreated,
                                                 formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kKDescription{
    .formType = 4,
    .className = "TqlK",
    .recordNoun = "payee",
    .returnTypeCode = "MC",
    .boxes = k_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 783, .height = HeightOf(k_description::kEdges), .ombCaption = "OMB No. 1545-2205",
              .revision = "(Rev. 3-2024)", .title = k_description::kTitle, .filerTinCaption = "FILER'S TIN",
              .rows = k_description::kRows, .stateLines = &k_description::kStateLines},
    .required = kMiscNecRequired,
    .defaults = k_description::kDefaults,
    .rules = k_description::kRules,
    .hooks = &kKHooks,
    .window = {.searchEditBox = "Gross", .locateGrid = k_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = kKRangeFields},
    .totals = {.summedAmounts = k_description::kSummed,
               .reported1096 = k_description::kReported1096,
               .withheld1096 = "Federal",
               .summedCounts = k_description::kCounted,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = kKTokens,
                 .dotMatrix = &kKDotMatrix,
                 .preprinted = &kKPreprinted,
                 .sheetLayout = &kKSheet,
                 .gdiCopies = &kKGdiCopies,
                 .laserCopies = &kKLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = fire_lists::kForm1099KFire.amounts,
              .fireFields = fire_lists::kForm1099KFire.fields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kKTextImport,
              .backupColumns = kKBackupColumns,
              .printAndMailColumns = kKPrintAndMailColumns,
              .printAndMail = {.clientColumns = k_description::kMailColumns, .programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kKExportAvailable,
              .rollForward = {.own = kKRollOwn, .amounts = kKRollBoxes}},
    .reporting = {.controlReport = &MakeKControlReport, .registerListing = kKRegisterListing},
};

} // namespace forms::g_k

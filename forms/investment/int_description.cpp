// The 1099-INT description: a payer's return of the interest paid to one
// recipient. Its identity, boxes in tab order on the paper form's places
// (the payer's RTN shown from the client, a click editing the client), its
// state lines, the start values of a new return and what Totals adds up.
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

namespace forms::investment {
namespace int_description {
namespace {

constexpr std::string_view kTitle[] = {"Interest", "Income"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 14> kEdges = {24, 67, 109, 147, 185, 223, 242, 261, 299, 337, 375, 413, 451, 458 + kPaneBand};
// Rows and frame height are both worked out from kEdges. The last edge adds kPaneBand to 458, so
// the frame reaches below the last row of boxes, whose lower edge is 451.
constexpr auto kRows = RowsOf(kEdges);
// The counterpart of D on the dividend form, bound to this form's edges. Since the two forms have
// different edges, cells cannot be copied between them unchanged: 375 is a top here, while the
// matching row there starts at 377.
constexpr Cell I(int left, int top, int width, int height) { return At(kEdges, left, top, width, height); }

// The optional hint is for captions that are shortened to fit their cell: boxes 9, 12 and 13 pass
// the fuller wording, and the others leave it empty.
constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at, std::string_view hint = {}) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at, .hint = hint};
}

// The entries are in tab order, which is not strictly top to bottom: the amounts follow the whole
// recipient block. The RTN box has no `field`, because its value is a column of the client and not
// of the return; it is also taken out of the tab order. As on the dividend form, cells overlap by
// one unit to share a border: box 1 starts at 67 and is 43 high, ending at 110, one past the edge
// at 109. The last blank box fills the gap between the account row and the state line.
constexpr Box kBoxes[] = {
    Placed(kPayerBox, I(1, 24, 381, 124)),
    {.caption = "Payer's RTN (optional)", .kind = ClientColumn, .at = I(381, 24, 135, 44), .tabStop = false,
     .releasable = false, .color = formkit::kBoxCream, .clientColumn = "RTN"},
    Placed(kPayerTinBox, I(1, 147, 150, 39)),
    OmbBox(I(515, 24, 254, 86)),
    Placed(kTinTypeBox, I(150, 147, 61, 39)),
    Placed(kTinBox, I(244, 147, 138, 39)),
    Placed(kNameBox, I(1, 185, 338, 58)),
    Placed(kNameControlBox, I(338, 185, 44, 58)),
    Placed(kStreetBox, I(1, 242, 338, 58)),
    Placed(kApartmentBox, I(338, 242, 44, 58)),
    Placed(kCityBox, I(1, 299, 241, 39)),
    Placed(kStateBox, I(241, 299, 44, 39)),
    Placed(kZipBox, I(284, 299, 55, 39)),
    Placed(kZipExtBox, I(338, 299, 44, 39)),
    BlankBox(I(1, 337, 338, 39)),
    Placed(kFatcaBox, I(338, 337, 44, 39)),
    Placed(kAccountBox, I(1, 375, 198, 39)),
    Placed(kCfspBox, I(198, 375, 44, 39)),
    Placed(kForeignBox, I(241, 375, 44, 39)),
    Placed(kDeliveryPointBox, I(284, 375, 55, 39)),
    Placed(kSecondTinBox, I(338, 375, 44, 39)),
    Placed(kEmailBox, I(1, 413, 381, 39)),
    AmountBox("1 Interest income", "InterestIncome", I(381, 67, 135, 43)),
    AmountBox("2 Early withdrawal penalty ", "Early", I(381, 109, 274, 39)),
    AmountBox("3 Interest on U.S. Savings Bonds and Treas. obligations", "InterestOnBonds", I(381, 147, 274, 39)),
    AmountBox("4 Federal income tax withheld", "Federal", I(381, 185, 135, 39)),
    AmountBox("5 Investment expenses", "Investment", I(515, 185, 140, 39)),
    AmountBox("6 Foreign tax paid", "ForeignTax", I(381, 223, 135, 39)),
    {.caption = "7 Foreign country or US poss", .field = "ForeignCountry", .kind = Code,
     .at = I(515, 223, 140, 39)},
    AmountBox("8 Tax-exempt interest", "TaxExempt", I(381, 261, 135, 39)),
    AmountBox("9 Private activity bond interest", "PrivateActivity", I(515, 261, 140, 39),
           "Specified private activity bond interest|"),
    AmountBox("10 Market discount", "MarketDiscount", I(381, 299, 135, 39)),
    AmountBox("11 Bond premium", "BondPremium", I(515, 299, 140, 39)),
    AmountBox("12 Bond prem. on Treasury...", "BondPremiumOnTreasury", I(381, 337, 135, 39),
           "Bond premium on Treasury obligations|"),
    AmountBox("13 Bond prem. on tax-exempt...", "BondPremiumOnExemptBond", I(515, 337, 140, 39),
           "Bond premium on tax-exempt bond|"),
    {.caption = "14 Tax-exempt bond CUSIP", .field = "CUSIP", .kind = Code, .at = I(381, 413, 135, 39)},
    BlankBox(I(381, 375, 135, 39)),
};
// A compile-time check over kBoxes, the blank cells included. The three state cells below are not
// part of the array, so after changing them compare them by hand with the blank box that ends at
// 516.
static_assert(formkit::CellsAreDistinct(kBoxes));

// The state line starts at 515, sharing a border with the blank box to its left. The state runs to
// 546, the ID from 545 to 655 and the tax from 654 to 760, which stays inside the frame's width of
// 769.
constexpr Cell kState = I(515, 375, 31, 39);
constexpr Cell kId = I(545, 375, 110, 39);
constexpr Cell kTax = I(654, 375, 106, 39);
// One row is stored for all three cells, taken from kState, so kId and kTax must keep its top of
// 375. Unlike the dividend form's captions, these carry no box numbers.
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .columns = kInvestmentStateLineColumns,
    .captions = {.state = "State{n}", .withheld = "State #{n} tax withheld", .payerStateId = "State #{n} ID number"}};

using formkit::StartValue;
// Holds the 12 amount boxes, both state taxes and the two flags. RTN is missing because it belongs
// to the client, and ForeignCountry and CUSIP because they are text. A new amount box needs an
// entry here as well as in kSummed and kTokens, since nothing ties the lists together at compile
// time.
constexpr formkit::FieldDefault kDefaults[] = {
    {"SecondTINNotice", StartValue::False}, {"FATCA", StartValue::False},
    {"InterestIncome"}, {"Early"}, {"InterestOnBonds"}, {"Federal"}, {"Investment"}, {"ForeignTax"},
    {"TaxExempt"}, {"PrivateActivity"}, {"MarketDiscount"}, {"BondPremium"}, {"BondPremiumOnTreasury"},
    {"BondPremiumOnExemptBond"}, {"State1Tax"}, {"State2Tax"},
};

// Totals: every amount; the 1096 reports boxes 1, 3, 8, 10, 11 and 13
// (box 12 is shown, not reported).
constexpr std::string_view kSummed[] = {"InterestIncome", "Early", "InterestOnBonds", "Federal", "Investment",
                                        "ForeignTax", "TaxExempt", "PrivateActivity", "MarketDiscount",
                                        "BondPremium", "BondPremiumOnTreasury", "BondPremiumOnExemptBond",
                                        "State1Tax", "State2Tax"};
// Box 9 is left out because that interest is already contained in box 8. With 500 in box 8 and 200
// of it in box 9, the reported amount is 500. Federal tax is not in this list either; the
// description hands it over as withheld1096.
constexpr std::string_view kReported1096[] = {"InterestIncome", "InterestOnBonds", "TaxExempt",
                                              "MarketDiscount", "BondPremium", "BondPremiumOnExemptBond"};

// The form-image tokens of the return's boxes, amounts in the 8-digit
// picture; the payer's RTN from the client.
using formkit::TokenFormat;
// In the RTN row the second member is a column of the client, which is what
// TokenFormat::ClientColumn says; in the other rows it is a column of the return. The state tokens
// group by line, A for the first and B for the second, and are written without the dot that the
// dividend form's tokens have. No row sets a length limit, so the payer's state numbers are not
// held to 13 characters as they are there.
constexpr formkit::Token kTokens[] = {
    {"~RTN", "RTN", TokenFormat::ClientColumn},
    {"~FFI", "FATCA", TokenFormat::CheckBox},
    {"~1", "InterestIncome", TokenFormat::Amount},
    {"~2", "Early", TokenFormat::Amount},
    {"~3", "InterestOnBonds", TokenFormat::Amount},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5", "Investment", TokenFormat::Amount},
    {"~6", "ForeignTax", TokenFormat::Amount},
    {"~7", "ForeignCountry", TokenFormat::Text},
    {"~8", "TaxExempt", TokenFormat::Amount},
    {"~9", "PrivateActivity", TokenFormat::Amount},
    {"~10", "MarketDiscount", TokenFormat::Amount},
    {"~11", "BondPremium", TokenFormat::Amount},
    {"~12", "BondPremiumOnTreasury", TokenFormat::Amount},
    {"~13", "BondPremiumOnExemptBond", TokenFormat::Amount},
    {"~14", "CUSIP", TokenFormat::Text},
    {"~15A", "State1", TokenFormat::Text},
    {"~16A", "PayerState1Number", TokenFormat::Text},
    {"~17A", "State1Tax", TokenFormat::Amount},
    {"~15B", "State2", TokenFormat::Text},
    {"~16B", "PayerState2Number", TokenFormat::Text},
    {"~17B", "State2Tax", TokenFormat::Amount},
};

// The payer's RTN on the print-and-mail lines.
constexpr formkit::PrintAndMailClientColumn kMailColumns[] = {{.header = "PayerRTN", .column = "RTN"}};

} // namespace
} // namespace int_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kIntRangeFields[] = {formkit::kRangeAccount, {"CUSIP Number", "CUSIP"},
                                                   formkit::RangeName1("Recipient's Name"), formkit::kRangeTin,
                                                   formkit::kRangeNameControl, formkit::kRangeApartment,
                                                   formkit::kRangeCity, formkit::kRangeState, formkit::kRangeCfsp,
                                                   formkit::kRangeZip, formkit::kRangeState1, formkit::kRangeState2,
                                                   formkit::kRangeEmail, formkit::kRangeCreated, formkit::kRangeUpdated,
                                                   formkit::kRangeTinResult};

// Built like the dividend description, with these differences to keep in mind. No rules are named,
// so that member keeps its default and this form adds no detail checks of its own. The menu
// captions and the roll-forward identity are the interest form's own lists, not the shared ones.
// The print-and-mail lines take the client's RTN through kMailColumns, because the return has no
// such column. The range fields match the dividend form's, with the CUSIP number added after the
// account. The frame's width of 769 is where the OMB box ends, 515 plus 254, so the two change
// together.
const formkit::FormDescription kIntDescription{
    .formType = 3,
    .className = "TqlINT",
    .recordNoun = "recipient",
    .returnTypeCode = "6",
    .boxes = int_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 769, .height = HeightOf(int_description::kEdges), .ombCaption = "OMB No. 1545-0112", .revision = "(Rev. 1-2024)",
              .title = int_description::kTitle, .filerTinCaption = "PAYER'S TIN", .rows = int_description::kRows,
              .stateLines = &int_description::kStateLines},
    .required = kMiscNecRequired,
    .defaults = int_description::kDefaults,
    .window = {.searchEditBox = "InterestIncome",
               .locateGrid = kInvestmentLocateGrid,
               .menuCaptions = kIntMenuCaptions, .readingPanes = kRecipientPanes,
               .rangeFields = kIntRangeFields},
    .totals = {.summedAmounts = int_description::kSummed,
               .reported1096 = int_description::kReported1096,
               .withheld1096 = "Federal"},
    .printing = {.tokens = int_description::kTokens,
                 .dotMatrix = &kIntDotMatrix,
                 .preprinted = &kIntPreprinted,
                 .sheetLayout = &kIntSheet,
                 .gdiCopies = &kIntGdiCopies,
                 .laserCopies = &kIntLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = fire_lists::kForm1099IntFire.amounts,
              .fireFields = fire_lists::kForm1099IntFire.fields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kIntTextImport,
              .backupColumns = kIntBackupColumns,
              .printAndMailColumns = kIntPrintAndMailColumns,
              .printAndMail = {.clientColumns = int_description::kMailColumns, .programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kIntExportAvailable,
              .rollForward = {.own = kIntRollIdentity, .amounts = kIntRollBoxes}},
    .reporting = {.controlReport = MakeIntControlReport, .registerListing = kInvestmentRegisterListing},
};

} // namespace forms::investment

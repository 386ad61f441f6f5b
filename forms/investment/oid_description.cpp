// The 1099-OID description: a payer's return of the original issue
// discount attributed to one recipient. Its identity, boxes in tab order
// on the paper form's places (the three lines of the obligation's
// description in upper case), its state lines, the start values of a new
// return, what Totals adds up, and the box Verify lets be negative.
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
namespace oid_description {
namespace {

constexpr std::string_view kTitle[] = {"Original Issue", "Discount"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 12> kEdges = {24, 72, 120, 158, 196, 251, 268, 306, 344, 382, 420, 426 + kPaneBand};
constexpr auto kRows = RowsOf(kEdges);
constexpr Cell O(int left, int top, int width, int height) { return At(kEdges, left, top, width, height); }

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

constexpr Box kBoxes[] = {
    Placed(kPayerBox, O(1, 24, 381, 135)),
    Placed(kPayerTinBox, O(1, 158, 147, 39)),
    OmbBox(O(528, 24, 234, 97)),
    Placed(kTinTypeBox, O(147, 158, 61, 39)),
    Placed(kTinBox, O(246, 158, 136, 39)),
    Placed(kNameBox, O(1, 196, 338, 56)),
    Placed(kNameControlBox, O(338, 196, 44, 56)),
    Placed(kStreetBox, O(1, 251, 338, 56)),
    Placed(kApartmentBox, O(338, 251, 44, 56)),
    Placed(kCityBox, O(1, 306, 249, 39)),
    Placed(kStateBox, O(249, 306, 40, 39)),
    Placed(kZipBox, O(288, 306, 51, 39)),
    Placed(kZipExtBox, O(338, 306, 44, 39)),
    Placed(kAccountBox, O(1, 344, 171, 39)),
    Placed(kFatcaBox, O(171, 344, 40, 39)),
    Placed(kForeignBox, O(210, 344, 40, 39)),
    Placed(kCfspBox, O(249, 344, 40, 39)),
    Placed(kDeliveryPointBox, O(288, 344, 51, 39)),
    Placed(kSecondTinBox, O(338, 344, 44, 39)),
    Placed(kEmailBox, O(1, 382, 381, 39)),
    AmountBox("1 Original issue discount for\nthe year", "Original", O(381, 24, 148, 49)),
    AmountBox("2 Other periodic interest", "Other", O(381, 72, 148, 49)),
    AmountBox("3 Early withdrawal penalty ", "Early", O(381, 120, 148, 39)),
    AmountBox("4 Federal income tax withheld", "Federal", O(528, 120, 140, 39)),
    AmountBox("5 Market discount", "MarketDiscount", O(381, 158, 148, 39)),
    AmountBox("6 Acquisition premium", "AcquisitionPremium", O(528, 158, 140, 39)),
    {.caption = "7 Description", .field = "Description1", .kind = Code, .at = O(381, 196, 287, 73),
     .field2 = "Description2"},
    {.caption = "7 (continued)", .field = "Description3", .kind = Code, .at = O(668, 196, 94, 73)},
    AmountBox("8 OID on U.S. Treas. obligations", "OriginalUS", O(381, 268, 148, 39)),
    AmountBox("9 Investment expenses", "Investment", O(528, 268, 140, 39)),
    AmountBox("10 Bond premium", "BondPremium", O(381, 306, 148, 39)),
    AmountBox("11 Tax-exempt OID", "TaxExemptOID", O(528, 306, 140, 39)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr Cell kState = O(381, 344, 39, 39);
constexpr Cell kId = O(419, 344, 110, 39);
constexpr Cell kTax = O(528, 344, 140, 39);
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .columns = kInvestmentStateLineColumns,
    .captions = {.state = "12 ST#{n}", .withheld = "14 State #{n} tax withheld", .payerStateId = "13 State ID #{n} number"}};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"SecondTINNotice", StartValue::False}, {"FATCA", StartValue::False},
    {"Original"}, {"Other"}, {"Early"}, {"Federal"}, {"MarketDiscount"}, {"AcquisitionPremium"},
    {"OriginalUS"}, {"Investment"}, {"BondPremium"}, {"TaxExemptOID"}, {"State1Tax"}, {"State2Tax"},
};

// Totals: every amount; the 1096 reports boxes 1, 2, 5, 6 and 8.
constexpr std::string_view kSummed[] = {"Original", "Other", "Early", "Federal", "MarketDiscount",
                                        "AcquisitionPremium", "OriginalUS", "Investment", "BondPremium",
                                        "TaxExemptOID", "State1Tax", "State2Tax"};
constexpr std::string_view kReported1096[] = {"Original", "Other", "MarketDiscount", "AcquisitionPremium",
                                              "OriginalUS"};
// The form-image tokens of the return's boxes, amounts in the 8-digit
// picture; the form carries its year, the last two digits of the client's.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~Y", "TaxYear", TokenFormat::ClientYear},
    {"~FFI", "FATCA", TokenFormat::CheckBox},
    {"~1", "Original", TokenFormat::Amount},
    {"~2", "Other", TokenFormat::Amount},
    {"~3", "Early", TokenFormat::Amount},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5", "MarketDiscount", TokenFormat::Amount},
    {"~6", "AcquisitionPremium", TokenFormat::Amount},
    {"~7.1", "Description1", TokenFormat::Text},
    {"~7.2", "Description2", TokenFormat::Text},
    {"~7.3", "Description3", TokenFormat::Text},
    {"~8", "OriginalUS", TokenFormat::Amount},
    {"~9", "Investment", TokenFormat::Amount},
    {"~10", "BondPremium", TokenFormat::Amount},
    {"~11", "TaxExemptOID", TokenFormat::Amount},
    {"~12A", "State1", TokenFormat::Text},
    {"~13A", "PayerState1Number", TokenFormat::Text},
    {"~14A", "State1Tax", TokenFormat::Amount},
    {"~12B", "State2", TokenFormat::Text},
    {"~13B", "PayerState2Number", TokenFormat::Text},
    {"~14B", "State2Tax", TokenFormat::Amount},
};

// The OID on Treasury obligations may be below zero.
constexpr std::string_view kSigned[] = {"OriginalUS"};

} // namespace
} // namespace oid_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kOidRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                   formkit::kRangeTin, formkit::kRangeNameControl,
                                                   formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                   formkit::kRangeCfsp, formkit::kRangeZip, formkit::kRangeState1,
                                                   formkit::kRangeState2, formkit::kRangeEmail, formkit::kRangeCreated,
                                                   formkit::kRangeUpdated, formkit::kRangeTinResult};

const formkit::FormDescription kOidDescription{
    .formType = 5,
    .className = "TqlOID",
    .recordNoun = "recipient",
    .returnTypeCode = "D",
    .boxes = oid_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 762, .height = HeightOf(oid_description::kEdges), .ombCaption = "OMB No. 1545-0117", .revision = "(Rev. 1-2024)",
              .title = oid_description::kTitle, .filerTinCaption = "PAYER'S TIN", .rows = oid_description::kRows,
              .stateLines = &oid_description::kStateLines},
    .required = kMiscNecRequired,
    .defaults = oid_description::kDefaults,
    .window = {.searchEditBox = "Original",
               .locateGrid = kInvestmentLocateGrid,
               .shiftHomeEndMoves = true,
               .menuCaptions = kInvestmentMenuCaptions, .readingPanes = kRecipientPanes,
               .rangeFields = kOidRangeFields},
    .totals = {.summedAmounts = oid_description::kSummed,
               .reported1096 = oid_description::kReported1096,
               .withheld1096 = "Federal",
               .signedAmounts = oid_description::kSigned,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = oid_description::kTokens,
                 .dotMatrix = &kOidDotMatrix,
                 .preprinted = &kOidPreprinted,
                 .sheetLayout = &kOidSheet,
                 .gdiCopies = &kOidGdiCopies,
                 .laserCopies = &kOidLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix,
                 .printsAnyTaxYear = true},
    .efile = {.fireAmounts = fire_lists::kForm1099OidFire.amounts,
              .fireFields = fire_lists::kForm1099OidFire.fields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kOidTextImport,
              .backupColumns = kOidBackupColumns,
              .printAndMailColumns = kOidPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kOidExportAvailable,
              .rollForward = {.own = kRollIdentity, .amounts = kOidRollBoxes}},
    .reporting = {.controlReport = MakeOidControlReport, .registerListing = kInvestmentRegisterListing},
};

} // namespace forms::investment

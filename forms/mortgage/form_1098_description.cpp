// The 1098 description: a lender's statement of the mortgage interest one
// payer or borrower paid. Its identity, its boxes in tab order on the
// paper form's places, the housing co-operative's boxes (period occupied,
// shares, percentage of maintenance) shown only for a co-operative client
// (one whose total shares are above zero) beside the client's co-operative
// totals, the Order By items and Locate grid, and what Totals adds up
// (boxes 1 and 6 are the 1096's amount reported).
#include "forms/mortgage/mortgage_descriptions.h"

#include "formkit/form_sheet_layout.h"
#include "forms/common/form1099_roles.h"
#include "forms/investment/investment_frame.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/mortgage_copies.h"

#include <array>

namespace forms::mortgage {

using namespace forms::investment;

namespace form_1098_description {
namespace {

constexpr std::string_view kTitle[] = {"Mortgage", "Interest", "Statement"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 12> kEdges = {24, 72, 120, 158, 210, 262, 297, 332, 370, 410, 450, 488};
constexpr auto kRows = RowsOf(kEdges);
constexpr Cell M(int left, int top, int width, int height) { return At(kEdges, left, top, width, height); }

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}
constexpr Box AddressLine(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Code, .at = at};
}
constexpr Box DateBox(std::string_view caption, std::string_view field, Cell at, int8_t yearsBack = 0) {
    return {.caption = caption, .field = field, .kind = Date, .at = at, .firstYearBack = yearsBack};
}
// A co-operative box: shown only for a client with co-operative shares.
constexpr Box CoopBox(Box box) {
    box.shownWhenClient = "T98TotalShares";
    return box;
}
// One of the client's co-operative totals (a click edits the client).
constexpr Box CoopTotal(std::string_view caption, std::string_view column, Cell at) {
    return {.caption = caption, .kind = ClientColumn, .at = at, .tabStop = false, .releasable = false,
            .color = formkit::kBoxCream, .clientColumn = column};
}

constexpr Box Renamed(Box box, std::string_view caption) {
    box.caption = caption;
    return box;
}

constexpr Box kBoxes[] = {
    Placed(Renamed(kPayerBox, "RECIPIENT'S name, street address, city, state, ZIP code, and telephone number"),
           M(1, 24, 382, 97)),
    Placed(Renamed(kPayerTinBox, "RECIPIENT'S/LENDER'S TIN"), M(1, 120, 150, 39)),
    OmbBox(M(567, 24, 186, 97)),
    Placed(kTinTypeBox, M(150, 120, 76, 39)),
    Placed(Renamed(kTinBox, "PAYER'S/BORROWER'S TIN"), M(225, 120, 158, 39)),
    Placed(Renamed(kNameBox, "PAYER'S/BORROWER'S name"), M(1, 158, 339, 53)),
    Placed(kNameControlBox, M(339, 158, 44, 53)),
    Placed(kStreetBox, M(1, 210, 339, 53)),
    Placed(kApartmentBox, M(339, 210, 44, 53)),
    Placed(kCityBox, M(1, 262, 242, 36)),
    Placed(kStateBox, M(242, 262, 44, 36)),
    Placed(kZipBox, M(285, 262, 55, 36)),
    Placed(kZipExtBox, M(339, 262, 44, 36)),
    Placed(kAccountBox, M(1, 297, 242, 36)),
    Placed(kForeignBox, M(242, 297, 44, 36)),
    Placed(kDeliveryPointBox, M(285, 297, 55, 36)),
    Placed(kSecondTinBox, M(339, 297, 44, 36)),
    Placed(kEmailBox, M(1, 332, 382, 39)),
    AmountBox("1 Mortgage interest received", "Interest", M(382, 24, 186, 49)),
    AmountBox("2 Outstanding mtge. principal", "Principal", M(382, 72, 186, 49)),
    DateBox("3 Mortgage origination date", "Origination", M(382, 120, 186, 39), 29),
    AmountBox("4 Refund of overpaid interest", "Refund", M(567, 120, 186, 39)),
    AmountBox("5 Mortgage insurance premiums", "Insurance", M(382, 158, 186, 53)),
    AmountBox("6 Points paid...", "PointsPaid", M(567, 158, 186, 53)),
    {.caption = "7 If the address of property securing mortgage is the\nsame as PAYER'S/BORROWER'S address, check\n"
                "the box. Otherwise, complete box 8 below.",
     .field = "PropertyIndicator", .kind = Flag, .at = M(382, 210, 371, 53)},
    AddressLine("8 Address or description of property securing mortgage", "PropertyAddress1",
                M(382, 262, 371, 36)),
    AddressLine("", "PropertyAddress2", M(382, 297, 186, 36)),
    AddressLine("", "PropertyAddress3", M(567, 297, 186, 36)),
    AddressLine("", "PropertyAddress4", M(382, 332, 186, 39)),
    AddressLine("", "PropertyAddress5", M(567, 332, 186, 39)),
    {.caption = "9 No. of properties\nsecuring mortgage", .field = "NumProperties", .kind = Integer,
     .at = M(382, 370, 186, 41)},
    DateBox("11 Mortgage acquisition date", "Acquisition", M(567, 370, 186, 41)),
    AddressLine("10 Other", "Desc1", M(382, 410, 186, 41)),
    AddressLine("", "Desc2", M(567, 410, 186, 41)),
    CoopBox(DateBox("Period Occupied\nFrom", "OwnedFrom", M(382, 450, 94, 39))),
    CoopBox(DateBox("To", "OwnedTo", M(475, 450, 93, 39))),
    CoopBox({.caption = "Shares", .field = "TotalShares", .kind = Float, .at = M(567, 450, 93, 39)}),
    CoopBox({.caption = "%Mnt", .field = "MntPaidPct", .kind = Float, .at = M(659, 450, 94, 39), .decimals = 0}),
    AmountBox("R/E Taxes", "RETax", M(1, 370, 128, 41)),
    AmountBox("Amortization", "Amortization", M(128, 370, 128, 41)),
    AmountBox("Capital Reserve", "CapitalReserve", M(255, 370, 128, 41)),
    CoopTotal("Interest", "T98MortgageInterest", M(1, 410, 128, 41)),
    CoopTotal("R/E Taxes", "T98RealEstateTaxes", M(128, 410, 128, 41)),
    CoopTotal("Tot. Shares", "T98TotalShares", M(255, 410, 128, 41)),
    CoopTotal("Amortization", "T98Amortization", M(1, 450, 128, 39)),
    CoopTotal("Capital", "T98CapitalReserve", M(128, 450, 128, 39)),
    CoopTotal("Principal", "T98Principal", M(255, 450, 128, 39)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"SecondTINNotice", StartValue::False}, {"PropertyIndicator", StartValue::False},
    {"Interest"}, {"Principal"}, {"Refund"}, {"Insurance"}, {"PointsPaid"}, {"RETax"}, {"Amortization"},
    {"CapitalReserve"}, {"TotalShares"},
};

// Totals: every amount; boxes 1 and 6 are the 1096's amount reported, and
// nothing is withheld.
constexpr std::string_view kSummed[] = {"Interest", "PointsPaid", "Refund", "Insurance",
                                        "RETax", "Amortization", "Principal", "CapitalReserve"};
constexpr std::string_view kReported[] = {"Interest", "PointsPaid"};

constexpr formkit::OrderByItem kOrderBy[] = {
    {"Account", "muMainOrderByAccount", "IX_ACCOUNT"},
    {"Apartment", "muMainOrderByApartment", "IX_APARTMENT"},
    {"Name Control", "muMainOrderByNameControl", "IX_NAMECONTROL"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Payer Name", "muMainOrderByPayerName", "IX_NAME1"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Payer's Name", .nameWidth = 25, .accountWidth = 15};

constexpr formkit::FormSheetLayout kSheet{};

} // namespace
} // namespace form_1098_description

const formkit::FormDescription k1098Description{
    .formType = 17,
    .className = "TqlT98",
    .recordNoun = "payer",
    .returnTypeCode = "3",
    .boxes = form_1098_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 756, .height = HeightOf(form_1098_description::kEdges), .ombCaption = "OMB No. 1545-1380",
              .title = form_1098_description::kTitle, .filerTinCaption = "RECIPIENT'S/LENDER'S TIN",
              .rows = form_1098_description::kRows},
    .required = kMiscNecRequired,
    .defaults = form_1098_description::kDefaults,
    .summedAmounts = form_1098_description::kSummed,
    .reported1096 = form_1098_description::kReported,
    .hooks = &k1098Hooks,
    .searchEditBox = "Interest",
    .locateGrid = form_1098_description::kLocateGrid,
    .orderBy = form_1098_description::kOrderBy,
    .sheetLayout = &form_1098_description::kSheet,
    .gdiCopies = &k1098GdiCopies,
    .laserCopies = &k1098LaserCopies,
    .dotMatrixChoices = kForm1099DotMatrix,
    .rollForwardDialog = {.otherBox = true},
    .filing = kForm1099Filing,
};

} // namespace forms::mortgage

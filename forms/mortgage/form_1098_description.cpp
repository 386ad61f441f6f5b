// The 1098 description: a lender's statement of the mortgage interest one
// payer or borrower paid. Its identity, its boxes in tab order on the
// paper form's places, the housing co-operative's boxes (period occupied,
// shares, percentage of maintenance) shown only for a co-operative client
// (one whose total shares are above zero) beside the client's co-operative
// totals, the Order By items and Locate grid, and what Totals adds up
// (boxes 1 and 6 are the 1096's amount reported), and the boxes its form
// images fill (form_1098_tokens.h).
#include "forms/mortgage/mortgage_descriptions.h"

#include "formkit/description/form_rules.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "formkit/files/restore_words.h"
#include "forms/common/form1099_roles.h"
#include "forms/investment/investment_frame.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/form_1098_text_import.h"
#include "forms/mortgage/form_1098_print_layouts.h"
#include "forms/mortgage/form_1098_tokens.h"
#include "forms/mortgage/mortgage_control_report.h"
#include "forms/mortgage/mortgage_copies.h"

#include <array>
#include <cstddef>

namespace forms::mortgage {

using namespace forms::investment;

namespace form_1098_description {
namespace {

constexpr std::string_view kTitle[] = {"Mortgage", "Interest", "Statement"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 12> kEdges = {24, 72, 119, 156, 208, 260, 295, 330, 366, 409, 445, 488};
constexpr auto kRows = RowsOf(kEdges);
// The cell from `left`, `width` pixels wide, over the rows `first` to
// `last` (indexes of kEdges, the last one's bottom edge excluded).
constexpr Cell M(int left, int width, std::size_t first, std::size_t last) {
    return At(kEdges, left, kEdges[first], width, kEdges[last] - kEdges[first] + 1);
}

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}
// The further lines of box 8.
constexpr std::string_view kBox8More = "8 (continued)";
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

// The client block: a click edits the lender.
constexpr Box kLenderBox = [] {
    Box box = Renamed(kPayerBox, "RECIPIENT'S name, street address, city, state, ZIP code, and telephone number");
    box.hint = "Click here to edit LENDER information";
    return box;
}();

constexpr Box kBoxes[] = {
    Placed(kLenderBox, M(1, 382, 0, 2)),
    Placed(Renamed(kPayerTinBox, "RECIPIENT'S/LENDER'S TIN"), M(1, 150, 2, 3)),
    OmbBox(M(567, 186, 0, 2)),
    Placed(kTinTypeBox, M(150, 76, 2, 3)),
    Placed(Renamed(kTinBox, "PAYER'S/BORROWER'S TIN"), M(225, 158, 2, 3)),
    Placed(Renamed(kNameBox, "PAYER'S/BORROWER'S name"), M(1, 339, 3, 4)),
    Placed(kNameControlBox, M(339, 44, 3, 4)),
    Placed(kStreetBox, M(1, 339, 4, 5)),
    Placed(kApartmentBox, M(339, 44, 4, 5)),
    Placed(kCityBox, M(1, 242, 5, 6)),
    Placed(kStateBox, M(242, 44, 5, 6)),
    Placed(kZipBox, M(285, 55, 5, 6)),
    Placed(kZipExtBox, M(339, 44, 5, 6)),
    Placed(kAccountBox, M(1, 242, 6, 7)),
    Placed(kForeignBox, M(242, 44, 6, 7)),
    Placed(kDeliveryPointBox, M(285, 98, 6, 7)),
    Placed(kEmailBox, M(1, 382, 7, 8)),
    AmountBox("1 Mortgage interest received", "Interest", M(382, 186, 0, 1)),
    AmountBox("2 Outstanding mtge. principal", "Principal", M(382, 186, 1, 2)),
    DateBox("3 Mortgage origination date", "Origination", M(382, 186, 2, 3), 29),
    AmountBox("4 Refund of overpaid interest", "Refund", M(567, 186, 2, 3)),
    AmountBox("5 Mortgage insurance premiums", "Insurance", M(382, 186, 3, 4)),
    AmountBox("6 Points paid...", "PointsPaid", M(567, 186, 3, 4)),
    {.caption = "7 If the address of property securing mortgage is the\nsame as PAYER'S/BORROWER'S address, check\n"
                "the box. Otherwise, complete box 8 below.",
     .field = "PropertyIndicator", .kind = Flag, .at = M(382, 371, 4, 5)},
    AddressLine("8 Address or description of property securing mortgage", "PropertyAddress1",
                M(382, 371, 5, 6)),
    AddressLine(kBox8More, "PropertyAddress2", M(382, 186, 6, 7)),
    AddressLine(kBox8More, "PropertyAddress3", M(567, 186, 6, 7)),
    AddressLine(kBox8More, "PropertyAddress4", M(382, 186, 7, 8)),
    AddressLine(kBox8More, "PropertyAddress5", M(567, 186, 7, 8)),
    {.caption = "9 No. of properties\nsecuring mortgage", .field = "NumProperties", .kind = Integer,
     .at = M(382, 186, 8, 9)},
    DateBox("11 Mortgage acquisition date", "Acquisition", M(567, 186, 8, 9)),
    AddressLine("10 Other", "Desc1", M(382, 186, 9, 10)),
    AddressLine("10 (continued)", "Desc2", M(567, 186, 9, 10)),
    CoopBox(DateBox("Period Occupied\nFrom", "OwnedFrom", M(382, 108, 10, 11))),
    CoopBox(DateBox("To", "OwnedTo", M(489, 108, 10, 11))),
    CoopBox({.caption = "Shares", .field = "TotalShares", .kind = Float, .at = M(596, 79, 10, 11)}),
    CoopBox({.caption = "%Mnt", .field = "MntPaidPct", .kind = Float, .at = M(674, 79, 10, 11), .decimals = 0}),
    AmountBox("R/E Taxes", "RETax", M(1, 128, 8, 9)),
    AmountBox("Amortization", "Amortization", M(128, 128, 8, 9)),
    AmountBox("Capital Reserve", "CapitalReserve", M(255, 128, 8, 9)),
    CoopTotal("Interest", "T98MortgageInterest", M(1, 128, 9, 10)),
    CoopTotal("R/E Taxes", "T98RealEstateTaxes", M(128, 128, 9, 10)),
    CoopTotal("Tot. Shares", "T98TotalShares", M(255, 128, 9, 10)),
    CoopTotal("Amortization", "T98Amortization", M(1, 128, 10, 11)),
    CoopTotal("Capital", "T98CapitalReserve", M(128, 128, 10, 11)),
    CoopTotal("Principal", "T98Principal", M(255, 128, 10, 11)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"PropertyIndicator", StartValue::False},
    {"Interest"}, {"Principal"}, {"Refund"}, {"Insurance"}, {"PointsPaid"}, {"RETax"}, {"Amortization"},
    {"CapitalReserve"}, {"TotalShares"},
};

// The 1099 rules, with the form's own Verify line (the property securing
// the mortgage) right after the TIN rows, before the name and address.
constexpr std::size_t kPayeeTinRows = 3;
static_assert(formkit::k1099PayeeRules[kPayeeTinRows - 1].kind == formkit::RuleKind::TinInvalid);
constexpr auto kRules = formkit::JoinRules(
    formkit::k1099CorrectionRules, formkit::RuleRows<0, kPayeeTinRows>(formkit::k1099PayeeRules),
    formkit::kFormLinesRule,
    formkit::RuleRows<kPayeeTinRows, std::size(formkit::k1099PayeeRules) - kPayeeTinRows>(formkit::k1099PayeeRules));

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

// The register listing under the payer's own captions.
constexpr formkit::RegisterListingTexts kRegisterListing{.NameCaption = "Payer's Name",
                                                         .AccountCaption = "Account Number",
                                                         .TotalCaption = "Total payers recorded:",
                                                         .NameSubtitle = "Sorted by Payer Name"};
constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Payer's Name", .nameWidth = 25, .accountWidth = 15};

// Two forms a letter sheet, each 7.3 x 4.833 inches 0.35 inch below its
// slot's top; the instructions 7.5 x 4 inches below the cut at 5.5 inches;
// the legal pressure-seal sheet: the instructions, the form and the mailer
// at 11 inches.
constexpr formkit::FormSheetLayout kSheet{.First = {0.5, 0.35, 7.3, 4.833},
                                          .Second = {0.5, 0.35, 7.5, 4},
                                          .PressureSeal = {{{0.625, 0.65, 7.5, 4},
                                                            {0.6, 5.25, 7.3, 4.7},
                                                            {0.5, 11, 7.3, 2.75}}}};

// ---- The FIRE payee record: the boxes by amount code (code 5 is the
// filer's own, which carries the real estate taxes; code 6 the outstanding
// principal of box 2), and the record's own fields. Box 8's five lines are
// handed to the writer joined by blanks; reading the record back puts its
// first 26 characters on line 1 and the next 13 on line 2.
constexpr formkit::FireAmount kFireAmounts[] = {
    {'1', "Interest"}, {'2', "PointsPaid"}, {'3', "Refund"}, {'4', "Insurance"}, {'5', "RETax"}, {'6', "Principal"},
};
constexpr std::string_view kPropertyLines[] = {"PropertyAddress1", "PropertyAddress2", "PropertyAddress3",
                                               "PropertyAddress4", "PropertyAddress5"};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Date, .at = 544, .width = 8, .columns = {"Origination"}},
    formkit::FireIndicator(552, "PropertyIndicator"),
    {.kind = FireFieldKind::Text, .at = 553, .width = 26, .columns = {"PropertyAddress1"}, .joined = kPropertyLines},
    {.kind = FireFieldKind::Text, .at = 579, .width = 13, .columns = {"PropertyAddress2"}, .importOnly = true},
    {.kind = FireFieldKind::Count, .at = 670, .width = 4, .columns = {"NumProperties"}},
    {.kind = FireFieldKind::Date, .at = 723, .width = 8, .columns = {"Acquisition"}},
};

// The per-form backup's columns, in the file's order.
constexpr std::string_view kBackupColumns[] = {
    "Name1",        "Apartment",      "OwnedFrom",        "OwnedTo",          "TIN",              "Account",
    "Void",         "Mag",            "Summary",          "Printed",          "Id",               "CorrectedG",
    "CorrectedC",   "Foreign",        "TINType",          "Name2",            "NameControl",      "Street",
    "Street2",      "Street3",        "City",             "State",            "Zip",              "ZipExt",
    "DeliveryPoint", "TotalShares",   "MntPaidPct",       "Interest",         "PointsPaid",       "Refund",
    "RETax",        "Amortization",   "Desc1",            "Desc2",            "CreateDate",       "CreateUser",
    "UpdateDate",   "UpdateUser",     "CapitalReserve",   "BulkTinResult",    "BulkTinId",        "Email",
    "W9Date",       "Notes",          "RGuid",            "CreateDay",        "UpdateDay",        "B1Date",
    "B2Date",       "Insurance",      "Principal",        "Origination",      "PropertyIndicator", "PropertyAddress1",
    "PropertyAddress2", "NumProperties", "PropertyAddress3", "PropertyAddress4", "PropertyAddress5", "Acquisition",
};
static_assert(std::size(kBackupColumns) == 60);

// File > Export: the first selection, and the columns offered beside it.
constexpr std::string_view kExportSelected[] = {"Name1", "Name2", "Street", "Street2", "Foreign", "Street3",
                                                "Apartment", "City", "State", "Zip", "ZipExt", "DeliveryPoint"};
constexpr std::string_view kExportAvailable[] = {
    "OwnedFrom",     "OwnedTo",          "Account",          "Mag",           "Summary",          "Printed",
    "NameControl",   "TotalShares",      "MntPaidPct",       "Interest",      "PointsPaid",       "Refund",
    "RETax",         "Amortization",     "Desc1",            "Desc2",         "CreateDate",       "CreateUser",
    "UpdateDate",    "UpdateUser",       "TaxpayerID",       "CapitalReserve", "BulkTinResult",   "Email",
    "W9Date",        "Insurance",        "Principal",        "Origination",   "PropertyIndicator", "PropertyAddress1",
    "PropertyAddress2", "NumProperties", "PropertyAddress3", "PropertyAddress4", "PropertyAddress5", "Acquisition",
};

// The roll forward: the co-operative's holding, the loan and the property
// always; box 10 unless the dialog says not to; the amounts only when the
// year is not initialized.
constexpr std::string_view kRollOwn[] = {"TotalShares",      "MntPaidPct",       "NumProperties",
                                         "Origination",      "PropertyIndicator", "PropertyAddress1",
                                         "PropertyAddress2", "PropertyAddress3", "PropertyAddress4",
                                         "PropertyAddress5"};
constexpr std::string_view kRollAmounts[] = {"Interest", "Principal", "Refund", "Insurance",
                                             "PointsPaid", "RETax", "Amortization", "CapitalReserve"};
constexpr std::string_view kRollUnlessOther[] = {"Desc1", "Desc2"};

// Totals: the number of properties adds up to nothing.
constexpr std::string_view kHiddenWhileTotals[] = {"NumProperties"};

} // namespace
} // namespace form_1098_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1098RangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Payer/Borrower Name"),
                                                    formkit::kRangeTin, formkit::kRangeNameControl,
                                                    formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                    formkit::kRangeZip, formkit::kRangeEmail, formkit::kRangeCreated,
                                                    formkit::kRangeUpdated, formkit::kRangeTinResult};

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
    .rules = form_1098_description::kRules,
    .hooks = &k1098Hooks,
    .window = {.searchEditBox = "Interest",
               .locateGrid = form_1098_description::kLocateGrid,
               .orderBy = form_1098_description::kOrderBy,
               .hiddenWhileTotals = form_1098_description::kHiddenWhileTotals,
               .totalsAnnounceFrom = 200, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k1098RangeFields},
    .totals = {.summedAmounts = form_1098_description::kSummed, .reported1096 = form_1098_description::kReported},
    .printing = {.tokens = k1098Tokens,
                 .dotMatrix = &k1098DotMatrix,
                 .preprinted = &k1098Preprinted,
                 .sheetLayout = &form_1098_description::kSheet,
                 .gdiCopies = &k1098GdiCopies,
                 .laserCopies = &k1098LaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = form_1098_description::kFireAmounts,
              .fireFields = form_1098_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &k1098TextImport,
              .backupColumns = form_1098_description::kBackupColumns,
              .asksRestoreCurrency = true,
              .restoreWords = &formkit::kOwnFileRestoreWords,
              .exportSelected = form_1098_description::kExportSelected,
              .exportAvailable = form_1098_description::kExportAvailable,
              .rollForward = {.own = form_1098_description::kRollOwn,
                              .amounts = form_1098_description::kRollAmounts,
                              .unlessOther = form_1098_description::kRollUnlessOther},
              .rollForwardDialog = {.otherBox = true}},
    .reporting = {.controlReport = &Make1098ControlReport, .registerListing = form_1098_description::kRegisterListing},
};

} // namespace forms::mortgage

// The 5498-ESA description: a trustee's or issuer's report of the
// contributions to one beneficiary's Coverdell education savings account.
// Its identity, boxes in tab order on the paper form's places (two amounts,
// the rest of the right half left blank), the start values of a new return,
// the shared rules, what Totals adds up (boxes 1 and 2, both reported on
// the 1096, nothing withheld), the FIRE payee record (codes 1 and 2, no
// fields of its own) and the columns of its files.
#include "forms/retirement/retirement_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/investment/investment_frame.h"
#include "forms/retirement/f5498_control_reports.h"
#include "forms/retirement/f5498_copies.h"
#include "forms/retirement/f5498_print_layouts.h"
#include "forms/retirement/f5498_text_import.h"

#include <array>

namespace forms::retirement {

using namespace forms::investment;

namespace f5498esa_description {
namespace {

constexpr std::string_view kTitle[] = {"Coverdell ESA", "Contribution", "Information"};

// The tops of the window's rows and the bottom of the last: boxes 1 and 2
// beside the trustee, the TIN row, the name, the street, the city line,
// the account line and the e-mail line under the form.
constexpr std::array<uint16_t, 9> kEdges = {24, 72, 119, 154, 206, 258, 291, 324, 357};
constexpr auto kRows = RowsOf(kEdges);

constexpr Cell R(int left, int width, int row, int rows = 1) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(rows), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

constexpr Box Retitled(Box box, std::string_view caption, Cell at) {
    box.caption = caption;
    box.at = at;
    return box;
}

constexpr Box kBoxes[] = {
    {.caption = "TRUSTEE'S or ISSUER'S name, street address, city, state, and ZIP code ", .kind = Payer,
     .at = R(1, 377, 0, 2), .hint = "Click here to edit TRUSTEE/ISSUER information|", .tabStop = false,
     .releasable = false},
    {.caption = "TRUSTEE'S / ISSUER'S TIN", .kind = PayerTin, .at = R(1, 150, 2), .tabStop = false,
     .releasable = false},
    OmbBox(R(506, 225, 0, 2)),
    Placed(kTinTypeBox, R(150, 92, 2)),
    Retitled(kTinBox, "BENEFICIARY'S TIN", R(241, 137, 2)),
    Retitled(kNameBox, "BENEFICIARY'S name", R(1, 338, 3)),
    Placed(kNameControlBox, R(338, 40, 3)),
    Placed(kStreetBox, R(1, 338, 4)),
    Placed(kApartmentBox, R(338, 40, 4)),
    Placed(kCityBox, R(1, 241, 5)),
    Placed(kStateBox, R(241, 44, 5)),
    Placed(kZipBox, R(284, 55, 5)),
    Placed(kZipExtBox, R(338, 40, 5)),
    Placed(kAccountBox, R(1, 284, 6)),
    Placed(kDeliveryPointBox, R(284, 55, 6)),
    Placed(kForeignBox, R(338, 40, 6)),
    {.caption = "1 Coverdell ESA contributions", .field = "Box1", .kind = Amount, .at = R(377, 130, 0)},
    {.caption = "2 Rollover contributions", .field = "Box2", .kind = Amount, .at = R(377, 130, 1)},
    BlankBox(R(377, 130, 2)),
    BlankBox(R(506, 134, 2)),
    BlankBox(R(377, 130, 3)),
    BlankBox(R(506, 134, 3)),
    BlankBox(R(377, 263, 4, 3)),
    {.caption = "E-Mail:", .field = "Email", .kind = Text, .at = R(1, 377, 7), .tabStop = false},
};
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {{"Box1"}, {"Box2"}};

constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};

constexpr std::string_view kSummed[] = {"Box1", "Box2"};

constexpr std::string_view kBackupColumns[] = {
    "Id",     "CorrectedG", "CorrectedC", "Void",      "Printed",     "Summary",    "Mag",        "Foreign",
    "TINType", "TIN",       "Name1",      "Name2",     "NameControl", "Street",     "Street2",    "Street3",
    "Apartment", "City",    "State",      "Zip",       "ZipExt",      "DeliveryPoint", "Account", "Box1",
    "Box2",   "CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "BulkTinResult", "BulkTinId", "Email",
    "W9Date", "Notes",      "CreateDay",  "UpdateDay", "RGuid",       "B1Date",     "B2Date",
};
static_assert(std::size(kBackupColumns) == 39);

constexpr formkit::FireAmount kFireAmounts[] = {{'1', "Box1"}, {'2', "Box2"}};

constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment", "Foreign",
    "Street3",    "City",       "State", "Zip",   "ZipExt", "Account", "Box1",      "Box2",
};

constexpr std::string_view kExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "Account", "Box1",    "Box2",    "CreateDate", "CreateUser",
    "UpdateDate", "UpdateUser",    "W9Date",      "Printed", "Summary", "Mag",     "TaxpayerID",
};

constexpr std::string_view kRollBoxes[] = {"Box1", "Box2"};

using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "Box1", TokenFormat::Amount},
    {"~2", "Box2", TokenFormat::Amount},
    {"~S.1", "Name1", TokenFormat::Text},
    {"~S.2", "Name2", TokenFormat::Text},
    {"~S.3", "Street", TokenFormat::Text},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Beneficiary's Name", .nameWidth = 25, .accountWidth = 20};

constexpr formkit::RegisterListingTexts kRegister{
    .NameCaption = "               Beneficiary's Name               ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total beneficiaries recorded:",
    .NameSubtitle = "Sorted by Beneficiary Name"};

} // namespace
} // namespace f5498esa_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k5498EsaRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Beneficary's Name"),
                                                       formkit::kRangeTin, formkit::kRangeNameControl,
                                                       formkit::kRangeApartment, formkit::kRangeCity,
                                                       formkit::kRangeState, formkit::kRangeZip, formkit::kRangeEmail,
                                                       formkit::kRangeCreated, formkit::kRangeUpdated,
                                                       formkit::kRangeTinResult};

const formkit::FormDescription k5498EsaDescription{
    .formType = 25,
    .className = "Tql5498ESA",
    .recordNoun = "beneficiary",
    .returnTypeCode = "V",
    .boxes = f5498esa_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 730, .height = HeightOf(f5498esa_description::kEdges), .ombCaption = "OMB No. 1545-1815",
              .title = f5498esa_description::kTitle, .filerTinCaption = "TRUSTEE'S / ISSUER'S TIN",
              .rows = f5498esa_description::kRows},
    .required = f5498esa_description::kRequired,
    .defaults = f5498esa_description::kDefaults,
    .window = {.searchEditBox = "Box1", .locateGrid = f5498esa_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k5498EsaRangeFields},
    .totals = {.summedAmounts = f5498esa_description::kSummed,
               .reported1096 = f5498esa_description::kSummed,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = f5498esa_description::kTokens,
                 .dotMatrix = &kF5498EsaDotMatrix,
                 .preprinted = &kF5498EsaPreprinted,
                 .sheetLayout = &kF5498EsaSheet,
                 .gdiCopies = &kF5498EsaGdiCopies,
                 .laserCopies = &kF5498EsaLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f5498esa_description::kFireAmounts, .filing = kForm1099Filing},
    .files = {.textImport = &kF5498EsaTextImport,
              .backupColumns = f5498esa_description::kBackupColumns,
              .printAndMailColumns = f5498esa_description::kPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = f5498esa_description::kExportAvailable,
              .rollForward = {.amounts = f5498esa_description::kRollBoxes}},
    .reporting = {.controlReport = &Make5498EsaControlReport, .registerListing = f5498esa_description::kRegister},
};

} // namespace forms::retirement

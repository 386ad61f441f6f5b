// The 5498-SA description: a trustee's report of the contributions to, and
// the value of, one participant's HSA, Archer MSA or Medicare Advantage
// MSA. Its identity, boxes in tab order on the paper form's places (box 6's
// three kinds of account one under the other, none required), the start
// values of a new return, the shared rules, what Totals adds up (boxes 1 to
// 5; box 1 reported on the 1096, nothing withheld), the FIRE payee record
// (codes 1 to 5 and the three account-type indicators) and the columns of
// its files.
#include "forms/retirement/retirement_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/investment/investment_frame.h"
#include "forms/retirement/f5498_control_reports.h"
#include "forms/retirement/f5498_copies.h"
#include "forms/retirement/f5498_print_layouts.h"
#include "forms/retirement/f5498_text_import.h"
#include "forms/retirement/f5498_years.h"

#include <array>

namespace forms::retirement {

using namespace forms::investment;

namespace f5498sa_description {
namespace {

constexpr std::string_view kTitle[] = {"HSA, Archer MSA, or", "Medicare Advantage", "MSA Information"};

// The tops of the window's rows and the bottom of the last: boxes 1 and 2
// beside the trustee, the TIN row with box 3, the name with boxes 4 and 5,
// the street beside box 6's three check boxes, the city line, the account
// line and the e-mail line under the form.
constexpr std::array<uint16_t, 11> kEdges = {24, 79, 119, 153, 205, 222, 239, 257, 290, 323, 355};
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
// One of box 6's kinds of account: a check box carrying its label.
constexpr Box KindBox(std::string_view label, std::string_view field, Cell at) {
    return {.caption = label, .field = field, .kind = Flag, .at = at, .checkText = true};
}

constexpr Box kBoxes[] = {
    {.caption = "TRUSTEE'S name, street address, city, state, ZIP code and telephone number", .kind = Payer,
     .at = R(1, 377, 0, 2), .hint = "Click here to edit TRUSTEE information|", .tabStop = false,
     .releasable = false},
    {.caption = "TRUSTEE'S TIN", .kind = PayerTin, .at = R(1, 150, 2), .tabStop = false, .releasable = false},
    OmbBox(R(508, 234, 0, 2)),
    Placed(kTinTypeBox, R(150, 92, 2)),
    Retitled(kTinBox, "PARTICIPANT'S TIN", R(241, 137, 2)),
    Retitled(kNameBox, "PARTICIPANT'S name", R(1, 338, 3)),
    Placed(kNameControlBox, R(338, 40, 3)),
    Placed(kStreetBox, R(1, 338, 4, 3)),
    Placed(kApartmentBox, R(338, 40, 4, 3)),
    Placed(kCityBox, R(1, 241, 7)),
    Placed(kStateBox, R(241, 44, 7)),
    Placed(kZipBox, R(284, 55, 7)),
    Placed(kZipExtBox, R(338, 40, 7)),
    Placed(kAccountBox, R(1, 284, 8)),
    Placed(kDeliveryPointBox, R(284, 55, 8)),
    Placed(kForeignBox, R(338, 40, 8)),
    {.caption = kSaBox1Caption, .field = "Box1", .kind = Amount, .at = R(377, 132, 0)},
    {.caption = kSaBox2Caption, .field = "Box2", .kind = Amount, .at = R(377, 132, 1)},
    {.caption = kSaBox3Caption, .field = "Box3", .kind = Amount, .at = R(377, 264, 2)},
    {.caption = "4 Rollover contributions", .field = "Box4", .kind = Amount, .at = R(377, 132, 3)},
    {.caption = "5 Fair market value of HSA,\nArcher MSA, or MA MSA", .field = "Box5", .kind = Amount,
     .at = R(508, 133, 3)},
    {.caption = "6", .kind = Empty, .at = R(377, 20, 4, 3), .tabStop = false, .releasable = false},
    KindBox("HSA . . . . . . . . ", "Box6HSA", R(396, 113, 4)),
    KindBox("Archer MSA . . .", "Box6Archer", R(396, 113, 5)),
    KindBox("MA MSA  . . . . .", "Box6MSA", R(396, 113, 6)),
    BlankBox(R(508, 133, 4, 3)),
    BlankBox(R(377, 264, 7, 2)),
    {.caption = "E-Mail:", .field = "Email", .kind = Text, .at = R(1, 377, 9), .tabStop = false},
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"Box1"}, {"Box2"}, {"Box3"}, {"Box4"}, {"Box5"},
    {"Box6HSA", StartValue::False}, {"Box6Archer", StartValue::False}, {"Box6MSA", StartValue::False},
};

constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};

// Totals: the five amounts; the 1096 reports box 1 alone.
constexpr std::string_view kSummed[] = {"Box1", "Box2", "Box3", "Box4", "Box5"};
constexpr std::string_view kReported1096[] = {"Box1"};

constexpr std::string_view kBackupColumns[] = {
    "Id",      "CorrectedG", "CorrectedC", "Void",       "Printed",     "Summary",     "Mag",       "Foreign",
    "TINType", "TIN",        "Name1",      "Name2",      "NameControl", "Street",      "Street2",   "Street3",
    "Apartment", "City",     "State",      "Zip",        "ZipExt",      "DeliveryPoint", "Account", "Box1",
    "Box2",    "Box3",       "Box4",       "Box5",       "Box6HSA",     "Box6Archer",  "Box6MSA",   "CreateDate",
    "CreateUser", "UpdateDate", "UpdateUser", "BulkTinResult", "BulkTinId", "Email",   "W9Date",    "Notes",
    "CreateDay", "UpdateDay", "RGuid",     "B1Date",     "B2Date",
};
static_assert(std::size(kBackupColumns) == 45);

// The FIRE payee record: the five boxes by code, and box 6's kinds of
// account as three indicators (MA MSA, HSA, Archer MSA).
constexpr formkit::FireAmount kFireAmounts[] = {
    {'1', "Box1"}, {'2', "Box2"}, {'3', "Box3"}, {'4', "Box4"}, {'5', "Box5"},
};
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(547, "Box6MSA", formkit::kFireSetIs1, true),
    formkit::FireIndicator(548, "Box6HSA", formkit::kFireSetIs1, true),
    formkit::FireIndicator(549, "Box6Archer", formkit::kFireSetIs1, true),
};

constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1", "Name2", "Street",  "Street2", "Apartment", "Foreign",
    "Street3",    "City",       "State", "Zip",   "ZipExt",  "Account", "Box1",      "Box2",
    "Box3",       "Box4",       "Box5",  "Box6HSA", "Box6Archer", "Box6MSA",
};

constexpr std::string_view kExportAvailable[] = {
    "Email", "BulkTinResult", "NameControl", "Account",    "Box6HSA",    "Box6Archer", "Box6MSA",
    "Box1",  "Box2",          "Box3",        "Box4",       "Box5",       "CreateDate", "CreateUser",
    "UpdateDate", "UpdateUser", "W9Date",    "Printed",    "Summary",    "Mag",        "TaxpayerID",
};

constexpr std::string_view kRollBoxes[] = {"Box1", "Box2", "Box3", "Box4", "Box5", "Box6HSA", "Box6Archer", "Box6MSA"};

using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "Box1", TokenFormat::Amount},       {"~2", "Box2", TokenFormat::Amount},
    {"~3", "Box3", TokenFormat::Amount},       {"~4", "Box4", TokenFormat::Amount},
    {"~5", "Box5", TokenFormat::Amount},       {"~6A", "Box6HSA", TokenFormat::CheckBox},
    {"~6B", "Box6Archer", TokenFormat::CheckBox}, {"~6C", "Box6MSA", TokenFormat::CheckBox},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Participant's Name", .nameWidth = 25, .accountWidth = 20};

constexpr formkit::RegisterListingTexts kRegister{
    .NameCaption = "                Participant's Name                ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total participants recorded:",
    .NameSubtitle = "Sorted by Participant Name"};

} // namespace
} // namespace f5498sa_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k5498SaRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Participant's Name"),
                                                      formkit::kRangeTin, formkit::kRangeNameControl,
                                                      formkit::kRangeApartment, formkit::kRangeCity,
                                                      formkit::kRangeState, formkit::kRangeZip, formkit::kRangeEmail,
                                                      formkit::kRangeCreated, formkit::kRangeUpdated,
                                                      formkit::kRangeTinResult};

const formkit::FormDescription k5498SaDescription{
    .formType = 26,
    .className = "Tql5498MSA",
    .recordNoun = "participant",
    .returnTypeCode = "K",
    .boxes = f5498sa_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 741, .height = HeightOf(f5498sa_description::kEdges), .ombCaption = "OMB No. 1545-1518",
              .title = f5498sa_description::kTitle, .filerTinCaption = "TRUSTEE'S TIN",
              .rows = f5498sa_description::kRows},
    .required = f5498sa_description::kRequired,
    .defaults = f5498sa_description::kDefaults,
    .window = {.searchEditBox = "Box1", .locateGrid = f5498sa_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k5498SaRangeFields},
    .totals = {.summedAmounts = f5498sa_description::kSummed,
               .reported1096 = f5498sa_description::kReported1096,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Third},
    .printing = {.tokens = f5498sa_description::kTokens,
                 .dotMatrix = &kF5498SaDotMatrix,
                 .preprinted = &kF5498SaPreprinted,
                 .sheetLayout = &kF5498SaSheet,
                 .gdiCopies = &kF5498SaGdiCopies,
                 .laserCopies = &kF5498SaLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f5498sa_description::kFireAmounts,
              .fireFields = f5498sa_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &kF5498SaTextImport,
              .backupColumns = f5498sa_description::kBackupColumns,
              .printAndMailColumns = f5498sa_description::kPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = f5498sa_description::kExportAvailable,
              .rollForward = {.amounts = f5498sa_description::kRollBoxes}},
    .reporting = {.controlReport = &Make5498SaControlReport, .registerListing = f5498sa_description::kRegister},
};

} // namespace forms::retirement

// The 1098-C description: a donee organisation's statement of one donor's
// contribution of a motor vehicle, boat or airplane. Its identity, its
// boxes in tab order (the dates of contribution and sale, the vehicle, the
// donee's certifications, the goods and services given in exchange and the
// $500 limit), the start values of a new return, Verify's date of
// contribution, the form-image tokens, what Totals adds up (box 4c is the
// 1096's amount reported), the FIRE payee fields, the text import, the
// roll forward, export and backup columns, and its print dialog copies.
// No box is required at the post, and the account is never filed.
#include "forms/mortgage/mortgage_descriptions.h"

#include "efile/fire_records_1098.h"
#include "formkit/description/range_field_lists.h"
#include "formkit/files/restore_words.h"
#include "forms/common/form1099_roles.h"
#include "forms/investment/investment_frame.h"
#include "forms/mortgage/f1098c_control_report.h"
#include "forms/mortgage/f1098c_copies.h"
#include "forms/mortgage/f1098c_date_ranges.h"
#include "forms/mortgage/f1098c_dot_matrix.h"
#include "forms/mortgage/f1098c_hooks.h"
#include "forms/mortgage/f1098c_text_import.h"

#include <array>

namespace forms::mortgage {

using namespace forms::investment;

namespace f1098c_description {
namespace {

constexpr std::string_view kTitle[] = {"Contributions of", "Motor Vehicles,", "Boats, and Airplanes"};

// The tops of the window's rows, and the bottom of the last.
constexpr std::array<uint16_t, 10> kEdges = {24, 72, 120, 156, 208, 260, 294, 328, 384, 440};
constexpr auto kRows = RowsOf(kEdges);
// The cell from `left`, `width` pixels wide, over the rows `first` to
// `last` (indexes of kEdges, the last one's bottom edge excluded).
constexpr Cell C(int left, int width, std::size_t first, std::size_t last) {
    return At(kEdges, left, kEdges[first], width, kEdges[last] - kEdges[first] + 1);
}

constexpr Box Renamed(Box box, std::string_view caption) {
    box.caption = caption;
    return box;
}
constexpr Box CodeBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Code, .at = at};
}
constexpr Box FlagBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Flag, .at = at};
}
// A date box whose calendar lists the years from the tax year on.
constexpr Box DateBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Date, .at = at, .firstYearBack = 0};
}

// The client block: a click edits the donee.
constexpr Box kDoneeBox = [] {
    Box box = Renamed(kPayerBox, "DONEE'S name, street address, city, state, ZIP code, and telephone number");
    box.hint = "Click here to edit DONEE information";
    return box;
}();

constexpr Box kBoxes[] = {
    Placed(kDoneeBox, C(1, 382, 0, 2)),
    Placed(Renamed(kPayerTinBox, "DONEE'S TIN"), C(1, 150, 2, 3)),
    OmbBox(C(567, 186, 0, 2)),
    Placed(kTinTypeBox, C(150, 76, 2, 3)),
    Placed(Renamed(kTinBox, "DONOR'S TIN"), C(225, 158, 2, 3)),
    Placed(Renamed(kNameBox, "DONOR'S name"), C(1, 339, 3, 4)),
    Placed(kNameControlBox, C(339, 44, 3, 4)),
    Placed(kStreetBox, C(1, 339, 4, 5)),
    Placed(kApartmentBox, C(339, 44, 4, 5)),
    Placed(kCityBox, C(1, 242, 5, 6)),
    Placed(kStateBox, C(242, 44, 5, 6)),
    Placed(kZipBox, C(285, 55, 5, 6)),
    Placed(kZipExtBox, C(339, 44, 5, 6)),
    Placed(kForeignBox, C(1, 191, 6, 7)),
    Placed(kDeliveryPointBox, C(191, 192, 6, 7)),
    DateBox("1 Date of contribution", "Box1", C(382, 186, 0, 1)),
    CodeBox("2a Odometer mileage", "Box2a", C(382, 186, 1, 2)),
    {.caption = "2b Year", .field = "Box2b", .kind = Masked, .at = C(382, 70, 2, 3), .accept = "9999"},
    CodeBox("2c Make", "Box2c", C(451, 150, 2, 3)),
    CodeBox("2d Model", "Box2d", C(600, 154, 2, 3)),
    CodeBox("3 Vehicle or other identification number", "Box3", C(382, 371, 3, 4)),
    FlagBox("4a Donee certifies that vehicle was sold in\narm's length transaction to unrelated party", "Box4a",
          C(382, 200, 4, 5)),
    DateBox("4b Date of sale", "Box4b", C(581, 172, 4, 5)),
    {.caption = "4c Gross proceeds from sale", .field = "Box4c", .kind = Amount, .at = C(382, 186, 5, 6)},
    FlagBox("5a     Donee certifies that vehicle will not be transferred for\nmoney, other property, or services "
          "before completion\nof material improvements or significant intervening use",
          "Box5a", C(1, 382, 7, 8)),
    FlagBox("5b     Donee certifies that vehicle is to be transferred to a\nneedy individual for significantly below "
          "fair market\nvalue in furtherance of donee's charitable purpose",
          "Box5b", C(1, 382, 8, 9)),
    // The paper form's caption is longer than the box: the window names
    // what the donee describes.
    CodeBox("5c Material improvements or intervening use",
         "Box5c", C(382, 371, 6, 7)),
    FlagBox("6a Check this box if you provided goods\nor services in exchange for the vehicle", "Box6a",
          C(382, 186, 7, 8)),
    {.caption = "6b Value of goods and services provided", .field = "Box6b", .kind = Amount,
     .at = C(567, 186, 5, 6)},
    FlagBox("6c Check this box if the donee certifies\nthat the goods and services consisted\nsolely of intangible "
          "religious benefits ",
          "Box6c", C(382, 186, 8, 9)),
    CodeBox("6c (continued) Describe the goods and services,\nif any, that were provided", "Box6cDesc",
         C(567, 186, 8, 9)),
    FlagBox("7 Donor may not claim a \ndeduction of more than\n$500 for this vehicle", "Box7", C(567, 186, 7, 8)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"Box4a", StartValue::False}, {"Box5a", StartValue::False}, {"Box5b", StartValue::False},
    {"Box6a", StartValue::False}, {"Box6c", StartValue::False}, {"Box7", StartValue::False},
    {"Box4c"},                    {"Box6b"},
};

// Verify asks for the date of contribution after the negative amounts;
// the sale's checks (only for a vehicle sold) are the hooks'.
using formkit::FormRule;
using formkit::RuleKind;
using formkit::RuleRuns;
constexpr FormRule kContributionDate[] = {{.kind = RuleKind::RequiredDate, .runs = RuleRuns::Verify,
                                           .columns = {"Box1"}, .verifyText = kContributionDateRequired}};
constexpr auto kRules = formkit::JoinRules(formkit::k1099CorrectionRules, formkit::k1099PayeeRules,
                                           kContributionDate);

// The form-image tokens of the donor and the boxes; the city line and box
// 6a's "No" are the hooks'. The account and the image marker print
// nothing: the form has no account, and a marker must never reach paper.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~R.NAME", "Name1", TokenFormat::Text},
    {"~R.ADD1", "Street", TokenFormat::Text},
    {"~R.ADD2", "Street2", TokenFormat::Text},
    {"~R.CSZ", {}, TokenFormat::Hook},
    {"~1", "Box1", TokenFormat::Date},
    {"~2A", "Box2a", TokenFormat::Text},
    {"~2B", "Box2b", TokenFormat::Text},
    {"~2C", "Box2c", TokenFormat::Text},
    {"~2D", "Box2d", TokenFormat::Text},
    {"~3", "Box3", TokenFormat::Text},
    {"~4A", "Box4a", TokenFormat::CheckBox},
    {"~4B", "Box4b", TokenFormat::Date},
    {"~4C", "Box4c", TokenFormat::Amount},
    {"~5A", "Box5a", TokenFormat::CheckBox},
    {"~5B", "Box5b", TokenFormat::CheckBox},
    {"~5C", "Box5c", TokenFormat::Text},
    {"~6AY", "Box6a", TokenFormat::CheckBox},
    {"~6AN", {}, TokenFormat::Hook},
    {"~6B", "Box6b", TokenFormat::Amount},
    {"~6C.1", "Box6c", TokenFormat::CheckBox},
    {"~6C.2", "Box6cDesc", TokenFormat::Text},
    {"~7", "Box7", TokenFormat::CheckBox},
    {"~OA", {}, TokenFormat::Blank},
    {"~QUORVEX", {}, TokenFormat::Blank},
};

// Totals: boxes 4c and 6b; the 1096 reports box 4c.
constexpr std::string_view kSummed[] = {"Box4c", "Box6b"};
constexpr std::string_view kReported[] = {"Box4c"};

constexpr formkit::OrderByItem kOrderBy[] = {
    {"Apartment", "muMainOrderByApartment", "IX_APARTMENT"},
    {"Donor Name", "muMainOrderByRecipientName", "IX_NAME1"},
    {"Name Control", "muMainOrderByNameControl", "IX_NAMECONTROL"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Vehicle ID", "muMainOrderByVIN", "IX_VIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};

// The register listing: the vehicle number in the account's column.
// The locate grid: the return's number, the donor, the TIN, the vehicle's
// make, model and year (one column each, the table keeping them apart) and
// its identification number, then the indicators.
constexpr formkit::LocateColumn kLocateColumns[] = {
    {"Counter", 6, "ID #"}, {"Name1", 30, "Donor's Name"}, {"TIN", 9, "Taxpayer ID"}, {"Box2c", 11, "Make"},
    {"Box2d", 11, "Model"}, {"Box2b", 4, "Year"},          {"Box3", 20, "Vehicle ID"},
};

constexpr formkit::RegisterListingTexts kRegisterListing{.NameCaption = "Donor's Name",
                                                         .AccountCaption = "Vehicle ID",
                                                         .TotalCaption = "Total donors recorded:",
                                                         .NameSubtitle = "Sorted by Donor Name",
                                                         .AccountColumn = "Box3",
                                                         .OwnIndex = "IX_VIN",
                                                         .OwnSubtitle = "Sorted by Vehicle Identification Number"};

// ---- The FIRE payee record: boxes 4c and 6b by amount code, read back
// only from a record of the program's year or the one before; the vehicle
// and the certifications outside the payment block, read back whatever
// the import takes. The odometer is the record's special data (the hooks
// write it zero-filled); the identification number and box 5c come back
// as read.
constexpr formkit::FireAmount kFireAmounts[] = {{.code = '4', .field = "Box4c", .recentYearsOnly = true},
                                                {.code = '6', .field = "Box6b", .recentYearsOnly = true}};
// Box 6a fills 660 either way, with the writer's two characters.
constexpr formkit::FireChoice kBox6aChoices[] = {{efile::k1098CGoodsProvided, 1}, {efile::k1098CNoGoodsProvided, 0}};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(546, "Box4a"),
    formkit::FireIndicator(547, "Box5a"),
    formkit::FireIndicator(548, "Box5b"),
    {.kind = FireFieldKind::Text, .at = 549, .width = 4, .columns = {"Box2b"}},
    {.kind = FireFieldKind::Text, .at = 553, .width = 13, .columns = {"Box2c"}},
    {.kind = FireFieldKind::Text, .at = 566, .width = 22, .columns = {"Box2d"}},
    {.kind = FireFieldKind::Text, .at = 588, .width = 25, .columns = {"Box3"}, .untrimmed = true},
    {.kind = FireFieldKind::Text, .at = 613, .width = 39, .columns = {"Box5c"}, .untrimmed = true},
    {.kind = FireFieldKind::Date, .at = 652, .width = 8, .columns = {"Box1"}},
    formkit::FireIndicator(660, "Box6a", kBox6aChoices),
    formkit::FireIndicator(661, "Box6c"),
    formkit::FireIndicator(662, "Box7"),
    {.kind = FireFieldKind::Text, .at = 663, .width = 7, .columns = {"Box2a"}, .importOnly = true},
    {.kind = FireFieldKind::Date, .at = 723, .width = 8, .columns = {"Box4b"}},
    {.kind = FireFieldKind::Text, .at = 731, .width = 16, .columns = {"Box6cDesc"}},
};

// The per-form backup's columns, in the file's order.
constexpr std::string_view kBackupColumns[] = {
    "Name1",      "Apartment",     "TIN",        "Account",    "Void",       "Mag",        "Summary",
    "Printed",    "Id",            "CorrectedG", "CorrectedC", "Foreign",    "TINType",    "Name2",
    "NameControl", "Street",       "Street2",    "Street3",    "City",       "State",      "Zip",
    "ZipExt",     "DeliveryPoint", "Box1",       "Box3",       "Box4a",      "Box4b",      "Box4c",
    "Box5a",      "Box5b",         "Box5c",      "Box6a",      "Box6b",      "Box6c",      "Box6cDesc",
    "Box7",       "CreateDate",    "CreateUser", "UpdateDate", "UpdateUser", "BulkTinResult", "BulkTinId",
    "Email",      "W9Date",        "Notes",      "RGuid",      "CreateDay",  "UpdateDay",  "B1Date",
    "B2Date",     "Box2b",         "Box2c",      "Box2d",      "Box2a",
};
static_assert(std::size(kBackupColumns) == 54);

// File > Export: the first selection, and the columns offered beside it.
constexpr std::string_view kExportSelected[] = {"Name1", "Name2", "Street", "Street2", "Foreign", "Street3",
                                                "Apartment", "City", "State", "Zip", "ZipExt", "DeliveryPoint"};
constexpr std::string_view kExportAvailable[] = {
    "Printed", "Summary", "Mag",       "NameControl", "Box1",       "Box3",       "Box4a",
    "Box4b",   "Box4c",   "Box5a",     "Box5b",       "Box5c",      "Box6a",      "Box6b",
    "Box6c",   "Box6cDesc", "Box7",    "CreateDate",  "CreateUser", "UpdateDate", "UpdateUser",
    "TaxpayerID", "W9Date", "Box2b",   "Box2c",       "Box2d",      "Box2a",
};

// The roll forward: every vehicle box, only while the year is not
// initialized (as the correction and printed indicators are).
constexpr std::string_view kRollAmounts[] = {"Box1",  "Box2a", "Box2b", "Box2c", "Box2d", "Box3",
                                             "Box4a", "Box4b", "Box4c", "Box5a", "Box5b", "Box5c",
                                             "Box6a", "Box6b", "Box6c", "Box6cDesc", "Box7"};

} // namespace
} // namespace f1098c_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1098CRangeFields[] = {formkit::RangeName1("Donor's Name"), formkit::kRangeTin,
                                                     formkit::kRangeNameControl, formkit::kRangeApartment,
                                                     formkit::kRangeCity, formkit::kRangeState, formkit::kRangeZip,
                                                     {"Date of Contribution", "Box1"}, {"Vehicle ID", "Box3"},
                                                     formkit::kRangeCreated, formkit::kRangeUpdated,
                                                     formkit::kRangeTinResult};

const formkit::FormDescription k1098CDescription{
    .formType = 18,
    .className = "TqlT98C",
    .recordNoun = "donor",
    .returnTypeCode = "X",
    .boxes = f1098c_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 753, .height = HeightOf(f1098c_description::kEdges), .ombCaption = "OMB No. 1545-1959",
              .title = f1098c_description::kTitle, .filerTinCaption = "DONEE'S TIN",
              .rows = f1098c_description::kRows},
    .required = kMiscNecRequired,
    .defaults = f1098c_description::kDefaults,
    .rules = f1098c_description::kRules,
    .hooks = &k1098CHooks,
    .accountUnused = true,
    .window = {
        .searchEditBox = "Box3",
        .locateGrid = {.nameTitle = "Donor's Name", .nameWidth = 30, .columns = f1098c_description::kLocateColumns},
        .orderBy = f1098c_description::kOrderBy,
        .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k1098CRangeFields,
    },
    .totals = {.summedAmounts = f1098c_description::kSummed, .reported1096 = f1098c_description::kReported},
    .printing = {.tokens = f1098c_description::kTokens,
                 .dotMatrix = &k1098CDotMatrix,
                 .sheetLayout = &k1098CSheet,
                 .gdiCopies = &k1098CGdiCopies,
                 .laserCopies = &k1098CLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f1098c_description::kFireAmounts,
              .fireFields = f1098c_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &k1098CTextImport,
              .importRollup = {.vinOptions = true},
              .backupColumns = f1098c_description::kBackupColumns,
              .asksRestoreCurrency = true,
              .restoreWords = &formkit::kOwnFileRestoreWords,
              .exportSelected = f1098c_description::kExportSelected,
              .exportAvailable = f1098c_description::kExportAvailable,
              .rollForward = {.amounts = f1098c_description::kRollAmounts},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = &Make1098CControlReport,
                  .registerListing = f1098c_description::kRegisterListing,
                  .controlReportFilter = &k1098CDateRanges},
};

} // namespace forms::mortgage

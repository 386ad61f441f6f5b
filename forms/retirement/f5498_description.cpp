// The 5498 description: a trustee's or issuer's report of one participant's
// IRA contributions, rollovers, conversions, recharacterizations, fair
// market value, required minimum distribution and postponed or late
// contributions. Its identity, boxes in tab order on the paper form's
// places, the start values of a new return, its rules (box 13b's year
// wanted with a postponed contribution), what Totals adds up (boxes 1-5,
// 8-10, 12b, 13a and 14a reported on the 1096, nothing withheld), the FIRE
// payee record, the print tokens and the columns of its files.
#include "forms/retirement/retirement_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/investment/investment_frame.h"
#include "forms/retirement/f5498_control_reports.h"
#include "forms/retirement/f5498_copies.h"
#include "forms/retirement/f5498_print_layouts.h"
#include "forms/retirement/f5498_hooks.h"
#include "forms/retirement/f5498_text_import.h"
#include "forms/retirement/f5498_years.h"

#include <array>

namespace forms::retirement {

using namespace forms::investment;

namespace f5498_description {
namespace {

constexpr std::string_view kTitle[] = {"IRA", "Contribution", "Information"};

// The tops of the window's rows and the bottom of the last: boxes 1 and 2
// beside the OMB box, boxes 3-4, the TIN row with boxes 5-6, the name (box
// 7's caption, then its check boxes), boxes 8-9 reaching into the street,
// box 10 and 11 beside the street's second part, the city line with box
// 12, the account line with box 13, box 14 beside the empty box, box 15
// beside the e-mail.
constexpr std::array<uint16_t, 14> kEdges = {24, 81, 119, 156, 200, 217, 234, 255, 272, 308, 344, 378, 411, 444};
constexpr auto kRows = RowsOf(kEdges);

// A box from `left` `width` pixels wide on `rows` rows from `row`: boxes
// share their border pixel.
constexpr Cell R(int left, int width, int row, int rows = 1) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(rows), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}
constexpr Box CodeBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Code, .at = at};
}
// One of box 7's kinds of account: a check box carrying its label.
constexpr Box KindBox(std::string_view label, std::string_view field, Cell at, std::string_view hint) {
    return {.caption = label, .field = field, .kind = Flag, .at = at, .hint = hint, .checkText = true};
}
// A caption of the paper form over check boxes of its own.
constexpr Box CaptionBox(std::string_view caption, Cell at) {
    return {.caption = caption, .kind = Empty, .at = at, .tabStop = false, .releasable = false};
}

constexpr Box kBoxes[] = {
    {.caption = "TRUSTEE'S or ISSUER'S name, street address, city, state, and ZIP code ", .kind = Payer,
     .at = R(1, 377, 0, 3), .hint = "Click here to edit TRUSTEE information|", .tabStop = false,
     .releasable = false},
    {.caption = "TRUSTEE'S or ISSUER'S TIN", .kind = PayerTin, .at = R(1, 150, 3), .tabStop = false,
     .releasable = false},
    OmbBox(R(509, 226, 0, 2)),
    Placed(kTinTypeBox, R(150, 92, 3)),
    [] {
        Box tin = Placed(kTinBox, R(241, 137, 3));
        tin.caption = "PARTICIPANT'S TIN";
        return tin;
    }(),
    [] {
        Box name = Placed(kNameBox, R(1, 338, 4, 3));
        name.caption = "PARTICIPANT'S name";
        return name;
    }(),
    Placed(kNameControlBox, R(338, 40, 4, 3)),
    Placed(kStreetBox, R(1, 338, 7, 2)),
    Placed(kApartmentBox, R(338, 40, 7, 2)),
    Placed(kCityBox, R(1, 241, 9)),
    Placed(kStateBox, R(241, 44, 9)),
    Placed(kZipBox, R(284, 55, 9)),
    Placed(kZipExtBox, R(338, 40, 9)),
    Placed(kAccountBox, R(1, 241, 10)),
    Placed(kCfspBox, R(241, 44, 10)),
    Placed(kDeliveryPointBox, R(284, 55, 10)),
    Placed(kForeignBox, R(338, 40, 10)),
    BlankBox(R(1, 377, 11)),
    {.caption = "Email", .field = "Email", .kind = Text, .at = R(1, 377, 12)},
    AmountBox("1 IRA contributions (other\nthan amounts in boxes\n2-4, 8-10, 13a, and 14a)", "IRA", R(377, 133, 0)),
    AmountBox("2 Rollover contributions", "Rollover", R(377, 133, 1)),
    AmountBox("3 Roth IRA conversion amt.", "RothIRAConversion", R(377, 133, 2)),
    AmountBox("4 Recharacterized contrib.", "Rechar", R(509, 133, 2)),
    AmountBox("5 FMV of account", "FairMarket", R(377, 133, 3)),
    AmountBox("6 Life insurance cost\nincluded in box 1", "LifeInsurance", R(509, 133, 3)),
    CaptionBox("7 Indicates the kind of IRA reported, if applicable", R(377, 265, 4)),
    KindBox("(IRA)", "IRAInd", R(377, 60, 5),
            "Check this box, if reporting a rollover~or Fair Market Value for an IRA.|"),
    KindBox("(SEP)", "SEPInd", R(436, 60, 5), "Check this box, if reporting a rollover~or Fair Market Value for a SEP.|"),
    KindBox("(SIMPLE)", "SIMPLEInd", R(495, 72, 5),
            "Check this box, if reporting a rollover~or Fair Market Value for a SIMPLE.|"),
    KindBox("(Roth IRA)", "RothIRAInd", R(566, 77, 5),
            "Check this box, if reporting a rollover~or Fair Market Value for a Roth IRA.|"),
    AmountBox("8 SEP contributions", "SEP", R(377, 133, 6, 2)),
    AmountBox("9 SIMPLE contributions", "SIMPLE", R(509, 133, 6, 2)),
    AmountBox("10 Roth IRA contributions", "RothIRA", R(377, 133, 8)),
    {.caption = kRmdCaption, .field = "RMDInd", .kind = Flag, .at = R(509, 133, 8)},
    {.caption = "12a RMD Date", .field = "Box12a", .kind = Date, .at = R(377, 133, 9), .yearEpoch = 1950},
    AmountBox("12b RMD Amount", "Box12b", R(509, 133, 9)),
    AmountBox("13a Postponed contribution", "Box13a", R(377, 133, 10)),
    // A year of 1990 to 1999 or 2000 to 2999, typed digit by digit.
    {.caption = "13b Year", .field = "Box13b", .kind = Text, .at = R(509, 52, 10),
     .hint = "Year (YYYY) to which the postponed contribution was credited|", .pattern = "199[0-9]|2[0-9]{3}"},
    CodeBox("13c Code", "Box13c", R(560, 83, 10)),
    AmountBox("14a Repayments", "Box14a", R(377, 133, 11)),
    CodeBox("14b Code", "Box14b", R(509, 133, 11)),
    AmountBox("15a FMV certain spec assets", "Box15a", R(377, 133, 12)),
    CodeBox("15b Code(s)", "Box15b", R(509, 133, 12)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"IRAInd", StartValue::False}, {"SEPInd", StartValue::False}, {"SIMPLEInd", StartValue::False},
    {"RothIRAInd", StartValue::False}, {"RMDInd", StartValue::False}, {"IRA"}, {"Rollover"},
    {"RothIRAConversion"}, {"Rechar"}, {"FairMarket"}, {"LifeInsurance"}, {"SEP"}, {"SIMPLE"}, {"RothIRA"},
    {"Box12a", StartValue::DateZero}, {"Box12b"}, {"Box13a"}, {"Box14a"}, {"Box15a"},
};

// The post requires the participant's name, street and (for a domestic
// address) state.
constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};

// Totals: the thirteen amounts; the 1096 reports all but box 6 (the life
// insurance cost, part of box 1) and box 15a; nothing is withheld.
constexpr std::string_view kSummed[] = {"IRA",     "Rollover", "RothIRAConversion", "Rechar", "FairMarket",
                                        "LifeInsurance", "SEP", "SIMPLE",           "RothIRA", "Box12b",
                                        "Box13a",  "Box14a",   "Box15a"};
constexpr std::string_view kReported1096[] = {"IRA", "Rollover", "RothIRAConversion", "Rechar", "FairMarket", "SEP",
                                              "SIMPLE", "RothIRA", "Box12b", "Box13a", "Box14a"};

// After the shared rows: a postponed contribution wants the year it was
// credited to (at the post; Verify leaves it).
constexpr formkit::FormRule kOwnRules[] = {
    {.kind = formkit::RuleKind::TextForAmount, .runs = formkit::RuleRuns::Post, .columns = {"Box13b", "Box13a"},
     .postText = "Specify the year to which the postponed contribution was credited"},
};
constexpr auto kRules = formkit::JoinRules(formkit::k1099Rules, kOwnRules);

// The backup file's columns, in file order.
constexpr std::string_view kBackupColumns[] = {
    "Id",         "CorrectedG",  "CorrectedC", "Void",          "Printed",   "Summary",     "Mag",
    "Foreign",    "CFSP",        "TINType",    "TIN",           "Name1",     "Name2",       "NameControl",
    "Street",     "Street2",     "Street3",    "Apartment",     "City",      "State",       "Zip",
    "ZipExt",     "DeliveryPoint", "Account",  "IRA",           "Rollover",  "RothIRAConversion", "Rechar",
    "FairMarket", "LifeInsurance", "IRAInd",   "SEPInd",        "SIMPLEInd", "RothIRAInd",  "SEP",
    "SIMPLE",     "RothIRA",     "RMDInd",     "CreateDate",    "CreateUser", "UpdateDate", "UpdateUser",
    "Box12a",     "Box12b",      "Box13a",     "Box13b",        "Box13c",    "Box14a",      "Box14b",
    "BulkTinResult", "BulkTinId", "Email",     "W9Date",        "Notes",     "CreateDay",   "UpdateDay",
    "RGuid",      "Box15a",      "Box15b",     "B1Date",        "B2Date",
};
static_assert(std::size(kBackupColumns) == 61);

// The FIRE payee record: the thirteen amounts by code (code 7 the FMV of
// certain specified assets), box 7's kinds of account and box 11 as
// indicators, the year and code of the postponed contribution, the
// repayment code, the RMD date and box 15's codes.
constexpr formkit::FireAmount kFireAmounts[] = {
    {'1', "IRA"},    {'2', "Rollover"}, {'3', "RothIRAConversion"}, {'4', "Rechar"}, {'5', "FairMarket"},
    {'6', "LifeInsurance"}, {'7', "Box15a"}, {'8', "SEP"},         {'9', "SIMPLE"}, {'A', "RothIRA"},
    {'B', "Box12b"}, {'C', "Box13a"},   {'D', "Box14a"},
};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    formkit::FireIndicator(547, "IRAInd", formkit::kFireSetIs1, true),
    formkit::FireIndicator(548, "SEPInd", formkit::kFireSetIs1, true),
    formkit::FireIndicator(549, "SIMPLEInd", formkit::kFireSetIs1, true),
    formkit::FireIndicator(550, "RothIRAInd", formkit::kFireSetIs1, true),
    formkit::FireIndicator(551, "RMDInd", formkit::kFireSetIs1, true),
    {.kind = FireFieldKind::Text, .at = 552, .width = 4, .columns = {"Box13b"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 556, .width = 8, .columns = {"Box13c"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 564, .width = 2, .columns = {"Box14b"}, .withAmounts = true},
    {.kind = FireFieldKind::Date, .at = 566, .width = 8, .columns = {"Box12a"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 574, .width = 2, .columns = {"Box15b"}, .withAmounts = true},
};

// The print-and-mail line after the filer's columns.
constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1",      "Name2",      "Street",     "Street2",       "Apartment",
    "Foreign",    "Street3",    "City",       "State",      "Zip",        "ZipExt",        "Account",
    "IRA",        "Rollover",   "RothIRAConversion", "Rechar", "FairMarket", "LifeInsurance", "IRAInd",
    "SEPInd",     "SIMPLEInd",  "RothIRAInd", "SEP",        "SIMPLE",     "RothIRA",       "RMDInd",
    "Box12a",     "Box12b",     "Box13a",     "Box13b",     "Box13c",     "Box14a",        "Box14b",
    "Box15a",     "Box15b",
};
static_assert(std::size(kPrintAndMailColumns) == 37);

// The columns an export offers beside the twelve name and address ones.
constexpr std::string_view kExportAvailable[] = {
    "Email",      "BulkTinResult", "NameControl", "CFSP",      "Account",    "IRAInd",     "SEPInd",
    "SIMPLEInd",  "RothIRAInd",    "RMDInd",      "IRA",       "Rollover",   "RothIRAConversion", "Rechar",
    "FairMarket", "LifeInsurance", "SEP",         "SIMPLE",    "RothIRA",    "Box12a",     "Box12b",
    "Box13a",     "Box13b",        "Box13c",      "Box14a",    "Box14b",     "Box15a",     "Box15b",
    "CreateDate", "CreateUser",    "UpdateDate",  "UpdateUser", "W9Date",    "Printed",    "Summary",
    "Mag",        "TaxpayerID",
};

// The roll forward: the boxes only when the new year is not initialized.
constexpr std::string_view kRollBoxes[] = {
    "IRA",    "Rollover", "RothIRAConversion", "Rechar", "FairMarket", "LifeInsurance", "IRAInd",
    "SEPInd", "SIMPLEInd", "RothIRAInd",       "SEP",    "SIMPLE",     "RothIRA",       "RMDInd",
    "Box12a", "Box12b",   "Box13a",            "Box13b", "Box13c",     "Box14a",        "Box14b",
    "Box15a", "Box15b",
};

// The form-image tokens of the return's boxes, amounts in the 8-digit
// picture, box 7's and box 11's marks, box 12a "mm/dd/yyyy".
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "IRA", TokenFormat::Amount},
    {"~2", "Rollover", TokenFormat::Amount},
    {"~3", "RothIRAConversion", TokenFormat::Amount},
    {"~4", "Rechar", TokenFormat::Amount},
    {"~5", "FairMarket", TokenFormat::Amount},
    {"~6", "LifeInsurance", TokenFormat::Amount},
    {"~7A", "IRAInd", TokenFormat::CheckBox},
    {"~7B", "SEPInd", TokenFormat::CheckBox},
    {"~7C", "SIMPLEInd", TokenFormat::CheckBox},
    {"~7D", "RothIRAInd", TokenFormat::CheckBox},
    {"~8", "SEP", TokenFormat::Amount},
    {"~9", "SIMPLE", TokenFormat::Amount},
    {"~10", "RothIRA", TokenFormat::Amount},
    {"~11", "RMDInd", TokenFormat::CheckBox},
    {"~12A", "Box12a", TokenFormat::Date},
    {"~12B", "Box12b", TokenFormat::Amount},
    {"~13A", "Box13a", TokenFormat::Amount},
    {"~13B", "Box13b", TokenFormat::Text},
    {"~13C", "Box13c", TokenFormat::Text},
    {"~14A", "Box14a", TokenFormat::Amount},
    {"~14B", "Box14b", TokenFormat::Text},
    {"~15A", "Box15a", TokenFormat::Amount},
    {"~15B", "Box15b", TokenFormat::Text},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Participant's Name", .nameWidth = 25, .accountWidth = 20,
                                          .cfsp = true};

constexpr formkit::RegisterListingTexts kRegister{
    .NameCaption = "                Participant's Name                ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total participants recorded:",
    .NameSubtitle = "Sorted by Participant Name"};

} // namespace
} // namespace f5498_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k5498RangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Participant's Name"),
                                                    formkit::kRangeTin, formkit::kRangeNameControl,
                                                    formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                    formkit::kRangeCfsp, formkit::kRangeZip, formkit::kRangeEmail,
                                                    formkit::kRangeCreated, formkit::kRangeUpdated,
                                                    formkit::kRangeTinResult};

const formkit::FormDescription k5498Description{
    .formType = 24,
    .className = "Tql5498",
    .recordNoun = "participant",
    .returnTypeCode = "L",
    .boxes = f5498_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 734, .height = HeightOf(f5498_description::kEdges), .ombCaption = "OMB No. 1545-0747",
              .title = f5498_description::kTitle, .filerTinCaption = "TRUSTEE'S or ISSUER'S TIN",
              .rows = f5498_description::kRows},
    .required = f5498_description::kRequired,
    .defaults = f5498_description::kDefaults,
    .rules = f5498_description::kRules,
    .hooks = &kF5498Hooks,
    .window = {.searchEditBox = "IRA", .locateGrid = f5498_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k5498RangeFields},
    .totals = {.summedAmounts = f5498_description::kSummed,
               .reported1096 = f5498_description::kReported1096,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = f5498_description::kTokens,
                 .dotMatrix = &kF5498DotMatrix,
                 .preprinted = &kF5498Preprinted,
                 .sheetLayout = &kF5498Sheet,
                 .gdiCopies = &kF5498GdiCopies,
                 .laserCopies = &kF5498LaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = f5498_description::kFireAmounts,
              .fireFields = f5498_description::kFireFields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kF5498TextImport,
              .backupColumns = f5498_description::kBackupColumns,
              .printAndMailColumns = f5498_description::kPrintAndMailColumns,
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = f5498_description::kExportAvailable,
              .rollForward = {.amounts = f5498_description::kRollBoxes}},
    .reporting = {.controlReport = &Make5498ControlReport, .registerListing = f5498_description::kRegister},
};

} // namespace forms::retirement

// The 3921 description: the exercise of an incentive stock option, one
// employee's exercise a return, the corporation (the client) the
// transferor. Its identity, its boxes in tab order on the paper form's
// places, the placeholders of its images, its FIRE payee record, its text
// import, roll forward and export lists, and what Totals adds up (boxes 3
// and 4 are the 1096's amount reported, nothing is withheld).
#include "forms/stockoption/stockoption_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "formkit/files/restore_words.h"
#include "forms/common/form1099_roles.h"
#include "forms/stockoption/box6_lines.h"
#include "forms/stockoption/stock_control_report.h"
#include "forms/stockoption/stock_copies.h"
#include "forms/stockoption/stock_dot_matrix.h"
#include "forms/stockoption/stock_frame.h"
#include "forms/stockoption/stock_hooks.h"
#include "forms/stockoption/stock_preprinted.h"
#include "forms/stockoption/stock_text_import.h"

namespace forms::stockoption {
namespace form_3921_description {
namespace {

constexpr std::string_view kTitle[] = {"Exercise of an", "Incentive Stock Option", "Under Section 422(b)"};
constexpr uint16_t kWidth = 737;
// The two columns of the form's own boxes.
constexpr uint16_t kA = kOwnLeft;
constexpr uint16_t kAWidth = 180;
constexpr uint16_t kB = kA + kAWidth;
constexpr uint16_t kBWidth = kWidth - kB;
constexpr uint16_t kBoth = kWidth - kA;

constexpr auto kFrameBoxes = StockFrameBoxes("TRANSFEROR'S name, street address, city, state, and ZIP code",
                                             "TRANSFEROR'S TIN", "EMPLOYEE'S TIN");

constexpr Box DateBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Date, .at = at, .firstYearBack = 9};
}
constexpr Box Box6Line(std::string_view caption, std::string_view field, uint8_t row) {
    return {.caption = caption, .field = field, .kind = Code, .at = {row, 1, kA, kBoth}, .linesRunOn = true};
}

constexpr auto kBoxes = [] {
    std::array<Box, kFrameBoxes.size() + 10> boxes{};
    std::size_t n = 0;
    for (const Box& box : kFrameBoxes) boxes[n++] = box;
    boxes[n++] = {.caption = "", .kind = Omb, .at = {0, 3, kB, kBWidth}, .tabStop = false, .releasable = false};
    boxes[n++] = DateBox("1 Date option granted", "OptionGranted", {0, 2, kA, kAWidth});
    boxes[n++] = DateBox("2 Date option exercised", "OptionExercised", {2, 1, kA, kAWidth});
    boxes[n++] = {.caption = "3 Exercise price per share", .field = "SharePrice", .kind = Amount,
                  .at = {3, 1, kA, kAWidth}};
    boxes[n++] = {.caption = "4 Fair market value per share\non exercise date", .field = "FMV", .kind = Amount,
                  .at = {3, 1, kB, kBWidth}, .captionFocusesEditor = true};
    boxes[n++] = {.caption = "5 No. of shares transferred", .field = "SharesTransferred", .kind = Float,
                  .at = {4, 1, kA, kAWidth}, .decimals = 3};
    boxes[n++] = CaptionFocuses(Box6Line("6 If other than TRANSFEROR, name, address, and EIN of\n"
                                         "corporation whose stock is being transferred",
                                         "Other1", 5));
    boxes[n++] = Box6Line("6 (line 2)", "Other2", 6);
    boxes[n++] = Box6Line("6 (line 3)", "Other3", 7);
    boxes[n++] = Box6Line("6 (line 4)", "Other4", 8);
    return boxes;
}();
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {{"SharePrice"}, {"FMV"}, {"SharesTransferred"}};

using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "OptionGranted", TokenFormat::Date},
    {"~2", "OptionExercised", TokenFormat::Date},
    {"~3", "SharePrice", TokenFormat::Amount10},
    {"~4", "FMV", TokenFormat::Amount10},
    {"~5", "SharesTransferred", TokenFormat::Hook},
    {"~6.1", "Other1", TokenFormat::Hook},
    {"~6.2", "Other2", TokenFormat::Hook},
    {"~6.3", "Other3", TokenFormat::Hook},
    {"~6.4", "Other4", TokenFormat::Hook},
};

// Totals: both prices are the 1096's amount reported.
constexpr std::string_view kSummed[] = {"SharePrice", "FMV"};

// The FIRE payee record: box 3 and box 4 at codes 3 and 4, the dates, the
// whole number of shares, and box 6 as one text of 40 characters (the
// hooks join it); reading a record back puts its first 25 characters on
// line 1 and the next 15 on line 2.
constexpr formkit::FireAmount kFireAmounts[] = {{'3', "SharePrice"}, {'4', "FMV"}};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Date, .at = 547, .width = 8, .columns = {"OptionGranted"}},
    {.kind = FireFieldKind::Date, .at = 555, .width = 8, .columns = {"OptionExercised"}},
    {.kind = FireFieldKind::Count, .at = 563, .width = 8, .columns = {"SharesTransferred"}, .refusesText = true},
    {.kind = FireFieldKind::Text, .at = 575, .width = 25, .columns = {"Other1"}},
    {.kind = FireFieldKind::Text, .at = 600, .width = 15, .columns = {"Other2"}, .importOnly = true},
};

constexpr std::string_view kExportAvailable[] = {
    "Printed",    "Summary",    "Mag",        "NameControl", "Account",           "OptionGranted", "OptionExercised",
    "SharePrice", "FMV",        "Other1",     "Other2",      "Other3",            "Other4",        "CreateDate",
    "CreateUser", "UpdateDate", "UpdateUser", "TaxpayerID",  "SharesTransferred", "Email",
};

// The roll forward carries the corrections, the printed flag, the dates,
// prices, shares and box 6 unless the year is initialized.
constexpr std::string_view kRollAmounts[] = {
    "CorrectedG", "CorrectedC", "Printed", "OptionGranted", "OptionExercised", "SharePrice",
    "FMV",        "SharesTransferred", "Other1", "Other2", "Other3", "Other4"};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Employee's Name", .nameWidth = 22, .accountWidth = 15};

constexpr formkit::FormSheetLayout kSheet = StockSheet(59);

} // namespace
} // namespace form_3921_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k3921RangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Employee's Name"),
                                                    formkit::kRangeTin, formkit::kRangeNameControl,
                                                    formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                    formkit::kRangeZip, formkit::kRangeEmail, formkit::kRangeCreated,
                                                    formkit::kRangeUpdated};

const formkit::FormDescription k3921Description{
    .formType = 22,
    .className = "Tql3921",
    .recordNoun = "employee",
    .returnTypeCode = "N",
    .boxes = form_3921_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = form_3921_description::kWidth, .height = kStockHeight, .ombCaption = "OMB No. 1545-2129",
              .title = form_3921_description::kTitle, .filerTinCaption = "TRANSFEROR'S TIN", .rows = kStockRows,
              .withoutW9Button = true, .withoutTinMatchingRegister = true},
    .required = forms::common::kMiscNecRequired,
    .defaults = form_3921_description::kDefaults,
    .hooks = &k3921Hooks,
    .window = {.searchEditBox = "SharePrice", .locateGrid = form_3921_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k3921RangeFields},
    .totals = {.summedAmounts = form_3921_description::kSummed,
               .reported1096 = form_3921_description::kSummed,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = form_3921_description::kTokens,
                 .dotMatrix = &k3921DotMatrix,
                 .preprinted = &k3921Preprinted,
                 .sheetLayout = &form_3921_description::kSheet,
                 .gdiCopies = &k3921GdiCopies,
                 .laserCopies = &k3921LaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = form_3921_description::kFireAmounts,
              .fireFields = form_3921_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &k3921TextImport,
              .importRollup = {.rollupLocked = true},
              .asksRestoreCurrency = true,
              .restoreWords = &formkit::kOwnFileRestoreWords,
              .exportSelected = kStockExportSelected,
              .exportAvailable = form_3921_description::kExportAvailable,
              .rollForward = {.amounts = form_3921_description::kRollAmounts},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = &Make3921ControlReport,
                  .registerListing = {.TotalCaption = "Total payers recorded:"}},
};

} // namespace forms::stockoption

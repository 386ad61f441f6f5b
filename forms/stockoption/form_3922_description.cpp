// The 3922 description: the transfer of stock acquired through an employee
// stock purchase plan, one employee's transfer a return, the corporation
// (the client) the transferor. Its identity, its boxes in tab order on the
// paper form's places, the placeholders of its images, its FIRE payee
// record, its text import, roll forward and export lists, and what Totals
// adds up (boxes 3, 4 and 5 are the 1096's amount reported, nothing is
// withheld).
#include "forms/stockoption/stockoption_descriptions.h"

#include "formkit/description/range_field_lists.h"
#include "formkit/files/restore_words.h"
#include "forms/common/form1099_roles.h"
#include "forms/stockoption/stock_control_report.h"
#include "forms/stockoption/stock_copies.h"
#include "forms/stockoption/stock_dot_matrix.h"
#include "forms/stockoption/stock_frame.h"
#include "forms/stockoption/stock_hooks.h"
#include "forms/stockoption/stock_preprinted.h"
#include "forms/stockoption/stock_text_import.h"

namespace forms::stockoption {
namespace form_3922_description {
namespace {

constexpr std::string_view kTitle[] = {"Transfer of Stock Acquired", "Through an Employee Stock",
                                       "Purchase Plan Under", "Section 423(c)"};
constexpr uint16_t kWidth = 745;
constexpr uint16_t kA = kOwnLeft;
constexpr uint16_t kAWidth = 184;
constexpr uint16_t kB = kA + kAWidth;
constexpr uint16_t kBWidth = kWidth - kB;
constexpr uint16_t kBoth = kWidth - kA;

constexpr auto kFrameBoxes = StockFrameBoxes("CORPORATION'S name, street address, city, state, and ZIP code",
                                             "CORPORATION'S ID Number", "EMPLOYEE'S ID Number");

constexpr Box DateBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Date, .at = at, .firstYearBack = 9};
}
constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

constexpr auto kBoxes = [] {
    std::array<Box, kFrameBoxes.size() + 9> boxes{};
    std::size_t n = 0;
    for (const Box& box : kFrameBoxes) boxes[n++] = box;
    boxes[n++] = {.caption = "", .kind = Omb, .at = {0, 3, kB, kBWidth}, .tabStop = false, .releasable = false};
    boxes[n++] = DateBox("1 Date option granted", "OptionGranted", {0, 2, kA, kAWidth});
    boxes[n++] = DateBox("2 Date option exercised", "OptionExercised", {2, 1, kA, kAWidth});
    boxes[n++] = CaptionFocuses(AmountBox("3 Fair market value per share\non grant date", "FMVG", {3, 1, kA, kAWidth}));
    boxes[n++] =
        CaptionFocuses(AmountBox("4 Fair market value per share\non exercise date", "FMVE", {3, 1, kB, kBWidth}));
    boxes[n++] = AmountBox("5 Exercise price paid / share", "SharePrice", {4, 1, kA, kAWidth});
    boxes[n++] = {.caption = "6 No. of shares transferred", .field = "SharesTransferred", .kind = Float,
                  .at = {4, 1, kB, kBWidth}, .decimals = 3};
    boxes[n++] = DateBox("7 Date legal title transferred", "TransferDate", {5, 1, kA, kAWidth});
    boxes[n++] = CaptionFocuses(AmountBox("8 Exercise price per share determined as if the option was\n"
                                          "exercised on the date shown in box 1",
                                          "SharePriceDetermined", {6, 2, kA, kBoth}));
    return boxes;
}();
static_assert(formkit::CellsAreDistinct(kBoxes));

constexpr formkit::FieldDefault kDefaults[] = {
    {"FMVG"}, {"FMVE"}, {"SharePrice"}, {"SharePriceDetermined"}, {"SharesTransferred"}};

using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~1", "OptionGranted", TokenFormat::Date},
    {"~2", "OptionExercised", TokenFormat::Date},
    {"~3", "FMVG", TokenFormat::Amount10},
    {"~4", "FMVE", TokenFormat::Amount10},
    {"~5", "SharePrice", TokenFormat::Amount10},
    {"~6", "SharesTransferred", TokenFormat::Hook},
    {"~7", "TransferDate", TokenFormat::Date},
    // Box 8 is printed only when used, whatever the zero preference.
    {"~8", "SharePriceDetermined", TokenFormat::AmountIfAny},
};

// Totals: every price; boxes 3, 4 and 5 are the 1096's amount reported.
constexpr std::string_view kSummed[] = {"FMVG", "FMVE", "SharePrice", "SharePriceDetermined"};
constexpr std::string_view kReported[] = {"FMVG", "FMVE", "SharePrice"};

// The FIRE payee record: boxes 3, 4, 5 and 8 at codes 3, 4, 5 and 8, the
// three dates and the whole number of shares.
constexpr formkit::FireAmount kFireAmounts[] = {
    {'3', "FMVG"}, {'4', "FMVE"}, {'5', "SharePrice"}, {'8', "SharePriceDetermined"}};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Date, .at = 547, .width = 8, .columns = {"OptionGranted"}},
    {.kind = FireFieldKind::Date, .at = 555, .width = 8, .columns = {"OptionExercised"}},
    {.kind = FireFieldKind::Count, .at = 563, .width = 8, .columns = {"SharesTransferred"}, .refusesText = true},
    {.kind = FireFieldKind::Date, .at = 571, .width = 8, .columns = {"TransferDate"}},
};

constexpr std::string_view kExportAvailable[] = {
    "Printed",    "Summary",    "Mag",        "NameControl", "Account",           "OptionGranted",
    "OptionExercised", "FMVG",  "FMVE",       "SharePrice",  "TransferDate",      "SharePriceDetermined",
    "CreateDate", "CreateUser", "UpdateDate", "UpdateUser",  "TaxpayerID",        "SharesTransferred",
    "Email",
};

constexpr std::string_view kRollAmounts[] = {
    "CorrectedG", "CorrectedC",        "Printed",      "OptionGranted",       "OptionExercised", "FMVG",
    "FMVE",       "SharePrice",        "SharesTransferred", "TransferDate", "SharePriceDetermined"};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Employee's Name", .nameWidth = 22, .accountWidth = 15};

constexpr formkit::FormSheetLayout kSheet = StockSheet(63.5F);

} // namespace
} // namespace form_3922_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k3922RangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Employee's Name"),
                                                    formkit::kRangeTin, formkit::kRangeNameControl,
                                                    formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                    formkit::kRangeZip, formkit::kRangeEmail, formkit::kRangeCreated,
                                                    formkit::kRangeUpdated};

const formkit::FormDescription k3922Description{
    .formType = 23,
    .className = "Tql3922",
    .recordNoun = "employee",
    .returnTypeCode = "Z",
    .boxes = form_3922_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = form_3922_description::kWidth, .height = kStockHeight, .ombCaption = "OMB No. 1545-2129",
              .title = form_3922_description::kTitle, .filerTinCaption = "CORPORATION'S ID Number",
              .rows = kStockRows, .withoutW9Button = true, .withoutTinMatchingRegister = true},
    .required = forms::common::kMiscNecRequired,
    .defaults = form_3922_description::kDefaults,
    .hooks = &k3922Hooks,
    .window = {.searchEditBox = "FMVG", .locateGrid = form_3922_description::kLocateGrid, .readingPanes = forms::common::kRecipientPanes,
               .rangeFields = k3922RangeFields},
    .totals = {.summedAmounts = form_3922_description::kSummed,
               .reported1096 = form_3922_description::kReported,
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = form_3922_description::kTokens,
                 .dotMatrix = &k3922DotMatrix,
                 .preprinted = &k3922Preprinted,
                 .sheetLayout = &form_3922_description::kSheet,
                 .gdiCopies = &k3922GdiCopies,
                 .laserCopies = &k3922LaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = form_3922_description::kFireAmounts,
              .fireFields = form_3922_description::kFireFields,
              .filing = kForm1099Filing},
    .files = {.textImport = &k3922TextImport,
              .importRollup = {.rollupLocked = true},
              .asksRestoreCurrency = true,
              .restoreWords = &formkit::kOwnFileRestoreWords,
              .exportSelected = kStockExportSelected,
              .exportAvailable = form_3922_description::kExportAvailable,
              .rollForward = {.amounts = form_3922_description::kRollAmounts},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = &Make3922ControlReport,
                  .registerListing = {.TotalCaption = "Total payers recorded:"}},
};

} // namespace forms::stockoption

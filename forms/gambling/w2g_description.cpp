// The W-2G description: a payer's return of one winner's winnings from one
// winning event. Its identity, boxes in tab order on the paper form's
// places, its one state line with its local line (box 13's state and the
// payer's state id, boxes 14 to 18), the start values of a new return, its
// rules (the type of wager and the date won required, Verify's first or
// second identification), what Totals adds up (box 1 reported on the 1096,
// box 4 as tax withheld), its form-image tokens, its FIRE payee fields, the
// columns of its backup, print-and-mail and export, and what a roll
// forward carries.
#include "forms/gambling/gambling_descriptions.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "formkit/reports/report_filter.h"
#include "formkit/files/restore_words.h"
#include "forms/common/form1099_roles.h"
#include "forms/gambling/w2g_control_report.h"
#include "forms/gambling/w2g_copies.h"
#include "forms/gambling/w2g_dot_matrix.h"
#include "forms/gambling/w2g_hooks.h"
#include "forms/gambling/w2g_text_import.h"
#include "forms/gambling/wager_types.h"
#include "forms/investment/investment_frame.h"

#include <array>

namespace forms::gambling {

using namespace forms::investment;

namespace w2g_description {
namespace {

constexpr std::string_view kTitle[] = {"Certain", "Gambling", "Winnings"};

// The tops of the window's rows and the bottom of the last: the payer's
// block beside boxes 1 to 5, the TIN row, the winner's name and street
// (two lines each), the city line and the state line; the B-notices pane
// stands in the band below. Each row is as low as its boxes' captions and
// editors allow: 33 pixels for a caption over an amount, 34 for the TIN
// type's list, 52 for the name's and the street's two lines, 32 for the
// city line.
constexpr std::array<uint16_t, 9> kEdges = {24, 57, 90, 123, 157, 209, 261, 293, 326};
constexpr auto kRows = RowsOf(kEdges);

// A box from `left` `width` pixels wide on `rows` rows from `row`: boxes
// share their border pixel.
constexpr Cell R(int left, int width, int row, int rows = 1) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(rows), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

// The three columns of the right half, the last one as wide as the OMB
// box's lines need.
constexpr int kA = 370;
constexpr int kB = 495;
constexpr int kC = 620;
constexpr int kColumn = 126;
constexpr int kLastColumn = 133;
// The window's width.
constexpr uint16_t kWidth = 752;

constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}
constexpr Box CodeBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Code, .at = at};
}

constexpr Box Captioned(Box box, std::string_view caption) {
    box.caption = caption;
    return box;
}

// The name of each type of wager, which box 3's list, its type box and the
// control report's filter show.
constexpr auto kWagerCaptions = [] {
    std::array<formkit::CodeText, kWagerTypes.size()> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = {kWagerTypes[i].code, kWagerTypes[i].name};
    return codes;
}();

constexpr Box kBoxes[] = {
    Placed(Captioned(kPayerBox, "PAYER'S name, street address, city, state, ZIP code, and telephone no."),
           R(1, kA, 0, 3)),
    Placed(kPayerTinBox, R(1, 127, 3)),
    OmbBox(R(kC, kLastColumn, 0, 3)),
    Placed(kTinTypeBox, R(127, 81, 3)),
    Placed(Captioned(kTinBox, "WINNER'S TIN"), R(207, kA - 206, 3)),
    Placed(Captioned(kNameBox, "WINNER'S name"), R(1, kA - 39, 4)),
    Placed(kNameControlBox, R(kA - 39, 40, 4)),
    Placed(kStreetBox, R(1, kA - 39, 5)),
    Placed(kApartmentBox, R(kA - 39, 40, 5)),
    Placed(kCityBox, R(1, 191, 6)),
    Placed(kStateBox, R(191, 51, 6)),
    Placed(kZipBox, R(241, 79, 6)),
    Placed(kZipExtBox, R(319, kA - 318, 6)),
    AmountBox("1 Reportable winnings", "Box1", R(kA, kColumn, 0)),
    {.caption = "2 Date won", .field = "Box2", .kind = Date, .at = R(kB, kColumn, 0), .firstYearBack = 18,
     .latest = formkit::LatestDate::EndOfNextYear},
    {.caption = "3 Type of wager", .field = "Box3Type", .kind = Code, .at = R(kA, kColumn, 1),
     .hint = "1=Horses~2=Dogs~3=Jai-alai~4=Lottery~5=Keno~6=Bingo~7=Slots~8=Poker~9=Other|",
     .items = "1|2|3|4|5|6|7|8|9", .remembered = true, .choices = formkit::BoxChoices::Items,
     .codes = kWagerCodes, .codeTexts = kWagerCaptions},
    AmountBox("Wager", "Box3Amount", R(kB, kColumn, 1)),
    AmountBox("4 Federal income tax withheld", "Box4", R(kA, kColumn, 2)),
    CodeBox("5 Transaction", "Box5", R(kB, kColumn, 2)),
    CodeBox("6 Race", "Box6", R(kA, kColumn, 3)),
    AmountBox("7 Winnings from ident. wagers", "Box7", R(kB, kColumn, 3)),
    CodeBox("8 Cashier", "Box8", R(kC, kLastColumn, 3)),
    CodeBox("10 Window", "Box10", R(kA, kColumn, 4)),
    CodeBox("11 First identification no.", "Box11", R(kB, kColumn, 4)),
    CodeBox("12 Second identification no.", "Box12", R(kC, kLastColumn, 4)),
    {.caption = "3 Type of wager and wager", .field = "WagerDescription", .kind = Computed, .at = R(kA, 2 * kColumn - 1, 5),
     .tabStop = false, .releasable = false, .compute = formkit::Computation::Hook, .from = {"Box3Type", "Box3Amount"}},
    Placed(kForeignBox, R(kC, kLastColumn, 5)),
    BlankBox(R(kA, 2 * kColumn + kLastColumn - 2, 6)),
};
static_assert(formkit::CellsAreDistinct(kBoxes));

// The state line: box 13's state and the payer's state id, box 14 the
// state winnings, box 15 the state tax, and its local line: box 16 the
// local winnings, box 17 the local tax, box 18 the locality.
constexpr formkit::StateLineColumns kStateLineColumns[] = {
    {.state = "Box13", .withheld = "Box15", .payerStateId = "PayerStateID", .income = "Box14", .locality = "Box18",
     .localTax = "Box17", .localIncome = "Box16"},
};
constexpr Cell kState = R(1, 51, 7);
constexpr Cell kId = R(51, 150, 7);
constexpr Cell kIncome = R(200, 111, 7);
constexpr Cell kTax = R(310, 111, 7);
constexpr Cell kLocalIncome = R(420, 111, 7);
constexpr Cell kLocalTax = R(530, 111, 7);
constexpr Cell kLocality = R(640, kWidth - 639, 7);
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .incomeX = kIncome.x,
    .incomeWidth = kIncome.width, .columns = kStateLineColumns, .localTaxX = kLocalTax.x,
    .localTaxWidth = kLocalTax.width, .localIncomeX = kLocalIncome.x, .localIncomeWidth = kLocalIncome.width,
    .localityX = kLocality.x, .localityWidth = kLocality.width,
    .captions = {.state = "13 State", .withheld = "15 State income tax withheld",
                 .payerStateId = "Payer's state ID no.", .income = "14 State winnings",
                 .localTax = "17 Local income tax withheld", .localIncome = "16 Local winnings",
                 .locality = "18 Name of locality"},
    .countyPrefixState = "IN"};

using formkit::StartValue;
constexpr formkit::FieldDefault kDefaults[] = {
    {"Box1"}, {"Box3Amount"}, {"Box4"}, {"Box7"}, {"Box14"}, {"Box15"}, {"Box16"}, {"Box17"},
};

constexpr formkit::RequiredText kRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};

// The post asks for the type of wager and the date won before the TIN;
// Verify reports them after the negative amounts, with the
// identification numbers.
constexpr formkit::FormRule kPostRules[] = {
    {.kind = formkit::RuleKind::RequiredText, .runs = formkit::RuleRuns::Post, .columns = {"Box3Type"},
     .postText = "Type of wager required"},
    {.kind = formkit::RuleKind::RequiredDate, .runs = formkit::RuleRuns::Post, .columns = {"Box2"},
     .postText = "Date won required"},
};
constexpr std::string_view kIdentifications[] = {"Box11", "Box12"};
constexpr formkit::FormRule kVerifyRules[] = {
    {.kind = formkit::RuleKind::RequiredText, .runs = formkit::RuleRuns::Verify, .columns = {"Box3Type"},
     .verifyText = "Type of wager required"},
    {.kind = formkit::RuleKind::RequiredDate, .runs = formkit::RuleRuns::Verify, .columns = {"Box2"},
     .verifyText = "Date is required"},
    {.kind = formkit::RuleKind::RequiredAnyText, .runs = formkit::RuleRuns::Verify,
     .verifyText = "IRS may require either a First or Second I.D.", .among = kIdentifications},
};
constexpr auto kRules =
    formkit::JoinRules(formkit::k1099CorrectionRules, kPostRules, formkit::k1099PayeeRules, kVerifyRules);

// Totals: the seven amounts; the 1096 reports box 1, and box 4 as tax
// withheld.
constexpr std::string_view kSummed[] = {"Box1", "Box4", "Box7", "Box14", "Box15", "Box16", "Box17"};
constexpr std::string_view kReported1096[] = {"Box1"};

// The backup file's columns, in file order: every column but the counter.
constexpr std::string_view kBackupColumns[] = {
    "Id",         "CorrectedG", "CorrectedC", "Void",       "Printed",     "Summary",  "Mag",
    "Foreign",    "TINType",    "TIN",        "Name1",      "Name2",       "NameControl", "Street",
    "Street2",    "Street3",    "Apartment",  "City",       "State",       "Zip",      "ZipExt",
    "Account",    "Box1",       "Box2",       "Box3Type",   "Box3Amount",  "Box4",     "Box5",
    "Box6",       "Box7",       "Box8",       "Box10",      "Box11",       "Box12",    "Box13",
    "Box14",      "Box15",      "Box16",      "Box17",      "Box18",       "CreateDate", "CreateUser",
    "UpdateDate", "UpdateUser", "BulkTinResult", "BulkTinId", "Email",     "CreateDay", "UpdateDay",
    "RGuid",      "W9Date",     "B1Date",     "B2Date",     "Notes",
};
static_assert(std::size(kBackupColumns) == 54);

// The FIRE payee record: boxes 1, 4 and 7 by amount code, and the form's
// own fields, which an import reads only with the amounts.
constexpr formkit::FireAmount kFireAmounts[] = {{'1', "Box1"}, {'2', "Box4"}, {'7', "Box7"}};
using formkit::FireFieldKind;
constexpr formkit::FireField kFireFields[] = {
    {.kind = FireFieldKind::Text, .at = 547, .width = 1, .columns = {"Box3Type"}, .withAmounts = true},
    {.kind = FireFieldKind::Date, .at = 548, .width = 8, .columns = {"Box2"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 556, .width = 15, .columns = {"Box5"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 571, .width = 5, .columns = {"Box6"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 576, .width = 5, .columns = {"Box8"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 581, .width = 5, .columns = {"Box10"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 586, .width = 15, .columns = {"Box11"}, .withAmounts = true},
    {.kind = FireFieldKind::Text, .at = 601, .width = 15, .columns = {"Box12"}, .withAmounts = true},
};

// The print-and-mail line after the filer's columns.
constexpr std::string_view kPrintAndMailColumns[] = {
    "CorrectedG", "TaxpayerID", "Name1",  "Name2",  "Street", "Street2", "Apartment", "Foreign",
    "Street3",    "City",       "State",  "Zip",    "ZipExt", "Box1",    "Box2",      "WagerDescription",
    "Box4",       "Box5",       "Box6",   "Box7",   "Box8",   "Box10",   "Box11",     "Box12",
    "Box13",      "PayerStateID", "Box14", "Box15", "Box16",  "Box17",   "Box18",
};

// The export's first selection and the columns it offers beside it, in the
// table's field order.
constexpr std::string_view kExportSelected[] = {"Name1", "Name2", "Street", "Street2", "Foreign", "Street3",
                                                "Apartment", "City", "State", "Zip", "ZipExt"};
constexpr std::string_view kExportAvailable[] = {
    "Box5",       "Mag",        "Summary",      "Printed",       "NameControl", "Box1",      "Box3Type",
    "Box3Amount", "Box6",       "Box7",         "Box8",          "Box10",       "Box11",     "Box12",
    "Box13",      "Box14",      "CreateDate",   "CreateUser",    "UpdateDate",  "UpdateUser", "TaxpayerID",
    "WagerDescription", "PayerStateID", "BulkTinResult", "W9Date", "Box2",      "Box4",      "Box15",
    "Box16",      "Box17",      "Box18",        "B1Date",        "B2Date",
};

// The roll forward: every return's date won starts at January 1 of the tax
// year; the boxes and the correction marks only when the new year is not
// initialized (the correction marks and the printed flag go with them).
constexpr std::string_view kRollStartOfYear[] = {"Box2"};
constexpr std::string_view kRollBoxes[] = {
    "Box1",  "Box2",  "Box3Type", "Box3Amount", "Box4",  "Box5",
    "Box6",       "Box7",       "Box8",    "Box10", "Box11", "Box12",    "Box13",      "Box14", "Box15",
    "Box16",      "Box17",      "Box18",
};

// The form-image tokens: the payer's TIN and telephone lines beneath its
// address block, the payer's and the winner's address lines of the
// pressure-seal mailer and of the copies, box 9 the winner's TIN
// (truncated where the copy truncates TINs), and the return's boxes,
// amounts in the 8-digit picture, box 2 "mm/dd/yyyy", box 13 the state and
// the payer's state id. The shared TIN, account and marker tokens are not
// the W-2G's: an image that carries them prints them as written, and the
// mailer's barcode line stays empty.
using formkit::TokenFormat;
constexpr formkit::Token kTokens[] = {
    {"~F.6", "~FTIN", TokenFormat::Common},
    {"~F.7", "TelephoneForQuestions", TokenFormat::ClientColumn},
    {"~FPS.1", "Name1", TokenFormat::ClientColumn},
    {"~FPS.2", "Street1", TokenFormat::ClientColumn},
    {"~FPS.3", {}, TokenFormat::Hook},
    {"~RPS.1", "Name1", TokenFormat::Text},
    {"~RPS.2", "Name2", TokenFormat::Text},
    {"~RPS.3", {}, TokenFormat::Hook},
    {"~RPS.4", {}, TokenFormat::Hook},
    {"~RA.1", "Name1", TokenFormat::Text},
    {"~RA.2", "Name2", TokenFormat::Text},
    {"~RA.3", {}, TokenFormat::Hook},
    {"~RA.4", "Street2", TokenFormat::Text},
    {"~RA.5", {}, TokenFormat::Hook},
    {"~9", "~RTIN", TokenFormat::Common},
    {"~FTIN", {}, TokenFormat::AsWritten},
    {"~RTIN", {}, TokenFormat::AsWritten},
    {"~OA", {}, TokenFormat::AsWritten},
    {"~ASE", {}, TokenFormat::AsWritten},
    {"~QUORVEX", {}, TokenFormat::AsWritten},
    {"~ADFT", {}, TokenFormat::Blank},
    {"~1", "Box1", TokenFormat::Amount},
    {"~2", "Box2", TokenFormat::Date},
    {"~3", "WagerDescription", TokenFormat::Text},
    {"~4", "Box4", TokenFormat::Amount},
    {"~5", "Box5", TokenFormat::Text},
    {"~6", "Box6", TokenFormat::Text},
    {"~7", "Box7", TokenFormat::Amount},
    {"~8", "Box8", TokenFormat::Text},
    {"~10", "Box10", TokenFormat::Text},
    {"~11", "Box11", TokenFormat::Text},
    {"~12", "Box12", TokenFormat::Text},
    {"~13", "1", TokenFormat::StateId},
    {"~13.A", "Box13", TokenFormat::Text},
    {"~13.B", "PayerStateID", TokenFormat::Text},
    {"~14", "Box14", TokenFormat::Amount},
    {"~15", "Box15", TokenFormat::Amount},
    {"~16", "Box16", TokenFormat::Amount},
    {"~17", "Box17", TokenFormat::Amount},
    {"~18", "Box18", TokenFormat::Text},
};

constexpr formkit::LocateGrid kLocateGrid{.nameTitle = "Winner's Name", .nameWidth = 25, .accountWidth = 15};

// Two a sheet, each image 7.3 x 5 inches a quarter inch below its slot's
// top (a blank Copy A fills an odd sheet at 5.75 inches); the 1096's "X"
// at column 7.5 of its first row of type boxes.
// The 4-up sheet's five images (copies B, 2, 2, C and the instructions)
// and the legal pressure-seal sheet's six (B, C, 2, 2, the instructions
// and the mailer at 11.375 inches).
constexpr formkit::SheetPanel kFourUpPanels[] = {
    {0.34375, 0.4375, 2.5, 5}, {3.015375, 0.4375, 2.36875, 5}, {5.546875, 0.4375, 2.5, 5},
    {0.34375, 5.5625, 2.5, 5}, {2.9375, 5.5, 5, 5},
};
constexpr formkit::SheetPanel kSealPanels[] = {
    {0.421875, 0.4375, 2.46875, 5}, {3.015375, 0.4375, 2.46875, 5}, {5.609375, 0.4375, 2.46875, 5},
    {0.421875, 5.5625, 2.46875, 5}, {3, 5.5, 5, 5},                 {0.5, 11.375, 7.3, 2.5},
};
constexpr formkit::FormSheetLayout kSheet{.First = {0.5, 0.25, 7.3, 5}, .Second = {0.5, 0.25, 7.3, 5},
                                          .TypeBoxColumn = 7.5F, .PressureSealPanels = kSealPanels,
                                          .QuarterPanels = kFourUpPanels};

// A state-only file of these states marks the payer combined
// federal/state and gives the returns of that state its code.
constexpr std::string_view kCombinedStateFiles[] = {"WI", "IN"};
constexpr formkit::FilingChoices kFiling{.efileKind = formkit::EfileKind::IrsFire, .summaryCaption = "&1096",
                                         .combinedStateFiles = kCombinedStateFiles};

// The filter asked before the control report: the date won, the type of
// wager, the winner of the current return.
constexpr formkit::ReportFilterRange kFilterRanges[] = {{" Date of Winnings / Type of Wager ", "Box2"}};
constexpr formkit::ReportFilterForm kReportFilter{
    .caption = "W-2G Date of Winnings Filter",
    .personGroup = " Check for the Selected Winner Only ",
    .personTitle = "*** SINGLE WINNER DETAIL ***",
    .ranges = kFilterRanges,
    .codeLabel = "Type of Wager",
    .codeColumn = "Box3Type",
    .allCodes = "All Wager Types",
    .codes = kWagerCaptions,
    .help = 3110,
};

} // namespace
} // namespace w2g_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kW2gRangeFields[] = {{"Transaction", "Box5"}, formkit::RangeName1("Winner's Name"),
                                                   {"Date Won", "Box2"}, {"Reportable Winnings", "Box1"},
                                                   formkit::kRangeTin, formkit::kRangeNameControl,
                                                   formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                   formkit::kRangeZip, {"Reporting State", "Box13"},
                                                   formkit::kRangeCreated, formkit::kRangeUpdated,
                                                   formkit::kRangeTinResult};

const formkit::FormDescription kW2gDescription{
    .formType = 29,
    .className = "TqlW2G",
    .recordNoun = "winner",
    .returnTypeCode = "W",
    .boxes = w2g_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = w2g_description::kWidth,
              .height = static_cast<uint16_t>(HeightOf(w2g_description::kEdges) + kPaneBand), .ombCaption = "OMB No. 1545-0238",
              .title = w2g_description::kTitle, .filerTinCaption = "PAYER'S TIN", .rows = w2g_description::kRows,
              .stateLines = &w2g_description::kStateLines},
    .required = w2g_description::kRequired,
    .defaults = w2g_description::kDefaults,
    .rules = w2g_description::kRules,
    .hooks = &kW2gHooks,
    .window = {.searchEditBox = "Box1", .locateGrid = w2g_description::kLocateGrid, .readingPanes = kRecipientPanes, .readingPanesEnd = w2g_description::kState.row,
               .rangeFields = kW2gRangeFields},
    .totals = {.summedAmounts = w2g_description::kSummed,
               .reported1096 = w2g_description::kReported1096,
               .withheld1096 = "Box4"},
    .printing = {.tokens = w2g_description::kTokens,
                 .dotMatrix = &kW2gDotMatrix,
                 .sheetLayout = &w2g_description::kSheet,
                 .gdiCopies = &kW2gGdiCopies,
                 .laserCopies = &kW2gLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = w2g_description::kFireAmounts,
              .fireFields = w2g_description::kFireFields,
              .filing = w2g_description::kFiling},
    .files = {.textImport = &kW2gTextImport,
              .backupColumns = w2g_description::kBackupColumns,
              .asksRestoreCurrency = true,
              .restoreWords = &formkit::kOwnFileRestoreWords,
              .printAndMailColumns = w2g_description::kPrintAndMailColumns,
              .printAndMail = {.plainTelephone = true},
              .exportSelected = w2g_description::kExportSelected,
              .exportAvailable = w2g_description::kExportAvailable,
              .rollForward = {.amounts = w2g_description::kRollBoxes, .startOfYear = w2g_description::kRollStartOfYear},
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = &MakeW2gControlReport,
                  .controlReportFilter = &w2g_description::kReportFilter,
                  .ownStateReport = true},
};

} // namespace forms::gambling

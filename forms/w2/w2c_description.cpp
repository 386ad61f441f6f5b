// The W-2c description: the form's identity, its fixed boxes, its
// previously reported / corrected pairs in the federal and the state and
// local containers, the start values of a new return and what its post
// requires.
#include "forms/w2/w2c_description.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/window/indicator_statements.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/w2/w2c_control_report.h"
#include "forms/w2/w2c_hooks.h"
#include "forms/w2/w2_file_lists.h"
#include "forms/w2/w2_text_import.h"
#include "forms/w2/w2c_register.h"
#include "forms/w2/w2c_print_copies.h"
#include "forms/w2/w2c_image_layout.h"
#include "forms/w2/w2c_image_tokens.h"
#include "quillory/tax_year.h"

namespace forms::w2 {
namespace {

using formkit::Box;
using formkit::Cell;
using enum formkit::BoxKind;

constexpr std::string_view kW2cTitle[] = {"Corrected Wage and", "Tax Statement"};

// The fixed part's rows, then the containers' heading row and their rows.
// The window fits the main window's form area of 1100 by 760 pixels.
constexpr formkit::Row kW2cRows[] = {
    {44, 36},  {80, 36},  {116, 36}, {152, 38}, {190, 38}, {228, 54}, {282, 38}, {320, 20},
    {340, 34}, {374, 34}, {408, 34}, {442, 34}, {476, 34}, {510, 34}, {544, 34}, {578, 34}, {612, 34},
    {646, 34},
};
constexpr uint16_t kW2cWidth = 748;
constexpr uint16_t kW2cHeight = 682;

// The containers' columns: a left and a right pair, each previously
// reported then corrected.
constexpr uint16_t kLeftP = 0, kLeftC = 187, kRightP = 374, kRightC = 561, kSide = 187;
constexpr uint8_t kFederal = 1, kStateLocal = 2;
constexpr formkit::Rgb kBoxGrey = 0xC0C0C0;

constexpr Box In(uint8_t container, std::string_view caption, std::string_view field, formkit::BoxKind kind,
                 Cell at) {
    return {.caption = caption, .field = field, .kind = kind, .at = at, .container = container};
}
// A state ID box of the state container: typed, or chosen from the
// client's state ids.
constexpr Box ClientStateIdBox(std::string_view caption, std::string_view field, Cell at) {
    Box box = In(kStateLocal, caption, field, formkit::BoxKind::Code, at);
    box.choices = formkit::BoxChoices::ClientStateIds;
    return box;
}
// A heading of a container: a caption over an empty white box.
constexpr Box Heading(uint8_t container, std::string_view caption, uint16_t x, uint16_t width) {
    return {.caption = caption, .kind = Empty, .at = {7, 1, x, width}, .tabStop = false, .releasable = false,
            .container = container};
}

constexpr std::string_view kBox12Codes =
    "|A|B|C|D|E|F|G|H|J|K|L|M|N|P|Q|R|S|T|V|W|Y|Z|AA|BB|CC|DD|EE|FF|GG|HH|II";
// Every box 12 list drops down half its 32 entries and one more.
constexpr uint8_t kW2cBox12DropDownRows = 17;
constexpr std::string_view kYearHintHead = "Reporting years supported: 1980 - ";
constexpr std::string_view kYearHintTail = "|";
constexpr std::string_view kYearHint = quillory::kJoined<kYearHintHead, quillory::kTaxYear, kYearHintTail>;

// A box 12 slot on `row`: the code list and the amount of each side.
constexpr std::array<Box, 4> Box12(uint8_t row, std::string_view slot, std::string_view pCode,
                                   std::string_view pAmount, std::string_view cCode, std::string_view cAmount) {
    return {Box{.caption = slot, .field = pCode, .kind = List, .at = {row, 1, kRightP, 60}, .items = kBox12Codes,
                .container = kFederal, .dropDownRows = kW2cBox12DropDownRows},
            In(kFederal, "Amount", pAmount, Amount, {row, 1, kRightP + 60, kSide - 60}),
            Box{.caption = slot, .field = cCode, .kind = List, .at = {row, 1, kRightC, 60}, .items = kBox12Codes,
                .container = kFederal, .dropDownRows = kW2cBox12DropDownRows},
            In(kFederal, "Amount", cAmount, Amount, {row, 1, kRightC + 60, kSide - 60})};
}

constexpr auto k12a = Box12(13, "12a  Code", "PB12Code1", "PB12Amt1", "CB12Code1", "CB12Amt1");
constexpr auto k12b = Box12(14, "12b  Code", "PB12Code2", "PB12Amt2", "CB12Code2", "CB12Amt2");
constexpr auto k12c = Box12(15, "12c  Code", "PB12Code3", "PB12Amt3", "CB12Code3", "CB12Amt3");
constexpr auto k12d = Box12(16, "12d  Code", "PB12Code4", "PB12Amt4", "CB12Code4", "CB12Amt4");

// A state box of the state and local container.
constexpr Box StateBox(std::string_view caption, std::string_view field, uint8_t row, uint16_t x) {
    return {.caption = caption, .field = field, .kind = State, .at = {row, 1, x, 60}, .items = "States",
            .container = kStateLocal};
}

constexpr Box kW2cBoxes[] = {
    // ---- The fixed part.
    {.caption = "Employer's name, address, and ZIP code", .kind = Payer, .at = {0, 3, 0, 378}, .tabStop = false,
     .releasable = false},
    {.caption = "", .kind = Omb, .at = {0, 2, 378, 185}, .tabStop = false, .releasable = false},
    {.caption = "Year Corrected", .field = "Year", .kind = YearRange, .at = {0, 1, 563, 185}, .hint = kYearHint,
     .releasable = false, .low = 1980 - quillory::kTaxYearNumber, .high = 0},
    {.caption = "Employee's correct SSN", .field = "SSN", .kind = Masked, .at = {1, 1, 563, 185},
     .hint = "Find all filers who issued a return to this employee|", .accept = "000000000", .releasable = false},
    {.caption = "Employer's EIN", .kind = PayerTin, .at = {2, 1, 378, 185}, .tabStop = false, .releasable = false},
    {.caption = "Employee's incorrect SSN", .field = "IncorrectSSN", .kind = Code, .at = {2, 1, 563, 185}},
    {.caption = "Employee's previously reported (incorrect) name", .field = "PFirstName", .kind = Name,
     .at = {3, 1, 0, 250}},
    {.caption = "M.I.", .field = "PMiddleInitial", .kind = Code, .at = {3, 1, 250, 30}},
    {.caption = "Last name", .field = "PLastName", .kind = Name, .at = {3, 1, 280, 98}},
    {.caption = "E-Mail:", .field = "Email", .kind = Text, .at = {3, 1, 378, 370}},
    {.caption = "Employee's first name", .field = "FirstName", .kind = Name, .at = {4, 1, 0, 160}},
    {.caption = "M.I.", .field = "MiddleInitial", .kind = Code, .at = {4, 1, 160, 40}},
    {.caption = "Last name", .field = "LastName", .kind = Name, .at = {4, 1, 200, 128}},
    {.caption = "Suffix", .field = "Suffix", .kind = Code, .at = {4, 1, 328, 50}},
    {.caption = "Employee's address", .field = "Street", .kind = Name, .at = {5, 1, 0, 378}, .field2 = "Street2"},
    {.caption = "City", .field = "City", .kind = Name, .at = {6, 1, 0, 190}, .help = 456},
    {.caption = "State", .field = "State", .kind = State, .at = {6, 1, 190, 50}, .items = "States"},
    {.caption = "Zip Code", .field = "Zip", .kind = Code, .at = {6, 1, 240, 78},
     .hint = "Double-click to lookup a  Zip Code"},
    {.caption = "Zip Ext.", .field = "ZipExt", .kind = Code, .at = {6, 1, 318, 60}},
    {.caption = "Foreign", .field = "Foreign", .kind = Flag, .at = {6, 1, 378, 60}, .help = 390},

    // ---- The federal container: boxes 1 to 11 and 14 on the left, 2 to
    // 10, 12 and 13 on the right.
    Heading(kFederal, "Previously Reported", kLeftP, kSide),
    Heading(kFederal, "Corrected", kLeftC, kSide),
    Heading(kFederal, "Previously Reported", kRightP, kSide),
    Heading(kFederal, "Corrected", kRightC, kSide),
    In(kFederal, "1  Wages, tips, other comp.", "PWages", Amount, {8, 1, kLeftP, kSide}),
    In(kFederal, "1  Corrected", "CWages", Amount, {8, 1, kLeftC, kSide}),
    In(kFederal, "2  Federal income tax withheld", "PFederal", Amount, {8, 1, kRightP, kSide}),
    In(kFederal, "2  Corrected", "CFederal", Amount, {8, 1, kRightC, kSide}),
    In(kFederal, "3  Social security wages", "PSSWages", Amount, {9, 1, kLeftP, kSide}),
    In(kFederal, "3  Corrected", "CSSWages", Amount, {9, 1, kLeftC, kSide}),
    In(kFederal, "4  Social security tax withheld", "PSSTax", Amount, {9, 1, kRightP, kSide}),
    In(kFederal, "4  Corrected", "CSSTax", Amount, {9, 1, kRightC, kSide}),
    In(kFederal, "5  Medicare wages and tips", "PMDWages", Amount, {10, 1, kLeftP, kSide}),
    In(kFederal, "5  Corrected", "CMDWages", Amount, {10, 1, kLeftC, kSide}),
    In(kFederal, "6  Medicare tax withheld", "PMDTax", Amount, {10, 1, kRightP, kSide}),
    In(kFederal, "6  Corrected", "CMDTax", Amount, {10, 1, kRightC, kSide}),
    In(kFederal, "7  Social security tips", "PSSTips", Amount, {11, 1, kLeftP, kSide}),
    In(kFederal, "7  Corrected", "CSSTips", Amount, {11, 1, kLeftC, kSide}),
    In(kFederal, "8  Allocated tips", "PAllTips", Amount, {11, 1, kRightP, kSide}),
    In(kFederal, "8  Corrected", "CAllTips", Amount, {11, 1, kRightC, kSide}),
    {.caption = "9", .kind = Empty, .at = {12, 1, kLeftP, kSide}, .tabStop = false, .releasable = false,
     .color = kBoxGrey, .container = kFederal},
    {.caption = "9", .kind = Empty, .at = {12, 1, kLeftC, kSide}, .tabStop = false, .releasable = false,
     .color = kBoxGrey, .container = kFederal},
    In(kFederal, "10  Dependent care benefits", "PDepCare", Amount, {12, 1, kRightP, kSide}),
    In(kFederal, "10  Corrected", "CDepCare", Amount, {12, 1, kRightC, kSide}),
    In(kFederal, "11  Nonqualified plans", "PNonqual", Amount, {13, 1, kLeftP, kSide}),
    In(kFederal, "11  Corrected", "CNonqual", Amount, {13, 1, kLeftC, kSide}),
    k12a[0], k12a[1], k12a[2], k12a[3],
    In(kFederal, "14  Other (see instructions)", "PB14Line1", Code, {14, 1, kLeftP, kSide}),
    In(kFederal, "14  Corrected", "CB14Line1", Code, {14, 1, kLeftC, kSide}),
    k12b[0], k12b[1], k12b[2], k12b[3],
    In(kFederal, "14  Line 2", "PB14Line2", Code, {15, 1, kLeftP, kSide}),
    In(kFederal, "14  Line 2", "CB14Line2", Code, {15, 1, kLeftC, kSide}),
    k12c[0], k12c[1], k12c[2], k12c[3],
    In(kFederal, "14  Line 3", "PB14Line3", Code, {16, 1, kLeftP, kSide}),
    In(kFederal, "14  Line 3", "CB14Line3", Code, {16, 1, kLeftC, kSide}),
    k12d[0], k12d[1], k12d[2], k12d[3],
    In(kFederal, "14  Line 4", "PB14Line4", Code, {17, 1, kLeftP, kSide}),
    In(kFederal, "14  Line 4", "CB14Line4", Code, {17, 1, kLeftC, kSide}),
    In(kFederal, "13  STA", "PSTA", Flag, {17, 1, kRightP, 62}),
    In(kFederal, "RET", "PRET", Flag, {17, 1, kRightP + 62, 62}),
    In(kFederal, "3rd-party", "PTPS", Flag, {17, 1, kRightP + 124, 63}),
    In(kFederal, "13  STA", "CSTA", Flag, {17, 1, kRightC, 62}),
    In(kFederal, "RET", "CRET", Flag, {17, 1, kRightC + 62, 62}),
    In(kFederal, "3rd-party", "CTPS", Flag, {17, 1, kRightC + 124, 63}),

    // ---- The state and local container: the state lines on the left,
    // their localities on the right.
    Heading(kStateLocal, "State Correction Information", kLeftP, 2 * kSide),
    Heading(kStateLocal, "Locality Correction Information", kRightP, 2 * kSide),
    StateBox("15  State # 1", "PState1", 8, kLeftP),
    ClientStateIdBox("Employer's state ID no.", "PState1ID", {8, 1, kLeftP + 60, kSide - 60}),
    StateBox("15  State # 1", "CState1", 8, kLeftC),
    ClientStateIdBox("Corrected state ID no.", "CState1ID", {8, 1, kLeftC + 60, kSide - 60}),
    In(kStateLocal, "16  State wages, tips, etc.", "PState1Wages", Amount, {9, 1, kLeftP, kSide}),
    In(kStateLocal, "16  Corrected", "CState1Wages", Amount, {9, 1, kLeftC, kSide}),
    In(kStateLocal, "17  State income tax", "PState1Tax", Amount, {10, 1, kLeftP, kSide}),
    In(kStateLocal, "17  Corrected", "CState1Tax", Amount, {10, 1, kLeftC, kSide}),
    In(kStateLocal, "18  Local wages, tips, etc.", "PLocal1Wages", Amount, {8, 1, kRightP, kSide}),
    In(kStateLocal, "18  Corrected", "CLocal1Wages", Amount, {8, 1, kRightC, kSide}),
    In(kStateLocal, "19  Local income tax", "PLocal1Tax", Amount, {9, 1, kRightP, kSide}),
    In(kStateLocal, "19  Corrected", "CLocal1Tax", Amount, {9, 1, kRightC, kSide}),
    In(kStateLocal, "20  Locality name", "PLocal1", Code, {10, 1, kRightP, kSide}),
    In(kStateLocal, "20  Corrected", "CLocal1", Code, {10, 1, kRightC, kSide}),
    StateBox("15  State # 2", "PState2", 11, kLeftP),
    ClientStateIdBox("Employer's state ID no.", "PState2ID", {11, 1, kLeftP + 60, kSide - 60}),
    StateBox("15  State # 2", "CState2", 11, kLeftC),
    ClientStateIdBox("Corrected state ID no.", "CState2ID", {11, 1, kLeftC + 60, kSide - 60}),
    In(kStateLocal, "16  State wages, tips, etc.", "PState2Wages", Amount, {12, 1, kLeftP, kSide}),
    In(kStateLocal, "16  Corrected", "CState2Wages", Amount, {12, 1, kLeftC, kSide}),
    In(kStateLocal, "17  State income tax", "PState2Tax", Amount, {13, 1, kLeftP, kSide}),
    In(kStateLocal, "17  Corrected", "CState2Tax", Amount, {13, 1, kLeftC, kSide}),
    In(kStateLocal, "18  Local wages, tips, etc.", "PLocal2Wages", Amount, {11, 1, kRightP, kSide}),
    In(kStateLocal, "18  Corrected", "CLocal2Wages", Amount, {11, 1, kRightC, kSide}),
    In(kStateLocal, "19  Local income tax", "PLocal2Tax", Amount, {12, 1, kRightP, kSide}),
    In(kStateLocal, "19  Corrected", "CLocal2Tax", Amount, {12, 1, kRightC, kSide}),
    In(kStateLocal, "20  Locality name", "PLocal2", Code, {13, 1, kRightP, kSide}),
    In(kStateLocal, "20  Corrected", "CLocal2", Code, {13, 1, kRightC, kSide}),
};
static_assert(formkit::CellsAreDistinct(kW2cBoxes));

constexpr formkit::BoxContainer kW2cContainerList[] = {
    {.name = kW2cFederalContainer, .firstFocus = "PWages"},
    {.name = kW2cStateContainer, .firstFocus = "PState1"},
};
constexpr formkit::BoxContainers kW2cContainers{
    .containers = kW2cContainerList, .buttonRow = 4, .buttonX = 378, .buttonWidth = 370};

constexpr formkit::RequiredText kW2cRequired[] = {
    {"SSN", "Employee's correct SSN"},
    {"Year", "Year Corrected"},
};

// The post checks the required texts and nothing else.
constexpr formkit::FormRule kW2cRules[] = {
    {.kind = formkit::RuleKind::RequiredTexts, .runs = formkit::RuleRuns::Post},
};

// Every previously reported amount starts at 0 but box 9's, which stays
// empty; the correct amounts start empty, for a box becomes a correction
// only once its correct amount is typed (efile/w2c_corrections.h); the
// box 13 flags start clear.
constexpr formkit::FieldDefault kW2cDefaults[] = {
    {"PWages"}, {"PFederal"}, {"PSSWages"}, {"PSSTax"}, {"PMDWages"}, {"PMDTax"}, {"PSSTips"}, {"PAllTips"},
    {"PDepCare"}, {"PNonqual"}, {"PB12Amt1"}, {"PB12Amt2"}, {"PB12Amt3"}, {"PB12Amt4"},
    {"PState1Wages"}, {"PState1Tax"}, {"PLocal1Wages"}, {"PLocal1Tax"},
    {"PState2Wages"}, {"PState2Tax"}, {"PLocal2Wages"}, {"PLocal2Tax"},
    {"PSTA", formkit::StartValue::False}, {"PRET", formkit::StartValue::False},
    {"PTPS", formkit::StartValue::False}, {"CSTA", formkit::StartValue::False},
    {"CRET", formkit::StartValue::False}, {"CTPS", formkit::StartValue::False},
};

// Totals fills every amount box of both sides but box 9's.
constexpr std::string_view kW2cSummed[] = {
    "PWages", "PFederal", "PSSWages", "PSSTax", "PMDWages", "PMDTax", "PSSTips", "PAllTips", "PDepCare", "PNonqual",
    "PB12Amt1", "PB12Amt2", "PB12Amt3", "PB12Amt4", "PState1Wages", "PState1Tax", "PLocal1Wages", "PLocal1Tax",
    "PState2Wages", "PState2Tax", "PLocal2Wages", "PLocal2Tax",
    "CWages", "CFederal", "CSSWages", "CSSTax", "CMDWages", "CMDTax", "CSSTips", "CAllTips", "CDepCare", "CNonqual",
    "CB12Amt1", "CB12Amt2", "CB12Amt3", "CB12Amt4", "CState1Wages", "CState1Tax", "CLocal1Wages", "CLocal1Tax",
    "CState2Wages", "CState2Tax", "CLocal2Wages", "CLocal2Tax",
};

} // namespace

// The Tools menu's W-3C indicator items in place of the 1096 pair.
constexpr formkit::TransmittalIndicatorItems kW3CIndicatorItems{
    "Clear W-3C Indicators...", "muMainToolsClearW3CIndicators", formkit::IndicatorCommand::ClearW3C,
    "Set W-3C Indicators...",   "muMainToolsSetW3CIndicators",   formkit::IndicatorCommand::SetW3C,
};

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kW2cRangeFields[] = {{"Last Name", "LastName"}, {"SSN", "SSN"}, formkit::kRangeCity,
                                                   formkit::kRangeState, formkit::kRangeZip, {"Correct SSN", "SSN"},
                                                   {"Incorrect SSN", "IncorrectSSN"},
                                                   {"Previous Reporting State #1", "PState1"},
                                                   {"Previous Reporting State #2", "PState2"},
                                                   {"Previous Local #1", "PLocal1"}, {"Previous Local #2", "PLocal2"},
                                                   {"Corrected Reporting State #1", "CState1"},
                                                   {"Corrected Reporting State #2", "CState2"},
                                                   {"Corrected Local #1", "CLocal1"}, {"Corrected Local #2", "CLocal2"},
                                                   formkit::kRangeEmail, formkit::kRangeCreated,
                                                   formkit::kRangeUpdated};

const formkit::FormDescription kW2cDescription{
    .formType = 28,
    .className = "TqlW2C",
    .recordNoun = "employee",
    .returnTypeCode = "W2C",
    .boxes = kW2cBoxes,
    .roles = {.printed = "Printed", .voided = "Void"},
    .frame = {.width = kW2cWidth, .height = kW2cHeight, .revision = "(Rev. 6-2024)", .title = kW2cTitle,
              .rows = kW2cRows},
    .required = kW2cRequired,
    .defaults = kW2cDefaults,
    .rules = kW2cRules,
    .hooks = &kW2cHooks,
    .containers = &kW2cContainers,
    .tinColumn = "SSN",
    .window = {.locateGrid = {.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15},
               .rangeFields = kW2cRangeFields},
    .totals = {.summedAmounts = kW2cSummed},
    .printing = {
        .tokens = kW2cImageTokens,
        .sheetLayout = &kW2cImageSheet,
        .gdiCopies = &kW2cGdiCopies,
        .laserCopies = &kW2cLaserCopies,
        .dotMatrixChoices = {.formCaption = "&Form W-2c",
                             .summaryCaption = "&Summary W-3c",
                             .preprintedTaxYear = false},
        .summaryTokens = kW3cImageTokens,
        .summaryName = "W-3C",
        .summaryTexts = &kW3cPrintTexts,
        // Its files are named by the employee's SSN.
        .pdfNaming = {.tinField = "SSN"},
        // A W-2c corrects any earlier year: no tax-year check before printing.
        .printsAnyTaxYear = true,
    },
    .efile = {.filing = {.efileKind = formkit::EfileKind::SsaEfw2c,
                         .summaryCaption = "&W-3C",
                         .indicatorItems = &kW3CIndicatorItems}},
    // A correct amount left empty is no correction: its backup keeps it
    // empty.
    .files = {.textImport = &kW2cTextImport,
              .backupKeepsEmptyAmounts = true,
              .exportSelected = kW2cExportSelected,
              .exportAvailable = kW2cExportAvailable},
    .reporting = {.controlReport = &MakeW2cControlReport, .registerReport = &MakeW2cRegister, .ownStateReport = true},
};

} // namespace forms::w2

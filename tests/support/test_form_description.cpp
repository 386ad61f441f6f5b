// The test form's description (see test_form_description.h).
#include "tests/support/test_form_description.h"

#include "formkit/form_sheet_layout.h"

namespace qytest {
namespace {

using formkit::Box;
using enum formkit::BoxKind;

// The rows of the 1099 forms' window: the payer block over the first three,
// then the TIN row, the name, the street, the city line and the account
// line, and three rows under them.
constexpr formkit::Row kTestRows[] = {
    {44, 36}, {80, 36}, {116, 36}, {152, 38}, {190, 54}, {244, 54}, {298, 38}, {336, 38}, {374, 34}, {408, 34},
    {446, 36},
};
constexpr std::string_view kTestTitle[] = {"Test", "Form"};

constexpr Box kTestBoxes[] = {
    {.caption = "PAYER'S name, street address, city, state, ZIP code, and telephone number", .kind = Payer,
     .at = {0, 3, 0, 378}, .tabStop = false, .releasable = false},
    {.caption = "", .kind = Empty, .at = {0, 2, 378, 185}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
    {.caption = "", .kind = Omb, .at = {0, 2, 563, 185}, .tabStop = false, .releasable = false},
    {.caption = "PAYER'S TIN", .kind = PayerTin, .at = {3, 1, 0, 126}, .tabStop = false, .releasable = false},
    {.caption = "TIN Type", .field = "TINType", .kind = List, .at = {3, 1, 126, 80},
     .hint = "SSN=Social Security~EIN=Employer ID~N/A=Not Available|", .items = "SSN|EIN|N/A",
     .releasable = false},
    {.caption = "RECIPIENT'S TIN", .field = "TIN", .kind = Masked, .at = {3, 1, 206, 172}, .accept = "000000000",
     .releasable = false},
    {.caption = "RECIPIENT'S name", .field = "Name1", .kind = Name, .at = {4, 1, 0, 378}, .field2 = "Name2",
     .releasable = false},
    {.caption = "Street address", .field = "Street", .kind = Name, .at = {5, 1, 0, 378}, .field2 = "Street2",
     .releasable = false},
    {.caption = "City", .field = "City", .kind = Name, .at = {6, 1, 0, 190}, .releasable = false},
    {.caption = "State", .field = "State", .kind = State, .at = {6, 1, 190, 50}, .items = "States",
     .releasable = false},
    {.caption = "Zip Code", .field = "Zip", .kind = Code, .at = {6, 1, 240, 138}, .releasable = false},
    {.caption = "Account number", .field = "Account", .kind = Code, .at = {7, 1, 0, 378}},
    {.caption = "1 Test amount", .field = "Nonemployee", .kind = Amount, .at = {2, 1, 378, 370}},
    {.caption = "2 Test flag", .field = "DirectSalesIndicator", .kind = Flag, .at = {3, 1, 378, 370}},
    {.caption = "", .kind = Empty, .at = {4, 2, 378, 370}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
    {.caption = "", .kind = Empty, .at = {6, 2, 378, 370}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
    {.caption = "", .kind = DueDates, .at = {8, 2, 0, 378}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
};
static_assert(formkit::CellsAreDistinct(kTestBoxes));

constexpr formkit::RequiredText kTestRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};
constexpr formkit::FieldDefault kTestDefaults[] = {
    {"DirectSalesIndicator", formkit::StartValue::False},
    {"Nonemployee"},
};
constexpr std::string_view kTestSummed[] = {"Nonemployee"};

// Three copies to a sheet, the filer's copy after the two.
constexpr formkit::FormSheetLayout kTestSheet{.SlotsPerPage = 3,
                                              .First = {0.5, 0.3, 7.3, 3.2},
                                              .Second = {0.5, 0.25, 7.3, 3.2},
                                              .ThirdImage = "NECFILE",
                                              .TypeBoxColumn = 20.25F};
constexpr std::string_view kTestRollAmounts[] = {"Nonemployee", "DirectSalesIndicator"};

} // namespace

const formkit::FormDescription kTestFormDescription{
    .formType = kTestFormType,
    .className = "TqlTestForm",
    .recordNoun = "recipient",
    .returnTypeCode = "NE",
    .boxes = kTestBoxes,
    // The return table is a 1099 frame table.
    .roles = {.correctedG = "CorrectedG", .correctedC = "CorrectedC", .account = "Account", .w9Date = "W9Date",
              .printed = "Printed", .voided = "Void"},
    .frame = {.width = 748, .height = 487, .ombCaption = "OMB No. 1545-0116", .revision = "(Rev. 1-2024)",
              .title = kTestTitle, .filerTinCaption = "PAYER'S TIN", .rows = kTestRows},
    .required = kTestRequired,
    .defaults = kTestDefaults,
    .summedAmounts = kTestSummed,
    .reported1096 = kTestSummed,

    .customizePage = shell::ClientPage::CustomizeNEC,
    .locateGrid = {.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15, .cfsp = true},
    .registerListing = {.NameCaption = "             Recipient's Name            ",
                        .StreetCaption = "                   Street Address                   ",
                        .AccountCaption = "     Account Number     ",
                        .NaturalOrderSubtitle = true,
                        .SecondTinNotice = true},
    .rollForward = {.amounts = kTestRollAmounts},
    .sheetLayout = &kTestSheet,
};

} // namespace qytest

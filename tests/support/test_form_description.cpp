// The test form's description (see test_form_description.h).
#include "tests/support/test_form_description.h"

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"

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
// Two strings rather than one, handed to the frame's title as a list.
constexpr std::string_view kTestTitle[] = {"Test", "Form"};

// Each .at reads as first row, rows spanned, left edge and width, with rows counted from 0 in
// kTestRows. The payer box {0, 3, 0, 378} thus covers the rows at 44, 80 and 116, and the amount
// box {2, 1, 378, 370} starts where it ends and reaches 378 + 370 = 748, the frame's width. The
// name and street boxes hold a second column in field2 and sit in the two rows that are 54 high
// instead of 34 to 38. Moving a row's height means moving the top of each row below it.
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
// Evaluated at compile time: an edit to the table that makes the check false stops the build
// before a window is ever made from it.
static_assert(formkit::CellsAreDistinct(kTestBoxes));

// Both test forms use this list, so an entry added here also binds the second form. Its columns
// Name1, Street and State therefore need to stay in both box tables. Only State sets the third
// member; the other two leave it at its default.
constexpr formkit::RequiredText kTestRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};
// The flag names its start value, while Nonemployee names none and takes the one FieldDefault sets
// by itself.
constexpr formkit::FieldDefault kTestDefaults[] = {
    {"DirectSalesIndicator", formkit::StartValue::False},
    {"Nonemployee"},
};
// Serves twice in the description, as the summed amounts and as the amounts reported on the 1096,
// so one edit changes both.
constexpr std::string_view kTestSummed[] = {"Nonemployee"};

// Three copies to a sheet, the filer's copy after the two.
constexpr formkit::FormSheetLayout kTestSheet{.SlotsPerPage = 3,
                                              .First = {0.5, 0.3, 7.3, 3.2},
                                              .Second = {0.5, 0.25, 7.3, 3.2},
                                              .ThirdImage = "NECFILE",
                                              .TypeBoxColumn = 20.25F};
// Lists the check box column DirectSalesIndicator beside the real amount, so the roll forward's
// amounts are not limited to boxes of kind Amount.
constexpr std::string_view kTestRollAmounts[] = {"Nonemployee", "DirectSalesIndicator"};

// The copies of the print dialog: the 1099-NEC's images, one form a slot,
// the 3-up sheet and the letter mailer.
constexpr formkit::GdiFormCopies kTestCopies{
    .B = {"Copy &B for Recipient", "NECB", true},
    .BInstructions = {{}, "NECI"},
    .C = {"Copy &C for Payer", "NECC"},
    .One = {"Copy &1 for State", "NEC1"},
    .Two = {"Copy &2 for Recipient's State Return", "NEC2"},
    .FourUp = {"&3-UP (B/2/MAIL STUB)", "NECB,NEC2,3UPSTUB,NECLM3BL", false,
               {.images = formkit::SheetImages::Three}},
    .PressureSeal = {{}, "NECB,NEC2,LTRPSEALMN", false, {.pressureSealImages = 3}},
    .TagOnCopy2 = {"Tag on Copy 2", "NEC2"},
    .FourUpLabel = "3UP",
    .OffersIncludeId = true,
};

} // namespace

// The initializers must follow the order in which FormDescription declares its members, or the
// file does not compile. The roles name return table columns that mostly have no box here: of the
// six, only Account is also in kTestBoxes. No rules, second address or hooks are given; the rules
// and the second address are left to the second test form, the hooks to the copy below. The sheet
// layout and the print copies are held by pointer, which is sound because those tables are static
// and last as long as the program.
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
    .window = {.customizePage = shell::ClientPage::CustomizeNEC,
               .locateGrid = {.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15, .cfsp = true}},
    .totals = {.summedAmounts = kTestSummed, .reported1096 = kTestSummed},
    .printing = {.sheetLayout = &kTestSheet, .gdiCopies = &kTestCopies},
    .efile = {.filing = {.summaryCaption = "&1096", .firstEfileYear = 2020, .combinedFederalState = true}},
    .files = {.rollForward = {.amounts = kTestRollAmounts}},
    .reporting = {.registerListing = {.NameCaption = "             Recipient's Name            ",
                                      .StreetCaption = "                   Street Address                   ",
                                      .AccountCaption = "     Account Number     ",
                                      .NaturalOrderSubtitle = true,
                                      .SecondTinNotice = true}},
};

// One object for the whole run, declared in the header so that tests can reach the same hooks the
// form window calls through the description.
const RecordingFormHooks kTestFormHooks;
// Defined after the test form in this file, so made after it.
const formkit::FormDescription kHookedTestFormDescription = [] {
    // Copying keeps the form type, the boxes and all else equal, so a change to the plain form
    // reaches the hooked one without a second edit. The copy points at the same kTestSheet and
    // kTestCopies, not at duplicates.
    formkit::FormDescription form = kTestFormDescription;
    // The one member in which the two descriptions differ. Only the address is stored, so both
    // objects need static lifetime.
    form.hooks = &kTestFormHooks;
    return form;
}();

namespace {

// Top and height of eight equal rows, each starting where the one before ends: 44 + 44 = 88, and
// so on down to 352 + 44 = 396, which stays inside the frame's height of 404. A further row of 44
// would end at 440 and need a taller frame.
constexpr formkit::Row kBoxesRows[] = {
    {44, 44}, {88, 44}, {132, 44}, {176, 44}, {220, 44}, {264, 44}, {308, 44}, {352, 44},
};

// The widths in each row add up to the frame's 748: in the first, 100 + 160 + 300 + 188. Widening
// one box therefore means narrowing a neighbour and shifting the left edges after it. Foreign and
// PropertyIndicator name each other in exclusiveWith, so renaming either column takes an edit in
// both boxes. The computed Description draws on Desc1 and Account, which have boxes of their own
// in the row below it. The Contact box has no field, as it shows a column of the client and not of
// the return.
constexpr Box kBoxesBoxes[] = {
    {.caption = "TIN Type", .field = "TINType", .kind = List, .at = {0, 1, 0, 100},
     .hint = "SSN=Social Security~EIN=Employer ID~N/A=Not Available|", .items = "SSN|EIN|N/A",
     .releasable = false},
    {.caption = "BORROWER'S TIN", .field = "TIN", .kind = Masked, .at = {0, 1, 100, 160}, .accept = "000000000",
     .releasable = false},
    {.caption = "BORROWER'S name", .field = "Name1", .kind = Name, .at = {0, 1, 260, 300}, .releasable = false},
    {.caption = "Foreign", .field = "Foreign", .kind = Flag, .at = {0, 1, 560, 188}, .exclusiveWith = "PropertyIndicator"},
    {.caption = "Street address", .field = "Street", .kind = Name, .at = {1, 1, 0, 260}, .releasable = false},
    {.caption = "City", .field = "City", .kind = Name, .at = {1, 1, 260, 200}, .releasable = false},
    {.caption = "State", .field = "State", .kind = State, .at = {1, 1, 460, 60}, .items = "States",
     .releasable = false},
    {.caption = "Zip Code", .field = "Zip", .kind = Code, .at = {1, 1, 520, 228}, .releasable = false},
    {.caption = "1 Date of origination", .field = "Origination", .kind = Date, .at = {2, 1, 0, 250},
     .firstYearBack = 1, .latest = formkit::LatestDate::EndOfNextYear, .remembered = true},
    {.caption = "2 Number of properties", .field = "NumProperties", .kind = Integer, .at = {2, 1, 250, 250},
     .low = 0, .high = 99},
    {.caption = "3 Share paid", .field = "MntPaidPct", .kind = Float, .at = {2, 1, 500, 248}, .decimals = 2,
     .shownWhenClient = "CFSP"},
    {.caption = "4 Year", .field = "TotalShares", .kind = YearRange, .at = {3, 1, 0, 250}, .low = -5, .high = 1},
    {.caption = "Contact", .kind = ClientColumn, .at = {3, 1, 250, 250}, .tabStop = false, .releasable = false,
     .clientColumn = "Contact"},
    {.caption = "Description", .field = "Description", .kind = Computed, .at = {3, 1, 500, 248}, .tabStop = false,
     .releasable = false, .compute = formkit::Computation::Joined, .from = {"Desc1", "Account"}},
    {.caption = "5 Property", .field = "Desc1", .kind = Code, .at = {4, 1, 0, 374}},
    {.caption = "Account number", .field = "Account", .kind = Code, .at = {4, 1, 374, 374}},
    {.caption = "6 Mortgage interest", .field = "Interest", .kind = Amount, .at = {5, 1, 0, 250}},
    {.caption = "7 Refund of overpaid interest", .field = "Refund", .kind = Amount, .at = {5, 1, 250, 250}},
    {.caption = "8 Property", .field = "PropertyIndicator", .kind = Flag, .at = {5, 1, 500, 248},
     .exclusiveWith = "Foreign"},
    {.caption = "LENDER'S name", .field = "PropertyAddress1", .kind = Name, .at = {6, 1, 0, 374}},
    {.caption = "Lender's street", .field = "PropertyAddress2", .kind = Name, .at = {6, 1, 374, 374}},
    {.caption = "Lender's city", .field = "PropertyAddress3", .kind = Name, .at = {7, 1, 0, 374}},
    {.caption = "State", .field = "PropertyAddress4", .kind = Code, .at = {7, 1, 374, 100}},
    {.caption = "Zip Code", .field = "PropertyAddress5", .kind = Code, .at = {7, 1, 474, 274}},
};
// The same compile-time check as for the first form's boxes; here it guards a table in which each
// box takes a single row.
static_assert(formkit::CellsAreDistinct(kBoxesBoxes));

// Ties the parts of the second address to the columns of the lender boxes in the last two rows,
// apart from the payee's own Street, City, State and Zip. The names must match the fields of those
// boxes. Desc2, the foreign line, has no box in the table.
constexpr formkit::AddressBlock kBoxesLender{.name1 = "PropertyAddress1",
                                             .street = "PropertyAddress2",
                                             .city = "PropertyAddress3",
                                             .state = "PropertyAddress4",
                                             .zip = "PropertyAddress5",
                                             .foreignLine = "Desc2"};

// The same text is given for posting and for verifying, and it comes from the header, so tests
// look for the very constant the rule shows.
constexpr formkit::FormRule kBoxesDateRule[] = {
    {.kind = formkit::RuleKind::RequiredDate, .columns = {"Origination"}, .postText = kTestDateRequired,
     .verifyText = kTestDateRequired},
};
// The order of the columns carries the meaning: the detail first, then its total. A refund of 150
// against interest of 100 breaks the rule, while 100 against 100 keeps it. Swapping the two would
// turn the comparison round and contradict the text.
constexpr formkit::FormRule kBoxesDetailRule[] = {
    {.kind = formkit::RuleKind::DetailNotAboveTotal, .columns = {"Refund", "Interest"},
     .postText = kTestRefundAboveInterest, .verifyText = kTestRefundAboveInterest},
};
// Joined at compile time, with the form's own date rule placed between the shared correction and
// payee rules and its amount rule at the end. The result has a name of its own so that it lives as
// long as the description using it.
constexpr auto kBoxesRules =
    formkit::JoinRules(formkit::k1099CorrectionRules, kBoxesDateRule, formkit::k1099PayeeRules, kBoxesDetailRule);

// As in the first form, the amounts name no start value and the check box starts as False.
constexpr formkit::FieldDefault kBoxesDefaults[] = {
    {"Interest"}, {"Refund"}, {"PropertyIndicator", formkit::StartValue::False},
};
// Used for the summed amounts alone; unlike the first form, this one names no amounts for the
// 1096.
constexpr std::string_view kBoxesSummed[] = {"Interest", "Refund"};

// Three forms to a sheet.
constexpr formkit::FormSheetLayout kBoxesSheet{.SlotsPerPage = 3,
                                               .First = {0.5, 0.35, 7.3, 3.2},
                                               .Second = {0.5, 0.35, 7.5, 3.0}};
// The copies of the print dialog, each on a sheet of its own kind: drawn
// Copy A with the strip between its forms, B with its instructions page,
// C filling its last sheet with empty forms, the 2 x 2 sheet and the
// legal-size mailer.
constexpr formkit::GdiFormCopies kBoxesCopies{
    .A = {{}, "BOXA", false, {.strip = "BOXADNC"}},
    .B = {"Copy &B for Borrower", "BOXB", true},
    .BInstructions = {{}, "BOXI"},
    .C = {"Copy &C for Lender", "BOXC", false, {.trailingBlank = true}},
    .FourUp = {"&4-UP (B-C-B-C)", "BOXB,BOXC,BOXB,BOXC", true, {.images = formkit::SheetImages::TwoByTwo}},
    .PressureSeal = {{}, "BOXI,BOXB,LEGPSEAL", false,
                     {.paper = formkit::Paper::Legal, .pressureSealImages = 3}},
    .DrawnCopyA = true,
};

} // namespace

// Sets what the first form leaves out, the rules and the second address, and in turn leaves roles,
// window, files and reporting at their defaults, so the two together cover forms with and without
// those parts. The required texts are the first form's list. The 1098 columns behind the boxes
// come with form type 17, so changing the type would leave fields such as Origination without
// their table.
const formkit::FormDescription kTestBoxesFormDescription{
    .formType = kTestBoxesFormType,
    .className = "TqlTestBoxes",
    .recordNoun = "borrower",
    .returnTypeCode = "3",
    .boxes = kBoxesBoxes,
    .frame = {.width = 748, .height = 404, .rows = kBoxesRows},
    .required = kTestRequired,
    .defaults = kBoxesDefaults,
    .rules = kBoxesRules,
    .secondAddress = &kBoxesLender,
    .totals = {.summedAmounts = kBoxesSummed},
    .printing = {.sheetLayout = &kBoxesSheet, .gdiCopies = &kBoxesCopies},
    .efile = {.filing = {.summaryCaption = "&1096"}},
};

} // namespace qytest

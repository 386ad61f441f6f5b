// The 1099-DIV description: a payer's return of the dividends and
// distributions paid to one recipient. Its identity, boxes in tab order on
// the paper form's places, its state lines, the start values of a new
// return, what Totals adds up, and the six checks that keep each detail
// box within its total, at the post and in Verify.
#include "forms/investment/investment_descriptions.h"

#include "datamodel/string_resources.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/description/range_field_lists.h"
#include "forms/common/form1099_roles.h"
#include "forms/common/recipient_export_columns.h"
#include "forms/fire_lists/fire_lists.h"
#include "forms/investment/investment_control_report.h"
#include "forms/investment/investment_copies.h"
#include "forms/investment/investment_dot_matrix.h"
#include "forms/investment/investment_file_lists.h"
#include "forms/investment/investment_menu_captions.h"
#include "forms/investment/investment_preprinted.h"
#include "forms/investment/investment_print_layouts.h"
#include "forms/investment/investment_register_listing.h"
#include "forms/investment/investment_text_import.h"
#include "forms/investment/investment_frame.h"

namespace forms::investment {
namespace div_description {
namespace {

constexpr std::string_view kTitle[] = {"Dividends and", "Distributions"};

// The tops of the paper form's boxes, and the bottom of the last.
constexpr std::array<uint16_t, 18> kEdges = {24,  61,  98,  133, 154, 168, 192, 203, 238,
                                             248, 273, 304, 308, 342, 377, 415, 453, 461 + kPaneBand};
// The frame's rows and its height both come from kEdges, so moving an edge moves them together.
// The tops handed to D below repeat the same numbers as literals, so a changed edge must be
// changed in those calls as well.
constexpr auto kRows = RowsOf(kEdges);
// Binds At to this form's edges, so a box is written as left, top, width and height in the paper's
// own units. The tops used in this file are all entries of kEdges: the state line's 377, for
// example, is entry 14 counting from zero. Keep to listed tops when adding a box.
constexpr Cell D(int left, int top, int width, int height) { return At(kEdges, left, top, width, height); }

// Sets just the members an amount box needs and leaves the rest of Box at its defaults. `field` is
// the column name that the start values, tokens, sums and detail rules below repeat as plain text,
// so renaming a column here means renaming it in those tables too.
constexpr Box AmountBox(std::string_view caption, std::string_view field, Cell at) {
    return {.caption = caption, .field = field, .kind = Amount, .at = at};
}

// `box` capitalising each word of its first line as it is typed (the
// recipient's name of this window only).
constexpr Box WordsCapitalized(Box box) {
    // `box` arrives by value, so the flag is set on a copy. The shared kNameBox stays as it is,
    // and the interest form, which places the same constant without this wrapper, does not pick up
    // the capitalising.
    box.capitalizeWords = true;
    return box;
}

// Neighbouring boxes overlap by one unit so that they share a border. The payer box starts at 24
// and is 131 high, ending at 155, one past the edge at 154 where the TIN boxes begin; across, it
// runs from 1 to 382 while box 1a starts at 381. Keep that extra unit when resizing. The order of
// entries is the tab order, so a new box belongs where the user should reach it, not at the end.
// The FATCA entry leaves its cell empty because Placed supplies it.
constexpr Box kBoxes[] = {
    Placed(kPayerBox, D(1, 24, 381, 131)),
    Placed(kPayerTinBox, D(1, 154, 150, 39)),
    OmbBox(D(524, 24, 245, 75)),
    Placed(kTinTypeBox, D(150, 154, 61, 39)),
    Placed(kTinBox, D(243, 154, 139, 39)),
    Placed(WordsCapitalized(kNameBox), D(1, 192, 340, 57)),
    Placed(kNameControlBox, D(340, 192, 42, 57)),
    Placed(kStreetBox, D(1, 248, 340, 57)),
    Placed(kApartmentBox, D(340, 248, 42, 57)),
    Placed(kCityBox, D(1, 304, 243, 39)),
    Placed(kStateBox, D(243, 304, 44, 39)),
    Placed(kZipBox, D(286, 304, 55, 39)),
    Placed(kZipExtBox, D(340, 304, 42, 39)),
    BlankBox(D(1, 342, 243, 36)),
    Placed(Box{.caption = "11 FATCA filing requirement", .field = "FATCA", .kind = Flag, .at = {},
               .hint = "FATCA filing requirement indicator|"},
           D(243, 342, 139, 36)),
    Placed(kAccountBox, D(1, 377, 201, 39)),
    Placed(kCfspBox, D(201, 377, 43, 39)),
    Placed(kForeignBox, D(243, 377, 46, 39)),
    Placed(kDeliveryPointBox, D(288, 377, 53, 39)),
    Placed(kSecondTinBox, D(340, 377, 42, 39)),
    Placed(kEmailBox, D(1, 415, 381, 39)),
    AmountBox("1a Total ordinary dividends", "Ordinary", D(381, 24, 144, 38)),
    AmountBox("1b Qualified dividends", "QualifiedDividends", D(381, 61, 144, 38)),
    AmountBox("2a Total capital gain distr.", "Capital", D(381, 98, 144, 36)),
    AmountBox("2b Unrecap. Sec. 1250 gain", "S1250", D(524, 98, 144, 36)),
    AmountBox("2c Section 1202 gain", "S1202", D(381, 133, 144, 36)),
    AmountBox("2d Collectibles (28%) gain", "Collectibles", D(524, 133, 144, 36)),
    AmountBox("2e Section 897 ordinary div.", "S897ordinary", D(381, 168, 144, 36)),
    AmountBox("2f Section 897 capital gain", "S897capital", D(524, 168, 144, 36)),
    AmountBox("3 Nondividend distributions", "Nondividend", D(381, 203, 144, 36)),
    AmountBox("4 Federal income tax withheld", "Federal", D(524, 203, 144, 36)),
    AmountBox("5 Section 199A dividends", "S199A", D(381, 238, 144, 36)),
    AmountBox("6 Investment expenses", "Investment", D(524, 238, 144, 36)),
    AmountBox("7 Foreign tax paid", "ForeignTax", D(381, 273, 144, 36)),
    {.caption = "8 Foreign country or U.S. poss.", .field = "ForeignCountry", .kind = Code,
     .at = D(524, 273, 144, 36)},
    AmountBox("9 Cash liquidation distr.", "Cash", D(381, 308, 144, 35)),
    AmountBox("10 Noncash liquidation distr.", "NonCash", D(524, 308, 144, 35)),
    AmountBox("12 Exempt-interest dividends", "Exempt", D(381, 342, 144, 36)),
    AmountBox("13 Specified private activity...", "Private", D(524, 342, 144, 36)),
};
// Checked while compiling, so a layout that CellsAreDistinct rejects stops the build instead of
// showing up in the window. The state line's cells are not entries of kBoxes and are therefore
// outside this check.
static_assert(formkit::CellsAreDistinct(kBoxes));

// The three cells of a state line continue the grid to the right of the e-mail and account column,
// with the same one-unit overlap: the state runs from 381 to 423, the ID from 422 to 539 and the
// tax from 538 to 668. That last edge is also where the right-hand amount boxes end, 524 plus 144.
constexpr Cell kState = D(381, 377, 42, 39);
constexpr Cell kId = D(422, 377, 117, 39);
constexpr Cell kTax = D(538, 377, 130, 39);
// The row is taken from the state cell alone, so the three cells must keep the same top. The
// withheld members come before the ID members here although the ID stands between state and tax on
// the form; go by the member names, not by position. {n} in a caption stands for the number of the
// state line, as in "14 ST #1".
constexpr formkit::StateLines kStateLines{
    .row = kState.row, .stateX = kState.x, .stateWidth = kState.width, .withheldX = kTax.x,
    .withheldWidth = kTax.width, .idX = kId.x, .idWidth = kId.width, .columns = kInvestmentStateLineColumns,
    .captions = {.state = "14 ST #{n}", .withheld = "16 State #{n} tax withheld", .payerStateId = "15 State #{n} ID number"}};

using formkit::StartValue;
// The two flags name their start value, while the amounts give a column alone and take the default
// start value of FieldDefault. The list covers the 17 amount boxes and both state taxes. Text
// columns such as ForeignCountry and the payer's state numbers have no entry.
constexpr formkit::FieldDefault kDefaults[] = {
    {"SecondTINNotice", StartValue::False}, {"FATCA", StartValue::False},
    {"Ordinary"}, {"QualifiedDividends"}, {"Capital"}, {"S1250"}, {"S1202"}, {"S897ordinary"}, {"S897capital"},
    {"Collectibles"}, {"Nondividend"}, {"Federal"}, {"S199A"}, {"Investment"}, {"ForeignTax"}, {"Cash"},
    {"NonCash"}, {"Exempt"}, {"Private"}, {"State1Tax"}, {"State2Tax"},
};

// The form-image tokens of the return's boxes, amounts in the 8-digit
// picture (no box 11 token: the FATCA box is "~FFI"), and a payer's state
// number prints no more than the 13 characters its box holds.
using formkit::TokenFormat;
// Each row ties a token of the form image to a column and to the way its value is written. Token
// names follow the paper's box numbers, with .A and .B for the first and second state line, so the
// numbers need not match the column names: State1 prints at ~14.A and its tax at ~16.A. Box 8 is
// text because it holds a country, not a sum.
constexpr formkit::Token kTokens[] = {
    {"~1A", "Ordinary", TokenFormat::Amount},
    {"~FFI", "FATCA", TokenFormat::CheckBox},
    {"~1B", "QualifiedDividends", TokenFormat::Amount},
    {"~2A", "Capital", TokenFormat::Amount},
    {"~2B", "S1250", TokenFormat::Amount},
    {"~2C", "S1202", TokenFormat::Amount},
    {"~2D", "Collectibles", TokenFormat::Amount},
    {"~2E", "S897ordinary", TokenFormat::Amount},
    {"~2F", "S897capital", TokenFormat::Amount},
    {"~3", "Nondividend", TokenFormat::Amount},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5", "S199A", TokenFormat::Amount},
    {"~6", "Investment", TokenFormat::Amount},
    {"~7", "ForeignTax", TokenFormat::Amount},
    {"~8", "ForeignCountry", TokenFormat::Text},
    {"~9", "Cash", TokenFormat::Amount},
    {"~10", "NonCash", TokenFormat::Amount},
    {"~12", "Exempt", TokenFormat::Amount},
    {"~13", "Private", TokenFormat::Amount},
    {"~14.A", "State1", TokenFormat::Text},
    {"~14.B", "State2", TokenFormat::Text},
    {"~15.A", "PayerState1Number", TokenFormat::Text, {}, 13},
    {"~15.B", "PayerState2Number", TokenFormat::Text, {}, 13},
    {"~16.A", "State1Tax", TokenFormat::Amount},
    {"~16.B", "State2Tax", TokenFormat::Amount},
};

// Totals: every amount; the 1096 reports boxes 1a, 2a, 3, 9, 10 and 12.
constexpr std::string_view kSummed[] = {"Ordinary", "QualifiedDividends", "Capital", "S1250", "S1202",
                                        "Collectibles", "S897ordinary", "S897capital", "Nondividend",
                                        "Federal", "S199A", "Investment", "ForeignTax", "Cash", "NonCash",
                                        "Exempt", "Private", "State1Tax", "State2Tax"};
// Boxes 1b and 2b to 2f are left out because they are parts of 1a and 2a, and adding them would
// count the same money twice. With 1,000 in box 1a and 800 of it in box 1b, the reported amount is
// 1,000, not 1,800. The tax withheld goes separately, through withheld1096 in the description.
constexpr std::string_view kReported1096[] = {"Ordinary", "Capital", "Nondividend", "Cash", "NonCash", "Exempt"};

// Each detail box within its own total: at the post after the required
// texts (of a correction client too), in Verify before the CFSP code and
// the negative amounts.
using formkit::FormRule;
using formkit::RuleKind;
constexpr FormRule Detail(std::string_view detail, std::string_view total, int32_t resource,
                          std::string_view text) {
    // The order of the two columns carries the meaning: the part comes first, the total it must
    // fit in second. Swapping them would turn the rule round and refuse ordinary returns. The
    // resource is the message for the post and the text is the one for Verify, so a change of
    // wording has to be made in both.
    return {.kind = RuleKind::DetailNotAboveTotal, .columns = {detail, total}, .postResource = resource,
            .verifyText = text};
}
// Two rows are held against Ordinary and four against Capital, each detail on its own. No row
// compares the sum of several details: with 100 in Capital, 80 in S1250 and 60 in S1202, both
// amounts are within the total although together they make 140.
constexpr FormRule kDetails[] = {
    Detail("QualifiedDividends", "Ordinary", datamodel::kStrQualifiedAboveOrdinary,
           "\"Qualified dividends\" must not exceed \"Total ordinary dividends\""),
    Detail("S897ordinary", "Ordinary", datamodel::kStrS897OrdinaryAboveOrdinary,
           "\"Section 897 ordinary dividends\" must not exceed \"Total ordinary dividends\""),
    Detail("S1250", "Capital", datamodel::kStrS1250AboveCapital,
           "\"Unrecaptured section 1250 gain\" must not exceed \"Total capital gain distribution\""),
    Detail("S1202", "Capital", datamodel::kStrS1202AboveCapital,
           "\"Section 1202 gain\" must not exceed \"Total capital gain distribution\""),
    Detail("Collectibles", "Capital", datamodel::kStrCollectiblesAboveCapital,
           "\"28% rate gain\" must not exceed \"Total capital gain distribution\""),
    Detail("S897capital", "Capital", datamodel::kStrS897CapitalAboveCapital,
           "\"Section 897 capital gain\" must not exceed \"Total capital gain distribution\""),
};
// The payee rows up to the address, and the CFSP and negative rows after
// the details.
constexpr std::size_t kPayeeTail = 2;
// The detail rules have to stand in the middle of the shared payee rules, so that list is cut in
// two at compile time. With seven shared rules, for example, the head would take entries 0 to 4
// and the tail entries 5 and 6. A rule added at the front or middle of the shared list reaches
// this form without a change here.
constexpr auto kPayeeHead = [] {
    std::array<FormRule, std::size(formkit::k1099PayeeRules) - kPayeeTail> head{};
    for (std::size_t i = 0; i < head.size(); ++i) head[i] = formkit::k1099PayeeRules[i];
    return head;
}();
constexpr auto kPayeeEnd = [] {
    std::array<FormRule, kPayeeTail> tail{};
    // Starting at the head's size makes the tail begin exactly where the head stopped, so no
    // shared rule is dropped or copied twice.
    for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = formkit::k1099PayeeRules[kPayeeHead.size() + i];
    return tail;
}();
// The cut goes by position, not by kind. This stops the build if the shared list no longer ends
// with the CFSP rule followed by the negative amounts, for instance after a rule is appended to
// it; kPayeeTail and this line then need to be adapted together.
static_assert(kPayeeEnd[0].kind == RuleKind::CfspCode && kPayeeEnd[1].kind == RuleKind::NegativeAmounts);
// The order of the arguments is the order of the joined list, and it places the details after the
// payee head and before the CFSP rule.
constexpr auto kRules = formkit::JoinRules(formkit::k1099CorrectionRules, kPayeeHead, kDetails, kPayeeEnd);

} // namespace
} // namespace div_description

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kDivRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                   formkit::kRangeTin, formkit::kRangeNameControl,
                                                   formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                   formkit::kRangeCfsp, formkit::kRangeZip, formkit::kRangeState1,
                                                   formkit::kRangeState2, formkit::kRangeEmail, formkit::kRangeCreated,
                                                   formkit::kRangeUpdated, formkit::kRangeTinResult};

// Ties the tables above to the shared form code. Designated initialisers must follow the order in
// which the members are declared, and a member not named here keeps its default. The tables and
// the state lines have static storage, so the addresses taken here stay valid for the whole run.
// Names given as text, such as searchEditBox and withheld1096, must match a column in kBoxes; the
// compiler does not check them.
const formkit::FormDescription kDivDescription{
    .formType = 2,
    .className = "TqlDIVI",
    .recordNoun = "recipient",
    .returnTypeCode = "1",
    .boxes = div_description::kBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = 769, .height = HeightOf(div_description::kEdges), .ombCaption = "OMB No. 1545-0110", .revision = "(Rev. 1-2024)",
              .title = div_description::kTitle, .filerTinCaption = "PAYER'S TIN", .rows = div_description::kRows,
              .stateLines = &div_description::kStateLines},
    .required = kMiscNecRequired,
    .defaults = div_description::kDefaults,
    .rules = div_description::kRules,
    .window = {.searchEditBox = "Ordinary",
               .locateGrid = kInvestmentLocateGrid,
               .menuCaptions = kInvestmentMenuCaptions, .readingPanes = kRecipientPanes,
               .rangeFields = kDivRangeFields},
    .totals = {.summedAmounts = div_description::kSummed,
               .reported1096 = div_description::kReported1096,
               .withheld1096 = "Federal"},
    .printing = {.tokens = div_description::kTokens,
                 .dotMatrix = &kDivDotMatrix,
                 .preprinted = &kDivPreprinted,
                 .sheetLayout = &kDivSheet,
                 .gdiCopies = &kDivGdiCopies,
                 .laserCopies = &kDivLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = fire_lists::kForm1099DivFire.amounts,
              .fireFields = fire_lists::kForm1099DivFire.fields,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kDivTextImport,
              .backupColumns = kDivBackupColumns,
              .printAndMailColumns = kDivPrintAndMailColumns,
              .printAndMail = {.programYearOnly = true},
              .exportSelected = common::kRecipientExportSelected,
              .exportAvailable = kDivExportAvailable,
              .rollForward = {.own = kRollIdentity, .amounts = kDivRollBoxes}},
    .reporting = {.controlReport = MakeDivControlReport, .registerListing = kInvestmentRegisterListing},
};

} // namespace forms::investment

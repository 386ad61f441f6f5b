// The 1099-MISC form for dot-matrix printers: 33 lines, two forms to a
// page, the five-line filer block; names, streets and filer lines in 32
// characters.
#include "forms/misc_nec/misc_nec_dot_matrix.h"

namespace forms::misc_nec {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

// Places each value of a return on a grid of character lines and columns, counted within one form.
// Each item names a field or a ready-made value such as the filer's TIN, and kMiscDotMatrix hands
// the items to the printer code together with the page measures. In the amount pictures the part
// after the semicolon is for negatives; its parenthesis replaces one digit, so the decimal point
// stays in the same column.
constexpr std::string_view kMiscDotA = "00000000.00;(0000000.00)";
// One digit shorter than kMiscDotA: from column 69 it ends at 78, or at 79 with a negative's
// closing parenthesis.
constexpr std::string_view kMiscDotStateIncome = "0000000.00;(000000.00)";

// Line comes first, then column. The last number depends on the kind: for a FilerLine it is which
// of the five lines to print, for text and state IDs the greatest width. A 13-character state ID
// from column 55 ends at 67, clear of the income at 69.
constexpr DotMatrixItem kMiscDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 41, DotValue::Amount, "Rents", kMiscDotA},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 41, DotValue::Amount, "Royalties", kMiscDotA},
    {7, 57, DotValue::TaxYear},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {9, 41, DotValue::Amount, "Other", kMiscDotA},
    {9, 55, DotValue::Amount, "Federal", kMiscDotA},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {13, 41, DotValue::Amount, "Fishing", kMiscDotA},
    {13, 55, DotValue::Amount, "Medical", kMiscDotA},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {16, 51, DotValue::Mark, "DirectSalesIndicator", {}, "XX"},
    {16, 55, DotValue::Amount, "Substitute", kMiscDotA},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {19, 41, DotValue::Amount, "CropInsurance", kMiscDotA},
    {19, 55, DotValue::Amount, "AttorneyFees", kMiscDotA},
    {22, 7, DotValue::CityLine},
    {22, 41, DotValue::Amount, "FishPurchased", kMiscDotA},
    {22, 55, DotValue::Amount, "Sec409A", kMiscDotA},
    {25, 7, DotValue::Text, "Account"},
    {25, 30, DotValue::Mark, "FATCA", {}, "XX"},
    {25, 36, DotValue::Mark, "SecondTINNotice", {}, "XX"},
    {25, 41, DotValue::Amount, "ExcessGoldenParachute", kMiscDotA},
    {25, 55, DotValue::Amount, "Nonqual", kMiscDotA},
    {27, 41, DotValue::Amount, "State1IncomeTax", kMiscDotA},
    {27, 55, DotValue::StateId, "1", {}, {}, 13},
    {27, 69, DotValue::Amount, "State1Income", kMiscDotStateIncome},
    {28, 41, DotValue::Amount, "State2IncomeTax", kMiscDotA},
    {28, 55, DotValue::StateId, "2", {}, {}, 13},
    {28, 69, DotValue::Amount, "State2Income", kMiscDotStateIncome},
};

// The same three fields whose marks print as XX above.
constexpr std::string_view kMiscAlignmentFlags[] = {"DirectSalesIndicator", "SecondTINNotice", "FATCA"};

} // namespace

// Two forms of 33 lines fill a page of 66. FiveLines has to agree with the FilerLine items 1 to 5.
const formkit::DotMatrixForm kMiscDotMatrix{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .filerBlock = formkit::DotFilerBlock::FiveLines,
    .items = kMiscDotItems,
    .alignmentFlags = kMiscAlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 16,
    .withheldOn1096 = true,
};

} // namespace forms::misc_nec

// The 1099-NEC form for dot-matrix printers: 22 lines, three forms to a
// page, the four-line filer block; names, streets and filer lines in 32
// characters.
#include "forms/misc_nec/misc_nec_dot_matrix.h"

namespace forms::misc_nec {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

constexpr std::string_view kNecDotBox = "000000000000.00;(00000000000.00)";
constexpr std::string_view kNecDotA = "00000000.00;(0000000.00)";
constexpr std::string_view kNecDotStateIncome = "0000000.00;(000000.00)";

constexpr DotMatrixItem kNecDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerPhone},
    {7, 57, DotValue::TaxYear},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 45, DotValue::Amount, "Nonemployee", kNecDotBox},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {11, 66, DotValue::Mark, "DirectSalesIndicator", {}, "X"},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {15, 45, DotValue::Amount, "Federal", kNecDotBox},
    {16, 7, DotValue::CityLine},
    {17, 39, DotValue::Amount, "State1IncomeTax", kNecDotA},
    {17, 51, DotValue::StateId, "1", {}, {}, 17},
    {17, 69, DotValue::Amount, "State1Income", kNecDotStateIncome},
    {18, 7, DotValue::Text, "Account"},
    {18, 36, DotValue::Mark, "SecondTINNotice", {}, "X"},
    {18, 39, DotValue::Amount, "State2IncomeTax", kNecDotA},
    {18, 51, DotValue::StateId, "2", {}, {}, 17},
    {18, 69, DotValue::Amount, "State2Income", kNecDotStateIncome},
};

constexpr std::string_view kNecAlignmentFlags[] = {"SecondTINNotice", "DirectSalesIndicator"};

} // namespace

const formkit::DotMatrixForm kNecDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::FourLines,
    .items = kNecDotItems,
    .alignmentFlags = kNecAlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 20,
    .withheldOn1096 = true,
};

} // namespace forms::misc_nec

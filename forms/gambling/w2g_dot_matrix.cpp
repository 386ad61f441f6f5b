// The W-2G form for dot-matrix printers (see w2g_dot_matrix.h): the payer
// block and the winner's name and address from column 5, the boxes in the
// right half, amounts in the 8-digit picture, the last two digits of the
// client's tax year at line 9 and the client's telephone as stored at line
// 12; on the 1096 its "X" on line 17 at column 7.
#include "forms/gambling/w2g_dot_matrix.h"

namespace forms::gambling {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

constexpr std::string_view kW2gDotAmount = "00000000.00;(0000000.00)";

constexpr DotMatrixItem kW2gDotItems[] = {
    {1, 31, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 5, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 39, DotValue::Amount, "Box1", kW2gDotAmount},
    {4, 53, DotValue::Date, "Box2"},
    {5, 5, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 5, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 39, DotValue::Text, "WagerDescription", {}, {}, 12},
    {6, 53, DotValue::Amount, "Box4", kW2gDotAmount},
    {7, 5, DotValue::FilerLine, {}, {}, {}, 4},
    {8, 5, DotValue::FilerLine, {}, {}, {}, 5},
    {8, 39, DotValue::Text, "Box5", {}, {}, 13},
    {8, 56, DotValue::Text, "Box6"},
    {9, 73, DotValue::ClientText, "TaxYear", {}, {}, 2},
    {10, 39, DotValue::Amount, "Box7", kW2gDotAmount},
    {10, 56, DotValue::Text, "Box8"},
    {12, 5, DotValue::FilerTin},
    {12, 22, DotValue::ClientText, "TelephoneForQuestions"},
    {13, 39, DotValue::RecipientTin},
    {13, 56, DotValue::Text, "Box10"},
    {15, 5, DotValue::Text, "Name1", {}, {}, 31},
    {16, 5, DotValue::Text, "Name2", {}, {}, 31},
    {16, 39, DotValue::Text, "Box11", {}, {}, 13},
    {16, 53, DotValue::Text, "Box12", {}, {}, 13},
    {18, 39, DotValue::Text, "Box13"},
    {19, 5, DotValue::StreetLine, {}, {}, {}, 32},
    {19, 39, DotValue::Text, "PayerStateID", {}, {}, 13},
    {19, 53, DotValue::Amount, "Box14", kW2gDotAmount},
    {22, 5, DotValue::CityLine, {}, {}, {}, 31},
    {22, 39, DotValue::Amount, "Box15", kW2gDotAmount},
    {22, 53, DotValue::Amount, "Box16", kW2gDotAmount},
    {25, 39, DotValue::Amount, "Box17", kW2gDotAmount},
    {25, 53, DotValue::Text, "Box18", {}, {}, 13},
};

} // namespace

const formkit::DotMatrixForm kW2gDotMatrix{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .filerBlock = formkit::DotFilerBlock::FiveLines,
    .items = kW2gDotItems,
    .alignmentDate = "Box2",
    .typeBoxLine = 17,
    .typeBoxColumn = 7,
    .withheldOn1096 = true,
};

} // namespace forms::gambling

// The 1098-C dot-matrix form (see f1098c_dot_matrix.h). Names and streets
// are cut to 32 characters, the make to 8 and the model to 9; box 6a marks
// "Yes" or "No", box 6c both of its lines.
#include "forms/mortgage/f1098c_dot_matrix.h"

#include <string_view>

namespace forms::mortgage {
namespace f1098c_dot_matrix {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

constexpr std::string_view kAmount = "0000000000.00;(000000000.00)";

constexpr DotMatrixItem kItems[] = {
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 42, DotValue::Date, "Box1"},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 42, DotValue::Text, "Box2a"},
    {7, 57, DotValue::TaxYear},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {9, 41, DotValue::Text, "Box2b"},
    {9, 48, DotValue::Text, "Box2c", {}, {}, 8},
    {9, 58, DotValue::Text, "Box2d", {}, {}, 9},
    {12, 9, DotValue::FilerTin},
    {12, 26, DotValue::RecipientTin},
    {12, 42, DotValue::Text, "Box3"},
    {14, 42, DotValue::Mark, "Box4a", {}, "X"},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {17, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {18, 7, DotValue::Text, "Street2", {}, {}, 32},
    {18, 48, DotValue::Date, "Box4b"},
    {20, 7, DotValue::CityLine, {}, {}, {}, 32},
    {20, 45, DotValue::Amount, "Box4c", kAmount},
    {21, 8, DotValue::Mark, "Box5a", {}, "X"},
    {24, 8, DotValue::Mark, "Box5b", {}, "X"},
    {29, 7, DotValue::Text, "Box5c"},
    {33, 61, DotValue::Mark, "Box6a", {}, "XX"},
    {33, 65, DotValue::MarkUnset, "Box6a", {}, "XX"},
    {36, 7, DotValue::Amount, "Box6b", kAmount},
    {37, 65, DotValue::Mark, "Box6c", {}, "XX"},
    {38, 65, DotValue::Mark, "Box6c", {}, "XX"},
    {40, 7, DotValue::Text, "Box6cDesc"},
    {43, 65, DotValue::Mark, "Box7", {}, "XX"},
};

// Every check-box mark prints on the alignment sample.
constexpr std::string_view kAlignmentFlags[] = {"Box4a", "Box5a", "Box5b", "Box6a", "Box6c", "Box7"};

} // namespace
} // namespace f1098c_dot_matrix

const formkit::DotMatrixForm k1098CDotMatrix{
    .linesPerForm = 66,
    .formsPerPage = 1,
    .filerBlock = formkit::DotFilerBlock::FiveLines,
    .items = f1098c_dot_matrix::kItems,
    .alignmentFlags = f1098c_dot_matrix::kAlignmentFlags,
    .typeBoxLine = 17,
    .typeBoxColumn = 20,
};

} // namespace forms::mortgage

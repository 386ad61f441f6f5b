// The 3921 and 3922 dot-matrix forms (see stock_dot_matrix.h).
#include "forms/stockoption/stock_dot_matrix.h"

#include <string_view>

namespace forms::stockoption {
namespace stock_dot_matrix {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

constexpr std::string_view kMoney = "00000000.00;(0000000.00)";
constexpr std::string_view kWholeShares = "0000000";
constexpr std::string_view kFractionShares = "0000000.000;(000000.000)";
constexpr std::string_view kBox6 = "Other1,Other2,Other3,Other4";

constexpr DotMatrixItem Box6Line(uint16_t line, uint8_t index) {
    return {line, 42, DotValue::MovedUpLine, kBox6, {}, {}, index};
}

constexpr DotMatrixItem k3921Items[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 42, DotValue::Date, "OptionGranted"},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 42, DotValue::Date, "OptionExercised"},
    {9, 9, DotValue::FilerTin},
    {9, 27, DotValue::RecipientTin},
    {10, 41, DotValue::Amount, "SharePrice", kMoney},
    {10, 55, DotValue::Amount, "FMV", kMoney},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 41, DotValue::Quantity, "SharesTransferred", kWholeShares, kFractionShares},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    Box6Line(15, 1),
    {16, 7, DotValue::CityLine, {}, {}, {}, 32},
    Box6Line(16, 2),
    Box6Line(17, 3),
    {18, 7, DotValue::Text, "Account"},
    Box6Line(18, 4),
};

constexpr DotMatrixItem k3922Items[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 42, DotValue::Date, "OptionGranted"},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 42, DotValue::Date, "OptionExercised"},
    {9, 9, DotValue::FilerTin},
    {9, 27, DotValue::RecipientTin},
    {10, 41, DotValue::Amount, "FMVG", kMoney},
    {10, 55, DotValue::Amount, "FMVE", kMoney},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 41, DotValue::Amount, "SharePrice", kMoney},
    {12, 55, DotValue::Quantity, "SharesTransferred", kWholeShares, kFractionShares},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {15, 49, DotValue::Date, "TransferDate"},
    {16, 7, DotValue::CityLine, {}, {}, {}, 32},
    {18, 7, DotValue::Text, "Account"},
    {18, 41, DotValue::AmountIfAny, "SharePriceDetermined", kMoney},
};

} // namespace
} // namespace stock_dot_matrix

const formkit::DotMatrixForm k3921DotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = stock_dot_matrix::k3921Items,
    .typeBoxLine = 21,
    .typeBoxColumn = 58,
};

const formkit::DotMatrixForm k3922DotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = stock_dot_matrix::k3922Items,
    .typeBoxLine = 21,
    .typeBoxColumn = 63,
};

} // namespace forms::stockoption

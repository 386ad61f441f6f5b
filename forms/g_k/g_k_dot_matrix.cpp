// The 1099-G and 1099-K dot-matrix forms (see g_k_dot_matrix.h). Names,
// streets and filer lines are cut to 32 characters; the payer's state
// number to the room of its box (10 on the 1099-G, 12 on the 1099-K).
#include "forms/g_k/g_k_dot_matrix.h"

#include <string_view>

namespace forms::g_k {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

// The amount pictures: eight digits on the 1099-G, nine on the 1099-K;
// seven for the state tax; nine whole digits for a count.
constexpr std::string_view kDot8 = "00000000.00;(0000000.00)";
constexpr std::string_view kDot9 = "000000000.00;(00000000.00)";
constexpr std::string_view kDot7 = "0000000.00;(000000.00)";
constexpr std::string_view kDotCount = "000000000";

constexpr DotMatrixItem kGDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {4, 41, DotValue::Amount, "Box1", kDot8},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerPhone},
    {7, 41, DotValue::Amount, "Box2", kDot8},
    {7, 57, DotValue::TaxYear},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 45, DotValue::Text, "Box3"},
    {9, 55, DotValue::Amount, "Box4", kDot8},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {11, 41, DotValue::Amount, "Box5", kDot8},
    {11, 55, DotValue::Amount, "Box6", kDot8},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {13, 41, DotValue::Amount, "Box7", kDot8},
    {13, 66, DotValue::Mark, "Box8", {}, "X"},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {15, 41, DotValue::Amount, "Box9", kDot8},
    // The filer's-use text, which is empty for a zero box.
    {15, 54, DotValue::Text, "PMailBlankBox"},
    {16, 7, DotValue::CityLine, {}, {}, {}, 32},
    {17, 42, DotValue::Text, "State1"},
    {17, 47, DotValue::Text, "PayerState1Number", {}, {}, 10},
    {17, 57, DotValue::Amount, "State1Tax", kDot7},
    {18, 7, DotValue::Text, "Account"},
    {18, 36, DotValue::Mark, "SecondTINNotice", {}, "X"},
    {18, 42, DotValue::Text, "State2"},
    {18, 47, DotValue::Text, "PayerState2Number", {}, {}, 10},
    {18, 57, DotValue::Amount, "State2Tax", kDot7},
};

constexpr DotMatrixItem kKDotItems[] = {
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 42, DotValue::FilerTin},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 42, DotValue::RecipientTin},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {8, 41, DotValue::Amount, "Gross", kDot9},
    {8, 57, DotValue::TaxYear},
    {9, 7, DotValue::FilerPhone},
    {10, 41, DotValue::Amount, "CardNotPresent", kDot9},
    {10, 59, DotValue::Text, "MCC"},
    {11, 21, DotValue::Token, "~P", {}, "X"},
    {11, 38, DotValue::Mark, "TypePC", {}, "X"},
    {13, 21, DotValue::Token, "~E", {}, "X"},
    {13, 38, DotValue::Mark, "TypeTP", {}, "X"},
    {13, 41, DotValue::Amount, "NumTrx", kDotCount},
    {13, 55, DotValue::Amount, "Federal", kDot9},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {15, 41, DotValue::Amount, "Jan", kDot9},
    {15, 55, DotValue::Amount, "Feb", kDot9},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {17, 41, DotValue::Amount, "Mar", kDot9},
    {17, 55, DotValue::Amount, "Apr", kDot9},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {19, 41, DotValue::Amount, "May", kDot9},
    {19, 55, DotValue::Amount, "Jun", kDot9},
    {21, 41, DotValue::Amount, "Jul", kDot9},
    {21, 55, DotValue::Amount, "Aug", kDot9},
    {22, 7, DotValue::CityLine},
    {23, 41, DotValue::Amount, "Sep", kDot9},
    {23, 55, DotValue::Amount, "Oct", kDot9},
    {24, 7, DotValue::Token, "~PSENAME", {}, {}, 32},
    {25, 7, DotValue::Token, "~PSEPHONE"},
    {25, 41, DotValue::Amount, "Nov", kDot9},
    {25, 55, DotValue::Amount, "Dec", kDot9},
    {27, 36, DotValue::Mark, "SecondTINNotice", {}, "XX"},
    {27, 45, DotValue::Text, "State1"},
    {27, 55, DotValue::Text, "PayerState1Number", {}, {}, 12},
    {27, 69, DotValue::Amount, "State1Tax", kDot7},
    {28, 7, DotValue::Text, "Account"},
    {28, 45, DotValue::Text, "State2"},
    {28, 55, DotValue::Text, "PayerState2Number", {}, {}, 12},
    {28, 69, DotValue::Amount, "State2Tax", kDot7},
};

// The 1099-G alignment sample ticks the second TIN notice too.
constexpr std::string_view kGAlignmentFlags[] = {"SecondTINNotice"};

} // namespace

const formkit::DotMatrixForm kGDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::FourLines,
    .items = kGDotItems,
    .alignmentFlags = kGAlignmentFlags,
    .typeBoxLine = 17,
    .typeBoxColumn = 67,
    .withheldOn1096 = true,
};

const formkit::DotMatrixForm kKDotMatrix{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .filerBlock = formkit::DotFilerBlock::FiveLines,
    .items = kKDotItems,
    .typeBoxLine = 17,
    .typeBoxColumn = 76,
    .withheldOn1096 = true,
};

} // namespace forms::g_k

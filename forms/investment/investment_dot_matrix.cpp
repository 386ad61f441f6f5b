// The investment forms on dot-matrix stationery (see investment_dot_matrix.h).
// Names, streets and filer lines are cut to 32 characters; each form cuts
// the payer's state number to the room its state box leaves. Only the
// 1099-OID form has a VOID box; the 1099-B form has no year.
#include "forms/investment/investment_dot_matrix.h"

#include <string_view>

namespace forms::investment {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

// The amount pictures: nine digits on the 1099-B, eight elsewhere; seven
// for the 1099-B and 1099-INT state tax.
constexpr std::string_view kDot9 = "000000000.00;(00000000.00)";
constexpr std::string_view kDot8 = "00000000.00;(0000000.00)";
constexpr std::string_view kDot7 = "0000000.00;(000000.00)";

constexpr DotMatrixItem kBDotItems[] = {
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {4, 48, DotValue::Text, "CB8949A"},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {7, 42, DotValue::Text, "Description"},
    {9, 7, DotValue::FilerPhone},
    {9, 42, DotValue::Date, "Acquisition"},
    {9, 56, DotValue::Date, "Disposition"},
    {11, 41, DotValue::Amount, "Proceeds", kDot9},
    {11, 55, DotValue::Amount, "Cost", kDot9},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {13, 41, DotValue::Amount, "Accrued", kDot9},
    {13, 55, DotValue::Amount, "WashSaleLoss", kDot9},
    {14, 52, DotValue::Mark, "ShortTerm", {}, "X"},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {15, 52, DotValue::Mark, "LongTerm", {}, "X"},
    {15, 66, DotValue::Mark, "Collectibles", {}, "X"},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {16, 52, DotValue::Mark, "Ordinary", {}, "X"},
    {16, 66, DotValue::Mark, "QOF", {}, "X"},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {18, 41, DotValue::Amount, "Federal", kDot9},
    {18, 65, DotValue::Mark, "Noncovered", {}, "X"},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {20, 52, DotValue::Mark, "Gp", {}, "X"},
    {21, 7, DotValue::CityLine},
    {21, 52, DotValue::Mark, "Gplc", {}, "X"},
    {21, 65, DotValue::Mark, "LossNotAllowed", {}, "X"},
    {24, 7, DotValue::Text, "Account"},
    {24, 36, DotValue::Mark, "SecondTINNotice", {}, "X"},
    {24, 41, DotValue::Amount, "Profit", kDot9},
    {24, 55, DotValue::Amount, "UnrealLastYear", kDot9},
    {26, 7, DotValue::Text, "Cusip"},
    {26, 37, DotValue::Mark, "FATCA", {}, "X"},
    {27, 41, DotValue::Amount, "UnrealThisYear", kDot9},
    {27, 55, DotValue::Amount, "Aggregate", kDot9},
    {28, 11, DotValue::Text, "State1"},
    {28, 17, DotValue::Text, "PayerState1Number", {}, {}, 11},
    {28, 29, DotValue::Amount, "State1Tax", kDot7},
    {29, 11, DotValue::Text, "State2"},
    {29, 17, DotValue::Text, "PayerState2Number", {}, {}, 11},
    {29, 29, DotValue::Amount, "State2Tax", kDot7},
    {29, 51, DotValue::Mark, "BasisReported", {}, "X"},
    {29, 55, DotValue::Amount, "Bartering", kDot9},
};

constexpr DotMatrixItem kDivDotItems[] = {
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 41, DotValue::Amount, "Ordinary", kDot8},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 41, DotValue::Amount, "QualifiedDividends", kDot8},
    {7, 57, DotValue::TaxYear},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {9, 41, DotValue::Amount, "Capital", kDot8},
    {9, 55, DotValue::Amount, "S1250", kDot8},
    {11, 41, DotValue::Amount, "S1202", kDot8},
    {11, 55, DotValue::Amount, "Collectibles", kDot8},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {13, 41, DotValue::Amount, "S897ordinary", kDot8},
    {13, 55, DotValue::Amount, "S897capital", kDot8},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {15, 41, DotValue::Amount, "Nondividend", kDot8},
    {15, 55, DotValue::Amount, "Federal", kDot8},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {17, 41, DotValue::Amount, "S199A", kDot8},
    {17, 55, DotValue::Amount, "Investment", kDot8},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {20, 41, DotValue::Amount, "ForeignTax", kDot8},
    {20, 57, DotValue::Text, "ForeignCountry"},
    {22, 7, DotValue::CityLine},
    {22, 41, DotValue::Amount, "Cash", kDot8},
    {22, 55, DotValue::Amount, "NonCash", kDot8},
    {25, 36, DotValue::Mark, "FATCA", {}, "X"},
    {25, 41, DotValue::Amount, "Exempt", kDot8},
    {25, 55, DotValue::Amount, "Private", kDot8},
    {27, 36, DotValue::Mark, "SecondTINNotice", {}, "X"},
    {27, 41, DotValue::Text, "State1"},
    {27, 45, DotValue::Text, "PayerState1Number", {}, {}, 8},
    {27, 55, DotValue::Amount, "State1Tax", kDot8},
    {28, 7, DotValue::Text, "Account"},
    {28, 41, DotValue::Text, "State2"},
    {28, 45, DotValue::Text, "PayerState2Number", {}, {}, 8},
    {28, 55, DotValue::Amount, "State2Tax", kDot8},
};

constexpr DotMatrixItem kIntDotItems[] = {
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 43, DotValue::ClientText, "RTN"},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 41, DotValue::Amount, "InterestIncome", kDot8},
    {7, 59, DotValue::TaxYear},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {10, 41, DotValue::Amount, "Early", kDot8},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {13, 41, DotValue::Amount, "InterestOnBonds", kDot8},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {15, 41, DotValue::Amount, "Federal", kDot8},
    {15, 55, DotValue::Amount, "Investment", kDot8},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {17, 41, DotValue::Amount, "ForeignTax", kDot8},
    {17, 55, DotValue::RightText, "ForeignCountry", {}, {}, 12},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {20, 41, DotValue::Amount, "TaxExempt", kDot8},
    {20, 55, DotValue::Amount, "PrivateActivity", kDot8},
    {22, 7, DotValue::CityLine},
    {23, 41, DotValue::Amount, "MarketDiscount", kDot8},
    {23, 55, DotValue::Amount, "BondPremium", kDot8},
    {25, 36, DotValue::Mark, "FATCA", {}, "XX"},
    {25, 41, DotValue::Amount, "BondPremiumOnTreasury", kDot8},
    {25, 55, DotValue::Amount, "BondPremiumOnExemptBond", kDot8},
    {27, 36, DotValue::Mark, "SecondTINNotice", {}, "XX"},
    {27, 55, DotValue::Text, "State1"},
    {27, 58, DotValue::Text, "PayerState1Number", {}, {}, 10},
    {27, 69, DotValue::Amount, "State1Tax", kDot7},
    {28, 7, DotValue::Text, "Account"},
    {28, 41, DotValue::Text, "CUSIP"},
    {28, 55, DotValue::Text, "State2"},
    {28, 58, DotValue::Text, "PayerState2Number", {}, {}, 10},
    {28, 69, DotValue::Amount, "State2Tax", kDot7},
};

constexpr DotMatrixItem kOidDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 41, DotValue::Amount, "Original", kDot8},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {9, 41, DotValue::Amount, "Other", kDot8},
    {9, 57, DotValue::TaxYear},
    {11, 41, DotValue::Amount, "Early", kDot8},
    {11, 55, DotValue::Amount, "Federal", kDot8},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {14, 41, DotValue::Amount, "MarketDiscount", kDot8},
    {14, 55, DotValue::Amount, "AcquisitionPremium", kDot8},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {16, 41, DotValue::Text, "Description1"},
    {17, 41, DotValue::Text, "Description2"},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {18, 41, DotValue::Text, "Description3"},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {22, 7, DotValue::CityLine},
    {22, 41, DotValue::Amount, "OriginalUS", kDot8},
    {22, 55, DotValue::Amount, "Investment", kDot8},
    {25, 36, DotValue::Mark, "FATCA", {}, "XX"},
    {25, 41, DotValue::Amount, "BondPremium", kDot8},
    {25, 55, DotValue::Amount, "TaxExemptOID", kDot8},
    {27, 36, DotValue::Mark, "SecondTINNotice", {}, "XX"},
    {27, 41, DotValue::Text, "State1"},
    {27, 44, DotValue::Text, "PayerState1Number", {}, {}, 11},
    {27, 56, DotValue::Amount, "State1Tax", kDot8},
    {28, 7, DotValue::Text, "Account"},
    {28, 41, DotValue::Text, "State2"},
    {28, 44, DotValue::Text, "PayerState2Number", {}, {}, 11},
    {28, 56, DotValue::Amount, "State2Tax", kDot8},
};

// The alignment sample ticks these besides the VOID box.
constexpr std::string_view kBAlignmentFlags[] = {"SecondTINNotice", "ShortTerm", "LongTerm", "BasisReported",
                                                 "Gp",              "Gplc",      "Noncovered", "LossNotAllowed"};
constexpr std::string_view kNoticeAlignmentFlags[] = {"SecondTINNotice"};

} // namespace

const formkit::DotMatrixForm kBDotMatrix{
    .items = kBDotItems,
    .alignmentFlags = kBAlignmentFlags,
    .typeBoxLine = 17,
    .typeBoxColumn = 46,
    .withheldOn1096 = true,
};

const formkit::DotMatrixForm kDivDotMatrix{
    .items = kDivDotItems,
    .alignmentFlags = kNoticeAlignmentFlags,
    .typeBoxLine = 17,
    .typeBoxColumn = 63,
    .withheldOn1096 = true,
    .withheldColumn = 47,
};

const formkit::DotMatrixForm kIntDotMatrix{
    .items = kIntDotItems,
    .alignmentFlags = kNoticeAlignmentFlags,
    .typeBoxLine = 17,
    .typeBoxColumn = 72,
    .withheldOn1096 = true,
    .einTinColumn = 8,
    .otherTinColumn = 22,
};

const formkit::DotMatrixForm kOidDotMatrix{
    .items = kOidDotItems,
    .alignmentFlags = kNoticeAlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 24,
    .withheldOn1096 = true,
};

} // namespace forms::investment

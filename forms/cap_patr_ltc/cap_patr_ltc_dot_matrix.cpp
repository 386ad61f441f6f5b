// The 1099-CAP, 1099-PATR and 1099-LTC dot-matrix forms (see
// cap_patr_ltc_dot_matrix.h). Names, streets and filer lines are cut to 32
// characters.
#include "forms/cap_patr_ltc/cap_patr_ltc_dot_matrix.h"

#include "formkit/printing/dot_matrix_job.h"
#include "platform/text/trim.h"

#include <cstddef>
#include <string_view>

namespace forms::cap_patr_ltc {
namespace {

using formkit::DotMatrixItem;
using formkit::DotMatrixReturn;
using DotValue = formkit::DotValue;

// The amount pictures: 8 digits, and the narrower box 12 amounts beside a
// type of 8 and of 9 characters.
constexpr std::string_view kDotAmount = "00000000.00;(0000000.00)";
constexpr std::string_view kDotAmountBeside8 = "0000000.00;(000000.00)";
constexpr std::string_view kDotAmountBeside9 = "000000.00;(00000.00)";
constexpr std::string_view kDotShares = "000000000";

std::size_t Box12TypeLength(const DotMatrixReturn& values) {
    return platform::TrimStr(values.Text("Box12Type")).size();
}
bool TypeOf9(const DotMatrixReturn& values) { return Box12TypeLength(values) == 9; }
bool TypeOf8(const DotMatrixReturn& values) { return Box12TypeLength(values) == 8; }
bool TypeOfOther(const DotMatrixReturn& values) {
    const std::size_t length = Box12TypeLength(values);
    return length != 8 && length != 9;
}

constexpr DotMatrixItem kCapDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {4, 42, DotValue::Date, "TransactionDate"},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerPhone},
    {7, 41, DotValue::Amount, "Receipts", kDotAmount},
    {7, 57, DotValue::TaxYear},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 41, DotValue::Quantity, "Shares", kDotShares, kDotShares},
    {9, 55, DotValue::Text, "Classes"},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {16, 7, DotValue::CityLine},
    {18, 7, DotValue::Text, "Account"},
};

// The three-line filer block: name, street and city line.
constexpr DotMatrixItem kPatrDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 41, DotValue::Amount, "Patronage", kDotAmount},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 41, DotValue::Amount, "NonPatronage", kDotAmount},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 41, DotValue::Amount, "PerUnitRetain", kDotAmount},
    {7, 57, DotValue::TaxYear},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 41, DotValue::Amount, "Federal", kDotAmount},
    {9, 55, DotValue::Amount, "Redemption", kDotAmount},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 41, DotValue::Amount, "DomesticDeduction", kDotAmount},
    {12, 55, DotValue::Amount, "QualifiedPayments", kDotAmount},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {14, 41, DotValue::Amount, "QualifiedItems", kDotAmount},
    {14, 55, DotValue::Amount, "SSTBItems", kDotAmount},
    {16, 7, DotValue::CityLine},
    {16, 41, DotValue::Amount, "InvestmentCredit", kDotAmount},
    {16, 55, DotValue::Amount, "WorkOpportunityCredit", kDotAmount},
    {18, 7, DotValue::Text, "Account"},
    {18, 36, DotValue::Mark, "SecondTINNotice", {}, "X"},
    // Box 12: one of three pictures, then "/" and the type at column 50,
    // 51 or 52 (53 less the narrowing, less the "/").
    {18, 41, DotValue::Amount, "Box12", kDotAmountBeside9, {}, 0, TypeOf9},
    {18, 41, DotValue::Amount, "Box12", kDotAmountBeside8, {}, 0, TypeOf8},
    {18, 41, DotValue::Amount, "Box12", kDotAmount, {}, 0, TypeOfOther},
    {18, 50, DotValue::Token, kDotBox12TypeToken, {}, {}, 0, TypeOf9},
    {18, 51, DotValue::Token, kDotBox12TypeToken, {}, {}, 0, TypeOf8},
    {18, 52, DotValue::Token, kDotBox12TypeToken, {}, {}, 0, TypeOfOther},
    {18, 63, DotValue::Mark, "SpecCoop", {}, "X"},
};

constexpr DotMatrixItem kLtcDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 41, DotValue::Amount, "Box1", kDotAmount},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 57, DotValue::TaxYear},
    {8, 41, DotValue::Amount, "Box2", kDotAmount},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {10, 41, DotValue::Mark, "PerDiem", {}, "X"},
    {10, 46, DotValue::Mark, "Reimbursed", {}, "X"},
    {10, 56, DotValue::Token, "~ITIN"},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 41, DotValue::Text, "InsName1"},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {14, 41, DotValue::Text, "InsStreet"},
    {16, 7, DotValue::CityLine},
    {16, 41, DotValue::Token, kDotInsuredCityToken},
    {17, 52, DotValue::Mark, "Chronic", {}, "X"},
    {18, 7, DotValue::Text, "Account"},
    {18, 30, DotValue::Mark, "Qualified", {}, "X"},
    {18, 52, DotValue::Mark, "Terminal", {}, "X"},
    {18, 60, DotValue::Date, "Certified", "mmddyyyy"},
};

constexpr std::string_view kPatrAlignmentFlags[] = {"SecondTINNotice"};
// The sample's box 12 type, and the token that prints it as the form's hook
// gives it ("/" and the type).
constexpr formkit::DotSampleText kPatrAlignmentTexts[] = {{"Box12Type", "XXXXX"},
                                                          {kDotBox12TypeToken, "/XXXXX"}};

} // namespace

const formkit::DotMatrixForm kCapDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::FourLines,
    .items = kCapDotItems,
    .alignmentDate = "TransactionDate",
    .typeBoxLine = 17,
    .typeBoxColumn = 54,
};

const formkit::DotMatrixForm kPatrDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = kPatrDotItems,
    .alignmentFlags = kPatrAlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 29,
    .withheldOn1096 = true,
    .emailColumn = 7,
    .alignmentTexts = kPatrAlignmentTexts,
};

const formkit::DotMatrixForm kLtcDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = kLtcDotItems,
    .typeBoxLine = 21,
    .typeBoxColumn = 11,
};

} // namespace forms::cap_patr_ltc

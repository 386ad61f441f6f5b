// The dot-matrix and preprinted layouts of the 1099-Q and 1099-SA (see
// q_sa_print_layouts.h). Names, streets and filer lines are cut to 32
// characters on the dot-matrix forms.
#include "forms/retirement/q_sa_print_layouts.h"

#include <string_view>

namespace forms::retirement {
namespace q_sa_print_layouts {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

constexpr std::string_view kDotAmount = "00000000.00;(0000000.00)";
constexpr std::string_view kPreprintedAmount = "000000000.00;(00000000.00)";

// The words before the distribution code and the market value's mark,
// printed only with their values.
constexpr std::string_view kCodeWords = "DISTRIBUTION CODE ";
constexpr std::string_view kFmvMark = "(FMV)";
// The distribution code stands after its words: eighteen columns further
// right on the dot-matrix form; 1.5 in (eighteen characters of the
// preprinted form's 10-point Courier) on the preprinted one.
constexpr uint16_t kCodeAfterWords = 18;
constexpr float kPreprintedCodeAfterWords = 15;

constexpr DotMatrixItem kQDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 41, DotValue::Amount, "Box1", kDotAmount},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 41, DotValue::Amount, "Box2", kDotAmount},
    {7, 57, DotValue::TaxYear},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 41, DotValue::Amount, "Box3", kDotAmount},
    {9, 66, DotValue::Mark, "Box4", {}, "X"},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {11, 66, DotValue::Mark, "Box6", {}, "X"},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 45, DotValue::Mark, "Box5P", {}, "X"},
    {12, 52, DotValue::Mark, "Box5S", {}, "X"},
    {13, 52, DotValue::Mark, "Box5C", {}, "X"},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {16, 7, DotValue::CityLine},
    {16, 41, DotValue::AmountIfAny, "FMV", kDotAmount},
    {.line = 16, .column = 55, .value = DotValue::AmountIfAny, .field = "FMV", .literal = kFmvMark},
    {.line = 17, .column = 41, .value = DotValue::Text, .field = "DistCode", .literal = kCodeWords},
    {17, 41 + kCodeAfterWords, DotValue::Text, "DistCode"},
    {18, 7, DotValue::Text, "Account"},
};

constexpr DotMatrixItem kSaDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 57, DotValue::TaxYear},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 41, DotValue::Amount, "Box1", kDotAmount},
    {9, 55, DotValue::Amount, "Box2", kDotAmount},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 46, DotValue::Text, "DistributionCode"},
    {12, 55, DotValue::Amount, "Box4", kDotAmount},
    {13, 46, DotValue::Mark, "Box5HSA", {}, "XX"},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {14, 46, DotValue::Mark, "Box5Archer", {}, "XX"},
    {16, 7, DotValue::CityLine},
    {16, 46, DotValue::Mark, "Box5MSA", {}, "XX"},
    {18, 7, DotValue::Text, "Account"},
};

// The 1099-Q alignment form ticks every box; the 1099-SA's only VOID.
constexpr std::string_view kQAlignmentFlags[] = {"Box4", "Box5P", "Box5S", "Box5C", "Box6"};

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;

constexpr PreprintedItem kQPreprintedItems[] = {
    PreprintedMark(33, 3, "CorrectedG"),
    PreprintedOf(6.5F, 5.3F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 6.9F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.7F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 10.9F, PreprintedValue::FilerTin),
    PreprintedOf(27, 10.9F, PreprintedValue::RecipientTin),
    PreprintedOf(6.5F, 12.8F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 13.8F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 14.8F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 15.8F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 16.8F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 17.8F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 12.9F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 13.9F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 15.9F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 17.9F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(7, 19.9F, "Account"),
    PreprintedAmount(42, 5.7F, "Box1", kPreprintedAmount),
    PreprintedAmount(42, 8.7F, "Box2", kPreprintedAmount),
    PreprintedAmount(42, 10.8F, "Box3", kPreprintedAmount),
    PreprintedMark(66, 11.1F, "Box4"),
    PreprintedMark(66, 13.1F, "Box6"),
    PreprintedMark(45, 14.1F, "Box5P"),
    PreprintedMark(52.5F, 14.1F, "Box5S"),
    PreprintedMark(52.5F, 15.1F, "Box5C"),
    PreprintedItem{.column = 42, .line = 18.5F, .value = PreprintedValue::AmountIfAny, .field = "FMV",
                   .format = kPreprintedAmount},
    PreprintedItem{.column = 55, .line = 18.5F, .value = PreprintedValue::AmountIfAny, .field = "FMV",
                   .literal = kFmvMark},
    PreprintedItem{.column = 45, .line = 19.5F, .value = PreprintedValue::Text, .field = "DistCode",
                   .literal = kCodeWords},
    PreprintedText(45 + kPreprintedCodeAfterWords, 19.5F, "DistCode"),
};

} // namespace
} // namespace q_sa_print_layouts

const formkit::DotMatrixForm kQDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = q_sa_print_layouts::kQDotItems,
    .alignmentFlags = q_sa_print_layouts::kQAlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 33,
};

const formkit::DotMatrixForm kSaDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = q_sa_print_layouts::kSaDotItems,
    .typeBoxLine = 21,
    .typeBoxColumn = 50,
};

const formkit::PreprintedForm kQPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = q_sa_print_layouts::kQPreprintedItems,
};

} // namespace forms::retirement

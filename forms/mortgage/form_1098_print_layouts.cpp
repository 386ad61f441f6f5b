// The 1098 dot-matrix and preprinted layouts (see form_1098_print_layouts.h).
#include "forms/mortgage/form_1098_print_layouts.h"

#include <string_view>

namespace forms::mortgage {
namespace form_1098_print_layouts {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;
using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedDate;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedToken;
using formkit::PreprintedValue;

// The amounts' pictures: nine digits on the dot-matrix form (right-aligned
// in twelve columns), ten on the preprinted one.
constexpr std::string_view kNine = "000000000.00;(00000000.00)";
constexpr std::string_view kTen = "0000000000.00;(000000000.00)";

// ---- Dot matrix: lines 1 to 27 of the 33; 28 to 33 stay empty.

constexpr DotMatrixItem kDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 57, DotValue::TaxYear},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {9, 40, DotValue::Amount, "Interest", kNine},
    {11, 40, DotValue::Amount, "Principal", kNine},
    {11, 56, DotValue::Date, "Origination"},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {14, 40, DotValue::Amount, "Refund", kNine},
    {14, 54, DotValue::Amount, "Insurance", kNine},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {16, 40, DotValue::Amount, "PointsPaid", kNine},
    {17, 42, DotValue::Mark, "PropertyIndicator", {}, "X"},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {21, 7, DotValue::CityLine, {}, {}, {}, 32},
    {22, 41, DotValue::Token, "~8.1"},
    {23, 41, DotValue::Token, "~8.2"},
    {24, 23, DotValue::Token, "~10.1", {}, {}, 17},
    {24, 41, DotValue::Token, "~8.3"},
    {25, 11, DotValue::Token, "~9"},
    {25, 23, DotValue::Token, "~10.2", {}, {}, 17},
    {25, 41, DotValue::Token, "~8.4"},
    {26, 41, DotValue::Token, "~8.5"},
    {27, 7, DotValue::Text, "Account"},
    {27, 69, DotValue::Date, "Acquisition"},
};

// ---- Preprinted copy A: the borrower as the address block, or on the
// federal copy A as its own lines.

constexpr PreprintedItem kPreprintedItems[] = {
    PreprintedMark(33, 3.2F, "CorrectedG"),
    PreprintedOf(6.45F, 5.75F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.45F, 6.65F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.45F, 7.55F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.45F, 8.45F, PreprintedValue::FilerLine, 4),
    PreprintedOf(57, 8.75F, PreprintedValue::TaxYear),
    PreprintedOf(6.45F, 9.35F, PreprintedValue::FilerLine, 5),
    PreprintedOf(6.45F, 10.75F, PreprintedValue::FilerPhone),
    PreprintedAmount(41, 11.1F, "Interest", kTen),
    PreprintedAmount(41, 13.6F, "Principal", kTen),
    PreprintedDate(56, 13.6F, "Origination"),
    PreprintedOf(10, 15.3F, PreprintedValue::FilerTin),
    PreprintedOf(26, 15.3F, PreprintedValue::RecipientTin),
    PreprintedAmount(41, 16.1F, "Refund", kTen),
    PreprintedAmount(55, 16.1F, "Insurance", kTen),
    PreprintedText(6.45F, 16.9F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedOf(6.45F, 17.5F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.45F, 17.9F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedAmount(41, 18.1F, "PointsPaid", kTen),
    PreprintedOf(6.45F, 18.5F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedMark(41.5F, 19.3F, "PropertyIndicator"),
    PreprintedOf(6.45F, 19.5F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 19.9F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.45F, 20.5F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.45F, 20.9F, "Street2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.45F, 21.5F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 22.5F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 23.25F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedToken(42, 24, "~8.1"),
    PreprintedToken(42, 25, "~8.2"),
    // Box 10's first two lines, in 8 points when longer than 20
    // characters; the third and fourth never reach the preprinted form.
    PreprintedItem{.column = 22.9F, .line = 25.8F, .value = PreprintedValue::Token, .field = "~10.1",
                   .longTextLength = 20, .longFontSize = 8},
    PreprintedToken(42, 26, "~8.3"),
    PreprintedItem{.column = 22.9F, .line = 26.8F, .value = PreprintedValue::Token, .field = "~10.2",
                   .longTextLength = 20, .longFontSize = 8},
    PreprintedToken(14, 27, "~9"),
    PreprintedToken(42, 27, "~8.4"),
    PreprintedToken(42, 28, "~8.5"),
    PreprintedText(10, 29.5F, "Account"),
    PreprintedDate(69, 29.5F, "Acquisition"),
};

} // namespace
} // namespace form_1098_print_layouts

const formkit::DotMatrixForm k1098DotMatrix{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .filerBlock = formkit::DotFilerBlock::FiveLines,
    .items = form_1098_print_layouts::kDotItems,
    .typeBoxLine = 17,
    .typeBoxColumn = 16,
};

const formkit::PreprintedForm k1098Preprinted{
    .slotHeight = 5.5,
    .formsPerSheet = 2,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FiveLines,
    .items = form_1098_print_layouts::kPreprintedItems,
};

} // namespace forms::mortgage

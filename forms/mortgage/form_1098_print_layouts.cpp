// The 1098 dot-matrix and preprinted layouts (see form_1098_print_layouts.h).
#include "forms/mortgage/form_1098_print_layouts.h"

#include "forms/mortgage/form_1098_recipient_tokens.h"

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

// A line of the payer's block on copies other than Fed Copy A, read from
// its token (form_1098_recipient_tokens.h: without the apartment when the
// client leaves it out).
constexpr PreprintedItem RecipientLine(float line, std::string_view token) {
    return PreprintedItem{.column = 6.45F, .line = line, .value = PreprintedValue::Token, .field = token,
                          .copy = PreprintedCopy::NotFedCopyA};
}

// ---- Dot matrix: lines 1 to 27 of the 33; 28 to 33 stay empty.

// The alignment sample's box 10 descriptions, which its lines show
// through their tokens.
constexpr std::string_view kAlignmentDescription = "XXXXXXXXXXXXXXXXXXXXXXXXXX";
static_assert(kAlignmentDescription.size() == 26);
constexpr formkit::DotSampleText kAlignmentTexts[] = {{"Desc1", kAlignmentDescription},
                                                         {"Desc2", kAlignmentDescription}};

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
    {18, 7, DotValue::Token, k1098StreetLineToken, {}, {}, 32},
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
    RecipientLine(17.5F, "~R.1"),
    PreprintedText(6.45F, 17.9F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedAmount(41, 18.1F, "PointsPaid", kTen),
    RecipientLine(18.5F, "~R.2"),
    PreprintedMark(41.5F, 19.3F, "PropertyIndicator"),
    RecipientLine(19.5F, "~R.3"),
    PreprintedItem{.column = 6.45F, .line = 19.9F, .value = PreprintedValue::Token, .field = k1098StreetLineToken,
                   .copy = PreprintedCopy::FedCopyA, .maxLength = 40},
    RecipientLine(20.5F, "~R.4"),
    PreprintedText(6.45F, 20.9F, "Street2", PreprintedCopy::FedCopyA),
    RecipientLine(21.5F, "~R.5"),
    RecipientLine(22.5F, "~R.6"),
    PreprintedOf(6.45F, 23.25F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedToken(42, 24, "~8.1"),
    PreprintedToken(42, 25, "~8.2"),
    // Box 10's first two lines cut to 25 characters, both in 8 points when
    // either is longer than 20 characters (the "S" tokens); the third and
    // fourth never reach the preprinted form.
    PreprintedToken(22.9F, 25.8F, "~P10.1"),
    PreprintedItem{.column = 22.9F, .line = 25.8F, .value = PreprintedValue::Token, .field = "~P10.1S", .fontSize = 8},
    PreprintedToken(42, 26, "~8.3"),
    PreprintedToken(22.9F, 26.8F, "~P10.2"),
    PreprintedItem{.column = 22.9F, .line = 26.8F, .value = PreprintedValue::Token, .field = "~P10.2S", .fontSize = 8},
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
    .alignmentTexts = form_1098_print_layouts::kAlignmentTexts,
};

const formkit::PreprintedForm k1098Preprinted{
    .slotHeight = 5.5,
    .formsPerSheet = 2,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FiveLines,
    .items = form_1098_print_layouts::kPreprintedItems,
};

} // namespace forms::mortgage

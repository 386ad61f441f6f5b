// The 3921 and 3922 preprinted copies A (see stock_preprinted.h).
#include "forms/stockoption/stock_preprinted.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace forms::stockoption {
namespace stock_preprinted {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedDate;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;

constexpr std::string_view kMoney = "000000000.00;(00000000.00)";
constexpr std::string_view k3921Shares = "00000000|00000000.000;(0000000.000)";
constexpr std::string_view k3922Shares = "000000000|00000000.000;(0000000.000)";
constexpr std::string_view kBox6 = "Other1,Other2,Other3,Other4";

constexpr PreprintedItem Shares(float column, float line, std::string_view pictures) {
    return {.column = column, .line = line, .value = PreprintedValue::Quantity, .field = "SharesTransferred",
            .format = pictures};
}
constexpr PreprintedItem Box6Line(float line, uint8_t index) {
    return {.column = 43, .line = line, .value = PreprintedValue::MovedUpLine, .field = kBox6, .index = index};
}

// The filer, the two TINs and the employee, alike on both forms.
constexpr std::array<PreprintedItem, 19> kParties = {{
    PreprintedOf(6.45F, 5.3F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.45F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.45F, 6.9F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.45F, 7.7F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.45F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedDate(43, 5.5F, "OptionGranted"),
    PreprintedDate(43, 8.5F, "OptionExercised"),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 10.8F, PreprintedValue::RecipientTin),
    PreprintedText(6.45F, 12.8F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.45F, 13.8F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.45F, 15.8F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.45F, 17.8F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.45F, 12.8F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 13.8F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 14.8F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 15.8F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 16.8F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.45F, 17.8F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
}};

// The corrected mark, the parties, then the form's own items.
template <std::size_t N>
constexpr std::array<PreprintedItem, kParties.size() + N + 2> FormItems(float correctedColumn,
                                                                         const std::array<PreprintedItem, N>& own) {
    std::array<PreprintedItem, kParties.size() + N + 2> items{};
    std::size_t n = 0;
    items[n++] = PreprintedMark(correctedColumn, 3, "CorrectedG");
    for (const PreprintedItem& item : kParties) items[n++] = item;
    items[n++] = PreprintedText(7.5F, 19.8F, "Account");
    for (const PreprintedItem& item : own) items[n++] = item;
    return items;
}

constexpr auto k3921Items = FormItems(32.5F, std::array<PreprintedItem, 7>{{
    PreprintedAmount(42, 11.8F, "SharePrice", kMoney),
    PreprintedAmount(56, 11.8F, "FMV", kMoney),
    Shares(42, 13.8F, k3921Shares),
    Box6Line(16.8F, 1),
    Box6Line(17.8F, 2),
    Box6Line(18.8F, 3),
    Box6Line(19.8F, 4),
}});

constexpr auto k3922Items = FormItems(33.5F, std::array<PreprintedItem, 6>{{
    PreprintedAmount(42, 11.8F, "FMVG", kMoney),
    PreprintedAmount(56, 11.8F, "FMVE", kMoney),
    PreprintedAmount(42, 13.9F, "SharePrice", kMoney),
    Shares(56, 13.9F, k3922Shares),
    PreprintedDate(50, 16.3F, "TransferDate"),
    // Box 8 only when used, even on a corrected return.
    {.column = 42, .line = 19.8F, .value = PreprintedValue::AmountIfAny, .field = "SharePriceDetermined",
     .format = kMoney},
}});

} // namespace
} // namespace stock_preprinted

const formkit::PreprintedForm k3921Preprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = stock_preprinted::k3921Items,
};

const formkit::PreprintedForm k3922Preprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = stock_preprinted::k3922Items,
};

} // namespace forms::stockoption

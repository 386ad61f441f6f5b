// The recipient's block where the three-a-sheet 1099 copies A put it: the
// address block in six lines from line 12.8 at column 6.5, or on the
// federal copy A its own lines (the two name lines, the street and the city
// line; no second street line there). A form's preprinted items are joined
// with it by WithPreprintedRecipient.
#pragma once

#include "formkit/printing/preprinted_layout.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace formkit {

inline constexpr PreprintedItem kPreprintedRecipientBlock[] = {
    PreprintedOf(6.5F, 12.8F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 13.8F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 14.8F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 15.8F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 16.8F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 17.8F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 12.8F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 13.8F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 15.8F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 17.8F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
};

// A form's own items followed by the recipient's block.
template <std::size_t N>
constexpr std::array<PreprintedItem, N + std::size(kPreprintedRecipientBlock)> WithPreprintedRecipient(
    const PreprintedItem (&own)[N]) {
    std::array<PreprintedItem, N + std::size(kPreprintedRecipientBlock)> items{};
    std::size_t at = 0;
    for (const PreprintedItem& item : own) items[at++] = item;
    for (const PreprintedItem& item : kPreprintedRecipientBlock) items[at++] = item;
    return items;
}

} // namespace formkit

// The left half the 1099-CAP, 1099-PATR and 1099-LTC windows share: the
// filer's block and TIN, the record's TIN, name, street and city line,
// the account line and the e-mail line, placed on each form's own rows.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "forms/common/recipient_boxes.h"
#include "forms/investment/investment_frame.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace forms::cap_patr_ltc {

using formkit::Box;
using formkit::Cell;
using enum formkit::BoxKind;
using namespace forms::common;
using forms::investment::At;
using forms::investment::OmbBox;
using forms::investment::Placed;
using forms::investment::RowsOf;

// The bottom edges of the left half's rows, from the top of the filer's
// block (24) down: the filer, the TIN row, the name, the street, the city
// line, the account line and the e-mail line.
struct LeftRows {
    uint16_t filer, tin, name, street, city, account, email;
};

// The texts of the left half: the filer's block caption, the filer's and
// the record's TIN captions and the record's name caption.
struct LeftTexts {
    std::string_view filer;
    std::string_view filerTin;
    std::string_view tin;
    std::string_view name;
};

// The left half's boxes in tab order but the account line: filer, TINs,
// name, street, city line; the account line's boxes follow (each form has
// its own), then the e-mail line.
constexpr std::array<Box, 12> LeftHalf(std::span<const uint16_t> edges, LeftRows rows, LeftTexts texts) {
    constexpr int kTop = 24;
    const auto g = [edges](int left, int top, int width, int bottom) { return At(edges, left, top, width, bottom - top + 1); };
    Box filer = Placed(kPayerBox, g(1, kTop, 382, rows.filer));
    filer.caption = texts.filer;
    Box filerTin = Placed(kPayerTinBox, g(1, rows.filer, 150, rows.tin));
    filerTin.caption = texts.filerTin;
    Box tin = Placed(kTinBox, g(225, rows.filer, 158, rows.tin));
    tin.caption = texts.tin;
    Box name = Placed(kNameBox, g(1, rows.tin, 339, rows.name));
    name.caption = texts.name;
    return {filer,
            filerTin,
            Placed(kTinTypeBox, g(150, rows.filer, 76, rows.tin)),
            tin,
            name,
            Placed(kNameControlBox, g(339, rows.tin, 44, rows.name)),
            Placed(kStreetBox, g(1, rows.name, 339, rows.street)),
            Placed(kApartmentBox, g(339, rows.name, 44, rows.street)),
            Placed(kCityBox, g(1, rows.street, 242, rows.city)),
            Placed(kStateBox, g(242, rows.street, 44, rows.city)),
            Placed(kZipBox, g(285, rows.street, 55, rows.city)),
            Placed(kZipExtBox, g(339, rows.street, 44, rows.city))};
}

// The account line of a form without CFSP and second-TIN boxes: account,
// Foreign, delivery point.
constexpr std::array<Box, 3> PlainAccountLine(std::span<const uint16_t> edges, LeftRows rows) {
    const auto g = [edges](int left, int top, int width, int bottom) { return At(edges, left, top, width, bottom - top + 1); };
    return {Placed(forms::investment::kAccountBox, g(1, rows.city, 242, rows.account)),
            Placed(kForeignBox, g(242, rows.city, 44, rows.account)),
            Placed(kDeliveryPointBox, g(285, rows.city, 98, rows.account))};
}

// The e-mail line under the account line.
constexpr Box EmailLine(std::span<const uint16_t> edges, LeftRows rows) {
    return Placed(kEmailBox, At(edges, 1, rows.account, 382, rows.email - rows.account + 1));
}

// The boxes of `parts` one list after the other.
template <std::size_t... N>
constexpr auto JoinBoxes(const std::array<Box, N>&... parts) {
    std::array<Box, (N + ...)> joined{};
    std::size_t at = 0;
    (
        [&] {
            for (const Box& box : parts) joined[at++] = box;
        }(),
        ...);
    return joined;
}

// The locate grid of the three windows: the record's name and account.
inline constexpr formkit::LocateGrid kCapPatrLtcLocateGrid{
    .nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15};

// The required texts of the three forms' posts, as on every 1099.
inline constexpr auto& kCapPatrLtcRequired = kMiscNecRequired;

} // namespace forms::cap_patr_ltc

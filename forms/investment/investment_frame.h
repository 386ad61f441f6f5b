// What the 1099-B, 1099-DIV, 1099-INT and 1099-OID windows share: their
// rows built from the tops of the paper form's boxes, boxes placed by
// their pixel rectangles on those rows, the recipient's boxes of the 1099
// frame moved to each form's places, the two state lines of state, tax
// withheld and the payer's state ID number, and what the four forms name
// alike (start values, Locate grids).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "forms/common/recipient_boxes.h"

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace forms::investment {

using formkit::Box;
using formkit::Cell;
using enum formkit::BoxKind;
using namespace forms::common;

// The paper form's boxes start under the window's tool band, which is
// this much taller than the form's own top margin.
inline constexpr uint16_t kToolBandExtra = 20;
// The band under the boxes where the B-notices pane stands.
inline constexpr uint16_t kPaneBand = 28;

// The rows whose tops are `edges` but the last, which closes the last row,
// below the tool band.
template <std::size_t N>
constexpr std::array<formkit::Row, N - 1> RowsOf(const std::array<uint16_t, N>& edges) {
    std::array<formkit::Row, N - 1> rows{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        rows[i] = {static_cast<uint16_t>(edges[i] + kToolBandExtra), static_cast<uint16_t>(edges[i + 1] - edges[i])};
    return rows;
}

// The window's height for the rows of `edges`.
template <std::size_t N>
constexpr uint16_t HeightOf(const std::array<uint16_t, N>& edges) {
    return static_cast<uint16_t>(edges.back() + kToolBandExtra);
}

// The cell of a box drawn at `left`, `top` with `width` x `height` pixels
// on the rows of `edges`: the boxes of the paper form share their border
// pixel, so each cell ends where the next begins. A top or bottom that is
// no edge does not compile.
constexpr Cell At(std::span<const uint16_t> edges, int left, int top, int width, int height) {
    int row = -1;
    int last = -1;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (edges[i] == top) row = static_cast<int>(i);
        if (edges[i] == top + height - 1) last = static_cast<int>(i);
    }
    if (row < 0 || last <= row) throw std::logic_error("a box off the form's rows");
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(last - row), static_cast<uint16_t>(left - 1),
            static_cast<uint16_t>(width - 1)};
}

// `box` at `at`.
constexpr Box Placed(Box box, Cell at) {
    box.at = at;
    return box;
}

// A box of the paper form left blank.
constexpr Box BlankBox(Cell at) {
    return {.caption = "", .kind = Empty, .at = at, .tabStop = false, .releasable = false,
            .color = formkit::kBoxLightRed};
}

// The OMB box with the form's title beside it.
constexpr Box OmbBox(Cell at) {
    return {.caption = "", .kind = Omb, .at = at, .tabStop = false, .releasable = false};
}

// The account box of the 1099 frame.
inline constexpr Box kAccountBox{.caption = "Account number", .field = "Account", .kind = Code, .at = {}, .help = 194,
                                 .hint = kAccountHint};

// The FATCA box.
inline constexpr Box kFatcaBox{.caption = "FATCA", .field = "FATCA", .kind = Flag, .at = {},
                               .hint = "FATCA filing requirement indicator|"};

// The two state lines: state, state tax withheld and the payer's state ID
// number; no state income.
inline constexpr formkit::StateLineColumns kInvestmentStateLineColumns[] = {
    {.state = "State1", .withheld = "State1Tax", .payerStateId = "PayerState1Number"},
    {.state = "State2", .withheld = "State2Tax", .payerStateId = "PayerState2Number"},
};

// The Locate grid of the 1099-DIV, 1099-INT and 1099-OID windows.
inline constexpr formkit::LocateGrid kInvestmentLocateGrid{
    .nameTitle = "Recipient's Name", .nameWidth = 25, .accountWidth = 15, .cfsp = true};

// The start values every one of the four forms gives a new return beside
// its own amounts.
inline constexpr formkit::FieldDefault kInvestmentCommonDefaults[] = {
    {"SecondTINNotice", formkit::StartValue::False},
    {"FATCA", formkit::StartValue::False},
    {"State1Tax"},
    {"State2Tax"},
};

// The hint of a signed amount box.
inline constexpr std::string_view kLossHint = "Enter losses as a negative number|";

} // namespace forms::investment

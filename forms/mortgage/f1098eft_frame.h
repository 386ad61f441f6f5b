// What the 1098-E, 1098-F and 1098-T windows share: the rows of their
// paper forms, the filer's block, the filer's TIN and the payee's boxes of
// the left half in the tab order of the three windows (the account box
// only where the form has one), and the cells of the right half.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "forms/investment/investment_frame.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace forms::mortgage::f1098eft {

using formkit::Box;
using formkit::Cell;
using namespace forms::investment;

// The tops of the paper form's rows, and the bottom of the last.
inline constexpr std::array<uint16_t, 9> kEdges = {24, 72, 119, 156, 208, 260, 295, 330, 366};
inline constexpr auto kRows = RowsOf(kEdges);
inline constexpr uint16_t kHeight = HeightOf(kEdges);
inline constexpr uint16_t kWidth = 756;

// The cell from `left`, `width` pixels wide, over the rows `first` to
// `last` (indexes of kEdges, the last one's bottom edge excluded).
constexpr Cell M(int left, int width, std::size_t first, std::size_t last) {
    return At(kEdges, left, kEdges[first], width, kEdges[last] - kEdges[first] + 1);
}

// The right half's two columns.
inline constexpr int kColumnA = 382;
inline constexpr int kColumnB = 567;
inline constexpr int kColumnWidth = 186;
inline constexpr int kRightWidth = 371;

// The texts of the left half that differ between the three forms.
struct PayeeTexts {
    std::string_view filer;
    std::string_view filerHint;
    std::string_view filerTin;
    std::string_view tin;
    std::string_view name;
    std::string_view account = {};
};

constexpr Box Captioned(Box box, std::string_view caption) {
    box.caption = caption;
    return box;
}

// A box of the paper form that this program leaves blank.
constexpr Box Blank(Cell at, uint16_t help = 0) {
    Box box = BlankBox(at);
    box.help = help;
    return box;
}

// The filer's block, the filer's TIN and the payee's boxes, in tab order;
// the TIN box is `tinWidth` pixels wide (room for the 1098-T's student TIN
// indicator beside it).
constexpr std::array<Box, 16> PayeeBoxes(const PayeeTexts& texts, int tinWidth = 158) {
    Box filer = Captioned(kPayerBox, texts.filer);
    filer.hint = texts.filerHint;
    Box account = kAccountBox;
    if (!texts.account.empty()) account.caption = texts.account;
    return {{
        Placed(filer, M(1, 382, 0, 2)),
        Placed(Captioned(kPayerTinBox, texts.filerTin), M(1, 150, 2, 3)),
        Placed(kTinTypeBox, M(150, 76, 2, 3)),
        Placed(Captioned(kTinBox, texts.tin), M(225, tinWidth, 2, 3)),
        Placed(Captioned(kNameBox, texts.name), M(1, 339, 3, 4)),
        Placed(kNameControlBox, M(339, 44, 3, 4)),
        Placed(kStreetBox, M(1, 339, 4, 5)),
        Placed(kApartmentBox, M(339, 44, 4, 5)),
        Placed(kCityBox, M(1, 242, 5, 6)),
        Placed(kStateBox, M(242, 44, 5, 6)),
        Placed(kZipBox, M(285, 55, 5, 6)),
        Placed(kZipExtBox, M(339, 44, 5, 6)),
        texts.account.empty() ? Blank(M(1, 242, 6, 7)) : Placed(account, M(1, 242, 6, 7)),
        Placed(kDeliveryPointBox, M(285, 98, 6, 7)),
        Placed(kForeignBox, M(242, 44, 6, 7)),
        Placed(kEmailBox, M(1, 382, 7, 8)),
    }};
}

// `left` followed by `right`.
template <std::size_t N, std::size_t K>
constexpr std::array<Box, N + K> Joined(const std::array<Box, N>& left, const std::array<Box, K>& right) {
    std::array<Box, N + K> all{};
    for (std::size_t i = 0; i < N; ++i) all[i] = left[i];
    for (std::size_t i = 0; i < K; ++i) all[N + i] = right[i];
    return all;
}

} // namespace forms::mortgage::f1098eft

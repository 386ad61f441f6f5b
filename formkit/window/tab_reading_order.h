// The order Tab takes the editors of a form window's boxes: the order a
// clerk reads the boxes on screen, row by row from the top and left to
// right in a row, the editors of one box in their order. A form whose
// paper is read in side-by-side panes (the recipient's block on the left
// before the amounts on the right) names the panes' left edges: each pane
// is read whole, row by row, before the next, and the rows below the panes
// are read right across after them. Boxes the form puts last
// (Box::tabAfterStateLines) come after all the others, in reading order.
//
// A pure function; any thread.
#pragma once

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formkit {

// One editor of a box: the box's rectangle in the window's coordinates,
// and whether the form puts it last.
struct TabPlace {
    QRect box;
    bool last = false;
};

// The panes of a form: the left edges of the panes after the first,
// ascending (a box belongs to the pane its left edge falls in; empty: one
// pane), and the top of the first row below them, in the window's
// coordinates (a box from there down is read after every pane; 0: none).
struct TabPanes {
    std::span<const uint16_t> edges;
    int bottom = 0;
};

// The indexes of `places` in the order Tab takes them. Places that tie
// keep their order.
std::vector<std::size_t> TabReadingOrder(std::span<const TabPlace> places, const TabPanes& panes);

} // namespace formkit

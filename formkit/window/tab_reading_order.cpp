// The reading order of a form window's box editors (see tab_reading_order.h).
#include "formkit/window/tab_reading_order.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace formkit {

// Sorts indexes, not the places themselves, by a key compared part by part: the last flag, the
// pane, the top, then the left edge.
std::vector<std::size_t> TabReadingOrder(std::span<const TabPlace> places, const TabPanes& panes) {
    const auto below = [&panes](const TabPlace& place) { return panes.bottom > 0 && place.box.top() >= panes.bottom; };
    const auto pane = [&](const TabPlace& place) {
        // One more than the highest count the return below can give, so these rows follow even the
        // last pane.
        if (below(place)) return panes.edges.size() + 1;
        // With edges {300}, a left of 299 gives pane 0 and 300 gives pane 1.
        return static_cast<std::size_t>(std::count_if(panes.edges.begin(), panes.edges.end(),
                                                      [&](uint16_t edge) { return place.box.left() >= edge; }));
    };
    const auto key = [&](const TabPlace& place) {
        return std::make_tuple(place.last, pane(place), place.box.top(), place.box.left());
    };
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Editors of one box have equal keys, so only a stable sort keeps their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(places[a]) < key(places[b]); });
    return order;
}

} // namespace formkit

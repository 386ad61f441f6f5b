// Containers of boxes: a form whose boxes do not all fit on its window
// keeps some of them in containers that share one place of the window, one
// container in front at a time (the W-2c's federal boxes and its state and
// local boxes). A box names its container (Box::container, 1 for the
// first); a box of container 0 is always shown. The window's button and
// its File menu item "Swap Containers" (F6) bring the next container to
// the front; each new return starts on the first.
//
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

struct BoxContainer {
    // What the container holds, as the button and the menu item name it
    // while another container is in front ("State / Local Information").
    std::string_view name = {};
    // The column whose box takes the focus when the container comes to
    // the front; empty: the container's first box that takes the focus.
    std::string_view firstFocus = {};
};

struct BoxContainers {
    // The containers, first to last; F6 brings each after the other.
    std::span<const BoxContainer> containers = {};
    // The button's place on the window's form: its row and pixels (see
    // Cell in form_description.h).
    uint8_t buttonRow = 0;
    uint16_t buttonX = 0;
    uint16_t buttonWidth = 0;
};

// The name of the container F6 brings to the front while container
// `front` (1-based) is in front; the button adds " (F6)" to it.
inline std::string_view NextContainerName(const BoxContainers& boxes, uint8_t front) {
    if (boxes.containers.empty()) return {};
    return boxes.containers[front % boxes.containers.size()].name;
}

} // namespace formkit

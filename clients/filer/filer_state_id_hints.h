// The hints the State ID page of the filer edit window shows on the main
// window's tray while the state ID number is typed: for the states whose
// numbers have a form worth telling, a title and a text saying what the
// number looks like. Constant data; any thread may read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace clients {

struct FilerStateIdHint {
    std::string_view State;
    std::string_view Title;
    // The text itself, or, when TextId is not 0, empty: the text is the
    // string table's text of that number.
    std::string_view Text;
    int32_t TextId = 0;
};

// Every hint, in the order of the state codes as the list shows them.
std::span<const FilerStateIdHint> FilerStateIdHints();

// The hint of `state` (its code as stored, upper case); nullptr when the
// state has none.
const FilerStateIdHint* FindFilerStateIdHint(std::string_view state);

// The text of `hint` as shown.
std::string FilerStateIdHintText(const FilerStateIdHint& hint);

} // namespace clients

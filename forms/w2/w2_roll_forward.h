// The W-2's own step of a roll forward (W2Hooks::RollForwardRecord, in
// w2_roll_forward.cpp): the box 14 lines that every new year keeps.
//
// Pure function; any thread.
#pragma once

#include <string_view>

namespace forms::w2 {

// Whether a box 14 line is carried into a new year even when it is
// initialized: its first three characters are "DE " or "DS ".
bool IsCarriedBox14Line(std::string_view text);

} // namespace forms::w2

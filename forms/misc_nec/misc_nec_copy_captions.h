// The captions the 1099-MISC and 1099-NEC print dialogs share: their
// copies B, C, 1, 2, the 3-up sheet and the tag on copy 2 read alike.
//
// Constant data; any thread.
#pragma once

#include <string_view>

namespace forms::misc_nec {

inline constexpr std::string_view kMiscNecCopyB = "Copy &B for Recipient";
inline constexpr std::string_view kMiscNecCopyC = "Copy &C for Payer";
inline constexpr std::string_view kMiscNecCopy1 = "Copy &1 for State";
inline constexpr std::string_view kMiscNecCopy2 = "Copy &2 for Recipient's State Return";
inline constexpr std::string_view kMiscNecThreeUp = "&3-UP (B/2/MAIL STUB)";
inline constexpr std::string_view kMiscNecTagOnCopy2 = "Tag on Copy 2";
// The 3-up sheet's copy label.
inline constexpr std::string_view kMiscNecThreeUpLabel = "3UP";

} // namespace forms::misc_nec

// Whole-string forms of the UTF-16 case mapping of wide_case.h. Surrogates
// have no case and pass through unchanged, so pairs stay intact.
#include "platform/text/wide_case.h"

namespace platform {

void WideUpperInPlace(std::span<char16_t> text) noexcept {
    for (char16_t& c : text) c = WideUpperChar(c);
}

void WideLowerInPlace(std::span<char16_t> text) noexcept {
    for (char16_t& c : text) c = WideLowerChar(c);
}

std::u16string WideUpperCase(std::u16string_view text) {
    std::u16string out(text);
    WideUpperInPlace(out);
    return out;
}

std::u16string WideLowerCase(std::u16string_view text) {
    std::u16string out(text);
    WideLowerInPlace(out);
    return out;
}

}  // namespace platform

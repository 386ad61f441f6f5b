// The payer's state and state ID number of one state line as the printed
// forms show it ("CA/123-4567-8"): the print paths (image tokens, the
// preprinted copy A, the dot-matrix form) name a state line by its number
// ("1", "2" ...) and read its columns from the form's description.
//
// Pure; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "platform/text/trim.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

// The columns of state line `number` ("1" the first) of `lines`; nullptr
// when the form has no such line.
inline const StateLineColumns* StateLineNumbered(std::span<const StateLineColumns> lines, std::string_view number) {
    std::size_t index = 0;
    if (number.empty()) return nullptr;
    for (const char digit : number) {
        if (digit < '0' || digit > '9') return nullptr;
        index = index * 10 + static_cast<std::size_t>(digit - '0');
    }
    return index >= 1 && index <= lines.size() ? &lines[index - 1] : nullptr;
}

// The state of `line` + "/" + its payer state ID number, each as `text`
// reads its column; empty while the state is blank, when the line has no
// state column or when `line` is nullptr.
template <typename ReadText>
std::string StateIdText(const StateLineColumns* line, const ReadText& text) {
    if (line == nullptr || line->state.empty()) return {};
    const std::string state = text(line->state);
    if (platform::TrimView(state).empty()) return {};
    return state + "/" + (line->payerStateId.empty() ? std::string() : std::string(text(line->payerStateId)));
}

} // namespace formkit

// Message boxes, standard confirmations, notices and the raise helpers with
// which every part of the program reports a user error and ends the current
// operation (the silent platform::EAbort after the error window).
#pragma once

#include <string_view>

namespace datamodel {

// Shows `message` in the error window (a final "." added unless it ends in
// "." or "!") and raises platform::EAbort.
[[noreturn]] void ErrorAbort(std::string_view message);

} // namespace datamodel

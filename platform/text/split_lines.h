// The lines of a text: split at CR LF, LF or a lone CR; a last line break
// ends the last line rather than starting an empty one, and an empty text
// has no line. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> SplitLines(std::string_view text);

} // namespace platform

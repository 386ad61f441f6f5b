// Finding a program on a search path the way a shell does: the first
// folder of the ':'-separated list that holds an executable regular file of
// that name. An empty entry stands for the current folder. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::launcher {

// The full name of `program` in the first folder of `searchPath` that holds
// it as an executable regular file; std::nullopt when none does. A
// `program` holding a '/' is not searched: it is answered as it is when it
// names an executable regular file.
std::optional<std::string> FindProgram(std::string_view program, std::string_view searchPath);

// The process's search path ($PATH; "/usr/local/bin:/usr/bin:/bin" when it
// is not set).
std::string ProcessSearchPath();

} // namespace platform::launcher

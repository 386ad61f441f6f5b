// The name of the machine the process runs on, as the operating system gives
// it. Any thread may call it.
#pragma once

#include <string>

namespace platform {

// The host name of this machine; an empty text when the system gives none.
// Never raises.
std::string MachineName();

} // namespace platform

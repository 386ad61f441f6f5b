// The name of the user the process runs as, as the operating system gives
// it. Any thread may call it.
#pragma once

#include <string>

namespace platform {

// The login name of the effective user (the password database's entry for
// it, else $USER); an empty text when neither gives one. Never raises.
std::string LogonUserName();

} // namespace platform

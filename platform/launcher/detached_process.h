// Starting a program detached from this process: it runs in a session of
// its own, is not a child of ours (no zombie to reap, nothing waits for
// it), reads its input from /dev/null and inherits none of our open files
// beyond the standard output and error (so the database files' locks stay
// ours alone). Any thread.
#pragma once

#include <string>
#include <vector>

namespace platform::launcher {

// Starts `executable` (a path, not searched) with `arguments` (argv[1]
// onwards; argv[0] is `executable`) and returns once the program has been
// loaded. Raises ELaunchError with the system's error text (for example
// "No such file or directory", "Permission denied") when it cannot be
// started.
void StartDetachedProcess(const std::string& executable, const std::vector<std::string>& arguments);

// The system's text for the error number `error`.
std::string SystemErrorText(int error);

} // namespace platform::launcher

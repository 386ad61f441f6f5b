// Temporary files: the folder they go to and new, unique, empty files in it.
// Any thread may call these; names are unique across threads and processes
// because each file is created exclusively.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder for temporary files: $TMPDIR when it is set and not empty,
// else "/tmp", always ending in '/'. Does not check that the folder exists.
std::string GetTempPath();

// Creates a new empty file in `dir` named `prefix` + 8 upper-case hex digits
// + ".tmp" that did not exist before, and answers its full path (`dir`
// followed by '/' when it does not end in one). The caller removes the file.
// Raises EInOutError "Cannot create file \"<path>\". <system text>" when the
// folder cannot take a new file, or with EEXIST when no free name was found.
std::string GetTempFileName(std::string_view dir, std::string_view prefix);

} // namespace platform

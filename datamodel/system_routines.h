// Small wrappers around the operating system that all windows use: the
// logon user name stamped into every return, the text of the last system
// error, folders and the size and start of files. Any thread may call them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {

// Longest user name kept; longer names are cut.
inline constexpr std::size_t kLogonUserNameMaxLength = 32;

// The user the program runs as (the system's login name of the effective
// user), shaped by LogonUserNameFrom. Never raises.
std::string GetLogonUserName();

// The user name made from the system's answer `systemName`: cut at its first
// code-0 character and trimmed; "UNKNOWN" when that leaves nothing; a name
// longer than 32 characters is cut to 32 and trimmed again.
std::string LogonUserNameFrom(std::string_view systemName);

// "(Error <n>) <system text>" for the last system error (errno) or for
// `errorCode`; the system text is cut to 199 characters. For EINVAL (the
// invalid-parameter error, which a printer set to print directly reports)
// a line break, advice on the printer's spool settings and two line breaks
// follow. Never raises.
std::string GetLastErrorText();
std::string GetLastErrorText(int errorCode);

// True when the folder `path` exists, or when creating it (one folder; its
// parent must exist) succeeds; false otherwise. Never raises.
bool ForceFolder(std::string_view path);

// The size of the file `fileName` in bytes. Raises platform::EInOutError
// ("Cannot open file \"<name>\". <system text>") when it cannot be opened,
// a folder included.
std::int64_t FileSizeByName(const std::string& fileName);

// The first `maxBytes` bytes of the file (all of it when shorter), ending
// before the first code-0 byte; empty when the file cannot be opened or
// read, or when maxBytes is not positive. Never raises.
std::string ReadFileStart(const std::string& fileName, std::int32_t maxBytes);

} // namespace datamodel

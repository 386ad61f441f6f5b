// The text form in which the settings store keeps its tree on disk, and its
// reader and writer. Used by SettingsStore only; no thread rules of its own.
//
// The file is plain ASCII, one entry per line, lines ending in "\n":
//
//   line 1           QUILLORY SETTINGS 1
//   key line         key <quoted path>
//   value line       value <quoted name> <kind> <data>
//
// A key line names a key by its path from the root, the names joined by
// "\"; the keys on the way are created when missing. The value lines after
// a key line belong to that key; value lines before the first key line
// belong to the root. Kinds and their data:
//
//   string  <quoted text>        a plain string value
//   expand  <quoted text>        a string value with environment references
//   integer <decimal digits>     a signed 32-bit integer, optional "-"
//   binary  <hex digits>         the bytes, two lower-case hex digits each
//                                (none for an empty value)
//
// A quoted text is a '"', then each byte as itself when it lies from 0x20
// to 0x7E and is neither '"' nor '\', else as "\\", "\"" or "\x" and two
// lower-case hex digits, then a closing '"'. Empty lines are ignored. The
// writer emits every key (also empty ones, so that they persist), parents
// before children, values in their enumeration order.
#pragma once

#include "platform/settings/settings_key.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::settings {

inline constexpr std::string_view kSettingsFileHeader = "QUILLORY SETTINGS 1";

// A file that does not follow the format: `Line` is 1-based.
class SettingsFormatError : public std::runtime_error {
public:
    SettingsFormatError(int line, const std::string& reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}
    int Line() const noexcept { return line_; }

private:
    int line_;
};

// The whole tree below (and including the values of) `root` as file text.
std::string SerializeSettings(const SettingsKey& root);

// Adds the keys and values of `text` to `root` (normally empty). Raises
// SettingsFormatError for the first line that breaks the format; `root` may
// then hold part of the file.
void ParseSettings(std::string_view text, SettingsKey& root);

} // namespace platform::settings

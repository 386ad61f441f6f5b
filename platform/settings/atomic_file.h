// Whole-file (or block by block) reading and crash-safe replacement of small files (the
// settings store's file, INI files). Any thread may call these; two writers
// of the same path race only on which replacement lands last, never on a
// torn file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::settings {

// The whole contents of `path`, or std::nullopt when no file of that name
// exists. Raises EInOutError "Cannot read file \"<path>\". <system text>"
// (or "Cannot open file ...") on any other failure.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// Hands the contents of `path` to `block` in order, in pieces of at most
// `blockSize` bytes (none for an empty file), until the end or until
// `block` answers false. Answers false when no file of that name exists.
// Raises as ReadFileIfExists does; what `block` raises passes on.
bool ReadFileInBlocks(const std::string& path, std::size_t blockSize,
                      const std::function<bool(std::string_view block)>& block);

// Replaces (or creates) `path` with `contents` so that at every moment the
// file holds either its old or its new contents in full: the data goes into
// a new file in the same folder, is flushed to the disk, and is then
// renamed over `path`. An existing file's permission bits carry over.
// Raises EInOutError naming the file and the system's text when any step
// fails; the temporary file is then removed and `path` left as it was.
void WriteFileAtomically(const std::string& path, std::string_view contents);

} // namespace platform::settings

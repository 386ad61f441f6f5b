// A second name for a file: the side copies that must hold a file's very
// bytes get them at no cost, since every writer replaces its target by a
// new file (ReplacingFileWriter, HeldTargetFile) and never writes into it.
#pragma once

#include <string>

namespace platform {

// Gives the file `existing` the name `target` as well, in one step: a hard
// link made under a temporary name beside `target` and renamed over it,
// the folder synced (already one file under both names: nothing to do).
// The two names are then one file until one of them is replaced. Answers
// false, with nothing changed, when the file system refuses such a link.
// Raises EInOutError "Cannot open file", "Cannot create file" or "Cannot
// rename file" on any other failure, `target` left as it was.
bool LinkFileOver(const std::string& existing, const std::string& target);

} // namespace platform

// What a restore says about its result and about a target it leaves alone:
// the result boxes (complete, incomplete, refused because a target is in
// use), the Errors page's line of a target in use, and whom that line names
// as its holder. The backup window's Restore page shows them
// (backup_window_restore.cpp). No window; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// Whom a target in use is held by: for the year database `databaseFile`
// the running sessions of its presence files (the session `ownGuid` and a
// backup's claim left out), each "USER on MACHINE", several in order of
// their text joined with ", " and a last " and "; for any other file, and when none is found,
// "another user or program". Never raises.
std::string RestoreTargetHolders(const std::string& target, const std::string& databaseFile,
                                 std::string_view ownGuid);

// "Restore complete!", a blank line, the count ("1 file" / "N files")
// "restored to folder" and on the next line `folder`.
std::string RestoreCompleteText(int32_t restored, std::string_view folder);

// The same opening as "Restore incomplete!" followed by a blank line and
// the count of the files left as they were, which the Errors page lists.
std::string RestoreIncompleteText(int32_t restored, int32_t notRestored, std::string_view folder);

// The result of a restore refused before it replaced anything because
// `target` is in use by `holders` (RestoreTargetHolders).
std::string RestoreRefusedText(std::string_view target, std::string_view holders);

// The Errors page's line of that refusal; it begins with the file's name.
std::string RestoreTargetInUseLine(std::string_view target, std::string_view holders);

} // namespace shell

// What a restore says about its result (see restore_result_texts.h).
#include "shell/backup/restore_result_texts.h"

#include "datamodel/lock_holder_text.h"
#include "datamodel/session_presence.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace shell {

namespace {

// Joins the result and refusal messages of a restore from the values handed in, and keeps nothing
// between calls. Only RestoreTargetHolders looks further, at the files and the running sessions.
// Its answer goes into both RestoreRefusedText and RestoreTargetInUseLine, so the message box and
// the Errors page name the same holders.
constexpr std::string_view kRestoreUnknownHolder = "another user or program";

std::string RestoreFileCount(int32_t count) {
    // Only 1 takes the singular; 0 gives "0 files".
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

bool RestoreSameFile(const std::string& a, const std::string& b) {
    // Without this, two empty paths would compare equal below.
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    // Also reached when equivalent fails, as for a missing file; then spelling decides: "y/./a"
    // matches "y/a".
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

} // namespace

std::string RestoreTargetHolders(const std::string& target, const std::string& databaseFile,
                                 std::string_view ownGuid) {
    std::vector<std::string> names;
    if (RestoreSameFile(target, databaseFile)) {
        for (const datamodel::SessionPresenceOwner& owner : datamodel::RunningSessionsBeside(databaseFile, ownGuid)) {
            std::string name = datamodel::SessionOwnerText(owner);
            // An owner without text is dropped, so no separator stands beside an empty name; if
            // none remain, the fallback answers.
            if (!name.empty()) names.push_back(std::move(name));
        }
    }
    if (names.empty()) return std::string(kRestoreUnknownHolder);
    std::sort(names.begin(), names.end());
    std::string text = names.front();
    // The last name gets " and ", those before it ", ": A, B, C become "A, B and C". A single name
    // skips the loop.
    for (size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string RestoreCompleteText(int32_t restored, std::string_view folder) {
    return "Restore complete!\r\n\r\n" + RestoreFileCount(restored) + " restored to folder\r\n" + std::string(folder);
}

std::string RestoreIncompleteText(int32_t restored, int32_t notRestored, std::string_view folder) {
    return "Restore incomplete!\r\n\r\n" + RestoreFileCount(restored) + " restored to folder\r\n" +
           std::string(folder) + "\r\n\r\n" + RestoreFileCount(notRestored) +
           " not restored; the Errors page lists them.";
}

std::string RestoreRefusedText(std::string_view target, std::string_view holders) {
    return "Nothing was restored: " + std::string(target) + " is in use by " + std::string(holders) +
           ".\r\n\r\nHave all users exit Quillory and restore again.";
}

std::string RestoreTargetInUseLine(std::string_view target, std::string_view holders) {
    return std::string(target) + " is in use by " + std::string(holders) + "; nothing was restored.";
}

} // namespace shell

// Installed programs from the XDG application entries: every "*.desktop"
// file under "applications" (sub-folders included) of $XDG_DATA_HOME
// (default ~/.local/share) and then of each folder of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share). An entry's id is its path below
// "applications" with '/' turned into '-'; the first folder that holds an
// id decides it, so a user's copy hides or (with Hidden=true) removes the
// system's. The display name is Name= of the [Desktop Entry] group.
// Relative folders in the variables are ignored, as the XDG rules ask.
// One thread at a time.
#include "platform/settings/installed_programs.h"

#include "platform/base/exception.h"
#include "platform/settings/ini_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace platform::settings {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The data folders in order of precedence.
std::vector<std::filesystem::path> XdgDataFolders() {
    std::vector<std::filesystem::path> folders;
    std::string home = EnvironmentValue("XDG_DATA_HOME");
    if (home.empty()) {
        const std::string userHome = EnvironmentValue("HOME");
        if (!userHome.empty()) home = userHome + "/.local/share";
    }
    if (!home.empty() && home.front() == '/') folders.emplace_back(home);
    std::string dirs = EnvironmentValue("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::string_view rest = dirs;
    for (;;) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

// The entry files below `applications`, sorted, with their ids.
std::vector<std::pair<std::string, std::filesystem::path>> DesktopEntries(const std::filesystem::path& applications) {
    std::vector<std::pair<std::string, std::filesystem::path>> entries;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        applications, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        if (walk->path().extension() != ".desktop" || !walk->is_regular_file(error)) continue;
        std::string id = walk->path().lexically_relative(applications).generic_string();
        std::replace(id.begin(), id.end(), '/', '-');
        entries.emplace_back(std::move(id), walk->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

std::vector<std::string> DesktopInstalledPrograms::DisplayNames() {
    std::vector<std::string> names;
    std::set<std::string> decidedIds;
    for (const std::filesystem::path& folder : XdgDataFolders()) {
        for (const auto& [id, file] : DesktopEntries(folder / "applications")) {
            if (!decidedIds.insert(id).second) continue;
            try {
                const IniFile entry(file.string());
                if (entry.ReadString("Desktop Entry", "Hidden", "") == "true") continue;
                std::string name = entry.ReadString("Desktop Entry", "Name", "");
                if (!name.empty()) names.push_back(std::move(name));
            } catch (const platform::Exception&) {
                // An unreadable entry is skipped.
            }
        }
    }
    return names;
}

} // namespace platform::settings

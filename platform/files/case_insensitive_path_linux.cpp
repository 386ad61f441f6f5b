// Case-blind path look-up on Linux: each component is tried as it stands,
// then searched for among its folder's entries.
#include "platform/files/case_insensitive_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Finds the on-disk spelling of a path by walking it from left to right. Each component is tried
// as given and, failing that, looked up among the entries of the folder resolved so far, so a
// corrected folder name is used for the components below it. Existence is tested with lstat, so a
// symbolic link counts even when its target is missing.
bool CasePathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

char CaseFoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool CaseSameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (CaseFoldAscii(a[i]) != CaseFoldAscii(b[i])) return false;
    return true;
}

// The entry of `folder` equal to `name` without regard to case (the least
// in byte order when several are), or nothing.
std::optional<std::string> CaseFindEntry(const std::string& folder, std::string_view name) {
    // An empty folder means a relative path's first component, which is looked up in the current
    // folder. The deleter closes the directory on each way out.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..") continue;
        // readdir gives no fixed order, so the least name is kept to make the answer repeatable:
        // "README" wins over "Readme".
        if (CaseSameName(entryName, name) && (!found || entryName < *found)) found = std::string(entryName);
    }
    return found;
}

} // namespace

std::string ResolvePathIgnoringCase(std::string_view path) {
    // An exact match skips the walk and returns the text unchanged, doubled slashes included.
    if (CasePathExists(std::string(path))) return std::string(path);
    std::string resolved = path.starts_with('/') ? "/" : "";
    size_t position = resolved.size();
    bool searching = true;
    while (position <= path.size()) {
        size_t slash = path.find('/', position);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view component = path.substr(position, slash - position);
        // Empty components come from doubled or trailing slashes and are skipped, so a walked
        // "a//b" becomes "a/b".
        if (!component.empty()) {
            if (!resolved.empty() && resolved.back() != '/') resolved += '/';
            std::string folder = resolved;
            // "." and ".." are copied without a look-up, since CaseFindEntry passes over those
            // entries.
            if (searching && component != "." && component != "..") {
                const std::string candidate = folder + std::string(component);
                if (CasePathExists(candidate)) {
                    resolved = candidate;
                } else if (auto entry = CaseFindEntry(folder, component)) {
                    resolved = folder + *entry;
                } else {
                    // Nothing can exist below a missing component, so the rest is appended
                    // unsearched: if only "/data" exists, "/Data/New/X" gives "/data/New/X".
                    searching = false;
                    resolved = candidate;
                }
            } else {
                resolved = folder + std::string(component);
            }
        }
        position = slash + 1;
    }
    // Splitting loses a trailing slash, so it is put back.
    if (path.ends_with('/') && !resolved.ends_with('/')) resolved += '/';
    return resolved;
}

std::string FindPathIgnoringCase(std::string_view path) {
    std::string resolved = ResolvePathIgnoringCase(path);
    // The resolved path may end in components that were not found, hence the second test.
    return CasePathExists(resolved) ? resolved : std::string();
}

} // namespace platform

// The choice of files for a backup: each file pattern (a full path whose
// last component may hold wild cards, optionally followed by " /s") is
// expanded into files on the disk, found without regard to case, listed
// in name order, and stored under their full path in lower case.
#include "shell/backup/backup_file_internal.h"

#include "platform/files/case_insensitive_path.h"
#include "platform/text/trim.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;

bool SelectionHasWildCards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

struct SelectionRun {
    std::string archiveStored;
    bool incrementalOnly = false;
    std::vector<BackupSelectedFile>& files;
    std::unordered_set<std::string> known;

    void Add(const fs::path& path) {
        std::string stored = BackupLowerName(path.string());
        if (stored == archiveStored || known.contains(stored)) return;
        if (incrementalOnly && !BackupArchiveMarkSet(path.string())) return;
        known.insert(stored);
        files.push_back({std::move(stored), path.string()});
    }

    // The files of `folder` whose names match `mask` in name order
    // without regard to case and, with `recurse`, those of each sub-folder
    // where its name falls.
    void Search(const fs::path& folder, const std::string& mask, bool recurse) {
        std::vector<std::pair<std::string, fs::directory_entry>> entries;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            entries.emplace_back(BackupLowerName(it->path().filename().string()), *it);
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.path() < b.second.path();
        });
        for (const auto& [lower, entry] : entries) {
            std::error_code statError;
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(statError)) {
                if (::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) Add(entry.path());
            } else if (recurse && entry.is_directory(statError) && !entry.is_symlink(statError)) {
                Search(entry.path(), mask, recurse);
            }
        }
    }
};

} // namespace

void SelectFiles(std::string_view pattern, std::string_view archiveName, bool incrementalOnly,
                 std::vector<BackupSelectedFile>& files) {
    std::string_view text = platform::TrimView(pattern, " \t");
    bool recurse = false;
    // The sub-folder switch is a separate word at the end: "/s" inside a
    // path ("/srv/...") is a folder name.
    if (text.size() >= 3 && BackupLowerName(text.substr(text.size() - 2)) == "/s" &&
        (text[text.size() - 3] == ' ' || text[text.size() - 3] == '\t')) {
        recurse = true;
        text = platform::TrimView(text.substr(0, text.size() - 2), " \t");
    }
    if (text.empty()) return;

    std::error_code error;
    const fs::path full = fs::absolute(fs::path(std::string(text)), error).lexically_normal();
    if (error) return;
    SelectionRun run{BackupLowerName(fs::absolute(fs::path(std::string(archiveName)), error).lexically_normal().string()),
                     incrementalOnly, files, {}};
    for (const auto& file : files) run.known.insert(file.storedName);

    std::string mask = full.filename().string();
    const fs::path folder(platform::ResolvePathIgnoringCase(full.parent_path().string()));
    if (!SelectionHasWildCards(mask) && !recurse) {
        const std::string found = platform::FindPathIgnoringCase(full.string());
        if (!found.empty() && fs::is_regular_file(found, error)) run.Add(fs::path(found));
        return;
    }
    // "*.*" takes names without an extension too, as on the systems the
    // archives come from.
    if (mask == "*.*") mask = "*";
    run.Search(folder, mask, recurse);
}

} // namespace shell

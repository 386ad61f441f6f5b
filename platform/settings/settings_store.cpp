// The file-backed settings tree: path look-up, loading with the corrupt
// file kept aside, and atomic flushing.
#include "platform/settings/settings_store.h"

#include "platform/files/file_errors.h"
#include "platform/settings/atomic_file.h"
#include "platform/settings/settings_errors.h"
#include "platform/settings/settings_file_format.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::settings {
namespace {

// The names of `path`, without the empty names of leading or trailing "\";
// false when a name inside the path is empty.
bool SplitSettingsPath(std::string_view path, std::vector<std::string_view>& names) {
    while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    // A path of separators alone is empty by now and gives an empty list, which callers take as
    // the root.
    names.clear();
    if (path.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('\\', start);
        std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (name.empty()) return false;
        names.push_back(name);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

} // namespace

// The root key receives the address of changes_, which is declared before root_ and so is
// initialised first and destroyed last.
SettingsStore::SettingsStore(std::string filePath)
    : filePath_(std::move(filePath)), root_(std::make_unique<SettingsKey>(std::string(), &changes_)) {
    Load();
}

SettingsStore::~SettingsStore() {
    // An exception leaving a destructor would end the program.
    try {
        Flush();
    } catch (...) {
        // Nothing to report to from a destructor; Flush earlier to see it.
    }
}

void SettingsStore::Load() {
    std::optional<std::string> text = ReadFileIfExists(filePath_);
    if (text) {
        try {
            ParseSettings(*text, *root_);
        } catch (const SettingsFormatError& error) {
            // The parser may have added part of the tree before it failed.
            root_->Clear();
            std::string aside;
            std::error_code ec;
            // Takes the first unused number, so earlier kept files are not overwritten: with
            // .corrupt-1 present it picks .corrupt-2.
            for (int n = 1;; ++n) {
                aside = filePath_ + ".corrupt-" + std::to_string(n);
                if (!std::filesystem::exists(aside, ec)) break;
            }
            std::filesystem::rename(filePath_, aside, ec);
            // Thrown out of the constructor, so the destructor does not run and no flush can
            // replace the unreadable file.
            if (ec) throw EInOutError("Cannot rename file", filePath_, ec.value());
            loadProblem_ = "The settings file \"" + filePath_ + "\" could not be read (" + error.what() +
                           "). It was kept as \"" + aside + "\" and the settings start empty.";
        }
    }
    // Parsing and clearing raise the counter too. Without this line a freshly loaded store would
    // count as changed and be written back.
    savedChanges_ = changes_;
}

SettingsKey* SettingsStore::OpenKey(std::string_view path) noexcept {
    std::vector<std::string_view> names;
    // Growing the list can throw, which must not leave a noexcept function.
    try {
        if (!SplitSettingsPath(path, names)) return nullptr;
    } catch (...) {
        return nullptr;
    }
    SettingsKey* key = root_.get();
    for (std::string_view name : names) {
        key = key->FindSubKey(name);
        if (!key) return nullptr;
    }
    return key;
}

const SettingsKey* SettingsStore::OpenKey(std::string_view path) const noexcept {
    return const_cast<SettingsStore*>(this)->OpenKey(path);
}

SettingsKey& SettingsStore::CreateKey(std::string_view path) {
    std::vector<std::string_view> names;
    // The path is split completely before any key is created, so a malformed one leaves the tree
    // untouched.
    if (!SplitSettingsPath(path, names)) throw ERegistryException("Failed to create key " + std::string(path));
    SettingsKey* key = root_.get();
    for (std::string_view name : names) key = &key->AddSubKey(name);
    return *key;
}

bool SettingsStore::DeleteKey(std::string_view path) {
    std::vector<std::string_view> names;
    // An empty list means the root, and names.back() needs at least one name.
    if (!SplitSettingsPath(path, names) || names.empty()) return false;
    SettingsKey* parent = root_.get();
    // Stops one name early: for "A\B\C" it walks to B, which then deletes C.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        parent = parent->FindSubKey(names[i]);
        if (!parent) return false;
    }
    return parent->DeleteSubKey(names.back());
}

void SettingsStore::Flush() {
    if (!Changed()) return;
    std::filesystem::path folder = std::filesystem::path(filePath_).parent_path();
    // A bare file name has no parent folder to create.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw EInOutError("Cannot create folder", folder.string(), ec.value());
    }
    uint64_t changes = changes_;
    WriteFileAtomically(filePath_, SerializeSettings(*root_));
    // Reached only when the write did not throw; after a failure Changed() stays true and the next
    // Flush tries again.
    savedChanges_ = changes;
}

} // namespace platform::settings

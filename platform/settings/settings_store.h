// SettingsStore: the program's stand-in for the current user's registry
// hive. It holds a tree of keys with typed values (settings_key.h), reached
// by paths whose names are separated by "\" and compared without regard to
// case, and keeps the tree in one file (format: settings_file_format.h).
//
// Loading: a missing file is an empty tree. A file that cannot be parsed is
// never lost: it is renamed aside to "<file>.corrupt-<n>" (the first free
// n), the store starts empty, and LoadProblem() says what happened, for the
// program to show. A file that cannot be read at all raises EInOutError.
//
// Saving: changes are kept in memory until Flush, which replaces the file
// atomically (atomic_file.h) when anything changed since the last load or
// flush. The destructor flushes too and swallows a failure there; callers
// that must know call Flush themselves.
//
// One thread (the user-interface thread); one store per file per process.
#pragma once

#include "platform/settings/settings_key.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::settings {

class SettingsStore {
public:
    // Opens the store kept in `filePath` (its folder is created on the first
    // flush when missing). Raises EInOutError when the file exists but
    // cannot be read, or cannot be moved aside after a failed parse.
    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& FilePath() const noexcept { return filePath_; }

    // Empty after a clean load; else a sentence for the user naming the
    // unreadable file, the place it was kept as, and that the settings
    // start empty.
    const std::string& LoadProblem() const noexcept { return loadProblem_; }

    // The root of the tree (the current user's root key).
    SettingsKey& Root() noexcept { return *root_; }
    const SettingsKey& Root() const noexcept { return *root_; }

    // The key at `path` below the root ("" or "\" is the root itself;
    // leading and trailing "\" are ignored, as the registry does), or
    // nullptr when it does not exist or the path is malformed.
    SettingsKey* OpenKey(std::string_view path) noexcept;
    const SettingsKey* OpenKey(std::string_view path) const noexcept;

    // The key at `path`, created with the keys on the way when missing.
    // Raises ERegistryException "Failed to create key <path>" when the path
    // has an empty name inside it ("A\\\\B").
    SettingsKey& CreateKey(std::string_view path);

    bool KeyExists(std::string_view path) const noexcept { return OpenKey(path) != nullptr; }

    // Removes the key at `path` with everything below it; false when there
    // is none. The root cannot be deleted (false).
    bool DeleteKey(std::string_view path);

    // True when the tree changed since the last load or flush.
    bool Changed() const noexcept { return changes_ != savedChanges_; }

    // Writes the tree to the file when it changed; creates the folder when
    // missing. Raises EInOutError when the folder or the file cannot be
    // written; the tree stays as it is and a later Flush tries again.
    void Flush();

private:
    void Load();

    std::string filePath_;
    std::string loadProblem_;
    uint64_t changes_ = 0;
    uint64_t savedChanges_ = 0;
    std::unique_ptr<SettingsKey> root_;
};

} // namespace platform::settings

// A private folder under the system's temporary folder for one test, removed
// with everything in it when the test ends. Tests of several processes on
// one file ask for it in memory (tmpfs) when the system has one, where file
// locks and syncs cost little.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

enum class TempPlace { System, Memory };

class TempDir {
public:
    explicit TempDir(TempPlace place = TempPlace::System) {
        std::error_code error;
        const std::filesystem::path base = place == TempPlace::Memory && std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qy-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace platform::testing

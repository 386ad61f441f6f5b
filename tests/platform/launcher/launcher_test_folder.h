// A private folder for one launcher test, removed with its contents when
// the test ends; helpers to place scripts and FIFOs in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace launcher_test {

class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qy-launcher-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Writes `text` to `name`; `executable` sets the mode 0755, else 0644.
    std::string Write(const std::string& name, const std::string& text, bool executable = false) const {
        const std::string file = File(name);
        std::ofstream(file) << text;
        ::chmod(file.c_str(), executable ? 0755 : 0644);
        return file;
    }

private:
    std::filesystem::path path_;
};

} // namespace launcher_test

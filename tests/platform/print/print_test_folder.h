// A fresh folder per test for the settings file behind the printers; it is
// removed when the guard goes, so a fixture declares it before its store
// (the store's final flush then lands in a folder about to be removed).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace print_test {

class FolderGuard {
public:
    FolderGuard() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("qy-print-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path_);
    }
    ~FolderGuard() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace print_test

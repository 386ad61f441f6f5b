// What the tests of the file writers (backups, exports, print-and-mail
// files) share: reading and writing a file's bytes, the names in a folder,
// a write run with the process's file size limit lowered (a disk that
// fills up), and the prompts that close such a write: the error box of a
// file that cannot be written and the "Export complete" box.
//
// Test threads only; the size limit is the whole process's while a run
// lasts.
#pragma once

#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

namespace qytest {

// The file's bytes; "" when it cannot be read.
inline std::string ReadFileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as the whole of `file`.
inline void WriteFileBytes(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The names of the entries of `folder`, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `write` with no file of the process allowed to grow past `bytes`
// (SIGXFSZ ignored, so a write past it fails with EFBIG); the limit and
// the signal's handler are back as they were afterwards. Answers whether
// `write` raised the silent platform::EAbort; other exceptions pass on.
inline bool AbortsWithFileSizeLimit(rlim_t bytes, const std::function<void()>& write) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        ADD_FAILURE() << "getrlimit failed";
        return false;
    }
    struct Restore {
        rlimit limit;
        void (*handler)(int);
        ~Restore() {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
        }
    } restore{saved, std::signal(SIGXFSZ, SIG_IGN)};
    rlimit small = saved;
    small.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        ADD_FAILURE() << "setrlimit failed";
        return false;
    }
    try {
        write();
    } catch (const platform::EAbort&) {
        return true;
    }
    return false;
}

// The error box of a file that cannot be written, answered OK.
inline void ExpectDiskFullError(platform::ui::ScriptedDialogs& dialogs) {
    dialogs.ExpectMessageBox("Unable to write record. Disk may be full.", "Error", platform::ui::DialogButtons::Ok,
                             platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
}

// The box that ends an export written to `file`, answered OK.
inline void ExpectOutputWritten(platform::ui::ScriptedDialogs& dialogs, const std::string& file) {
    dialogs.ExpectMessageBox("Output has been written to file specification:\r\r" + file, "Export complete",
                             platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Information,
                             platform::ui::DialogResult::Ok);
}

} // namespace qytest

// One run of arbitrary bytes through the backup archive reader, shared by
// the libFuzzer target (fuzz/backup_archive_fuzz.cpp) and the test that
// replays its corpus (corpus/backup_archive/ beside this file).
//
// The bytes are the archive, read through the ":STREAM" input: Restore
// writes into a scratch folder's "dest" (stored folders kept) and answers
// every disk request with the same stream going on; then ReadFileList reads
// the same bytes. Errors are results; a problem is an exception other than
// the component's, a prompt of the dialog service, a file written outside
// "dest", or a component left busy.
// Not thread-safe: one run at a time (the scratch folder is shared).
#pragma once

#include "platform/base/stream.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/backup/backup_file.h"
#include "tests/support/fuzz_input.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace shell::testing {

// The scratch folder of this process, made once.
inline const std::filesystem::path& BackupFuzzScratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qy-backup-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline std::string RunBackupArchive(std::span<const uint8_t> input) {
    namespace fs = std::filesystem;
    const fs::path& scratch = BackupFuzzScratch();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(scratch, ignored)) fs::remove_all(entry.path(), ignored);
    const fs::path dest = scratch / "dest";

    platform::ui::ScriptedDialogs dialogs;
    TBackupFile backup(dialogs);
    backup.OnError = [](TBackupFile&, int32_t, const std::string&) {};
    int disks = 0;
    backup.OnNeedDisk = [&disks](TBackupFile&, uint16_t, bool& goOn) { goOn = ++disks < 1000; };
    backup.SetRestoreFullPath(true);
    platform::TMemoryStream stream;
    if (!input.empty()) stream.WriteBuffer(input.data(), static_cast<int32_t>(input.size()));
    try {
        stream.SetPosition(0);
        backup.SetInputStream(&stream);
        (void)backup.Restore(std::string(kBackupStreamName), dest.string());
        if (backup.IsBusy()) return "Restore left the component busy";
        stream.SetPosition(0);
        std::vector<std::string> list;
        (void)backup.ReadFileList(std::string(kBackupStreamName), &list);
        if (backup.IsBusy()) return "ReadFileList left the component busy";
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    for (const auto& entry : fs::recursive_directory_iterator(scratch, ignored)) {
        const fs::path relative = entry.path().lexically_relative(scratch);
        if (relative.empty() || *relative.begin() != "dest") return "written outside the destination: " + relative.string();
    }
    return {};
}

} // namespace shell::testing

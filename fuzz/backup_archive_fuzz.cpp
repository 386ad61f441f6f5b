// libFuzzer target: the backup archive reader (Restore and ReadFileList
// over the ":STREAM" input). The harness
// (tests/shell/backup_archive_fuzz_harness.h) says what one run does; an
// error report is a result, anything else aborts the run as a finding.
// Findings and a small minimised corpus go into tests/shell/corpus/
// backup_archive/, which the ordinary test build replays.
#include "tests/shell/backup_archive_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = shell::testing::RunBackupArchive(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

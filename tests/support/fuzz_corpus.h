// The two ways a fuzz harness's inputs are used outside the fuzzer: the
// corpus a fuzzing run kept (its findings and a small minimised set) is
// replayed by the ordinary test build, and the seeds that the engine's own
// writers make are replayed with it and, on request, written out as the
// starting corpus of a fuzzing run.
//
// A harness answers "" for an input it handled (a result or an engine
// error) and a description of the problem otherwise.
#pragma once

#include "tests/support/fuzz_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

using FuzzRun = std::function<std::string(std::span<const uint8_t>)>;

// Runs every file of the corpus folder `relativeDir` (from the source
// root, found through QY_SOURCE_DIR, which ctest sets) and every seed
// through `run`, failing the test for each problem. When QY_WRITE_SEEDS
// names a folder, the seeds are also written into its sub-folder `name`
// (seed_000, seed_001, ...) for a fuzzing run to start from.
inline void ReplayCorpusAndSeeds(const std::string& name, const std::string& relativeDir,
                                 const std::vector<FuzzInput>& seeds, const FuzzRun& run) {
    namespace fs = std::filesystem;
    if (const char* out = std::getenv("QY_WRITE_SEEDS")) {
        const fs::path dir = fs::path(out) / name;
        fs::create_directories(dir);
        for (size_t i = 0; i < seeds.size(); ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "seed_%03zu", i);
            std::ofstream(dir / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
        }
    }
    for (size_t i = 0; i < seeds.size(); ++i) EXPECT_EQ(run(seeds[i]), "") << "seed " << i;

    const char* root = std::getenv("QY_SOURCE_DIR");
    if (root == nullptr) GTEST_SKIP() << "QY_SOURCE_DIR is not set (ctest sets it to the source root)";
    const fs::path dir = fs::path(root) / relativeDir;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const FuzzInput data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(run(data), "") << entry.path().filename().string();
    }
    EXPECT_GT(files, 0);
}

} // namespace zod::testing

// Helpers of the temporary engine tests: a scope whose temporary folder is
// a folder of the test's own, with the "ZOD" files in it counted, and a
// stream over a real temporary file that can be told to fail its writes or
// reads from some point on, as a full or broken disk would.
#pragma once

#include "engine/foundation/streams/zod_stream.h"
#include "engine/storage/temporary/temporary_file.h"
#include "tests/engine/foundation/streams/test_streams.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zod::testing {

// The temporary folder of the scope, and the engine's temporary files in it.
class TemporaryFiles {
public:
    int ZODFileCount() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            if (entry.path().filename().string().starts_with("ZOD")) ++count;
        return count;
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    ScopedTempFolder folder_;
};

// What a FailingFile lets through; shared between the stream and the test
// that made it, so that the test can break the disk after the fact.
struct FailureSwitch {
    bool FailWrites = false;
    bool FailReads = false;
};

// A real temporary file (CreateTemporaryFile) whose writes and reads give
// 0 bytes while the switch says so.
class FailingFile : public TZODStream {
public:
    explicit FailingFile(std::shared_ptr<FailureSwitch> failures)
        : file_(CreateTemporaryFile()), failures_(std::move(failures)) {}

    int64_t GetSize() override { return file_->GetSize(); }
    void SetSize(int64_t newSize) override { file_->SetSize(newSize); }
    int32_t Read(void* buffer, int32_t count) override { return failures_->FailReads ? 0 : file_->Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override {
        return failures_->FailWrites ? 0 : file_->Write(buffer, count);
    }
    int64_t Seek(int64_t offset, int origin) override { return file_->Seek(offset, origin); }

private:
    std::unique_ptr<TZODStream> file_;
    std::shared_ptr<FailureSwitch> failures_;
};

} // namespace zod::testing

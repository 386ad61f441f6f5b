// Helpers of the stream tests: a stream that takes only so many bytes, a
// scope that points the temporary folder at a test's own folder, and a
// matcher for engine errors.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "tests/support/engine_error.h"
#include "platform/base/stream.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace zod::testing {

// A memory stream that refuses to grow beyond `limit` bytes: writes past the
// limit are cut short, as on a full disk.
class LimitedStream : public platform::TMemoryStream {
public:
    explicit LimitedStream(int64_t limit) : limit_(limit) {}
    int32_t Write(const void* buffer, int32_t count) override {
        const int64_t room = std::max<int64_t>(0, limit_ - GetPosition());
        return TMemoryStream::Write(buffer, static_cast<int32_t>(std::min<int64_t>(count, room)));
    }

private:
    int64_t limit_;
};

// Points TMPDIR at a fresh folder for the scope and removes the folder with
// what is left in it afterwards.
class ScopedTempFolder {
public:
    ScopedTempFolder() {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", dir_.Path().c_str(), 1);
    }
    ~ScopedTempFolder() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    platform::testing::TempDir dir_;
    std::optional<std::string> old_;
};


} // namespace zod::testing

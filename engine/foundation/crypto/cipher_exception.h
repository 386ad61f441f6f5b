// ECipherException: the error of the cipher classes. ErrorCode tells the
// kind: 2 a key longer than the cipher takes (only with StrictKeySize()),
// 3 coding with a cipher that has no key yet. Any thread may throw it.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <string>

namespace zod {

class ECipherException : public platform::Exception {
public:
    static constexpr int32_t KeySizeError = 2;
    static constexpr int32_t NotInitializedError = 3;

    ECipherException(int32_t errorCode, std::string message)
        : Exception(std::move(message)), errorCode_(errorCode) {}

    int32_t ErrorCode() const noexcept { return errorCode_; }

private:
    int32_t errorCode_;
};

} // namespace zod

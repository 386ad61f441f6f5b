// Errors of the file layer: EInOutError for a failed operating-system call on
// a file (it carries the file name and the system's error number and text),
// and the file-stream errors EFCreateError / EFOpenError that TFileStream
// raises when it cannot get at its file. Any thread may construct and throw
// them.
#pragma once

#include "platform/base/stream.h"

#include <string>
#include <string_view>

namespace platform {

// The operating system's text for error number `errorCode` (an errno value),
// e.g. "No such file or directory". Never fails.
std::string SystemErrorMessage(int errorCode);

// An operating-system call on a file failed. The message is
// "<action> \"<file name>\". <system text>", e.g.
// "Cannot read file \"/tmp/a.dat\". Input/output error".
class EInOutError : public Exception {
public:
    EInOutError(std::string_view action, std::string fileName, int errorCode);

    // The errno value of the failed call.
    int ErrorCode() const noexcept { return errorCode_; }
    const std::string& FileName() const noexcept { return fileName_; }

private:
    std::string fileName_;
    int errorCode_;
};

// Base of the errors a file stream raises when it cannot open its file.
class EFileStreamError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// "Cannot create file \"%s\". %s" (file name, system text).
class EFCreateError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

// "Cannot open file \"%s\". %s" (file name, system text).
class EFOpenError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

} // namespace platform

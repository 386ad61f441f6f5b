// EZODException: the engine's one exception class. Every failure inside the
// engine carries a five-digit native error code that names its raise site;
// the code is appended to the message as " - Native error: NNNNN".
// Callers that must recognise a condition compare NativeError() with its
// number (30445 wrong password, 20182 refused inside a transaction, ...).
#pragma once

#include "platform/base/exception.h"
#include "platform/base/format.h"

#include <cstdint>
#include <string_view>

namespace zod {

class EZODException : public platform::Exception {
public:
    // The message is `message` followed by " - Native error: " and the code
    // zero-padded to five digits ("%.5d").
    EZODException(int32_t nativeError, std::string_view message);

    // Formats `format` with `args`; when the arguments do not fit the format
    // the text is the format followed by " Arguments are invalid!". Then
    // " - Native error: " and the code padded with blanks to five ("%5d").
    template <typename... Args>
    static EZODException CreateFmt(int32_t nativeError, std::string_view format, const Args&... args) {
        const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
        return EZODException(FmtTag{}, nativeError, format,
                             std::span<const platform::FormatArg>(list, sizeof...(Args)));
    }

    int32_t NativeError() const noexcept { return nativeError_; }

private:
    struct FmtTag {};
    EZODException(FmtTag, int32_t nativeError, std::string_view format,
                  std::span<const platform::FormatArg> args);

    int32_t nativeError_;
};

} // namespace zod

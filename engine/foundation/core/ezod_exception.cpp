// EZODException message construction (see ezod_exception.h).
#include "engine/foundation/core/ezod_exception.h"

#include <string>

namespace zod {

EZODException::EZODException(int32_t nativeError, std::string_view message)
    : platform::Exception(std::string(message) + platform::Format(" - Native error: %.5d", nativeError)),
      nativeError_(nativeError) {}

// The base starts with an empty message because formatting may throw, and the fallback needs a try
// block in the body; SetMessage then supplies the final text.
EZODException::EZODException(FmtTag, int32_t nativeError, std::string_view format,
                             std::span<const platform::FormatArg> args)
    : platform::Exception(""), nativeError_(nativeError) {
    std::string text;
    try {
        text = platform::FormatArgs(format, args);
    } catch (const platform::EConvertError&) {
        // The unformatted text is kept, placeholders included, so a bad argument list still
        // reports the native code.
        text = std::string(format) + " Arguments are invalid!";
    }
    // Code 305 ends as "  305" here but "00305" in the other constructor; five-digit codes look
    // alike.
    SetMessage(text + platform::Format(" - Native error: %5d", nativeError));
}

} // namespace zod

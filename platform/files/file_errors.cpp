// Error classes of the file layer (see file_errors.h).
#include "platform/files/file_errors.h"

#include "platform/base/format.h"

#include <system_error>

namespace platform {

std::string SystemErrorMessage(int errorCode) {
    // The generic category maps errno values to their standard texts and is
    // safe to call from any thread (strerror is not).
    return std::generic_category().message(errorCode);
}

EInOutError::EInOutError(std::string_view action, std::string fileName, int errorCode)
    : Exception(Format("%s \"%s\". %s", action, fileName, SystemErrorMessage(errorCode))),
      fileName_(std::move(fileName)),
      errorCode_(errorCode) {}

} // namespace platform

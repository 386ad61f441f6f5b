// The error of the settings store: ERegistryException, raised when a key
// cannot be created, a value has the wrong type for the read asked of it, or
// a key path is malformed. File failures of the store surface as the file
// layer's EInOutError. Any thread may construct and throw it.
#pragma once

#include "platform/base/exception.h"

namespace platform::settings {

// Messages: "Failed to create key <path>", "Invalid data type for '<name>'",
// "Failed to set data for '<name>'".
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform::settings

// EZipError: an archive that cannot be written or read (a missing or
// unreadable file, a file that is not an archive or is damaged, a failure
// of the system while writing).
#pragma once

#include "platform/base/exception.h"

namespace platform {

class EZipError : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform

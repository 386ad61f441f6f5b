// ELayoutError: a form-image layout source that cannot be compiled, or a
// set of images that cannot be stored together. The message is
// "<file>:<line>: <what is wrong>" for a fault in a source, and names the
// file or image otherwise.
#pragma once

#include "platform/base/exception.h"

namespace overlay {

class ELayoutError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

} // namespace overlay

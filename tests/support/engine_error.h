// Test helpers for engine errors: the native code a call raises, or 0.
#pragma once

#include "engine/foundation/core/ezod_exception.h"

#include <functional>
#include <string>

namespace zod::testing {

// Runs `f` and answers the native code of the EZODException it raises, or 0
// when it raises nothing. Other exceptions propagate.
inline int32_t EngineErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const EZODException& e) {
        return e.NativeError();
    }
    return 0;
}

// The message of the EZODException `f` raises, or "" when none.
inline std::string EngineErrorMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const EZODException& e) {
        return e.Message();
    }
    return {};
}

} // namespace zod::testing

// Test helpers for engine errors: the native code or message a call
// raises, and a checked form that fails the test on a wrong code.
#pragma once

#include "engine/foundation/core/ezod_exception.h"

#include <gtest/gtest.h>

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

// The message of the EZODException that `call` raises, after checking its
// code; empty (and a failure) when it raises none.
inline std::string EngineError(int32_t expectedCode, const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), expectedCode) << e.Message();
        return e.Message();
    }
    ADD_FAILURE() << "no engine error, expected " << expectedCode;
    return {};
}

} // namespace zod::testing
